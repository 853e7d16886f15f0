/*
 * Drives write_kreta_timetable_xlsx from end to end and reads the result back as JSON to check the
 * main sheet, the lookup sheets, the defined names, the validations and the properties. A lesson
 * becomes one row for each pair of slot and teacher, and most expected row counts follow from
 * that. Other tests make the export fail through cancelling, missing rooms, overlong names, wrong
 * versions or a competing file, then check what is left in the folder. RacingFiles replaces the
 * publishing step to create that competing file at the last moment. One test calls
 * escape_formula_text directly.
 */
#include "exporting/excel/kreta_timetable.h"

#include "domain/kreta_timetable_names.h"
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

// Names come in workbook order, so comparing the list checks the order of the sheets as well as
// their presence.
QStringList sheet_names(const QJsonObject& book) {
  QStringList names;
  for (const QJsonValue& sheet : book["sheets"].toArray()) names << sheet["name"].toString();
  return names;
}

QJsonObject kreta_sheet(const QJsonObject& book, int index) { return sheet_at(book, index); }

// An absent cell also reads as "", so an expected "" means that no text is there, whether or not
// the cell exists.
QString value(const QJsonObject& sheet_data, const char* coordinate) {
  return sheet_data["cells"][QLatin1String(coordinate)]["value"].toString();
}

class KretaWorkbook : public ::testing::Test {
 protected:
  QString target(const QString& name = QStringLiteral("kreta.xlsx")) const { return folder_.filePath(name); }

  // The default policy is Fail, so a test that exports twice to one name, or puts an old file
  // there first, has to pass Replace. The two dates are what columns A and B show as 2025.09.01.
  // and 2026.06.18.
  ExportPlan plan(OverwritePolicy policy = OverwritePolicy::Fail, const QString& name = QStringLiteral("kreta.xlsx")) const {
    return plan_of({.kind = ExportKind::KretaTimetableXlsx,
                    .validity_start = QDate(2025, 9, 1),
                    .validity_end = QDate(2026, 6, 18),
                    .output_path = target(name),
                    .overwrite_policy = policy});
  }

  // Fourteen classes; a three-slot lesson, a lesson of a group of two classes, a lesson of
  // two teachers in a room with a KRÉTA name, and a subject whose name reads like a formula.
  static ExportSnapshot school() {
    ExportSnapshot snapshot = small_school();
    // Eleven classes join the three of small_school(), which makes the fourteen that the lookup
    // range $A$1:$A$14 expects.
    for (int number = 4; number <= 14; ++number) {
      snapshot.classes.push_back({.id = QStringLiteral("k%1").arg(number), .name = QStringLiteral("10.%1").arg(number),
                                  .sort_order = number, .site_id = "s1", .branch_id = "b1"});
    }
    // An inactive class stays out of the lookup list; if it were counted, the range would end at
    // row 15.
    snapshot.classes.push_back({.id = "old", .name = "Régi", .active = false, .branch_id = "b1"});
    snapshot.groups.push_back({.id = "g", .name = "9.AB angol", .source_class_ids = {"k1", "k2"}});
    // The export name takes the place of the room's own name, "Terem 2", in both the main sheet
    // and the room list.
    snapshot.rooms[1].export_name = "A12";
    snapshot.subjects[2].name = "=X";
    // Three units from l5 cover l5, l6 and l7, which become the lesson numbers 5, 6 and 7.
    add(snapshot, card("triple", {.duration_units = 3}), "d1", "l5");
    add(snapshot, card("group", {.group_id = QStringLiteral("g"), .class_ids = {"k1", "k2"}}), "d2", "l1");
    add(snapshot, card("pair", {.teacher_id = "t2", .room_id = QStringLiteral("r2"), .teacher_ids = {"t2", "t1"}}), "d3", "l1");
    add(snapshot, card("formula", {.subject_id = "sub3"}), "d4", "l1");
    return snapshot;
  }

