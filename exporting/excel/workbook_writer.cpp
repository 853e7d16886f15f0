/*
 * Holds the cell helpers that the Excel exports share and turns a finished WorkbookDocument into a
 * published .xlsx file through libxlsxwriter. The helpers only fill sheets in memory.
 * finish_workbook then resolves the target, has save_workbook write to a temporary path, checks
 * size, digest and readability there, and publishes last. During saving, the library's status
 * codes go through require, which turns the first failure into an OutputFileError, while
 * save_workbook sees to it that the library's workbook is closed exactly once. Cancellation and
 * refused input also travel as exceptions.
 */
#include "exporting/excel/workbook_writer.h"

#include "domain/workbook_escapes.h"
#include "exporting/errors.h"
#include "exporting/filenames.h"
#include "importing/adapters/xlsx/written_workbook_check.h"
#include "persistence/file_failure.h"
#include "persistence/native_path.h"

#include <QTime>

#include <xlsxwriter.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace zorvek {
namespace {

// What a writer's status means to a person: the file steps name the full disk or the refused
// folder when the system said so (errno as the writer left it), the rest in Hungarian words.
QString status_text(lxw_error status) {
  // require() falls back on these words when the system gave no reason that could be named. A
  // status without words of its own keeps its number in the message.
  switch (status) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("nincs elég memória");
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("a fájl nem hozható létre");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("az ideiglenes fájl nem írható");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("a tömörített fájl nem írható");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED: return QStringLiteral("érvénytelen vagy foglalt munkalapnév");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return QStringLiteral("túl hosszú szöveg");
    default: return QStringLiteral("belső hiba (%1)").arg(static_cast<int>(status));
  }
}

// The folder where a file step of the writer failed: its own temporary files lie in the
// system's temporary folder, the workbook itself beside its target.
// (A name in the temporary folder stands for the writer's own files, which have none.)
std::filesystem::path failed_file(lxw_error status, const std::filesystem::path& path) {
  if (status == LXW_ERROR_CREATING_TMPFILE || status == LXW_ERROR_READING_TMPFILE) {
    return std::filesystem::temp_directory_path() / "xlsx";
  }
  return path;
}

// The range test relies on the library numbering its ZIP errors in one run, from FILE_OPERATION to
// CLOSE. For statuses outside these steps errno says nothing about the failure, so require() does
// not consult it.
bool is_file_step(lxw_error status) {
  return status == LXW_ERROR_CREATING_XLSX_FILE || status == LXW_ERROR_CREATING_TMPFILE ||
         status == LXW_ERROR_READING_TMPFILE || (status >= LXW_ERROR_ZIP_FILE_OPERATION && status <= LXW_ERROR_ZIP_CLOSE);
}

// The one place where the writer's status codes become the output's errors. `step` is UTF-8.
void require(lxw_error status, const char* step, const std::filesystem::path& path) {
  if (status == LXW_NO_ERROR) return;
  // Read before anything else, since the calls below may change errno.
  const int system_error = errno;
  if (is_file_step(status) && system_error != 0) {
    const std::filesystem::path file = failed_file(status, path);
    // The status is wrapped as a filesystem_error so that write_failure_reason gets both the path
    // and the system's code. Without a reason from there, the general message below is used.
    const std::exception_ptr cause = std::make_exception_ptr(std::filesystem::filesystem_error(
        lxw_strerror(status), file, std::error_code(system_error, std::generic_category())));
    if (const std::optional<QString> reason = write_failure_reason(cause, file, WriteAlternative::AnotherTarget)) {
      throw OutputFileError(OutputFileError::Kind::FileSystem, *reason, cause);
    }
  }
  throw OutputFileError(OutputFileError::Kind::FileSystem,
                        QStringLiteral("A munkafüzet nem írható (%1: %2).").arg(QString::fromUtf8(step), status_text(status)),
                        std::make_exception_ptr(std::runtime_error(lxw_strerror(status))));
}

// The formats of one workbook, one per distinct style.
class FormatCache {
 public:
  explicit FormatCache(lxw_workbook* workbook) : workbook_(workbook) {}

