/*
 * Checks how one recognizer scores the first sheet of a workbook as a teaching assignment table,
 * and how it does beside other recognizers in a registry. Most tests describe the workbook in
 * memory through sheet_of, while the last one writes xlsx files and takes them through preflight,
 * description and detection. recognize hands back a score, the missing requirements and the
 * evidence, and detect answers Matched or Unknown.
 */
#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_recognizer.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// A first sheet whose candidate rows are the given rows, numbered from 1; an empty list is a
// blank row, which is no candidate.
WorkbookDescriptor sheet_of(const std::vector<QStringList>& rows, qint64 declared_rows = 0, qint64 declared_columns = 0) {
  std::vector<HeaderCandidate> candidates;
  // A blank row is left out but still uses up its number. In the spacer row case the candidates
  // are numbered 1, 2 and 4, and that gap is what is left of the blank row.
  for (std::size_t index = 0; index < rows.size(); ++index) {
    if (!rows[index].isEmpty()) candidates.push_back(header_candidate(static_cast<qint64>(index) + 1, rows[index]));
  }
  // The tests here leave the declared size at 0 by 0, so the expected scores have to come from the
  // candidate rows.
  return WorkbookDescriptor{.artifact = input_artifact(QStringLiteral("ttf.xlsx"), QStringLiteral(".xlsx"), 1, QString()),
                            .sheets = {sheet_descriptor(QStringLiteral("TTF"), declared_rows, declared_columns, std::move(candidates))},
                            .structural_limit_evidence = {}};
}

QStringList evidence_keys(const RecognitionCandidate& candidate) {
  QStringList keys;
  for (const RecognitionEvidence& item : candidate.evidence) keys.append(item.evidence_key);
  return keys;
}

// The header shared by the flat cases. Alone it scores 0.8, and with a filled row below it 1.0.
const QStringList FLAT{"Tanár", "Tantárgy", "Osztály / csoport", "Heti óraszám"};

TEST(TeachingAssignmentsRecognizer, KnowsItsContract) {
  const TeachingAssignmentsRecognizer recognizer;
  EXPECT_EQ(recognizer.recognizer_id(), QStringLiteral("kreta_teaching_assignments.v1"));
  // The limit lies between the 0.8 of a bare flat header and the 0.9 of a contract layout without
  // its minor facts, so the first stays Unknown in a registry.
  EXPECT_DOUBLE_EQ(recognizer.minimum_score(), 0.85);
  EXPECT_EQ(KRETA_TEACHING_ASSIGNMENTS_V1.display_name_hu, QStringLiteral("KRÉTA tantárgyfelosztás"));
  // Counted from 1: the matrix rows titled with class names have three blank cells first, so "9.a"
  // stands in column 4.
  EXPECT_EQ(KRETA_TEACHING_ASSIGNMENTS_V1.target_start_column, 4);
  EXPECT_EQ(TTF_IDENTITY_KIND_BY_TARGET_TYPE[2], std::make_pair(QStringLiteral("class"), QStringLiteral("ttf_class_header")));
}

TEST(TeachingAssignmentsRecognizer, ScoresEachShapeOfTable) {
  struct Case {
    const char* title;
    WorkbookDescriptor descriptor;
    double score;
    QStringList missing;
    // One key that has to be among the evidence; other keys may be there too, as the list is not
    // compared in full.
    const char* telling_evidence;
  };
  // A lower score does not by itself mean a missing requirement. The contract layout without its
  // minor facts gets 0.2 + 0.2 + 0.25 + 0.25 = 0.9 with nothing missing, while the flat header
  // without a filled row gets 0.8 and lacks row_assignments.
  const Case cases[] = {
      {"a flat header with a filled row", sheet_of({FLAT, {"Kiss Anna", "Matematika", "9.a", "4"}}), 1.0, {},
       "structure.weekly_hours_header"},
      {"a flat header without a filled row", sheet_of({FLAT}), 0.8, {"row_assignments"}, "structure.flat_target_header"},
      {"two teacher columns make a flexible header",
       sheet_of({{"", "", "", "9.a"}, {"Tanár", "Pedagógus", "Tantárgy", "Heti óraszám"}, {"Kiss Anna", "x", "Matek", "2"}}), 1.0,
       {}, "structure.assignment_matrix"},
      {"a combined and a split target column make a flexible header",
       sheet_of({{"Tanár", "Tantárgy", "Osztály/csoport", "Osztály", "Csoport", "Heti óraszám"}}), 0.5,
       {"assignment_matrix", "target_headers"}, "structure.teacher_header"},
      {"class names above a titled header row",
       sheet_of({{"", "", "", "9.a", "9.b"}, {"", "", "", "9.a angol", ""}, {"Tanár", "Tantárgy"}, {"Kiss Anna", "Angol", "", "3"}}),
       1.0, {}, "structure.target_headers"},
      {"the contract layout with a blank spacer row",
       sheet_of({{"", "", "", "9.a", "9.b"}, {"", "", "", "9.a angol", ""}, {}, {"Kiss Anna", "Angol", "", "3"}}), 1.0, {},
       "structure.spacer_row"},
      {"the contract layout without its minor facts",
       sheet_of({{"", "", "", "9.a", "9.b"}, {"Megjegyzés", "", "", "9.a angol"}, {"x"}, {"Kiss Anna", "Angol", "", "3"}}),
       0.2 + 0.2 + 0.25 + 0.25, {}, "structure.assignment_matrix"},
      {"teachers across the columns",
       sheet_of({{"", "", "", "", "Kiss Anna", "Nagy Béla"}, {"Osztály", "Csoport", "Tantárgy", "Összesen"},
                 {"9.a", "", "Matematika", "4", "4", ""}}),
       1.0, {}, "structure.transposed_matrix"},
  };
  const TeachingAssignmentsRecognizer recognizer;
  for (const Case& c : cases) {
    const RecognitionCandidate candidate = recognizer.recognize(c.descriptor);
    EXPECT_DOUBLE_EQ(candidate.score, c.score) << c.title;
    EXPECT_EQ(candidate.missing_requirements, c.missing) << c.title;
    EXPECT_TRUE(evidence_keys(candidate).contains(QString::fromLatin1(c.telling_evidence))) << c.title;
  }
  // A workbook without sheets must still give a candidate, with score 0 and the reason, so the
  // first sheet cannot be read unchecked.
  const RecognitionCandidate empty = recognizer.recognize(WorkbookDescriptor{});
  EXPECT_EQ(empty.score, 0.0);
  EXPECT_EQ(empty.missing_requirements, (QStringList{"first_sheet"}));
}