  QTemporaryDir folder_;
};

TEST_F(KretaWorkbook, ReadsBackWithEightSheetsTheHeadersAndOneRowPerOccupiedSlot) {
  const ExportResult result = write_kreta_timetable_xlsx(school(), plan());
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.sheets, 8);
  // Three rows for "triple", one for "group", two for the teachers of "pair" and one for "formula"
  // make 7.
  EXPECT_EQ(result.rows, 7);
  EXPECT_EQ(result.actual_output_path, target());
  // A SHA-256 digest has 32 bytes, so its hexadecimal text has 64 characters.
  EXPECT_EQ(result.sha256.size(), 64);
  EXPECT_EQ(result.bytes_written, QFileInfo(target()).size());
  EXPECT_EQ(result.warnings.size(), 1);  // the multi-slot block is expanded

  const QJsonObject book = read_back(target());
  QStringList expected_sheets;
  for (QStringView name : kreta_timetable::SHEET_ORDER) expected_sheets << name.toString();
  EXPECT_EQ(sheet_names(book), expected_sheets);
  // The comparison above follows the shared SHEET_ORDER constant, so this literal is what catches
  // a change in the constant itself.
  EXPECT_EQ(sheet_names(book).first(), "Órarend érvényességi idővel");

  const QJsonObject main = kreta_sheet(book, 0);
  const QStringList headers{"Óra érvényességének kezdete", "Óra érvényességének vége", "Hetirend", "Nap",
                            "Óra (adott napon belül)", "Osztály", "Csoport", "Tantárgy", "Tanár", "Helyiség"};
  for (int column = 0; column < headers.size(); ++column) {
    const QString coordinate = QStringLiteral("%1%2").arg(QChar(u'A' + column)).arg(1);
    const QJsonObject cell = main["cells"][coordinate].toObject();
    EXPECT_EQ(cell["value"].toString(), headers[column]);
    EXPECT_TRUE(cell["bold"].toBool());
    EXPECT_EQ(cell["fill"].toString(), "FFBFBFBF");
    EXPECT_EQ(cell["horizontal"].toString(), "center");
  }
  // The header row and the seven lesson rows; a stray row below the data would raise this number.
  EXPECT_EQ(main["max_row"].toInt(), 8);
  // The three-slot lesson on Monday comes first: three rows that differ only in E.
  for (const auto& [row, lesson] : {std::pair{2, "5"}, {3, "6"}, {4, "7"}}) {
    const QString e = QStringLiteral("E%1").arg(row);
    EXPECT_EQ(main["cells"][e]["value"].toString(), lesson);
    // The lesson number is stored as text, not as a number.
    EXPECT_EQ(main["cells"][e]["type"].toString(), "s");
    EXPECT_EQ(main["cells"][QStringLiteral("A%1").arg(row)]["value"].toString(), "2025.09.01.");
    EXPECT_EQ(main["cells"][QStringLiteral("B%1").arg(row)]["value"].toString(), "2026.06.18.");
    EXPECT_EQ(main["cells"][QStringLiteral("C%1").arg(row)]["value"].toString(), "Minden héten");
    EXPECT_EQ(main["cells"][QStringLiteral("D%1").arg(row)]["value"].toString(), "Hétfő");
    EXPECT_EQ(main["cells"][QStringLiteral("F%1").arg(row)]["value"].toString(), "9.A");
  }
  // The group draws on two classes, so no single class can be named and F stays empty.
  EXPECT_EQ(value(main, "F5"), "");  // the group lesson on Tuesday
  EXPECT_EQ(value(main, "G5"), "9.AB angol");
  // The lesson of two teachers: a row for each, the primary teacher first.
  EXPECT_EQ(value(main, "I6"), "Tanár 2");
  EXPECT_EQ(value(main, "I7"), "Tanár 1");
  EXPECT_EQ(value(main, "J6"), "A12");
  EXPECT_EQ(value(main, "J7"), "A12");
  EXPECT_EQ(value(main, "H8"), "'=X");
  EXPECT_EQ(main["cells"]["H8"]["type"].toString(), "s");
  // Widths are stored as Excel stores a width typed by the user: with the cell padding added.
  EXPECT_NEAR(main["widths"]["B"].toDouble(), 25.14 + 0.71, 0.02);
  EXPECT_NEAR(main["widths"]["G"].toDouble(), 38 + 0.71, 0.02);
  EXPECT_TRUE(main["freeze"].isNull());
  EXPECT_TRUE(main["filter"].isNull());

  const QJsonObject names = book["names"].toObject();
  // The range starts at row 1 because a lookup sheet has no header row; A1 is already the first
  // value of the list.
  EXPECT_EQ(names["Osztály"].toString(), "'Osztály'!$A$1:$A$14");
  EXPECT_EQ(names["Hetirend"].toString(), "'Hetirend'!$A$1:$A$4");
  EXPECT_EQ(value(kreta_sheet(book, 1), "A4"), "Szünet");
  // Text is compared character by character, so "10.10" comes before "10.4", and both before
  // "9.A".
  EXPECT_EQ(value(kreta_sheet(book, 3), "A1"), "10.10");  // folded text order, not the alphabet
  EXPECT_EQ(value(kreta_sheet(book, 7), "A1"), "A12");
  // The list holds the same escaped text as H8 on the main sheet; if the two differed, the list
  // validation would not accept the cell's own value.
  EXPECT_EQ(value(kreta_sheet(book, 5), "A1"), "'=X");

  QStringList validations;
  // Seven of the ten columns have a list; the two dates and the lesson number have none. Each
  // range runs from the row below the header to 1048576, the last row of an xlsx sheet, and its
  // formula is a defined name, so it depends on that name being in the workbook.
  for (const QJsonValue& item : main["validations"].toArray()) {
    EXPECT_EQ(item["type"].toString(), "list");
    // Blanks have to be allowed because a row can lack a value, as F5 does for the group of two
    // classes.
    EXPECT_TRUE(item["allow_blank"].toBool());
    validations << item["sqref"].toString() + u'=' + item["formula"].toString();
  }
  EXPECT_EQ(validations, QStringList({"C2:C1048576=Hetirend", "D2:D1048576=Nap", "F2:F1048576=Osztály",
                                      "G2:G1048576=Csoport", "H2:H1048576=Tantárgy", "I2:I1048576=Tanár",
                                      "J2:J1048576=Helyiség"}));
  const QJsonObject properties = book["properties"].toObject();
  EXPECT_EQ(properties["creator"].toString(), "ZORVEK Ridevuz");
  EXPECT_EQ(properties["subject"].toString(), "KretaTimetableContract/1");
  EXPECT_EQ(properties["description"].toString(), "A ZORVEK Ridevuz által készített, KRÉTA-nak szánt XLSX-fájl.");
}