  lxw_format* format(const CellStyle& style) {
    // An unstyled cell gets no format at all; write_sheet takes the null pointer as a sign that an
    // empty cell need not be written.
    if (style == CellStyle{}) return nullptr;
    // A plain search is enough, as a workbook has few distinct styles compared with its cells.
    for (const auto& [known, format] : formats_) {
      if (known == style) return format;
    }
    lxw_format* format = workbook_add_format(workbook_);
    if (style.fill) {
      format_set_pattern(format, LXW_PATTERN_SOLID);
      format_set_bg_color(format, *style.fill);
    }
    if (style.bold) format_set_bold(format);
    if (style.font_color) format_set_font_color(format, *style.font_color);
    // A size of zero leaves the library's default font size.
    if (style.font_size > 0) format_set_font_size(format, style.font_size);
    if (style.center_horizontally) format_set_align(format, LXW_ALIGN_CENTER);
    // Horizontal and vertical alignment are separate settings of the format, so this call does not
    // undo the one before it.
    if (style.center_vertically) format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    if (style.wrap) format_set_text_wrap(format);
    if (!style.number_format.isEmpty()) format_set_num_format(format, style.number_format.toUtf8().constData());
    formats_.emplace_back(style, format);
    return format;
  }

 private:
  lxw_workbook* workbook_;
  std::vector<std::pair<CellStyle, lxw_format*>> formats_;
};

// Sheets are appended, so the order of calls is the order of the tabs. The first refused step
// throws and leaves the rest of the sheet unwritten.
void write_sheet(lxw_workbook* workbook, FormatCache& formats, const WorkbookSheet& sheet,
                 const std::filesystem::path& path) {
  const QByteArray name = sheet.name.toUtf8();
  lxw_worksheet* worksheet = workbook_add_worksheet(workbook, name.constData());
  // The library returns only a null pointer here, without a status. One of the sheet name errors
  // stands for all of them, since their message covers both an invalid and a taken name.
  if (worksheet == nullptr) require(LXW_ERROR_SHEETNAME_ALREADY_USED, "munkalap", path);
  for (int row = 0; row < sheet.row_count(); ++row) {
    const std::vector<WorkbookCell>& cells = sheet.rows[static_cast<std::size_t>(row)];
    for (std::size_t column = 0; column < cells.size(); ++column) {
      const WorkbookCell& cell = cells[column];
      lxw_format* format = formats.format(cell.style);
      const auto r = static_cast<lxw_row_t>(row);
      const auto c = static_cast<lxw_col_t>(column);
      switch (cell.kind) {
        case WorkbookCell::Kind::Text:
          // An empty text is a blank cell to every reader; only its style needs writing.
          if (cell.text.isEmpty()) {
            if (format != nullptr) require(worksheet_write_blank(worksheet, r, c, format), "cella", path);
          } else {
            require(worksheet_write_string(worksheet, r, c, escaped_workbook_literals(cell.text).toUtf8().constData(), format), "cella", path);
          }
          break;
        case WorkbookCell::Kind::Number:
          require(worksheet_write_number(worksheet, r, c, cell.number, format), "cella", path);
          break;
        case WorkbookCell::Kind::Blank:
          if (format != nullptr) require(worksheet_write_blank(worksheet, r, c, format), "cella", path);
          break;
      }
    }
  }
  // First and last column are the same, so each width applies to one column; the null format
  // leaves the cells' own styles alone.
  for (const auto& [column, width] : sheet.column_widths) {
    require(worksheet_set_column(worksheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width, nullptr),
            "oszlop", path);
  }
  for (const auto& [row, height] : sheet.row_heights) {
    require(worksheet_set_row(worksheet, static_cast<lxw_row_t>(row), height, nullptr), "sor", path);
  }
  if (sheet.frozen_at) {
    worksheet_freeze_panes(worksheet, static_cast<lxw_row_t>(sheet.frozen_at->first),
                           static_cast<lxw_col_t>(sheet.frozen_at->second));
  }
  if (sheet.autofilter) {
    // An empty sheet would give -1, which the cast to an unsigned type would turn into a huge row;
    // zero gives a filter over A1 alone. Ten rows give 9, the last zero-based row.
    const int last_row = std::max(0, sheet.row_count() - 1);
    const int last_column = std::max(0, sheet.column_count() - 1);
    require(worksheet_autofilter(worksheet, 0, 0, static_cast<lxw_row_t>(last_row), static_cast<lxw_col_t>(last_column)),
            "szűrő", path);
  }
  if (sheet.hide_gridlines) worksheet_gridlines(worksheet, LXW_HIDE_ALL_GRIDLINES);
  for (const ListValidation& validation : sheet.validations) {
    // rule keeps a bare pointer into these bytes, so they need a name and must live until the call
    // below returns.
    QByteArray formula = (QStringLiteral("=") + validation.source).toUtf8();
    lxw_data_validation rule{};
    rule.validate = LXW_VALIDATION_TYPE_LIST_FORMULA;
    // Lets a cell under the rule stay empty.
    rule.ignore_blank = LXW_VALIDATION_ON;
    rule.value_formula = formula.data();
    // libxlsxwriter (1.1.4 and later) copies a list formula twice into one field, as a formula
    // type and as a list formula, and frees only the second copy: each list loses its
    // formula's bytes, which LeakSanitizer reports from lxw_strdup, and nothing here can hand
    // them back. The written workbook is right.
    require(worksheet_data_validation_range(worksheet, static_cast<lxw_row_t>(validation.first_row),
                                            static_cast<lxw_col_t>(validation.column),
                                            static_cast<lxw_row_t>(validation.last_row),
                                            static_cast<lxw_col_t>(validation.column), &rule),
            "érvényesítés", path);
  }
}

}  // namespace

