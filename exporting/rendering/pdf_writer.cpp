/*
 * Draws timetable models into a PDF held in a temporary file, and publishes that file under the
 * target name once its pages have been checked. Bad plans and empty selections are refused before
 * the temporary file is opened; disk trouble while opening or writing it surfaces as
 * OutputFileError, and a PDF that cannot be read back or has the wrong page count as ExportError.
 * The order matters: the stream is closed before the read-back, and digest and size are taken
 * before publishing. Cancellation is polled between the stages and handed to the renderer.
 */
#include "exporting/rendering/pdf_writer.h"

#include "domain/errors.h"
#include "exporting/atomic_writer.h"
#include "exporting/errors.h"
#include "exporting/filenames.h"
#include "persistence/atomic_file.h"
#include "persistence/file_failure.h"
#include "persistence/native_path.h"

#include <QElapsedTimer>
#include <QPdfDocument>
#include <QPdfWriter>

#include <cerrno>

#include <exception>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

constexpr int PDF_RESOLUTION_DPI = 300;

// An empty result tells pdf_document_title to fall back on the first model's title, so a new
// aggregate mode needs a line here to be named in the document.
QString layout_title(const QString& aggregate_mode) {
  if (aggregate_mode == u"day_overview") return u"Napi áttekintő"_s;
  if (aggregate_mode == u"week_overview") return u"Heti áttekintő"_s;
  if (aggregate_mode == u"multipage_overview") return u"Részletes heti áttekintő"_s;
  if (aggregate_mode == u"poster_2x2") return u"Fali poszter"_s;
  if (aggregate_mode == u"matrix") return u"Összesített órarend"_s;
  return {};
}

// An empty function counts as not cancelled. Cancelling leaves by exception, so no later stage,
// publishing included, is reached.
void check_cancelled(const std::function<bool()>& cancelled) {
  if (cancelled && cancelled()) throw PrintRenderCancelled();
}

// The page count of a written PDF, read back by Qt's own PDF reader; the file is closed again
// before this returns.
int read_back_page_count(const QString& path) {
  QPdfDocument document;
  if (document.load(path) != QPdfDocument::Error::None) {
    throw ExportError(u"A létrehozott PDF nem olvasható vissza."_s);
  }
  const int pages = document.pageCount();
  document.close();
  return pages;
}

// The document's XMP metadata: title, author and creating program. Qt's writer has no setter
// for the author, and a reader takes the author from here as from the information dictionary.
QByteArray xmp_metadata(const QString& title, const QString& author) {
  // Names are free text: an unescaped ampersand or angle bracket, as in "A & B", would make the
  // packet malformed XML.
  const auto escaped = [](const QString& text) { return text.toHtmlEscaped().toUtf8(); };
  QByteArray xmp;
  xmp += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
         "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
  xmp += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + escaped(title) + "</rdf:li></rdf:Alt></dc:title>\n";
  // A blank institution name leaves the creator element out instead of writing an empty author.
  if (!author.trimmed().isEmpty()) {
    xmp += "<dc:creator><rdf:Seq><rdf:li>" + escaped(author) + "</rdf:li></rdf:Seq></dc:creator>\n";
  }
  // The same program name goes to setCreator in export_pdf; change both together, or the two
  // places that name the creator disagree.
  xmp += "<xmp:CreatorTool>ZORVEK Ridevuz</xmp:CreatorTool>\n"
         "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
  return xmp;
}

// The temporary file the writer draws into; a folder that takes no file, or has no room for
// one, is named.
std::unique_ptr<StreamedFile> open_pdf_file(FileOperations& files, const std::filesystem::path& file) {
  try {
    return files.open_for_writing(file);
  } catch (const std::filesystem::filesystem_error&) {
    // The caught exception is kept both to derive the message and to travel on as the cause; the
    // fixed text serves when no specific reason is found.
    const std::exception_ptr failure = std::current_exception();
    throw OutputFileError(OutputFileError::Kind::FileSystem,
                          write_failure_reason(failure, file, WriteAlternative::AnotherTarget)
                              .value_or(u"A PDF-fájl nem hozható létre."_s),
                          failure);
  }
}

// Qt's writer does not stop at a failed write: the file tells whether every page reached
// it, and a disk or quota that is full is named as such.
void require_written(const StreamedFile& file, const std::filesystem::path& path) {
  if (file.write_failure() == 0 && file.error() == QFileDevice::NoError) return;
  // The code recorded by the stream wins. Without one, Qt's ResourceError is taken as a full disk
  // (ENOSPC) and any other error as a plain I/O failure (EIO).
  const int code = file.write_failure() != 0 ? file.write_failure() : (file.error() == QFileDevice::ResourceError ? ENOSPC : EIO);
  // Built without being thrown, so that write_failure_reason can word it just as it does a failed
  // opening.
  const std::exception_ptr cause = std::make_exception_ptr(
      std::filesystem::filesystem_error("write", path, std::error_code(code, std::generic_category())));
  throw OutputFileError(OutputFileError::Kind::FileSystem,
                        write_failure_reason(cause, path, WriteAlternative::AnotherTarget).value_or(u"A PDF-fájl nem írható."_s),
                        cause);
}

}  // namespace