// KRÉTA keeps one teacher per lesson and counts each teacher's lessons for their working
// time, so a co-taught double lesson is four rows: each slot once for each teacher.
TEST_F(KretaWorkbook, EveryTeacherOfALessonHasARowOfTheirOwnForEachOfItsSlots) {
  ExportSnapshot snapshot = small_school();
  snapshot.groups.push_back({.id = "g", .name = "9.A német", .source_class_ids = {"k1"}});
  add(snapshot,
      card("pair", {.teacher_id = "t3", .group_id = QStringLiteral("g"), .room_id = QStringLiteral("r2"),
                    .duration_units = 2, .teacher_ids = {"t3", "t1", "t3"}}),
      "d2", "l2");
  const ExportResult result = write_kreta_timetable_xlsx(snapshot, plan());
  EXPECT_EQ(result.rows, 4);
  const QJsonObject main = kreta_sheet(read_back(target()), 0);
  QStringList rows;
  // Reading up to max_row takes in the whole sheet, so a surplus row would show up in the
  // comparison.
  for (int row = 2; row <= main["max_row"].toInt(); ++row) {
    QStringList cells;
    for (const char* column : {"D", "E", "F", "G", "H", "I", "J"}) {
      cells << value(main, QStringLiteral("%1%2").arg(QLatin1String(column)).arg(row).toLatin1().constData());
    }
    rows << cells.join(u'|');
  }
  // Slots are the outer order and teachers the inner one: both rows of slot 2 come before those of
  // slot 3. Tanár 3 stands before Tanár 1 because the card's own order counts, not the names.
  EXPECT_EQ(rows, QStringList({"Kedd|2|9.A|9.A német|Tantárgy 1|Tanár 3|Terem 2",
                               "Kedd|2|9.A|9.A német|Tantárgy 1|Tanár 1|Terem 2",
                               "Kedd|3|9.A|9.A német|Tantárgy 1|Tanár 3|Terem 2",
                               "Kedd|3|9.A|9.A német|Tantárgy 1|Tanár 1|Terem 2"}));
}

