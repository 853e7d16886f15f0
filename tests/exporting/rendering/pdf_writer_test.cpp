/*
 * Exercises the PDF export from snapshot and plan to the finished file, and reads the result back
 * from disk to compare it with what the export reports. The tests share one small school and one
 * plan builder, and each that writes works in its own temporary folder. Besides a normal export
 * they cover a cancelled one, a renamed one and refused plans, where the state of the folder
 * afterwards matters as much as the returned result or the exception.
 */
#include "exporting/rendering/pdf_writer.h"

#include "domain/errors.h"
#include "exporting/atomic_writer.h"
#include "exporting/errors.h"
#include "persistence/native_path.h"
#include "program_version.h"
#include "tests/exporting/output_file_fixture.h"
#include "tests/exporting/snapshot_fixture.h"
#include "tests/support/refusal_message.h"

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using namespace zorvek::testing;

ExportSnapshot pdf_school() {
  ExportSnapshot snapshot = small_school();
  // The first two cards keep the fixture's default class, while the third is moved to class k2.
  // Three placed cards are also what the row count of 3 rests on.
  add(snapshot, card("c1", {.weekly_weight_half_units = 2}), "d1", "l1");
  add(snapshot, card("c2", {.subject_id = "sub2", .teacher_id = "t2", .weekly_weight_half_units = 2}), "d2", "l2");
  add(snapshot, card("c3", {.class_id = "k2"}), "d3", "l3");
  return snapshot;
}

ExportPlan pdf_plan(const QString& path, OverwritePolicy policy = OverwritePolicy::Replace, bool draft = false) {
  return plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Classes, .output_path = path,
                  .overwrite_policy = policy, .draft = draft});
}

QStringList leftovers(const QString& folder) {
  // The temporary names start with a dot, which hides them on Unix-like systems. Without the
  // Hidden flag the list would be empty there even when a file was left behind.
  return QDir(folder).entryList({".*.tmp"}, QDir::Files | QDir::Hidden);
}

TEST(PdfWriter, TheWrittenFileReadsBackWithItsPagesSizeCreatorAndText) {
  QTemporaryDir folder;
  const QString path = folder.filePath("orarend.pdf");
  const ExportResult result = write_pdf(pdf_school(), pdf_plan(path));
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.actual_output_path, path);
  EXPECT_EQ(result.pages, 3);  // one page per class on A4 landscape
  EXPECT_EQ(result.rows, 3);
  // Hash and size are taken again from the file on disk, so they must describe the finished file
  // and not an earlier state of it.
  EXPECT_EQ(result.sha256, file_sha256(to_fs_path(path)));
  EXPECT_EQ(result.bytes_written, QFile(path).size());

  QPdfDocument document;
  ASSERT_EQ(document.load(path), QPdfDocument::Error::None);
  EXPECT_EQ(document.pageCount(), result.pages);
  EXPECT_EQ(document.metaData(QPdfDocument::MetaDataField::Creator).toString(), "ZORVEK Ridevuz");
  EXPECT_EQ(document.metaData(QPdfDocument::MetaDataField::Title).toString(), "Osztály órarendje · 9.A");
  const QSizeF size = document.pagePointSize(0);
  // A4 landscape is 297 × 210 mm, which is 841.9 × 595.3 points; the tolerance of one point allows
  // for rounding.
  EXPECT_NEAR(size.width(), 842.0, 1.0);
  EXPECT_NEAR(size.height(), 595.0, 1.0);
  const QString text = document.getAllText(0).text();
  EXPECT_TRUE(text.contains("Tantárgy 1")) << text.toStdString();
  EXPECT_TRUE(text.contains("Tantárgy 2")) << text.toStdString();
  EXPECT_TRUE(text.contains("Tanár 2")) << text.toStdString();
  // The version comes from the program's constant, so a new release does not break the expected
  // footer.
  const QString printed = QStringLiteral("Nyomtatva: ZORVEK %1 · 1/3. oldal").arg(QString::fromLatin1(PROGRAM_VERSION));
  EXPECT_TRUE(text.contains(printed)) << text.toStdString();
}

