/*
 * Follows master data workbooks from the header row to the records, one contract for each kind of
 * data. The first tests need no file: they build a descriptor from header labels and check how
 * contracts map, score and tell apart those labels. The parser tests write a real workbook, pass
 * it through the preflight and hand the resulting evidence to parse_master_data, which also
 * notices when the file has changed since. Problems in a cell become diagnostics on its record,
 * whereas problems of the header, the limits or the file end the parse with an exception. The last
 * test checks how such exceptions are worded for the user.
 */
#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/import_errors.h"
#include "importing/sources/kreta_master_data/master_data_parser.h"
#include "importing/sources/kreta_master_data/master_data_recognizer.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

// Describes a workbook that exists only in memory: one sheet whose only header candidate is row 1
// with these labels. The recognizers work from this descriptor, so no file is needed.
WorkbookDescriptor header_only(const QStringList& labels) {
  return WorkbookDescriptor{.artifact = input_artifact(QStringLiteral("a.xlsx"), QStringLiteral(".xlsx"), 1, QString()),
                            .sheets = {sheet_descriptor(QStringLiteral("Munka1"), 2, labels.size(),
                                                        {header_candidate(1, labels)})},
                            .structural_limit_evidence = {}};
}

double score_for(const MasterDataSourceContract& contract, const QStringList& labels) {
  return MasterDataRecognizer(contract).recognize(header_only(labels)).score;
}

// Pins the order of the list as well, with teachers first and rooms last.
TEST(MasterDataContracts, ListTheFiveKindsWithTheirTitles) {
  ASSERT_EQ(ALL_MASTER_DATA_CONTRACTS.size(), 5u);
  EXPECT_EQ(ALL_MASTER_DATA_CONTRACTS[0].display_name_hu, QStringLiteral("Tanárok"));
  EXPECT_EQ(ALL_MASTER_DATA_CONTRACTS[4].display_name_hu, QStringLiteral("Termek"));
  EXPECT_EQ(TEACHERS_V1.aliases_for(QStringLiteral("name")).front(), QStringLiteral("Tanár neve"));
  // A field the contract does not know gives an empty list, not an error.
  EXPECT_TRUE(TEACHERS_V1.aliases_for(QStringLiteral("capacity")).isEmpty());
  EXPECT_TRUE(SUBJECTS_V1.identity_fields.isEmpty());
  // Labels match without regard to case, accents or repeated spaces.
  EXPECT_EQ(logical_fields_for_labels({QStringLiteral("OKTATASI  azonosito")}, TEACHERS_V1),
            (QSet<QString>{QStringLiteral("education_identifier")}));
  // The bare "Név" means the name in each of the five contracts, so that header alone cannot tell
  // the kinds apart.
  for (const MasterDataSourceContract& contract : ALL_MASTER_DATA_CONTRACTS) {
    EXPECT_EQ(logical_fields_for_labels({QStringLiteral("Név")}, contract), (QSet<QString>{QStringLiteral("name")}));
  }
}

TEST(GroupTypes, MapOntoTheFiveWithoutGuessing) {
  // Each case holds the cell's value, the type it becomes and whether that was a fallback.
  // "Bontott" is not completed to "Bontott csoport": it becomes "Egyéb" and is flagged, since what
  // the cell said is lost. A blank or missing cell becomes "Egyéb" unflagged, as there was nothing
  // to lose.
  const std::tuple<CellValue, const char16_t*, bool> cases[] = {
      {QStringLiteral("BONTOTT  csoport"), u"Bontott csoport", false},
      {QStringLiteral("Bontott"), u"Egyéb", true},
      {QStringLiteral("  "), u"Egyéb", false},
      {CellValue(), u"Egyéb", false},
      {QStringLiteral("Egyéb"), u"Egyéb", false},
      {QStringLiteral("evfolyamcsoport"), u"Évfolyamcsoport", false},
  };
  for (const auto& [value, type, fallback] : cases) {
    const NormalizedGroupType normalized = normalize_import_group_type(value);
    EXPECT_EQ(normalized.value, QString::fromUtf16(type));
    EXPECT_EQ(normalized.used_fallback, fallback);
  }
  // This check wants the exact spelling, unlike the normalisation above, which accepts other case
  // and missing accents.
  EXPECT_FALSE(is_supported_group_type(QStringLiteral("bontott csoport")));
  EXPECT_TRUE(is_supported_group_type(QStringLiteral("Tantárgyi csoport")));
}