// KRÉTA asks for the class of a class split beside its group; a group of several classes
// has no one class to name.
TEST_F(KretaWorkbook, AGroupRowCarriesItsClassWhenTheGroupBelongsToExactlyOne) {
  // A group of several classes has an empty "Osztály"; its classes go into a custom property
  // that KRÉTA does not read, which an independent reader finds as written.
  const QJsonObject none;
  const QJsonObject both{{QStringLiteral("ZORVEK csoportosztályok v1 #0001"), QStringLiteral(R"(["Csoport",2,"9.A","9.B"])")}};
  struct Case {
    QStringList sources;
    QString expected;
    QJsonObject properties;
  };
  // The repeated "k2" in the third case is still one class, so it gives "9.B" and no custom
  // property, just like the first case.
  for (const Case& item : {Case{{"k2"}, "9.B", none}, Case{{"k1", "k2"}, "", both}, Case{{"k2", "k2"}, "9.B", none}}) {
    ExportSnapshot snapshot = small_school();
    snapshot.groups.push_back({.id = "g", .name = "Csoport", .source_class_ids = item.sources});
    QStringList card_classes = item.sources;
    // The repeat stays in the group's sources while the card lists the class once, so the third
    // case tests how the group is counted.
    card_classes.removeDuplicates();
    add(snapshot, card("lesson", {.class_id = card_classes.front(), .group_id = QStringLiteral("g"),
                                  .class_ids = card_classes}),
        "d1", "l1");
    // The three cases write to the same target, so the second and third need Replace.
    ASSERT_TRUE(write_kreta_timetable_xlsx(snapshot, plan(OverwritePolicy::Replace)).success);
    const QJsonObject book = read_back(target());
    const QJsonObject main = kreta_sheet(book, 0);
    EXPECT_EQ(value(main, "F2"), item.expected) << item.sources.join(u',').toStdString();
    EXPECT_EQ(value(main, "G2"), "Csoport");
    // The whole object is compared, so a property written for a group of one class would fail the
    // test too.
    EXPECT_EQ(book["custom_properties"].toObject(), item.properties) << item.sources.join(u',').toStdString();
  }
}