TEST(TeachingAssignmentsRecognizer, JoinsTheMasterDataRecognizersInOneRegistry) {
  EXPECT_EQ(build_wave_c_source_registry().size(), 6u);
  const DetectionResult flat = build_wave_c_source_registry().detect(sheet_of({FLAT, {"Kiss Anna", "Matematika", "9.a", "4"}}));
  // An assertion, since the next line reads through matched, which has to be set by then.
  ASSERT_EQ(flat.status, DetectionStatus::Matched);
  EXPECT_EQ(flat.matched->recognizer_id, QStringLiteral("kreta_teaching_assignments.v1"));
  // The bare header scores 0.8, which is below 0.85.
  EXPECT_EQ(build_wave_c_source_registry().detect(sheet_of({FLAT})).status, DetectionStatus::Unknown);
  EXPECT_EQ(build_teaching_assignments_registry().size(), 1u);
  // Only the first sheet is looked at.
  WorkbookDescriptor second = sheet_of({{"Lista"}});
  // This is the same sheet that matched above, so the Unknown below comes from its second place
  // and not from its content.
  second.sheets.push_back(sheet_of({FLAT, {"Kiss Anna", "Matematika", "9.a", "4"}}).sheets.front());
  EXPECT_EQ(build_teaching_assignments_registry().detect(second).status, DetectionStatus::Unknown);
}

TEST(TeachingAssignmentsRecognizer, RecognisesAWrittenWorkbook) {
  test::Files files;
  const QString path = files.path(QStringLiteral("ttf.xlsx"));
  test::write_xlsx(path, {{.name = QStringLiteral("Tantárgyfelosztás"),
                           .rows = {FLAT, {QStringLiteral("Kiss Anna"), QStringLiteral("Matematika"), QStringLiteral("9.a"),
                                           QStringLiteral("4")}}}});
  // The description is made from the preflight result, so preflight has to run first.
  const WorkbookDescriptor descriptor = describe_xlsx_workbook(preflight_xlsx(path));
  const DetectionResult result = build_wave_c_source_registry().detect(descriptor);
  ASSERT_EQ(result.status, DetectionStatus::Matched);
  // The same score as the in-memory flat case: the written header and its filled row must both
  // arrive as candidate rows.
  EXPECT_DOUBLE_EQ(result.matched->score, 1.0);
  // The teachers sheet of master data is not mistaken for it.
  const QString teachers = files.path(QStringLiteral("teachers.xlsx"));
  test::write_xlsx(teachers, {{.name = QStringLiteral("Tanárok"),
                               .rows = {{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")},
                                        {QStringLiteral("Kiss Anna"), QStringLiteral("7123")}}}});
  const DetectionResult master = build_wave_c_source_registry().detect(describe_xlsx_workbook(preflight_xlsx(teachers)));
  ASSERT_EQ(master.status, DetectionStatus::Matched);
  // Matched alone would also hold if the wrong recognizer had won, so the source kind is compared.
  EXPECT_EQ(master.matched->source_contract.source_kind, SourceKind::KretaMasterTeachers);
}

}  // namespace
}  // namespace zorvek
