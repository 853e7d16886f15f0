/*
 * Drives write_human_timetable_xlsx from end to end: a test builds a snapshot, exports it to one
 * path in a temporary folder, and compares either the workbook as read_back returns it in JSON or
 * the files left on disk. The plans mostly come from the fixture's plan(), which fixes the kind
 * and the path, so the tests vary scope, layout and snapshot. The success tests look at values,
 * formats, sheet names and ranges. The failure tests put broken or cancelled input in and check
 * that the target still holds its old bytes, or does not exist.
 */
#include "exporting/excel/human_timetable.h"

#include "exporting/errors.h"
#include "tests/exporting/output_file_fixture.h"
#include "tests/exporting/snapshot_fixture.h"
#include "tests/exporting/workbook_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using namespace zorvek::testing;

QJsonObject sheet(const QJsonObject& book, int index) { return sheet_at(book, index); }
// A coordinate that is absent from the JSON gives an empty object, so its value reads as "" and
// its flags as false.
QJsonObject cell(const QJsonObject& sheet_data, const char* coordinate) {
  return sheet_data["cells"][QLatin1String(coordinate)].toObject();
}

class HumanWorkbook : public ::testing::Test {
 protected:
  QString target() const { return folder_.filePath("orarend.xlsx"); }

  // Kind and path are overwritten whatever the caller set, so a test of another kind has to build
  // its plan with plan_of instead.
  ExportPlan plan(ExportPlanFields fields = {}) const {
    fields.kind = ExportKind::HumanXlsx;
    fields.output_path = target();
    // Tests that put an old workbook at the target first need Replace; under Fail the export would
    // be refused for the existing file and not for the reason under test.
    if (fields.overwrite_policy == OverwritePolicy::Fail) fields.overwrite_policy = OverwritePolicy::Replace;
    return ExportPlan(fields);
  }

  static ExportSnapshot school() {
    ExportSnapshot snapshot = small_school();
    snapshot.groups.push_back({.id = "g", .name = "9.A angol", .source_class_ids = {"k1"}});
    // The lesson starts at l1 and lasts two slots, so its end time comes from l2. Three half units
    // make the weekly weight 1.5, and the note starts with "=" to reach the formula escaping.
    add(snapshot, card("first", {.duration_units = 2, .weekly_weight_half_units = 3, .notes = "=SUM(A1)"}), "d1", "l1");
    add(snapshot, card("group", {.group_id = QStringLiteral("g"), .week_mode = "A"}), "d2", "l1");
    return snapshot;
  }

  // Google Test builds a new fixture for each test, so a directory listing shows the files of that
  // test alone.
  QTemporaryDir folder_;
};

TEST_F(HumanWorkbook, WritesTheSummaryTheDataSheetAndTheLegend) {
  const ExportResult result = write_human_timetable_xlsx(school(), plan({.draft = true}));
  EXPECT_EQ(result.sheets, 3);
  // Rows count lessons, not slots: the two-slot "first" and the group lesson make 2.
  EXPECT_EQ(result.rows, 2);
  const QJsonObject book = read_back(target());
  EXPECT_EQ(sheet(book, 0)["name"].toString(), "Összesítés");
  EXPECT_EQ(sheet(book, 1)["name"].toString(), "Aktuális nézet");
  EXPECT_EQ(sheet(book, 2)["name"].toString(), "Jelmagyarázat");

  const QJsonObject summary = sheet(book, 0);
  EXPECT_EQ(cell(summary, "A1")["value"].toString(), "ZORVEK Ridevuz – órarendi kimenet");
  EXPECT_DOUBLE_EQ(cell(summary, "A1")["size"].toDouble(), 16);
  EXPECT_EQ(cell(summary, "A3")["value"].toString(), "Projekt");
  EXPECT_EQ(cell(summary, "B3")["value"].toString(), "Órarend 2025/2026");
  EXPECT_EQ(cell(summary, "B7")["value"].toString(), "TERVEZET");
  EXPECT_EQ(cell(summary, "B8")["type"].toString(), "n");
  EXPECT_EQ(cell(summary, "B8")["value"].toInt(), 2);
  EXPECT_EQ(summary["max_row"].toInt(), 9) << "the summary names no internal contract";
  EXPECT_EQ(book["properties"]["subject"].toString(), "HumanTimetableWorkbook/1");
  // Colours come back as eight hex digits with alpha first, so FFE8F4F2 is the opaque colour
  // E8F4F2.
  EXPECT_EQ(cell(summary, "A3")["fill"].toString(), "FFE8F4F2");
  EXPECT_FALSE(summary["gridlines"].toBool());

  const QJsonObject data = sheet(book, 1);
  EXPECT_EQ(cell(data, "A1")["value"].toString(), "Profil");
  EXPECT_EQ(cell(data, "P1")["value"].toString(), "Megjegyzés");
  EXPECT_EQ(cell(data, "A1")["fill"].toString(), "FF17324D");
  EXPECT_TRUE(cell(data, "P1")["wrap"].toBool());
  EXPECT_FALSE(cell(data, "O1")["wrap"].toBool());
  EXPECT_EQ(cell(data, "E2")["format"].toString(), "0");
  // The cell holds a time, which the reader returns with seconds; what a person sees is set by the
  // separate number format hh:mm, checked below.
  EXPECT_EQ(cell(data, "F2")["value"].toString(), "08:00:00");
  EXPECT_EQ(cell(data, "G2")["value"].toString(), "09:40:00");  // the end of the second slot
  EXPECT_EQ(cell(data, "F2")["format"].toString(), "hh:mm");
  EXPECT_DOUBLE_EQ(cell(data, "O2")["value"].toDouble(), 1.5);
  EXPECT_EQ(cell(data, "O2")["format"].toString(), "0.0");
  EXPECT_EQ(cell(data, "N2")["value"].toInt(), 2);
  // The apostrophe is part of the stored text and the type is "s", so a spreadsheet shows the note
  // and does not calculate it.
  EXPECT_EQ(cell(data, "P2")["value"].toString(), "'=SUM(A1)");
  EXPECT_EQ(cell(data, "P2")["type"].toString(), "s");
  EXPECT_EQ(cell(data, "H3")["value"].toString(), "A hét");
  EXPECT_EQ(cell(data, "I3")["value"].toString(), "9.A");
  EXPECT_EQ(cell(data, "J3")["value"].toString(), "9.A angol");
  EXPECT_EQ(cell(data, "B2")["vertical"].toString(), "center");
  EXPECT_EQ(data["freeze"].toString(), "A2");
  // Sixteen columns, A to P, and the header row plus two lessons; the filter range grows with the
  // rows.
  EXPECT_EQ(data["filter"].toString(), "A1:P3");

  const QJsonObject legend = sheet(book, 2);
  EXPECT_EQ(cell(legend, "A6")["value"].toString(), "TERVEZET");
  EXPECT_EQ(legend["freeze"].toString(), "A2");
}