TEST_F(KretaWorkbook, ANameNoCellCanHoldIsRefusedBeforeAnythingIsWritten) {
  ExportSnapshot snapshot = school();
  // One character over the limit of 32,767. The expected message names the room by its own name,
  // "Terem 2", and not by the overlong export name.
  snapshot.rooms[1].export_name = QString(32'768, u'x');
  try {
    ExportPlanFields overridden = plan().fields();
    overridden.allow_critical_errors = true;  // no override makes a text fit a cell
    write_kreta_timetable_xlsx(snapshot, ExportPlan(overridden));
    ADD_FAILURE() << "a name over the cell limit must be refused";
  } catch (const WorkbookExportBlockedError& blocked) {
    EXPECT_EQ(blocked.message(),
              "Egy munkafüzetcella legfeljebb 32 767 karaktert fogad; rövidítsd le: „Terem 2” helyiség KRÉTA-neve.");
  }
  // An empty listing, hidden files included, means that neither the target nor a temporary file
  // was left.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(WorkbookText, FormulaLikeTextGetsAnApostropheThatStaysPartOfTheText) {
  // The first character after leading white space decides, and that white space includes tabs,
  // line breaks, U+00A0 and U+FEFF. The apostrophe goes before the white space, which stays as it
  // was. A sign further in, as in "A=B", changes nothing, and a text that already starts with an
  // apostrophe gets no second one.
  const std::pair<QString, QString> cases[] = {
      {"=SUM(A1)", "'=SUM(A1)"},      {"+36 1 234", "'+36 1 234"},  {"-5", "'-5"},
      {"@Kovács", "'@Kovács"},        {"  =X", "'  =X"},            {"\t\r\n=X", "'\t\r\n=X"},
      {QString::fromUtf16(u"\u00A0\uFEFF-1"), QString::fromUtf16(u"'\u00A0\uFEFF-1")}, {"A=B", "A=B"}, {"'=X", "'=X"}, {"", ""},
      {"9.A", "9.A"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(escape_formula_text(text), expected) << text.toStdString();
}

TEST_F(KretaWorkbook, AnEmptyLookupListGetsNeitherANameNorAValidationThatWouldNameIt) {
  ExportSnapshot snapshot = school();
  // Switching off the one group empties the "Csoport" list. The card goes as well, so that no
  // lesson row names the group, and so does the placement that points to the card by its id.
  snapshot.groups[0].active = false;
  snapshot.cards.erase(std::remove_if(snapshot.cards.begin(), snapshot.cards.end(),
                                      [](const SnapshotCard& card) { return card.id == u"group"; }),
                       snapshot.cards.end());
  snapshot.placements.erase(std::remove_if(snapshot.placements.begin(), snapshot.placements.end(),
                                           [](const SnapshotPlacement& placement) { return placement.card_id == u"group"; }),
                            snapshot.placements.end());
  ASSERT_TRUE(write_kreta_timetable_xlsx(snapshot, plan()).success);
  const QJsonObject book = read_back(target());
  EXPECT_FALSE(book["names"].toObject().contains("Csoport"));
  // The sheet itself stays in its place even with an empty list, so the positions of the sheets
  // after it do not shift.
  EXPECT_EQ(kreta_sheet(book, 4)["name"].toString(), "Csoport");
  for (const QJsonValue& item : kreta_sheet(book, 0)["validations"].toArray()) {
    EXPECT_NE(item["formula"].toString(), "Csoport");
  }
  // The seven validations of the full workbook without the one for "Csoport".
  EXPECT_EQ(kreta_sheet(book, 0)["validations"].toArray().size(), 6);
}

TEST_F(KretaWorkbook, ACancelledOrBlockedExportLeavesTheTargetAsItWas) {
  ExportSnapshot snapshot = small_school_with_a_full_week();
  write_old_output(target(), "the old workbook");

  int asked = 0;
  const auto cancel_at_first_question = [&asked] { return ++asked == 1; };
  EXPECT_THROW(write_kreta_timetable_xlsx(snapshot, plan(OverwritePolicy::Replace), {.cancelled = cancel_at_first_question}),
               ExportCancelledError);
  EXPECT_EQ(asked, 1);

  // A card can carry its room in either field, so both are emptied to leave the lesson without
  // one.
  snapshot.cards[0].room_id.reset();
  snapshot.cards[0].room_ids.clear();
  try {
    write_kreta_timetable_xlsx(snapshot, plan(OverwritePolicy::Replace));
    ADD_FAILURE() << "a lesson without a room must block the export";
  } catch (const WorkbookExportBlockedError& blocked) {
    // It says which lesson and what to do.
    const QString message = blocked.message();
    // The part between the two checked ends describes the lesson and is left open here; the count
    // is 1 because a single card lost its room.
    EXPECT_TRUE(message.startsWith("A KRÉTA-nak szánt fájl minden órájához helyiség szükséges. 1 órakártyának nincs "
                                   "helyisége (")) << message.toStdString();
    EXPECT_TRUE(message.endsWith("óra). Rendelj helyiséget ezekhez az órakártyákhoz, majd exportálj újra."))
        << message.toStdString();
  }
  // Checked after both failures, so neither the cancelled nor the blocked export may have touched
  // the old file.
  EXPECT_EQ(output_bytes(target()), "the old workbook");
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"kreta.xlsx"}));
}