// Grows the sheet as needed, so reading a missing cell also creates it: cell(4, 1) on an empty
// sheet makes five rows, of which only the last has cells, two of them. Both indexes must be zero
// or more. Growth can move the cells, so a reference from an earlier call may not outlive the next
// one that adds a row or a cell.
WorkbookCell& WorkbookSheet::cell(int row, int column) {
  if (row >= row_count()) rows.resize(static_cast<std::size_t>(row) + 1);
  std::vector<WorkbookCell>& cells = rows[static_cast<std::size_t>(row)];
  if (column >= static_cast<int>(cells.size())) cells.resize(static_cast<std::size_t>(column) + 1);
  return cells[static_cast<std::size_t>(column)];
}

// Rows may differ in length, so the widest one counts; a sheet without cells gives 0.
int WorkbookSheet::column_count() const {
  std::size_t widest = 0;
  for (const std::vector<WorkbookCell>& cells : rows) widest = std::max(widest, cells.size());
  return static_cast<int>(widest);
}

namespace {

// Joins the messages of all blockers into one line, with a general sentence when there are none to
// quote.
QString blocked_message(const ExportPreflightResult& preflight) {
  QStringList messages;
  for (const ExportPreflightIssue& blocker : preflight.blockers()) messages << blocker.message;
  return messages.isEmpty() ? QStringLiteral("A kimenet az ellenőrzési hibák miatt nem készíthető el.")
                            : messages.join(QStringLiteral("; "));
}

}  // namespace

WorkbookExportBlockedError::WorkbookExportBlockedError(ExportPreflightResult preflight)
    : ValidationError(blocked_message(preflight)), preflight_(std::move(preflight)) {}

// Leading blanks, the no-break space and the byte order mark are skipped, and the first other
// character decides: "  -3" counts as a formula, "3-1" does not. An empty or blank text does not
// either.
bool starts_like_formula(const QString& text) {
  for (QChar character : text) {
    if (character == u' ' || character == u'\t' || character == u'\r' || character == u'\n' || character == u'\u00A0' ||
        character == u'\uFEFF') {
      continue;
    }
    return character == u'=' || character == u'+' || character == u'-' || character == u'@';
  }
  return false;
}

// The apostrophe goes before any leading blanks. An escaped text no longer starts like a formula,
// so escaping it again changes nothing.
QString escape_formula_text(const QString& text) { return starts_like_formula(text) ? QStringLiteral("'") + text : text; }

void set_text(WorkbookSheet& sheet, int row, int column, const QString& value) {
  WorkbookCell& cell = sheet.cell(row, column);
  cell.kind = WorkbookCell::Kind::Text;
  cell.text = escape_formula_text(value);
  // Tests the value as it came, because the escaped text would no longer match. The "@" format
  // marks the cell as text; other texts leave the number format as it was.
  if (starts_like_formula(value)) cell.style.number_format = QStringLiteral("@");
}