TEST_F(HumanWorkbook, WithoutMetadataAndLegendHoldsTheDataSheetAloneEvenWhenEmpty) {
  // No lesson of school() belongs to t3, so the result is a sheet with its header row and 0 rows.
  // Its name follows the scope: "Tanárok" here, "Aktuális nézet" in the plan without a scope.
  ExportPlanFields fields{.scope = TimetableScope::Teachers, .selected_entity_ids = {"t3"}};
  fields.layout.include_metadata = false;
  fields.layout.include_legend = false;
  fields.layout.freeze_panes = false;
  fields.layout.split_sheets_by_entity = false;
  const ExportResult result = write_human_timetable_xlsx(school(), plan(fields));
  EXPECT_EQ(result.sheets, 1);
  EXPECT_EQ(result.rows, 0);
  const QJsonObject book = read_back(target());
  ASSERT_EQ(book["sheets"].toArray().size(), 1);
  EXPECT_EQ(sheet(book, 0)["name"].toString(), "Tanárok");
  EXPECT_EQ(sheet(book, 0)["filter"].toString(), "A1:P1");
  EXPECT_TRUE(sheet(book, 0)["freeze"].isNull());
}

// "Külön munkalap elemenként": every chosen class gets a sheet of its own lessons, in the
// order a person reads the classes, a group lesson on the sheet of each class it draws on, and
// a class without lessons a sheet with the header row alone; names the spreadsheet refuses
// (too long, a slash, a clash ignoring case) are made acceptable.
TEST_F(HumanWorkbook, ASheetPerEntityHoldsEachEntitysOwnLessons) {
  ExportSnapshot snapshot = school();
  // The slash becomes "_" and the name is cut to the 31 characters a sheet name may have, which
  // ends it at "osztá". "9.C" differs from "9.c" in case alone, so the later sheet gets " (2)".
  snapshot.classes[0].name = "10.A/B Nagyon hosszú nevű osztály neve";
  snapshot.classes[1].name = "9.c";
  snapshot.classes[2].name = "9.C";
  snapshot.groups[0].source_class_ids = {"k1", "k2"};
  add(snapshot, card("second", {.class_id = QStringLiteral("k2")}), "d3", "l2");
  ExportPlanFields fields{.scope = TimetableScope::Classes, .selected_entity_ids = {"k1", "k2", "k3"}};
  fields.layout.split_sheets_by_entity = true;
  fields.layout.include_legend = false;
  const ExportResult result = write_human_timetable_xlsx(snapshot, plan(fields));
  EXPECT_EQ(result.sheets, 4);
  // A lesson counts once however many sheets show it. The sheets hold four rows, two for k1 and
  // two for k2, but the group lesson is on both, so the result is 3.
  EXPECT_EQ(result.rows, 3);
  const QJsonObject book = read_back(target());
  ASSERT_EQ(book["sheets"].toArray().size(), 4);
  EXPECT_EQ(sheet(book, 0)["name"].toString(), "Összesítés");
  // Numbers in the names compare as numbers, so 9 comes before 10 and k1, selected first, ends up
  // on the last sheet.
  EXPECT_EQ(sheet(book, 1)["name"].toString(), "9.c");
  EXPECT_EQ(sheet(book, 2)["name"].toString(), "9.C (2)");
  EXPECT_EQ(sheet(book, 3)["name"].toString(), "10.A_B Nagyon hosszú nevű osztá");

  const QJsonObject first_class = sheet(book, 3);
  EXPECT_EQ(first_class["filter"].toString(), "A1:P3");
  // The shortening applies to the sheet name alone; the cell keeps the full class name with its
  // slash.
  EXPECT_EQ(cell(first_class, "I2")["value"].toString(), "10.A/B Nagyon hosszú nevű osztály neve");
  EXPECT_EQ(cell(first_class, "J3")["value"].toString(), "9.A angol");
  EXPECT_EQ(cell(first_class, "F2")["format"].toString(), "hh:mm");
  const QJsonObject second_class = sheet(book, 1);
  EXPECT_EQ(second_class["filter"].toString(), "A1:P3");
  EXPECT_EQ(cell(second_class, "D2")["value"].toString(), "Kedd");  // the group lesson
  EXPECT_EQ(cell(second_class, "D3")["value"].toString(), "Szerda");
  EXPECT_EQ(second_class["freeze"].toString(), "A2");
  const QJsonObject third_class = sheet(book, 2);
  EXPECT_EQ(third_class["filter"].toString(), "A1:P1");
  EXPECT_EQ(cell(third_class, "A1")["value"].toString(), "Profil");
}