TEST(PdfWriter, TheDocumentTitleOfEachLayoutAndDraft) {
  const ExportSnapshot snapshot = pdf_school();
  const auto models = build_timetable_print_view_models(snapshot, pdf_plan("x.pdf"));
  // Only the title is computed here and no file is written. The same models serve every layout,
  // and the empty list shows the fallback to a title without a timetable's name.
  const auto title = [&](const char* mode, bool draft, bool empty) {
    return pdf_document_title(
        snapshot,
        plan_of({.kind = ExportKind::Pdf, .layout = {.aggregate_mode = mode}, .output_path = "x.pdf", .draft = draft}),
        empty ? std::vector<TimetablePrintViewModel>{} : models);
  };
  EXPECT_EQ(title("week_overview", true, false), "TERVEZET · Heti áttekintő · Órarend 2025/2026");
  EXPECT_EQ(title("week_overview", false, false), "Heti áttekintő · Órarend 2025/2026");
  EXPECT_EQ(title("entity_pages", false, false), "Osztály órarendje · 9.A");
  EXPECT_EQ(title("matrix", false, true), "Órarend 2025/2026 – órarend");
}

TEST(PdfWriter, ACancelWhileDrawingLeavesTheOldFileWholeAndNoTemporaryFile) {
  QTemporaryDir folder;
  const QString path = folder.filePath("orarend.pdf");
  write_old_output(path, "régi PDF");
  int asked = 0;
  // The callback answers no twice and yes from the third question on, so the cancel arrives after
  // the export has begun to ask and not at its first check.
  EXPECT_THROW(QtPdfExporter().export_pdf(pdf_school(), pdf_plan(path), {.cancelled = [&asked] { return ++asked > 2; }}),
               ExportCancelledError);
  EXPECT_GT(asked, 2);
  EXPECT_EQ(output_bytes(path), "régi PDF");
  EXPECT_EQ(leftovers(folder.path()), QStringList());
}

TEST(PdfWriter, RenameKeepsTheExistingFileAndWritesBesideIt) {
  QTemporaryDir folder;
  const QString path = folder.filePath("orarend.pdf");
  write_old_output(path, "régi PDF");
  const ExportResult result = write_pdf(pdf_school(), pdf_plan(path, OverwritePolicy::Rename));
  // The number goes before the extension. The written path then differs from the planned one, so a
  // caller has to take it from the result.
  EXPECT_EQ(result.actual_output_path, folder.filePath("orarend (2).pdf"));
  EXPECT_EQ(output_bytes(path), "régi PDF");
}

TEST(PdfWriter, PlansThatCannotGiveAPdfAreRefusedBeforeWriting) {
  QTemporaryDir folder;
  const QString path = folder.filePath("orarend.pdf");
  ExportSnapshot snapshot = pdf_school();
  const auto message = [&](const ExportSnapshot& source, const ExportPlan& plan) {
    return refusal_message<ValidationError>([&] { write_pdf(source, plan); }, QString("accepted"));
  };
  EXPECT_EQ(message(snapshot, plan_of({.kind = ExportKind::HumanXlsx, .output_path = path})),
            "A Qt PDF adapter csak PDF exporttervet fogad.");
  // A copy is changed, so the valid snapshot stays as it was and the inactive profile alone
  // accounts for the refusal.
  ExportSnapshot inactive = snapshot;
  inactive.profiles.front().active = false;
  EXPECT_EQ(message(inactive, pdf_plan(path)),
            "A kimenetben nincs nyomtatható órarend: nincs aktív órarendprofil vagy üres a kiválasztás.");
  // Both refused plans name this same path, so one look at the folder covers the two of them.
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(leftovers(folder.path()), QStringList());
}

TEST(PdfWriter, SharedWarningsAppearOnce) {
  QTemporaryDir folder;
  ExportSnapshot snapshot = pdf_school();
  snapshot.dirty = true;
  const ExportResult result = write_pdf(snapshot, pdf_plan(folder.filePath("orarend.pdf")));
  // Counting equal entries catches both mistakes: a lost warning gives 0 and a repeated one gives
  // 2.
  EXPECT_EQ(result.warnings.count("A kimenet a még nem mentett aktuális állapotból készült."), 1);
}

}  // namespace
}  // namespace zorvek
