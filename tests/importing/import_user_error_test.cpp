/*
 * Feeds failures of many kinds to format_import_user_error and pins the exact Hungarian title and
 * message a person reads, and the "key=value" lines kept as developer detail. Failures travel as
 * std::exception_ptr, so the formatter must find out the type itself. Inspection facts and the
 * name of the chosen source are optional arguments that add text to the result. The early tests
 * build errors and facts by hand. The later ones take them from a real workbook inspection and
 * from project saves that fail for lack of room.
 */
#include "domain/errors.h"
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/import_errors.h"
#include "importing/import_user_error.h"
#include "importing/services/master_data_review_session.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/persistence/folder_without_free_inodes.h"
#include "tests/persistence/full_disk.h"
#include "tests/support/aggregate_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace zorvek {
namespace {

// Title and message for a failure whose code has no text of its own. The table test expects this
// pair for such cases, and the test over the refusal codes requires a different title, so a
// refusal that loses its text fails there.
const QString GENERIC_TITLE = QStringLiteral("Az importfájl nem dolgozható fel");
const QString GENERIC_MESSAGE = QStringLiteral(
    "Az import nem indult el, és a projekt változatlan maradt. Ellenőrizd a fájl típusát és szerkezetét.");
// The middle paragraph of each source_unknown message. It is expected with and without inspection
// facts, so it is kept apart from the opening sentence and the summary that vary around it.
const QString UNKNOWN_STANDARD = QStringLiteral(
    "A fájl biztonságosan megnyitható, de a fejléc vagy a munkalap szerkezete nem egyezik az ismert "
    "KRÉTA-exportokkal.");
// A full hash of 64 hex digits. The expected details hold its first 16 digits and nothing after
// them.
const QString SHA = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

// Built from the plain base type with code and key, so the text expected for an unknown source
// must be chosen by the code and not by a special exception class.
ImportCoreError source_unknown() {
  return ImportCoreError(QStringLiteral("source_unknown"), QStringLiteral("import.source.unknown"));
}

TEST(ImportErrors, CarryTheirCodeAndKeyAndNothingOfTheFile) {
  struct Case {
    ImportCoreError error;
    const char* text;
  };
  // The error field is an ImportCoreError by value, so what is compared is the text that this type
  // itself holds: the code, a colon and a space, then the message key.
  const Case cases[] = {
      {ImportCancelledError(), "import_cancelled: import.cancelled"},
      {PlanInvalidError({}), "plan_invalid: import.plan.invalid"},
      {StalePreviewError(), "stale_preview: import.commit.stale_preview"},
      {CommitFailedError(), "commit_failed: import.commit.failed"},
      {source_unknown(), "source_unknown: import.source.unknown"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error.message(), QString::fromUtf8(c.text));
  // The codes come back sorted with repeats kept: value_required, column_missing, value_required
  // becomes column_missing, value_required, value_required. Dropping the repeats would lose how
  // many times a problem occurred.
  const PlanInvalidError plan({QStringLiteral("value_required"), QStringLiteral("column_missing"),
                               QStringLiteral("value_required")});
  EXPECT_EQ(plan.diagnostic_codes(), (QStringList{QStringLiteral("column_missing"), QStringLiteral("value_required"),
                                                  QStringLiteral("value_required")}));
}

TEST(ImportUserErrors, TitleMessageAndCodeFollowTheFailure) {
  struct Case {
    const char* name;
    // An exception_ptr lets one table hold project errors, standard exceptions, a thrown int and a
    // null pointer. The formatter has to give a usable text for each of them.
    std::exception_ptr error;
    const char* code;
    const char* key;
    QString title;
    QString message;
  };
  // One code can carry several texts: AssignmentStructureInvalidError keeps its title but changes
  // its message with the flag for two possible structures. Failures outside the import errors get
  // a code by type (validation_error, os_error, value_error, else unknown_error), the key
  // import.unexpected and the generic text. A null pointer is treated like an unknown type.
  const Case cases[] = {
      {"preflight refusal", std::make_exception_ptr(ImportCoreError(QStringLiteral("zip_encrypted"),
                                                                    QStringLiteral("import.xlsx.encrypted"))),
       "zip_encrypted", "import.xlsx.encrypted", QStringLiteral("A munkafüzet jelszóval védett"),
       QStringLiteral("Jelszóval védett munkafüzetet nem tudunk beolvasni.\n\nMentsd el jelszó nélkül, és azt importáld. "
                      "A projekt változatlan maradt.")},
      {"cancelled", std::make_exception_ptr(ImportCancelledError()), "import_cancelled", "import.cancelled",
       QStringLiteral("Az import megszakadt"), QStringLiteral("Az importot leállítottad. A projekt változatlan maradt.")},
      {"a code without a text of its own",
       std::make_exception_ptr(ImportCoreError(QStringLiteral("future_code"), QStringLiteral("import.future"))),
       "future_code", "import.future", GENERIC_TITLE, GENERIC_MESSAGE},
      {"structure not recognised", std::make_exception_ptr(AssignmentStructureInvalidError()),
       "assignment_structure_invalid", "import.ttf.assignment_structure_invalid",
       QStringLiteral("A tantárgyfelosztás szerkezete nem egyértelmű"),
       QStringLiteral("A tantárgyfelosztás szerkezetét nem sikerült egyértelműen felismerni. Nem találtunk olyan "
                      "táblázatrészt, amelyben együtt szerepel tanár, tantárgy, osztály vagy csoport és heti óraszám.")},
      {"structure ambiguous", std::make_exception_ptr(AssignmentStructureInvalidError(true)),
       "assignment_structure_invalid", "import.ttf.assignment_structure_invalid",
       QStringLiteral("A tantárgyfelosztás szerkezete nem egyértelmű"),
       QStringLiteral("Két lehetséges tantárgyfelosztás-struktúrát találtunk. Válaszd ki a megfelelő táblázatrészt.")},
      {"structure code without own text",
       std::make_exception_ptr(ImportValueError(QStringLiteral("assignment_structure_invalid"), QString(), QString())),
       "assignment_structure_invalid", "import.ttf.assignment_structure_invalid",
       QStringLiteral("A tantárgyfelosztás szerkezete nem egyértelmű"),
       QStringLiteral("A tantárgyfelosztás táblázatrészét nem sikerült felismerni.")},
      {"export variant", std::make_exception_ptr(TeachingAssignmentsExportVariantError()),
       "ttf_export_variant_required", "import.ttf.export_variant_required",
       QStringLiteral("Nem megfelelő tantárgyfelosztás-export"),
       QStringLiteral("Ez nem a szükséges KRÉTA tantárgyfelosztás-export.\n\nA KRÉTA Export menüjéből ezt a "
                      "változatot töltsd le:\nExport (Kereszttáblás, osztályoszlopokkal)\n\nA kiválasztott fájlt "
                      "nem dolgoztuk fel; a projekt változatlan maradt.")},
      {"export variant code without own text",
       std::make_exception_ptr(ImportCoreError(QStringLiteral("ttf_export_variant_required"),
                                               QStringLiteral("import.ttf.export_variant_required"))),
       "ttf_export_variant_required", "import.ttf.export_variant_required",
       QStringLiteral("Nem megfelelő tantárgyfelosztás-export"),
       QStringLiteral("Az Export (Kereszttáblás, osztályoszlopokkal) KRÉTA-exportot válaszd.")},
      // A parser's structural refusal: a value error whose text is a code, treated as codeless.
      {"parser value error", std::make_exception_ptr(ValidationError(QStringLiteral("header_missing"))),
       "validation_error", "import.unexpected", GENERIC_TITLE, GENERIC_MESSAGE},
      {"file system", std::make_exception_ptr(std::filesystem::filesystem_error("read", std::error_code())),
       "os_error", "import.unexpected", GENERIC_TITLE, GENERIC_MESSAGE},
      {"invalid argument", std::make_exception_ptr(std::invalid_argument("/home/tanar/titok.xlsx")), "value_error",
       "import.unexpected", GENERIC_TITLE, GENERIC_MESSAGE},
      {"anything else", std::make_exception_ptr(42), "unknown_error", "import.unexpected", GENERIC_TITLE,
       GENERIC_MESSAGE},
      {"no failure at all", nullptr, "unknown_error", "import.unexpected", GENERIC_TITLE, GENERIC_MESSAGE},
  };
  for (const Case& c : cases) {
    const ImportUserError formatted = format_import_user_error(c.error);
    EXPECT_EQ(formatted.title, c.title) << c.name;
    EXPECT_EQ(formatted.message, c.message) << c.name;
    // Without inspection facts the detail is exactly these two lines, with no line break at the
    // end. Tests further down rely on this order when they read the detail by line index.
    EXPECT_EQ(formatted.developer_detail,
              QStringLiteral("diagnostic_code=%1\nmessage_key=%2").arg(QString::fromUtf8(c.code), QString::fromUtf8(c.key)))
        << c.name;
    // The code can also be asked for without the texts. Both ways must agree, or the detail would
    // name another failure than the one a caller acts on.
    EXPECT_EQ(import_failure_code(c.error).code, QString::fromUtf8(c.code)) << c.name;
    // No text of the failure itself (a path here) ever reaches what the user reads.
    EXPECT_FALSE(formatted.developer_detail.contains(QStringLiteral("titok"))) << c.name;
  }
}

TEST(ImportUserErrors, EveryRefusalOfTheImportSaysItsOwnCauseAndWhatToDo) {
  // A code added here must have a title other than the generic one, a message shared with no other
  // code in the list, and the closing sentence about the unchanged project.
  const char* const codes[] = {"column_limit_exceeded", "row_limit_exceeded", "cell_limit_exceeded", "sheet_limit_exceeded",
                               "artifact_too_large", "text_too_long", "unsupported_extension", "invalid_zip",
                               "zip_encrypted", "macro_unsupported", "external_link_unsupported", "workbook_changed",
                               "source_ambiguous", "import_cancelled", "stale_preview", "plan_invalid", "commit_failed",
                               "mapping_required", "reimport_choice_required", "import_scope_required", "header_missing",
                               "group_type_invalid", "file_not_found"};
  QStringList messages;
  for (const char* code : codes) {
    // The same made-up key goes with each code, so the differing texts can come from the code
    // alone.
    const ImportUserError formatted = format_import_user_error(
        std::make_exception_ptr(ImportCoreError(QString::fromLatin1(code), QStringLiteral("import.some_key"))));
    EXPECT_NE(formatted.title, GENERIC_TITLE) << code;
    // The list holds the messages of the codes already checked, so two codes with the same wording
    // fail at the second one. The append has to stay after this check, or each message would find
    // itself.
    EXPECT_FALSE(messages.contains(formatted.message)) << code;
    EXPECT_TRUE(formatted.message.endsWith(QStringLiteral("A projekt változatlan maradt."))) << code;
    messages.append(formatted.message);
  }
  // make_exception_ptr copies its argument as the declared type, here ImportCoreError. An error of
  // a derived type passed through this helper would lose its type and its extra data, so the
  // errors that name a cell are handed to the formatter directly below.
  const auto message_of = [](const ImportCoreError& error) { return format_import_user_error(std::make_exception_ptr(error)).message; };
  // A workbook wider than the limit: the limit, and that it can come in parts.
  const QString wide = message_of(ImportCoreError(QStringLiteral("column_limit_exceeded"), QStringLiteral("import.xlsx.column_limit_exceeded")));
  // The error carries just a code and a key, so the limit of 512 in the sentence comes from the
  // formatter's text. Changing the limit means changing that text and this check as well.
  EXPECT_TRUE(wide.contains(QStringLiteral("512 oszlopnál"))) << wide.toStdString();
  EXPECT_TRUE(wide.contains(QStringLiteral("több részletben"))) << wide.toStdString();
  EXPECT_TRUE(message_of(ImportCoreError(QStringLiteral("mapping_required"), QStringLiteral("import.ttf.mapping_required")))
                  .contains(QStringLiteral("Döntsd el a jelölt sorokat")));
  EXPECT_TRUE(message_of(ImportCoreError(QStringLiteral("reimport_choice_required"), QStringLiteral("import.ttf.reimport")))
                  .contains(QStringLiteral("korábbi import foglalkozásait frissítsük")));
  // A cell past the limit is named where it stands.
  const ImportUserError beyond = format_import_user_error(std::make_exception_ptr(ColumnsBeyondLimitError(2, QStringLiteral("SU7"), 512)));
  EXPECT_EQ(beyond.title, QStringLiteral("Túl sok oszlop a munkalapon"));
  EXPECT_TRUE(beyond.message.startsWith(QStringLiteral("A(z) 2. munkalap SU7 cellájában adat áll"))) << beyond.message.toStdString();
  // The error with a cell shares its code with the plain column refusal, so code that acts on
  // column_limit_exceeded handles both. The line break in the expected text makes sure the code
  // ends there.
  EXPECT_TRUE(beyond.developer_detail.startsWith(QStringLiteral("diagnostic_code=column_limit_exceeded\n")));
  // So is a cell whose text the project could not store.
  const ImportUserError unstorable =
      format_import_user_error(std::make_exception_ptr(XlsxCellTextError(QStringLiteral("Tanárok"), QStringLiteral("B2"))));
  EXPECT_TRUE(unstorable.message.contains(QStringLiteral("„Tanárok” munkalap B2 cellájában"))) << unstorable.message.toStdString();
}

TEST(ImportUserErrors, AnUnknownSourceNamesTheChosenSourceAndTheInspectionSummary) {
  // The row numbers are out of order and 3 occurs twice, as it can when several sheets offer the
  // same row. Sorted without repeats they are 1, 2, 3, 5, 8, 9, 10, 12, 15, 18: ten rows, two more
  // than the message shows. One contract is repeated for the same reason.
  const ImportInspectionFacts facts{.sheet_count = 3,
                                    .header_rows = {18, 1, 2, 3, 5, 8, 9, 10, 12, 15, 3},
                                    .contract_candidates = {QStringLiteral("KRETA_MASTER_TEACHERS/1"),
                                                            QStringLiteral("KRETA_MASTER_CLASSES/1"),
                                                            QStringLiteral("KRETA_MASTER_TEACHERS/1")},
                                    .artifact_sha256 = SHA};
  // The third argument is the name of the source the person picked, and it is put into the first
  // sentence of the message. Without it a general wording takes its place.
  const ImportUserError chosen =
      format_import_user_error(std::make_exception_ptr(source_unknown()), facts, QStringLiteral("Tanárok"));
  EXPECT_EQ(chosen.title, QStringLiteral("A forrástípus nem ismerhető fel"));
  // The message stops after the first eight rows, so 15 and 18 are left out and no sign of the cut
  // is added. The developer detail below still lists all ten.
  EXPECT_EQ(chosen.message, QStringLiteral("A fájlt nem sikerült Tanárok exportként felismerni.\n\n") + UNKNOWN_STANDARD +
                                QStringLiteral("\n\nFelismert munkalapok: 3. Lehetséges fejlécsorok: 1, 2, 3, 5, 8, 9, "
                                               "10, 12."));
  EXPECT_EQ(chosen.developer_detail,
            QStringLiteral("diagnostic_code=source_unknown\nmessage_key=import.source.unknown\nsheet_count=3\n"
                           "header_rows=1,2,3,5,8,9,10,12,15,18\n"
                           "contract_candidates=KRETA_MASTER_CLASSES/1,KRETA_MASTER_TEACHERS/1\n"
                           "file_sha256_prefix=0123456789abcdef"));

  // With no header rows the message says so in a sentence of its own instead of ending in an empty
  // list.
  const ImportInspectionFacts bare{.sheet_count = 1, .artifact_sha256 = SHA};
  const ImportUserError unchosen = format_import_user_error(std::make_exception_ptr(source_unknown()), bare);
  EXPECT_EQ(unchosen.message, QStringLiteral("A fájlt nem sikerült a kiválasztott KRÉTA exportként felismerni.\n\n") +
                                  UNKNOWN_STANDARD +
                                  QStringLiteral("\n\nFelismert munkalapok: 1. Nem találtunk megbízható fejlécsort."));
  // Empty lists keep their line in the detail, with nothing after the equals sign. The lines that
  // follow therefore stay at the same index whatever the inspection found.
  EXPECT_TRUE(unchosen.developer_detail.contains(QStringLiteral("\nheader_rows=\ncontract_candidates=\n")));

  // Without facts the summary paragraph is left out altogether. It must not claim zero sheets for
  // a file that was not inspected.
  const ImportUserError uninspected = format_import_user_error(std::make_exception_ptr(source_unknown()));
  EXPECT_EQ(uninspected.message,
            QStringLiteral("A fájlt nem sikerült a kiválasztott KRÉTA exportként felismerni.\n\n") + UNKNOWN_STANDARD);
}

TEST(ImportUserErrors, TheSummaryReachesTheUserOnlyForAnUnknownSource) {
  // The facts are complete enough for a summary, so its absence from the message below is due to
  // the code workbook_changed and not to missing data.
  const ImportInspectionFacts facts{.sheet_count = 2, .header_rows = {4}, .artifact_sha256 = SHA};
  const ImportUserError formatted = format_import_user_error(
      std::make_exception_ptr(ImportCoreError(QStringLiteral("workbook_changed"), QStringLiteral("import.changed"))),
      facts);
  EXPECT_EQ(formatted.message, QStringLiteral("A fájl megváltozott vagy eltűnt, mióta kiválasztottad.\n\nZárd be más "
                                              "programokban, és válaszd ki újra. A projekt változatlan maradt."));
  // The four inspection lines are still written to the detail for this code. The facts are
  // withheld from the message alone.
  EXPECT_EQ(formatted.developer_detail,
            QStringLiteral("diagnostic_code=workbook_changed\nmessage_key=import.changed\nsheet_count=2\n"
                           "header_rows=4\ncontract_candidates=\nfile_sha256_prefix=0123456789abcdef"));
}

TEST(ImportUserErrors, StructureCandidatesFollowTheInspectionInTheDetail) {
  // Ready-made descriptions of the two places that could be the assignment table. They are
  // expected in the detail word for word and in the given order.
  const QStringList candidates{
      QStringLiteral("1. munkalap; fejléc: 3. sor; tanár/tantárgy oszlop: 1/2; céloszlopok: 12; mintázott adatsorok: 40"),
      QStringLiteral("2. munkalap; fejléc: 1. sor; tanár/tantárgy oszlop: 2/3; céloszlopok: 8; mintázott adatsorok: 12")};
  const auto error = std::make_exception_ptr(AssignmentStructureInvalidError(true, candidates));
  // Without facts the candidates follow the code and key at once. Their numbers start at 1, so
  // candidates[0] is written as candidate_1.
  EXPECT_EQ(format_import_user_error(error).developer_detail,
            QStringLiteral("diagnostic_code=assignment_structure_invalid\n"
                           "message_key=import.ttf.assignment_structure_invalid\ncandidate_1=") +
                candidates[0] + QStringLiteral("\ncandidate_2=") + candidates[1]);
  const ImportInspectionFacts facts{.sheet_count = 2, .header_rows = {3, 1}, .artifact_sha256 = SHA};
  const QStringList lines = format_import_user_error(error, facts).developer_detail.split(u'\n');
  // Two lines for code and key, four for the inspection and two for the candidates make eight. The
  // check is fatal because the lines are read by index afterwards.
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[2], QStringLiteral("sheet_count=2"));
  // Index 5 is the last inspection line and index 6 the first candidate, which together fix the
  // order of the two blocks.
  EXPECT_EQ(lines[5], QStringLiteral("file_sha256_prefix=0123456789abcdef"));
  EXPECT_TRUE(lines[6].startsWith(QStringLiteral("candidate_1=1. munkalap")));
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// The facts come from the real inspection of a teachers workbook: its two sheets, the
// recognised contract by its kind's constant name and version, and the file's hash prefix.
TEST(ImportUserErrors, InspectionFactsComeFromTheDescriptionAndDetection) {
  const test::Files files;
  const QString path = files.path(QStringLiteral("tanarok.xlsx"));
  // Two sheets with teacher names, the second without the identifier column, so that the same row
  // numbers turn up as candidates on both. The names of the people serve as the text that must not
  // leak into the detail.
  test::write_xlsx(path, {{QStringLiteral("Tanárok"),
                           {{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")},
                            {QStringLiteral("Kovács Anna"), QStringLiteral("71234567890")}}},
                          {QStringLiteral("Tanárok 2"), {{QStringLiteral("Tanár neve")}, {QStringLiteral("Szabó Éva")}}}});
  const MasterDataInspection inspection = inspect_master_data_file(path);
  // Descriptor and detection come from the same inspection call, so sheet count, header rows and
  // hash describe one and the same file.
  const ImportInspectionFacts facts = import_inspection_facts(inspection.descriptor, inspection.detection);
  EXPECT_EQ(facts.sheet_count, 2);
  EXPECT_TRUE(facts.contract_candidates.contains(QStringLiteral("KRETA_MASTER_TEACHERS/1")));
  // The facts hold the whole hash. It is cut to 16 digits when the detail is written, as the last
  // line check shows.
  EXPECT_EQ(facts.artifact_sha256, inspection.evidence.sha256);

  const QStringList lines =
      format_import_user_error(std::make_exception_ptr(source_unknown()), facts).developer_detail.split(u'\n');
  // Code, key and four inspection lines, with no candidate lines because source_unknown carries
  // none.
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[2], QStringLiteral("sheet_count=2"));
  // Both sheets offer rows 1 and 2 as header candidates: each row is listed once.
  EXPECT_EQ(facts.header_rows.size(), 4U);
  // The four collected rows, 1 and 2 from each sheet, shrink to two here. Repeats are removed
  // while formatting, not while the facts are gathered.
  EXPECT_EQ(lines[3], QStringLiteral("header_rows=1,2"));
  EXPECT_TRUE(lines[4].contains(QStringLiteral("KRETA_MASTER_TEACHERS/1")));
  EXPECT_EQ(lines[5], QStringLiteral("file_sha256_prefix=") + inspection.evidence.sha256.left(16));
  // Row 2 holds a person's name and is itself a header candidate, so the detail may give its
  // number but not its content.
  for (const QString& line : lines) EXPECT_FALSE(line.contains(QStringLiteral("Kovács")));
}

// The project file could not be saved for want of room: the person reads that the folder is
// full and that nothing changed.
void expect_told_as_a_full_folder(const std::exception_ptr& failure, const QString& folder) {
  // Formatted without facts, as a failed save has no inspection behind it. The message must name
  // the folder, not the project file, since that is where room has to be made.
  const ImportUserError text = format_import_user_error(failure);
  EXPECT_EQ(text.title, QStringLiteral("A projektfájl nem írható"));
  EXPECT_EQ(text.message,
            QStringLiteral("A(z) „%1” mappában nincs több szabad hely, ezért a ZORVEK semmit sem változtatott. "
                           "Szabadíts fel helyet, vagy válassz másik mappát.")
                .arg(folder));
}

// The imported project saved to a new file (the tools' --out) on a full disk: the person
// reads that the folder has no room left, not that the workbook is wrong.
TEST(ImportUserErrors, AProjectFileThatCannotBeWrittenIsToldInItsOwnWords) {
  QTemporaryDir folder;
  const auto repository = std::make_shared<SQLiteProjectRepository>();
  ProjectService projects(repository, std::make_shared<RecoveryStore>(repository, folder.filePath("recovery")),
                          testing::rich_project());
  // Declared outside the inner block so that the failure outlives the simulated full disk and can
  // be examined once that is gone.
  std::exception_ptr failure;
  {
    // Created after the repository, the recovery store and the service, so of these steps just the
    // save runs while the disk is full. The block ends its life before the checks start.
    const testing::FullDisk disk(0);
    try {
      projects.save_as(folder.filePath(QStringLiteral("Iskola.zorvek")));
    } catch (...) {
      // current_exception keeps the exception alive after the handler ends, which a reference to
      // it would not do.
      failure = std::current_exception();
    }
  }
  // Stays null if the save succeeds. The fatal check stops there, as a null failure would
  // otherwise be formatted as an unknown one and give a misleading mismatch.
  ASSERT_TRUE(failure);
  expect_told_as_a_full_folder(failure, folder.path());
  // The save reports its own code instead of os_error, which would lead to the generic text about
  // the type and structure of the import file.
  EXPECT_EQ(import_failure_code(failure).code, QStringLiteral("persistence_error"));
}

// The same on a real disk that has room but no free inode (a small tmpfs).
TEST(ImportUserErrors, AProjectFileOnADiskWithoutAFreeInodeIsToldAsAFullFolder) {
  testing::FolderWithoutFreeInodes disk;
  // The folder depends on what the machine allows, so where it cannot be set up the test is
  // skipped with the reason and does not fail.
  if (disk.skip_reason()) GTEST_SKIP() << disk.skip_reason()->toStdString();
  const auto repository = std::make_shared<SQLiteProjectRepository>();
  ProjectService projects(repository, std::make_shared<RecoveryStore>(repository, disk.file("recovery")),
                          testing::rich_project());
  // The inodes are used up after the service is built, so that it is the save that meets the
  // shortage.
  disk.use_up_inodes();
  std::exception_ptr failure;
  try {
    projects.save_as(disk.file(QStringLiteral("Iskola.zorvek")));
  } catch (...) {
    failure = std::current_exception();
  }
  // Freed before the first fatal check, because a failing ASSERT leaves the test at once and would
  // skip this line.
  disk.free_inodes();
  ASSERT_TRUE(failure);
  expect_told_as_a_full_folder(failure, disk.path());
}

}  // namespace
}  // namespace zorvek