TEST_F(KretaWorkbook, RefusesOtherKindsVersionsAndAFileThatAppearedUnderFail) {
  const ExportSnapshot snapshot = school();
  EXPECT_THROW(write_kreta_timetable_xlsx(snapshot, plan_of({.kind = ExportKind::HumanXlsx, .output_path = target()})),
               ValidationError);
  ExportPlanFields version_two = plan().fields();
  version_two.contract_version = "2";
  try {
    write_kreta_timetable_xlsx(snapshot, ExportPlan(version_two));
    ADD_FAILURE();
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), "Nem támogatott KRÉTA órarend-szerződésverzió.");
  }
  ExportPlanFields named = plan().fields();
  named.contract_version = "KretaTimetableContract/1";
  // The full contract name is accepted as well as the default "1". This export runs under Fail at
  // the same path, so it also shows that the two refused ones left no file there.
  EXPECT_TRUE(write_kreta_timetable_xlsx(snapshot, ExportPlan(named)).success);
}

// A file that appears at the target between the name's resolution and the publication.
class RacingFiles : public FileOperations {
 public:
  bool publish_new(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (!raced_) {
      raced_ = true;
      QFile other(QString::fromStdString(to.string()));
      // The file object goes out of scope before the base call below, so its bytes are on disk and
      // the file is closed when the publication is tried.
      if (other.open(QIODevice::WriteOnly)) other.write("someone else's");
    }
    return FileOperations::publish_new(from, to);
  }

 private:
  bool raced_ = false;
};

TEST_F(KretaWorkbook, AFileThatAppearsMeanwhileIsKeptUnderRenameAndRefusedUnderFail) {
  RacingFiles rename_race;
  // "uj.xlsx" was free when the name was chosen but taken at publication, so the export moves on
  // to "uj (2).xlsx" and reports that path.
  const ExportResult renamed = write_kreta_timetable_xlsx(school(), plan(OverwritePolicy::Rename, "uj.xlsx"),
                                                          {.files = &rename_race});
  EXPECT_EQ(renamed.actual_output_path, target("uj (2).xlsx"));
  QFile other(target("uj.xlsx"));
  ASSERT_TRUE(other.open(QIODevice::ReadOnly));
  EXPECT_EQ(other.readAll(), "someone else's");

  // A new object is needed because raced_ stays true after the first export and the old one would
  // cause no second race.
  RacingFiles fail_race;
  try {
    write_kreta_timetable_xlsx(school(), plan(OverwritePolicy::Fail, "masik.xlsx"), {.files = &fail_race});
    ADD_FAILURE();
  } catch (const OutputFileError& error) {
    EXPECT_EQ(error.kind(), OutputFileError::Kind::Exists);
  }
  QFile kept(target("masik.xlsx"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "someone else's");
  // The three are "uj.xlsx", "uj (2).xlsx" and "masik.xlsx"; a leftover temporary file would make
  // it four.
  EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

}  // namespace
}  // namespace zorvek