// A week overview of project "X" is titled "Heti áttekintő · X", and as a draft "TERVEZET · Heti
// áttekintő · X". Testing for no models first is what makes front() valid in the last branch.
QString pdf_document_title(const ExportSnapshot& snapshot, const ExportPlan& plan,
                           const std::vector<TimetablePrintViewModel>& models) {
  QString title;
  if (models.empty()) {
    title = snapshot.project_name + u" – órarend"_s;
  } else if (const QString layout = layout_title(plan.layout().aggregate_mode); !layout.isEmpty()) {
    title = layout + u" · "_s + snapshot.project_name;
  } else {
    title = models.front().title;
  }
  return plan.draft() ? u"TERVEZET · "_s + title : title;
}

ExportResult QtPdfExporter::export_pdf(const ExportSnapshot& snapshot, const ExportPlan& plan,
                                       const PdfExportOptions& options) const {
  if (plan.kind() != ExportKind::Pdf) throw ValidationError(u"A Qt PDF adapter csak PDF exporttervet fogad."_s);
  if (!plan.output_path() || plan.output_path()->trimmed().isEmpty()) {
    throw ValidationError(u"A PDF célútvonala hiányzik."_s);
  }
  // Models given in the options replace the built ones; the snapshot then supplies only the
  // project and institution names.
  const std::vector<TimetablePrintViewModel> models =
      options.models.empty() ? build_timetable_print_view_models(snapshot, plan) : options.models;
  // A PDF without a page is no timetable: refused before anything is written.
  if (models.empty() || renderer_.estimate_pages(models, plan.page(), plan.layout()) == 0) {
    throw ValidationError(u"A kimenetben nincs nyomtatható órarend: nincs aktív órarendprofil vagy üres a kiválasztás."_s);
  }
  const OverwritePolicy policy = plan.overwrite_policy();
  std::filesystem::path target = to_fs_path(resolve_output_path(*plan.output_path(), policy));
  QElapsedTimer clock;
  clock.start();
  QStringList warnings;
  for (const TimetablePrintViewModel& model : models) {
    for (const QString& warning : model.warnings) {
      // Models may share a warning: each text is reported once, in order of first appearance.
      if (!warnings.contains(warning)) warnings << warning;
    }
  }

  FileOperations& files = options.files ? *options.files : FileOperations::standard();
  AtomicOutputFile output(target, files);
  check_cancelled(options.cancelled);
  const QString temporary = from_fs_path(output.temporary_path());
  PrintRenderStats stats;
  {
    const std::unique_ptr<StreamedFile> file = open_pdf_file(files, output.temporary_path());
    try {
      // Declared inside the try block, the writer is gone before the file is checked, whether
      // drawing succeeded or threw.
      QPdfWriter writer(file.get());
      configure_page_device(writer, plan.page());
      writer.setResolution(PDF_RESOLUTION_DPI);
      const QString title = pdf_document_title(snapshot, plan, models);
      writer.setTitle(title);
      writer.setCreator(u"ZORVEK Ridevuz"_s);
      writer.setDocumentXmpMetadata(xmp_metadata(title, snapshot.institution_name));
      stats = renderer_.render(writer, models,
                               {.page = plan.page(), .layout = plan.layout(), .draft = plan.draft(),
                                .cancelled = options.cancelled, .logo_path = options.logo_path});
    } catch (const ExportError&) {
      // A page that cannot be started is how the drawing meets a disk that filled up.
      require_written(*file, output.temporary_path());
      // Reached only when the file reports no failure, so the drawing error itself is passed on.
      throw;
    }
    require_written(*file, output.temporary_path());
    file->close();
    // Checked again because closing flushes buffered bytes, and a full disk may show only then.
    require_written(*file, output.temporary_path());
  }
  check_cancelled(options.cancelled);
  if (read_back_page_count(temporary) != stats.pages) {
    throw ExportError(u"A PDF oldalszáma nem egyezik a renderelt oldalszámmal."_s);
  }
  // The last poll: a cancellation arriving later no longer stops the publishing.
  check_cancelled(options.cancelled);
  const QString digest = file_sha256(output.temporary_path());
  std::error_code error;
  // The error_code overload does not throw; a failed size query is reported as 0 bytes and the
  // export still succeeds.
  const auto size = std::filesystem::file_size(output.temporary_path(), error);
  // Publishing returns the path actually used, which the result reports in place of the one
  // resolved earlier.
  target = publish_under_policy(output, target, *plan.output_path(), policy);
  return {.success = true,
          .actual_output_path = from_fs_path(target),
          .sha256 = digest,
          .bytes_written = error ? 0 : static_cast<qint64>(size),
          .pages = stats.pages,
          .sheets = 0,
          .rows = stats.lessons,
          .warnings = warnings,
          .preflight_summary = options.preflight_summary,
          .duration_ms = static_cast<double>(clock.nsecsElapsed()) / 1e6,
          .diagnostic_code = {}};
}

// Passes no models, so they are built from the snapshot, and the standard file operations are
// used.
ExportResult write_pdf(const ExportSnapshot& snapshot, const ExportPlan& plan, const std::function<bool()>& cancelled,
                       const QString& logo_path) {
  return QtPdfExporter().export_pdf(snapshot, plan, {.cancelled = cancelled, .logo_path = logo_path});
}

}  // namespace zorvek
