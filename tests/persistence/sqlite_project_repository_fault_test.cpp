// Every write of the repository, failed at each of its steps: the file on disk must be
// byte for byte as before, and nothing may be left beside it.
#include "persistence/sqlite_project_repository.h"

#include "domain/errors.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::FaultyFileOperations;
using testing::WriteStep;

// The order matters: fault_case_name uses each value as an index into its list of names.
enum class Operation { Create, CreateValidated, Save, Backup };

// One row of the test table: the write to run, the step that fails in it and the text the caller
// must then see.
struct FaultCase {
  Operation operation;
  WriteStep step;
  const char* message;  // the message of the error that reports the failure
};

// These texts are compared in full with the error's message, so rewording one in the repository
// means changing it here too.
const char* const CREATE_FAILED = "A projektfájl létrehozása nem sikerült.";
const char* const SAVE_FAILED = "A projekt mentése nem sikerült; a korábbi állapot megmaradt.";
const char* const BACKUP_FAILED = "A projekt biztonságos másolása nem sikerült.";
const char* const LOAD_FAILED = "A projektfájl sérült vagy nem ZORVEK Ridevuz formátumú.";

// Joins the two names into a test name, so CreateValidated with ReadBack gives
// "create_validated_read_back". The second list must follow the order of WriteStep. GoogleTest
// accepts only letters, digits and underscores here, hence no spaces or hyphens.
std::string fault_case_name(const FaultCase& c) {
  static const char* const operations[] = {"create", "create_validated", "save", "backup"};
  static const char* const steps[] = {"none", "temporary_file", "transaction", "rows",
                                      "rename", "read_back", "read_back_differs"};
  return std::string(operations[static_cast<int>(c.operation)]) + "_" + steps[static_cast<int>(c.step)];
}

std::string case_name(const ::testing::TestParamInfo<FaultCase>& info) { return fault_case_name(info.param); }

// GoogleTest finds this by argument-dependent lookup and prints the readable name in failures
// instead of the struct's raw bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << fault_case_name(c); }

class RepositoryFaultTest : public ::testing::TestWithParam<FaultCase> {
 protected:
  // Builds the old project file once and keeps its bytes, so each test starts from an identical
  // copy without creating the file again. The parameterised tests and the plain one below form
  // separate suites, so this runs for each, paired with the teardown that frees the objects.
  static void SetUpTestSuite() {
    template_folder = new QTemporaryDir;
    old_project = new ProjectAggregate(testing::rich_project());
    SQLiteProjectRepository().create(template_folder->filePath("old.zorvek"), *old_project);
    old_bytes = new QByteArray(testing::file_bytes(template_folder->filePath("old.zorvek")));
  }
  static void TearDownTestSuite() {
    delete template_folder;
    delete old_project;
    delete old_bytes;
  }

  void SetUp() override {
    target = folder.filePath("Iskola.zorvek");
    source = folder.filePath("Forras.zorvek");
    testing::write_bytes(target, *old_bytes);
    testing::write_bytes(source, *old_bytes);
    // The new version differs in a changed text and in having no placements, so a write that got
    // through would show in the target.
    new_project = *old_project;
    new_project.metadata.notes = QStringLiteral("új változat");
    new_project.placements.clear();
  }

  // Backup alone takes its content from the source file; the other operations write new_project.
  // All of them aim at the target.
  void run(Operation operation, SQLiteProjectRepository& repository) {
    switch (operation) {
      case Operation::Create: repository.create(target, new_project); break;
      case Operation::CreateValidated: repository.create_validated(target, new_project); break;
      case Operation::Save: repository.save(target, new_project); break;
      case Operation::Backup: repository.backup(source, target); break;
    }
  }

  inline static QTemporaryDir* template_folder = nullptr;
  inline static ProjectAggregate* old_project = nullptr;
  inline static QByteArray* old_bytes = nullptr;

  QTemporaryDir folder;
  QString target;
  QString source;
  ProjectAggregate new_project;
};