TEST_F(HumanWorkbook, ACancelAtRow32LeavesTheTargetUnchanged) {
  ExportSnapshot snapshot = small_school_with_a_full_week();
  write_old_output(target(), "the old workbook");
  // The first question comes before the data sheet, the second before sheet row 32.
  int asked = 0;
  // The callback says yes at its second call, and the count of 2 afterwards shows that the export
  // stopped there without asking again.
  EXPECT_THROW(write_human_timetable_xlsx(snapshot, plan(), {.cancelled = [&asked] { return ++asked == 2; }}),
               ExportCancelledError);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(output_bytes(target()), "the old workbook");
  // Hidden files are listed too, so a temporary file left behind under a dotted name would also
  // fail the test.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"orarend.xlsx"}));
}

// A workbook that no reader can open is never reported as written: U+FFFF has no place in
// XML, so the sheet part holding it is not well-formed and the export fails before it
// publishes anything; the old file stays.
TEST_F(HumanWorkbook, AWorkbookThatDoesNotReadBackIsNeverPublished) {
  write_old_output(target(), "the old workbook");
  // In this region XML allows characters up to U+FFFD, so both values lie just past the end of the
  // range.
  for (const char16_t unit : {char16_t{0xFFFF}, char16_t{0xFFFE}}) {
    ExportSnapshot snapshot = small_school();
    add(snapshot, card("first", {.notes = QStringLiteral("Na") + QChar(unit) + QStringLiteral("gy")}), "d1", "l1");
    try {
      write_human_timetable_xlsx(snapshot, plan());
      ADD_FAILURE() << "a workbook that does not read back was reported as written";
    } catch (const OutputFileError& error) {
      EXPECT_EQ(error.message(), "A munkafüzet ellenőrzése sikertelen.");
    }
    EXPECT_EQ(output_bytes(target()), "the old workbook");
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"orarend.xlsx"}));
  }
}

// A note that looks like the workbook's own escape of a character comes back as it was
// written, not as the character.
TEST_F(HumanWorkbook, ATextThatLooksLikeAnEscapeIsWrittenAsItIs) {
  ExportSnapshot snapshot = small_school();
  // Spreadsheet readers decode _xHHHH_ inside a cell text, so unescaped these would come back as
  // "A" and a carriage return.
  add(snapshot, card("first", {.notes = "_x0041_ és _x000D_"}), "d1", "l1");
  write_human_timetable_xlsx(snapshot, plan());
  EXPECT_EQ(cell(sheet(read_back(target()), 1), "P2")["value"].toString(), "_x0041_ és _x000D_");
}

TEST_F(HumanWorkbook, RefusesAnotherKindAndAClockTextThatIsNoTime) {
  EXPECT_THROW(write_human_timetable_xlsx(school(), plan_of({.kind = ExportKind::KretaTimetableXlsx, .output_path = target()})),
               ValidationError);
  ExportSnapshot broken = school();
  // The lesson starts at l1, whose times stay valid, so the refusal shows that the end is taken
  // from the last slot it covers.
  broken.time_slots[1].end_time = "9 óra 40";  // l2, where the double lesson ends
  try {
    write_human_timetable_xlsx(broken, plan());
    ADD_FAILURE() << "a clock text that is no time must be refused";
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), "Érvénytelen időpont: „9 óra 40”.");
  }
  EXPECT_FALSE(QFile::exists(target()));
}

}  // namespace
}  // namespace zorvek