// Replaces the number format even when the new one is empty, which leaves the cell in the general
// format; the rest of the style stays.
void set_number(WorkbookSheet& sheet, int row, int column, double value, const QString& number_format) {
  WorkbookCell& cell = sheet.cell(row, column);
  cell.kind = WorkbookCell::Kind::Number;
  cell.number = value;
  cell.style.number_format = number_format;
}

void set_time_of_day(WorkbookSheet& sheet, int row, int column, const QString& clock) {
  QTime time = QTime::fromString(clock, QStringLiteral("HH:mm"));
  // Seconds are optional: the longer form is tried only when the shorter one does not fit.
  if (!time.isValid()) time = QTime::fromString(clock, QStringLiteral("HH:mm:ss"));
  if (!time.isValid()) throw ValidationError(QStringLiteral("Érvénytelen időpont: „%1”.").arg(clock));
  // A spreadsheet keeps a time as a fraction of the day, here milliseconds over the 86,400,000 of
  // a whole day: 12:00 gives 0.5 and 06:00 gives 0.25. Seconds stay in the value although the
  // format hides them.
  set_number(sheet, row, column, time.msecsSinceStartOfDay() / 86'400'000.0, QStringLiteral("hh:mm"));
}

void style_header(WorkbookSheet& sheet, int row) {
  // A row beyond the sheet counts as having no cells, so cell() is not called and the sheet does
  // not grow.
  const int columns = row < sheet.row_count() ? static_cast<int>(sheet.rows[static_cast<std::size_t>(row)].size()) : 0;
  for (int column = 0; column < columns; ++column) {
    CellStyle& style = sheet.cell(row, column).style;
    style.fill = HEADER_FILL;
    style.bold = true;
    style.font_color = HEADER_FONT_COLOR;
    style.center_vertically = true;
    style.wrap = false;
  }
  sheet.row_heights.emplace_back(row, 24.0);
}

// Widths are appended while the other settings are replaced, so one call for each sheet is enough.
// Position in widths is the column number.
void apply_table_layout(WorkbookSheet& sheet, const std::vector<double>& widths,
                        std::optional<std::pair<int, int>> freeze_at, bool autofilter) {
  for (std::size_t column = 0; column < widths.size(); ++column) {
    sheet.column_widths.emplace_back(static_cast<int>(column), widths[column]);
  }
  sheet.frozen_at = freeze_at;
  sheet.autofilter = autofilter;
  sheet.hide_gridlines = true;
}

void ensure_ready(const ExportPreflightResult& preflight, bool allow_blocked) {
  // The error takes the whole preflight along, so a caller can show the single issues and not just
  // the joined message.
  if (!preflight.allows(allow_blocked)) throw WorkbookExportBlockedError(preflight);
}

void check_cancelled(const CancelPredicate& cancelled) {
  // An empty predicate means that the export cannot be cancelled; calling it untested would throw
  // std::bad_function_call if it is a std::function.
  if (cancelled && cancelled()) throw ExportCancelledError();
}

