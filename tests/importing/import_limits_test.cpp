#include "domain/errors.h"
#include "importing/import_errors.h"
#include "importing/import_limits.h"
#include "importing/import_user_error.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/savable_candidate.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "importing/sources/kreta_master_data/master_data_parser.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_parser.h"
#include "persistence/project_image.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace zorvek {
namespace {

QString structure_refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const ImportStructureError& error) {
    return error.code();
  }
  return QString();
}

// The first paragraph of what the person reads for the refusal.
QString told(const std::function<void()>& call) {
  try {
    call();
  } catch (...) {
    return format_import_user_error(std::current_exception()).message.section(QStringLiteral("\n\n"), 0, 0);
  }
  return QString();
}

TEST(ImportLimits, ABoundIsWrittenInGroupsOfThreeFromFiveDigitsOn) {
  EXPECT_EQ(limit_text(512), QStringLiteral("512"));
  EXPECT_EQ(limit_text(5000), QStringLiteral("5000"));
  EXPECT_EQ(limit_text(10'000), QStringLiteral("10\u00A0000"));
  EXPECT_EQ(limit_text(250'000), QStringLiteral("250\u00A0000"));
  EXPECT_EQ(limit_text(5'000'000), QStringLiteral("5\u00A0000\u00A0000"));
}

TEST(ImportLimits, TheSchoolBoundsArePositiveLikeEveryOther) {
  ImportLimits records;
  records.max_master_data_records = 0;
  ImportLimits cells;
  cells.max_teaching_assignment_cells = -1;
  for (const auto& [limits, field] : {std::pair{records, "max_master_data_records"},
                                      std::pair{cells, "max_teaching_assignment_cells"}}) {
    try {
      checked_limits(limits);
      ADD_FAILURE() << field << " was accepted";
    } catch (const std::logic_error& error) {
      EXPECT_EQ(std::string(error.what()), std::string(field) + " must be positive");
    }
  }
}

// The default admits the largest school with room to spare and no more: past it an import
// would take minutes and could outgrow the project file.
TEST(ImportLimits, AMasterDataFileHoldsAtMostTenThousandRecords) {
  test::Files files;
  std::vector<QStringList> rows{{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")}};
  for (int index = 1; index <= 10'000; ++index) rows.push_back({QStringLiteral("Tanár %1").arg(index)});
  const QString largest = files.path(QStringLiteral("largest.xlsx"));
  test::write_xlsx(largest, {{.name = QStringLiteral("Tanárok"), .rows = rows}});
  EXPECT_EQ(parse_master_data(preflight_xlsx(largest), TEACHERS_V1).records.size(), 10'000u);
  rows.push_back({QStringLiteral("Tanár 10001")});
  const QString one_more = files.path(QStringLiteral("one_more.xlsx"));
  test::write_xlsx(one_more, {{.name = QStringLiteral("Tanárok"), .rows = rows}});
  EXPECT_EQ(structure_refusal([&] { parse_master_data(preflight_xlsx(one_more), TEACHERS_V1); }),
            QStringLiteral("row_limit_exceeded"));
  // The person reads the bound that refused, not the larger one of any sheet.
  EXPECT_EQ(told([&] { parse_master_data(preflight_xlsx(one_more), TEACHERS_V1); }),
            QStringLiteral("A munkalap 10\u00A0000 sornál többet tartalmaz, ennyit az import egyszerre nem olvas be."));
}

TEST(ImportLimits, TeachingAssignmentCellsAreCountedAgainstTheirOwnBound) {
  test::Files files;
  std::vector<test::MatrixRow> rows;
  for (int index = 1; index <= 12; ++index) rows.push_back({QStringLiteral("Tanár %1").arg(index), QStringLiteral("Matematika"), {"2", "1"}});
  const QString path = files.path(QStringLiteral("ttf.xlsx"));
  test::write_assignment_workbook(path, {test::class_column_matrix({{"9.A", ""}, {"9.B", ""}}, rows)});
  const XlsxFileEvidence evidence = preflight_xlsx(path);
  ImportLimits limits;
  limits.max_teaching_assignment_cells = 24;
  EXPECT_EQ(parse_teaching_assignments(evidence, KRETA_TEACHING_ASSIGNMENTS_V1, limits).assignments.size(), 24u);
  limits.max_teaching_assignment_cells = 23;
  EXPECT_EQ(structure_refusal([&] { parse_teaching_assignments(evidence, KRETA_TEACHING_ASSIGNMENTS_V1, limits); }),
            QStringLiteral("cell_limit_exceeded"));
  EXPECT_EQ(told([&] { parse_teaching_assignments(evidence, KRETA_TEACHING_ASSIGNMENTS_V1, limits); }),
            QStringLiteral("A munkafüzet 23 cellánál többet tartalmaz, ennyit az import egyszerre nem olvas be."));
  EXPECT_EQ(DEFAULT_IMPORT_LIMITS.max_teaching_assignment_cells, 20'000);
}

// A commit whose project could not be saved would leave a project that can never be saved.
TEST(SavableImportCandidate, RefusesAProjectThatWouldOutgrowTheProjectFile) {
  ProjectAggregate project = test::school_project();
  const QString teacher = test::add_teacher(project, QStringLiteral("Kiss Anna"));
  const qint64 size = project_image(project).size();
  EXPECT_EQ(savable_import_candidate(project, size).project().teachers.size(), project.teachers.size());
  try {
    savable_import_candidate(project, size - 1);
    ADD_FAILURE() << "a project larger than the file limit was accepted";
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Az import után a projekt nagyobb lenne, mint amit egy projektfájl elbír, "
                                              "ezért nem vettük át. Importálj kevesebb adatot egyszerre."));
  }
  // An invalid project is refused by its validation, before anything is measured.
  ProjectAggregate invalid = project;
  invalid.teachers.mutable_at(teacher).name = QString();
  EXPECT_THROW(savable_import_candidate(invalid), ValidationError);
}

// The check must never let through a project whose saved file would pass the limit: at a limit
// of exactly the size of the file that saving the project writes it passes, one byte below it
// is refused. A project of hundreds of teachers and their mappings spreads its tables and
// indexes over many pages.
TEST(SavableImportCandidate, MeasuresTheFileThatSavingTheProjectWrites) {
  ProjectAggregate small = test::school_project();
  test::add_teacher(small, QStringLiteral("Kiss Anna"));
  ProjectAggregate large = test::school_project();
  large.import_mapping_state.project_secret = QByteArray(32, 'k');
  for (int index = 0; index < 600; ++index) {
    const QString teacher = test::add_teacher(large, QStringLiteral("Tanár %1").arg(index));
    ASSERT_TRUE(apply_planned_mapping(
        large,
        planned_mapping_from_raw_identity(large, TEACHERS_V1.contract_id, QStringLiteral("education_identifier"),
                                          QString::number(7'000'000'000LL + index), QStringLiteral("teacher"), teacher),
        QStringLiteral("2025-10-01T10:00:00+00:00")));
  }
  test::Files files;
  const SQLiteProjectRepository repository;
  for (const auto& [name, project] : {std::pair{"small", &small}, std::pair{"large", &large}}) {
    SCOPED_TRACE(name);
    const QString path = files.path(QString::fromLatin1(name) + QStringLiteral(".zorvek"));
    repository.create(path, *project);
    const qint64 saved = QFileInfo(path).size();
    ASSERT_GT(saved, 0);
    EXPECT_EQ(project_image_size(*project), saved);
    EXPECT_EQ(project_image(*project).size(), saved);
    EXPECT_NO_THROW(savable_import_candidate(*project, saved));
    EXPECT_THROW(savable_import_candidate(*project, saved - 1), ValidationError);
  }
}

}  // namespace
}  // namespace zorvek