TEST_P(RepositoryFaultTest, FailureLeavesTheTargetAsItWasAndNothingBesideIt) {
  // Declared before the repository that works through it, so it outlives it.
  FaultyFileOperations files;
  files.fail_at = GetParam().step;
  SQLiteProjectRepository repository(files);
  // Listed before the write, so that a leftover temporary file or journal shows up as a difference
  // afterwards.
  const QStringList files_before = testing::files_below(folder.path());

  try {
    run(GetParam().operation, repository);
    // FAIL returns from the test at once, so the checks below run only after a reported failure.
    FAIL() << "the injected failure was not reported";
  } catch (const ZorvekError& error) {
    EXPECT_EQ(error.message(), QString::fromUtf8(GetParam().message));
  }

  EXPECT_EQ(testing::file_bytes(target), *old_bytes);
  EXPECT_EQ(testing::files_below(folder.path()), files_before);
  // Both files are read by fresh repositories without the injected fault. The source started with
  // the same bytes and no operation writes to it, so it serves as the reference.
  EXPECT_EQ(SQLiteProjectRepository().load(target), SQLiteProjectRepository().load(source));
}

// Each row pairs an operation with one failing step and the message expected for it. Save is
// listed only with the transaction and its rows, while the operations that produce a new file also
// have temporary file and rename cases.
INSTANTIATE_TEST_SUITE_P(
    EveryWriteStep, RepositoryFaultTest,
    ::testing::Values(
        FaultCase{Operation::Create, WriteStep::TemporaryFile, CREATE_FAILED},
        FaultCase{Operation::Create, WriteStep::Transaction, CREATE_FAILED},
        FaultCase{Operation::Create, WriteStep::Rows, CREATE_FAILED},
        FaultCase{Operation::Create, WriteStep::Rename, CREATE_FAILED},
        FaultCase{Operation::CreateValidated, WriteStep::TemporaryFile, CREATE_FAILED},
        FaultCase{Operation::CreateValidated, WriteStep::Transaction, CREATE_FAILED},
        FaultCase{Operation::CreateValidated, WriteStep::Rename, CREATE_FAILED},
        // The read-back reports an unreadable new file as loading does.
        FaultCase{Operation::CreateValidated, WriteStep::ReadBack, LOAD_FAILED},
        FaultCase{Operation::CreateValidated, WriteStep::ReadBackDiffers,
                  "A célprojekt visszaolvasott tartalma eltér a mentendő állapottól."},
        FaultCase{Operation::Save, WriteStep::Transaction, SAVE_FAILED},
        FaultCase{Operation::Save, WriteStep::Rows, SAVE_FAILED},
        FaultCase{Operation::Backup, WriteStep::TemporaryFile, BACKUP_FAILED},
        FaultCase{Operation::Backup, WriteStep::Rename, BACKUP_FAILED},
        FaultCase{Operation::Backup, WriteStep::ReadBack, BACKUP_FAILED}),
    case_name);

// A save stopped at many points in the middle of its rows never leaves a partial file.
TEST_F(RepositoryFaultTest, SaveStoppedAnywhereInTheRowsKeepsEveryRow) {
  // This test has no parameter, so GetParam() must not be called in it; the failing step is set
  // directly.
  FaultyFileOperations files;
  files.fail_at = WriteStep::Rows;
  SQLiteProjectRepository repository(files);
  int failures = 0;
  for (const int steps : {50, 400, 1500, 4000, 9000, 20000}) {
    // Changed after the repository was built: the same repository is used for all six stopping
    // points, from 50 to 20000.
    files.rows_before_failure = steps;
    try {
      repository.save(target, new_project);
    } catch (const PersistenceError&) {
      ++failures;
      EXPECT_EQ(testing::file_bytes(target), *old_bytes) << steps;
      EXPECT_EQ(testing::files_below(folder.path()), (QStringList{"Forras.zorvek", "Iskola.zorvek"}));
      continue;
    }
    // Late enough, the save completes and holds the new rows.
    EXPECT_EQ(SQLiteProjectRepository().load(target).metadata.notes, new_project.metadata.notes);
    // A completed save has replaced the target, so the old bytes are put back for the next round.
    // A failed round skips this, as its target was just checked to be unchanged.
    testing::write_bytes(target, *old_bytes);
  }
  // At least three of the six points must really interrupt the save; otherwise the loop could pass
  // by letting nearly every save finish.
  EXPECT_GE(failures, 3);
}

}  // namespace
}  // namespace zorvek