void save_workbook(const WorkbookDocument& workbook, const std::filesystem::path& path) {
  const QByteArray file = native_path_bytes(from_fs_path(path));
  // Clears what earlier work left behind, so that require() does not take an old error for the
  // reason of a new one.
  errno = 0;
  // Only sets up the workbook in memory; the .xlsx file is written when it is closed.
  lxw_workbook* book = workbook_new(file.constData());
  if (book == nullptr) {
    throw OutputFileError(OutputFileError::Kind::FileSystem, QStringLiteral("A munkafüzet nem hozható létre."));
  }
  // Closing writes the file and frees the workbook; it must run once whatever happens.
  bool closed = false;
  const auto close = [&]() {
    // Set before the call, because workbook_close frees the workbook even when it fails, and the
    // catch block must not close it a second time.
    closed = true;
    // What the system says of a failed file step is read from errno right after the call.
    errno = 0;
    return workbook_close(book);
  };
  try {
    FormatCache formats(book);
    for (const WorkbookSheet& sheet : workbook.sheets) write_sheet(book, formats, sheet, path);
    // The validations already contain these names as plain formula text. The program that opens
    // the file resolves them, so defining them after the sheets does no harm.
    for (const DefinedName& name : workbook.defined_names) {
      require(workbook_define_name(book, name.name.toUtf8().constData(), name.formula.toUtf8().constData()), "név", path);
    }
    // The properties struct holds bare pointers, so these byte arrays are named to live until
    // workbook_set_properties returns.
    const QByteArray creator = workbook.properties.creator.toUtf8();
    const QByteArray title = workbook.properties.title.toUtf8();
    const QByteArray subject = workbook.properties.subject.toUtf8();
    const QByteArray description = workbook.properties.description.toUtf8();
    lxw_doc_properties properties{};
    properties.author = const_cast<char*>(creator.constData());
    properties.title = const_cast<char*>(title.constData());
    properties.subject = const_cast<char*>(subject.constData());
    // An empty description leaves the field null, so no comment is written into the document.
    if (!description.isEmpty()) properties.comments = const_cast<char*>(description.constData());
    require(workbook_set_properties(book, &properties), "tulajdonságok", path);
    for (const auto& [name, text] : workbook.properties.custom_texts) {
      // libxlsxwriter refuses a name or text of more than 255 characters, and require() then ends
      // the save.
      require(workbook_set_custom_property_string(book, name.toUtf8().constData(), text.toUtf8().constData()),
              "egyéni tulajdonságok", path);
    }
    // The real writing happens here, so a full disk or a refused folder usually shows at this
    // step.
    require(close(), "mentés", path);
  } catch (...) {
    // Frees the workbook after a failure. This may still write a file at path, and its status is
    // dropped so that the first error is the one that reaches the caller.
    if (!closed) close();
    throw;
  }
}

ExportResult finish_workbook(const WorkbookDocument& workbook, const ExportPlan& plan,
                             const ExportPreflightResult& preflight, const QElapsedTimer& started_at, int row_count,
                             const CancelPredicate& cancelled, FileOperations& files) {
  // Tested before any file is opened.
  if (!plan.output_path() || plan.output_path()->trimmed().isEmpty()) {
    throw ValidationError(QStringLiteral("A munkafüzethez célútvonal szükséges."));
  }
  const int sheets = static_cast<int>(workbook.sheets.size());
  // The last chance to stop before the disk is touched.
  check_cancelled(cancelled);
  const OverwritePolicy policy = plan.overwrite_policy();
  std::filesystem::path target = to_fs_path(resolve_output_path(*plan.output_path(), policy));

  AtomicOutputFile output(target, files);
  save_workbook(workbook, output.temporary_path());
  // A long save can be cancelled up to this point. After publishing there is no further check, so
  // a file already in place is not reported as cancelled.
  check_cancelled(cancelled);
  std::error_code error;
  // The overload with an error code does not throw, so a missing file ends in the same check error
  // below as an empty one.
  const auto size = std::filesystem::file_size(output.temporary_path(), error);
  // Taken from the temporary file before it is published.
  const QString digest = error ? QString() : file_sha256(output.temporary_path());
  // A workbook that our own reader cannot read back (a part that is not well-formed XML) is
  // never published as written.
  if (error || size == 0 || digest.size() != 64 || !written_workbook_reads_back(output.temporary_path())) {
    throw OutputFileError(OutputFileError::Kind::FileSystem, QStringLiteral("A munkafüzet ellenőrzése sikertelen."));
  }
  // The policy may settle on another path than the one first resolved, so target is replaced and
  // the result reports where the file really went.
  target = publish_under_policy(output, target, *plan.output_path(), policy);

  QStringList warnings;
  for (const ExportPreflightIssue& warning : preflight.warnings()) warnings << warning.message;
  // rows passes on the caller's count of data rows, which leaves out header rows. The duration
  // runs from the caller's timer, and nanoseconds over 1e6 give milliseconds: 2,500,000 become
  // 2.5.
  return {.success = true,
          .actual_output_path = from_fs_path(target),
          .sha256 = digest,
          .bytes_written = static_cast<qint64>(size),
          .pages = 0,
          .sheets = sheets,
          .rows = row_count,
          .warnings = warnings,
          .preflight_summary = preflight.summary(),
          .duration_ms = static_cast<double>(started_at.nsecsElapsed()) / 1e6,
          .diagnostic_code = {}};
}

}  // namespace zorvek