TEST(MasterDataRecognizer, ScoresTheNameAndUpToTwoDiscriminators) {
  // The name alone scores 0.55 and a discriminating column adds 0.225, so name and category give
  // 0.775. For classes the category does not count, which leaves 0.55.
  const QStringList shared{QStringLiteral("Név"), QStringLiteral("Kategória")};
  EXPECT_DOUBLE_EQ(score_for(TEACHERS_V1, shared), 0.775);
  EXPECT_DOUBLE_EQ(score_for(SUBJECTS_V1, shared), 0.775);
  EXPECT_DOUBLE_EQ(score_for(ROOMS_V1, shared), 0.775);
  EXPECT_DOUBLE_EQ(score_for(CLASSES_V1, shared), 0.55);
  const QStringList classes{QStringLiteral("Osztály neve"), QStringLiteral("Osztály naplószáma"),
                            QStringLiteral("Évfolyam neve"), QStringLiteral("Képzés neve")};
  // 0.55 + 2 × 0.225 = 1.0: two discriminators already reach the full score, and further columns
  // do not raise it.
  EXPECT_DOUBLE_EQ(score_for(CLASSES_V1, classes), 1.0);
  const RecognitionCandidate groups = MasterDataRecognizer(GROUPS_V1).recognize(header_only(classes));
  // Without a name column the score is 0 whatever else matches, and the candidate reports which
  // field was missing.
  EXPECT_DOUBLE_EQ(groups.score, 0.0);
  EXPECT_EQ(groups.missing_requirements, (QStringList{QStringLiteral("name")}));
  EXPECT_EQ(MasterDataRecognizer(TEACHERS_V1).recognizer_id(), QStringLiteral("kreta_master_teachers.v1"));
  const RecognitionCandidate teachers = MasterDataRecognizer(TEACHERS_V1).recognize(header_only(shared));
  ASSERT_EQ(teachers.evidence.size(), 3u);
  EXPECT_EQ(teachers.evidence[0].evidence_key, QStringLiteral("header.category"));
  // The location gives the sheet and the header row, counted from 1.
  EXPECT_EQ(teachers.evidence[2].evidence_key, QStringLiteral("location.Munka1!1"));
}

TEST(MasterDataRecognizer, TheRegistryCallsSharedHeadersAmbiguous) {
  struct Case {
    QStringList labels;
    DetectionStatus status;
    std::optional<SourceKind> matched;
    std::size_t candidates;
  };
  // Teachers, subjects and rooms all score 0.775 on the shared labels, so three candidates remain
  // and none is chosen. "Név" alone scores 0.55 and yields no candidate at all, so the bar lies
  // above 0.55 and no higher than 0.775.
  const Case cases[] = {
      {{QStringLiteral("Név"), QStringLiteral("Kategória")}, DetectionStatus::Ambiguous, std::nullopt, 3},
      {{QStringLiteral("Osztály neve"), QStringLiteral("Osztály naplószáma"), QStringLiteral("Évfolyam neve"),
        QStringLiteral("Képzés neve")},
       DetectionStatus::Matched, SourceKind::KretaMasterClasses, 1},
      {{QStringLiteral("Tanar neve"), QStringLiteral("Oktatasi azonosito")}, DetectionStatus::Matched,
       SourceKind::KretaMasterTeachers, 1},
      {{QStringLiteral("Név")}, DetectionStatus::Unknown, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const DetectionResult result = build_master_data_registry().detect(header_only(c.labels));
    EXPECT_EQ(result.status, c.status) << c.labels.join(u',').toStdString();
    EXPECT_EQ(result.candidates.size(), c.candidates);
    // A matched contract exists only for the Matched status, so the cases without one skip this
    // check.
    if (c.matched) {
      EXPECT_EQ(result.matched->source_contract.source_kind, *c.matched);
    }
  }
  const DetectionResult shared = build_master_data_registry().detect(header_only({QStringLiteral("Név"), QStringLiteral("Kategória")}));
  EXPECT_EQ(shared.candidates[0].source_contract.source_kind, SourceKind::KretaMasterRooms);  // by kind text on equal scores
}

// Writes workbooks for the parser tests and returns the preflight's evidence, the form in which
// parse_master_data takes a file.
class MasterDataParser : public ::testing::Test {
 protected:
  // The counter gives each workbook a file name of its own. Writing over an earlier one would make
  // the parser refuse that one's evidence as changed.
  XlsxFileEvidence written(const std::vector<QStringList>& rows, const QString& sheet = QStringLiteral("Tanárok")) {
    const QString path = files.path(QStringLiteral("book%1.xlsx").arg(++count));
    test::write_xlsx(path, {{.name = sheet, .rows = rows}});
    return preflight_xlsx(path);
  }
  // Builds the sheet cell by cell, which allows formulas and numbers where written() takes plain
  // strings. It also leaves out the sheet's dimension record.
  XlsxFileEvidence handmade(const std::vector<std::vector<test::Cell>>& rows) {
    const QString path = files.path(QStringLiteral("hand%1.xlsx").arg(++count));
    test::write_zip(path, test::workbook_members({{.name = QStringLiteral("Tanárok"), .rows = rows, .dimension = std::nullopt}}));
    return preflight_xlsx(path);
  }
  // Gives the code of a structural refusal, or an empty string when the parse succeeds, so a
  // missing refusal shows as a failed comparison. Other exceptions pass through to the test.
  QString structural_refusal(const XlsxFileEvidence& evidence, const MasterDataSourceContract& contract) {
    try {
      parse_master_data(evidence, contract);
    } catch (const ImportStructureError& error) {
      return error.code();
    }
    return QString();
  }
  test::Files files;
  int count = 0;
};

// Keeps the order of the diagnostics, which the comparisons below rely on.
QStringList codes_of(const std::vector<ImportDiagnostic>& diagnostics) {
  QStringList codes;
  for (const ImportDiagnostic& item : diagnostics) codes.append(item.code);
  return codes;
}

TEST_F(MasterDataParser, ReadsRowsBelowTheHeaderIntoNormalisedRecords) {
  // The title in row 1 and the empty row 2 stand above the header in row 3, so the parser has to
  // find the header itself. Records are in rows 4 and 8.
  const XlsxFileEvidence evidence = written({{QStringLiteral("Tanárok listája")},
                                             {},
                                             {QStringLiteral("Tanár neve"), QStringLiteral("Megjegyzés"), QStringLiteral("Munkakör")},
                                             {QStringLiteral("  Kiss\u00A0Anna "), QStringLiteral("x"), QStringLiteral("tanár")},
                                             {},
                                             {},
                                             {},
                                             {QStringLiteral("Nagy Béla"), QString(), QString()},
                                             {QString(), QStringLiteral("csak megjegyzés"), QString()}});
  const MasterDataParseResult result = parse_master_data(evidence, TEACHERS_V1);
  EXPECT_EQ(result.sheet_name, QStringLiteral("Tanárok"));
  EXPECT_EQ(result.header_row, 3);
  ASSERT_EQ(result.records.size(), 2u);
  // Rows 5, 6, 7 and 9 are counted. Row 2 is empty too, but it lies above the header.
  EXPECT_EQ(result.empty_rows_skipped, 4);  // three empty rows, and one whose mapped cells are empty
  const ParsedRecord& first = result.records[0];
  EXPECT_EQ(first.source_row_id, QStringLiteral("Tanárok!4"));
  // Fields come in order of their names, not of their columns, so category from column C precedes
  // name from column A. The no-break space became a plain one, the outer spaces are gone, and the
  // unmapped "Megjegyzés" does not appear.
  EXPECT_EQ(first.payload, (ImportItems{{QStringLiteral("category"), QStringLiteral("tanár")},
                                        {QStringLiteral("name"), QStringLiteral("Kiss Anna")}}));
  ASSERT_EQ(first.field_provenance.size(), 2u);
  // Provenance runs parallel to the payload: entry 0 is the category in C, entry 1 the name in A.
  EXPECT_EQ(first.field_provenance[0].source_column, QStringLiteral("C"));
  EXPECT_EQ(first.field_provenance[1].source_column, QStringLiteral("A"));
  EXPECT_EQ(first.field_provenance[1].transformation, QStringLiteral("xlsx_v1_normalized"));
  EXPECT_EQ(result.records[1].source_row_id, QStringLiteral("Tanárok!8"));
  EXPECT_TRUE(result.diagnostics.empty());
  EXPECT_EQ(result.file_evidence, evidence);
}

TEST_F(MasterDataParser, RefusesHeadersItCannotMapUnambiguously) {
  // Two labels that both mean the name would leave open which column to read.
  EXPECT_EQ(structural_refusal(written({{QStringLiteral("Név"), QStringLiteral("Tanár neve")}}), TEACHERS_V1),
            QStringLiteral("column_duplicate"));
  // Labels outside the contract must differ as well: "Egyéb" and "EGYEB" are equal once case and
  // accents are ignored.
  EXPECT_EQ(structural_refusal(written({{QStringLiteral("Tanár neve"), QStringLiteral("Egyéb"), QStringLiteral("EGYEB")}}),
                               TEACHERS_V1),
            QStringLiteral("column_duplicate"));
  // Both rows would do as a header for teachers, and the parser does not pick the first.
  EXPECT_EQ(structural_refusal(written({{QStringLiteral("Tanár neve"), QStringLiteral("Munkakör")},
                                        {QStringLiteral("Név"), QStringLiteral("Kategória")}}),
                               TEACHERS_V1),
            QStringLiteral("header_ambiguous"));
  // A rooms header offers teachers no name column, so no row qualifies as their header.
  EXPECT_EQ(structural_refusal(written({{QStringLiteral("Helyiség neve")}}), TEACHERS_V1), QStringLiteral("header_missing"));
}

TEST_F(MasterDataParser, NeverEvaluatesFormulasAndChecksIdentifiers) {
  // Row by row: formulas in the name and the category beside a numeric identifier, then an
  // identifier as unsuitable text, then one that is a fraction.
  const XlsxFileEvidence evidence = handmade({
      test::texts({QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító"), QStringLiteral("Munkakör")}),
      {test::formula(QStringLiteral("\"Kiss\"&\" Anna\"")), test::number(QStringLiteral("7123456")),
       test::formula(QStringLiteral("\"tanár\""))},
      {test::text(QStringLiteral("Nagy Béla")), test::text(QStringLiteral("ab cd")), test::text(QString())},
      {test::text(QStringLiteral("Tóth Ede")), test::number(QStringLiteral("12.5")), test::text(QString())},
  });
  const MasterDataParseResult result = parse_master_data(evidence, TEACHERS_V1);
  ASSERT_EQ(result.records.size(), 3u);
  // A formula in the required name is reported and its value is not used, so the name then counts
  // as missing too. In the optional category a single diagnostic is enough.
  EXPECT_EQ(codes_of(result.records[0].diagnostics),
            (QStringList{"formula_required_field", "value_required", "formula_optional_skipped"}));
  // The numeric identifier arrives as text. The two formula fields stay in the payload, but
  // without a value.
  EXPECT_EQ(result.records[0].payload,
            (ImportItems{{QStringLiteral("category"), QString()},
                         {QStringLiteral("education_identifier"), QStringLiteral("7123456")},
                         {QStringLiteral("name"), QString()}}));
  EXPECT_EQ(codes_of(result.records[1].diagnostics), (QStringList{"identifier_invalid"}));
  // Entry 1 is the identifier, after the category. The refused text is cleared, so it cannot reach
  // the project.
  EXPECT_EQ(result.records[1].payload[1].second, ImportScalar());
  EXPECT_EQ(result.records[2].diagnostics[0].message_key, QStringLiteral("import.identifier.invalid_type_or_fraction"));
  // The result gathers what the records carry: 3 + 1 + 1 = 5.
  EXPECT_EQ(result.diagnostics.size(), 5u);
}

TEST_F(MasterDataParser, MarksNamesTheProjectCouldNotStoreOnTheirRows) {
  // Tries both sides of the length limit: 201 characters are too many and 200 still pass. The last
  // two names hide control characters, U+007F and U+0090, which are refused whatever the length.
  const XlsxFileEvidence evidence = written({{QStringLiteral("Tanár neve"), QStringLiteral("Munkakör")},
                                             {QString(201, u'a'), QStringLiteral("tanár")},
                                             {QString(200, u'b'), QStringLiteral("tanár")},
                                             {QStringLiteral("Kiss\u007FAnna"), QStringLiteral("tanár")},
                                             {QStringLiteral("Nagy\u0090Béla"), QStringLiteral("tanár")}});
  const MasterDataParseResult result = parse_master_data(evidence, TEACHERS_V1);
  ASSERT_EQ(result.records.size(), 4u);
  EXPECT_EQ(codes_of(result.records[0].diagnostics), QStringList{"text_too_long"});
  EXPECT_TRUE(result.records[1].diagnostics.empty());
  EXPECT_EQ(codes_of(result.records[2].diagnostics), QStringList{"value_invalid"});
  EXPECT_EQ(codes_of(result.records[3].diagnostics), QStringList{"value_invalid"});
}

TEST_F(MasterDataParser, WarnsOfGroupTypesOutsideTheFive) {
  // "Nyelvi" is none of the five types and brings a warning, while "bontott csoport" differs from
  // one of them only in case and passes without one.
  const XlsxFileEvidence evidence = written({{QStringLiteral("Csoport neve"), QStringLiteral("Csoport típusa")},
                                             {QStringLiteral("9.a angol"), QStringLiteral("Nyelvi")},
                                             {QStringLiteral("9.b német"), QStringLiteral("bontott csoport")}},
                                            QStringLiteral("Csoportok"));
  const MasterDataParseResult result = parse_master_data(evidence, GROUPS_V1);
  ASSERT_EQ(result.records.size(), 2u);
  EXPECT_EQ(codes_of(result.records[0].diagnostics), (QStringList{"group_type_normalized"}));
  // The record keeps the cell's own text; the warning does not replace it with the fallback type.
  EXPECT_EQ(result.records[0].payload[0].second, ImportScalar(QStringLiteral("Nyelvi")));
  EXPECT_TRUE(result.records[1].diagnostics.empty());
}

TEST_F(MasterDataParser, BoundsTheRecordCountAndPollsForCancellation) {
  // Without a dimension record the declared extents pass, and only the records count.
  std::vector<std::vector<test::Cell>> rows{test::texts({QStringLiteral("Terem neve")})};
  // A hundred data rows below the header, one more than the limit of 99 set below.
  for (int index = 0; index < 100; ++index) rows.push_back(test::texts({QStringLiteral("Terem %1").arg(index)}));
  const XlsxFileEvidence evidence = handmade(rows);
  ImportLimits limits;
  limits.max_row_count = 99;
  try {
    parse_master_data(evidence, ROOMS_V1, limits);
    FAIL() << "read more records than the limit";
  } catch (const ImportStructureError& error) {
    EXPECT_EQ(error.code(), QStringLiteral("row_limit_exceeded"));
  }
  // Data rows 2 to 101: polls at the start and before rows 32, 64 and 96.
  int polls = 0;
  // The callback would cancel only at its hundredth call, so here it just counts. The four polls
  // also show that cancellation is checked once in 32 rows, not at each row.
  EXPECT_EQ(parse_master_data(evidence, ROOMS_V1, DEFAULT_IMPORT_LIMITS, [&] { return ++polls > 99; }).records.size(), 100u);
  EXPECT_EQ(polls, 4);
  polls = 0;
  // Cancels at the third poll, which comes before row 64. The count of 3 afterwards shows that the
  // parser did not ask again once it was told to stop.
  EXPECT_THROW(parse_master_data(evidence, ROOMS_V1, DEFAULT_IMPORT_LIMITS, [&] { return ++polls == 3; }),
               ImportCancelledError);
  EXPECT_EQ(polls, 3);
  // A request already standing at the start is honoured by the very first poll.
  EXPECT_THROW(parse_master_data(evidence, ROOMS_V1, DEFAULT_IMPORT_LIMITS, [] { return true; }), ImportCancelledError);
}

TEST_F(MasterDataParser, RefusesAFilledCellPastTheColumnLimitAnywhereInTheSheet) {
  // Rooms map column A alone; C lies within a limit of three columns and is passed over, as
  // is the blank in D, but the room in E of row 40 would be lost without a word.
  std::vector<std::vector<test::Cell>> rows{test::texts({QStringLiteral("Terem neve")}),
                                            test::texts({QStringLiteral("K1"), QString(), QStringLiteral("megjegyzés")}),
                                            test::texts({QStringLiteral("K2"), QString(), QString(), QStringLiteral(" ")})};
  // Pads the sheet with empty rows up to row 39, so the row added next is row 40. The limit must
  // hold that far below the last ordinary record too.
  rows.resize(39);
  rows.push_back(test::texts({QStringLiteral("K3"), QString(), QString(), QString(), QStringLiteral("K4")}));
  const XlsxFileEvidence evidence = handmade(rows);
  ImportLimits narrow;
  narrow.max_column_count = 3;
  try {
    parse_master_data(evidence, ROOMS_V1, narrow);
    FAIL() << "a cell past the column limit was dropped";
  } catch (const ColumnsBeyondLimitError& error) {
    EXPECT_EQ(error.code(), QStringLiteral("column_limit_exceeded"));
    // The message has to lead the user to the cell: the sheet by its number, the cell as E40, and
    // how many columns are read.
    EXPECT_TRUE(error.message().contains(QStringLiteral("1. munkalap E40 cellájában"))) << error.message().toStdString();
    EXPECT_TRUE(error.message().contains(QStringLiteral("első 3 oszlopot"))) << error.message().toStdString();
  }
  // With five columns allowed, E lies within the limit and is passed over like any other unmapped
  // column. That leaves the records K1, K2 and K3.
  narrow.max_column_count = 5;
  EXPECT_EQ(parse_master_data(evidence, ROOMS_V1, narrow).records.size(), 3u);
}

TEST_F(MasterDataParser, ReadsOnlyTheFileThatPassedThePreflight) {
  const XlsxFileEvidence evidence = written({{QStringLiteral("Terem neve")}, {QStringLiteral("K1")}}, QStringLiteral("Termek"));
  // Writes over the same path after the preflight. Sheet, header and row count stay as they were
  // and just one value changes, so the change has to be noticed from the file's content, not from
  // its layout.
  test::write_xlsx(evidence.path, {{.name = QStringLiteral("Termek"), .rows = {{QStringLiteral("Terem neve")}, {QStringLiteral("K2")}}}});
  try {
    parse_master_data(evidence, ROOMS_V1);
    FAIL() << "read a changed file";
  } catch (const ImportCoreError& error) {
    EXPECT_EQ(error.code(), QStringLiteral("workbook_changed"));
  }
}

}  // namespace
}  // namespace zorvek

#include "importing/import_user_error.h"

namespace zorvek {
namespace {

// The exception is given no more than a code, yet the text shown has a title, a sentence about
// this very cause and, in the developer detail, both the code and the message key
// import.parser.column_missing. The second error starts from an enum value and must show it in the
// same textual form, zip_path_traversal.
TEST(MasterDataParserErrors, ReachTheUserWithTheirOwnCauseAndTheirCode) {
  const ImportUserError text = format_import_user_error(std::make_exception_ptr(ImportStructureError(QStringLiteral("column_missing"))));
  EXPECT_EQ(text.title, QStringLiteral("A munkalap szerkezete nem megfelelő"));
  EXPECT_TRUE(text.message.startsWith(QStringLiteral("A fejlécsorból hiányzik egy kötelező oszlop.\n\n"))) << text.message.toStdString();
  EXPECT_TRUE(text.developer_detail.contains(QStringLiteral("diagnostic_code=column_missing")));
  EXPECT_TRUE(text.developer_detail.contains(QStringLiteral("message_key=import.parser.column_missing")));
  const ImportUserError refused = format_import_user_error(
      std::make_exception_ptr(XlsxSecurityError(DiagnosticCode::ZipPathTraversal, QStringLiteral("import.xlsx.unsafe_archive_path"))));
  EXPECT_TRUE(refused.developer_detail.contains(QStringLiteral("diagnostic_code=zip_path_traversal")));
}

}  // namespace
}  // namespace zorvek
