// A teaching assignment is the same file when it says the same: saved again by another
// program (the same cells in other bytes), it updates its own earlier import.
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "importing/services/teaching_assignment_commit.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "importing/services/teaching_assignment_review_support.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <QProcess>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// A fixed UTC time, so the plans built in both tests depend on neither the clock nor the local
// time zone.
const QDateTime SAME_CONTENT_CREATED = QDateTime(QDate(2025, 10, 1), QTime(9, 0), QTimeZone::utc());

// One cell per column of SAME_CONTENT_TARGETS, in the same order. Only the last cell of the second
// row takes `hours`, so workbooks written with "4" and with "5" differ in a single cell.
std::vector<test::MatrixRow> same_content_rows(const QString& hours) {
  return {{"Kiss Anna", "Angol", {"3", "3", ""}}, {"Nagy Béla", "Matematika", {"", "", hours}}};
}

// The first two columns share class 9.a under different groups; the third names a class without a
// group.
const std::vector<test::MatrixTarget> SAME_CONTENT_TARGETS{{"9.a", "9.a angol 1"}, {"9.a", "9.a angol 2"}, {"9.b", ""}};

// Loads the workbook with openpyxl and saves it as `to`: another program's bytes, the same cells.
void resave_with_openpyxl(const QString& from, const QString& to) {
  // The interpreter found on the PATH may lack openpyxl, so the system one gets a try as well. The
  // first that succeeds ends the function.
  for (const QString& python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
    QProcess writer;
    writer.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import sys, openpyxl\nopenpyxl.load_workbook(sys.argv[1]).save(sys.argv[2])"),
                          from, to});
    // waitForFinished is also false when the program could not be started, so a missing
    // interpreter just moves on to the next. The exit code has a meaning only after a normal exit,
    // hence that check comes first.
    if (writer.waitForFinished(120'000) && writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0) return;
  }
  // Marks the test as failed but does not stop it: the caller goes on to its next line.
  ADD_FAILURE() << "No Python 3 with openpyxl could save the workbook (python3-openpyxl).";
}

class TeachingAssignmentSameContent : public ::testing::Test {
 protected:
  TeachingAssignmentSameContent() {
    // The service and its recovery store must work on one repository, so both get the same shared
    // pointer.
    repository_ = std::make_shared<SQLiteProjectRepository>();
    projects_ = std::make_unique<ProjectService>(
        repository_, std::make_shared<RecoveryStore>(repository_, files_.path(QStringLiteral("recovery"))),
        test::school_project());
  }
  QString written(const QString& name, const QString& hours) {
    const QString path = files_.path(name);
    test::write_assignment_workbook(path, {test::class_column_matrix(SAME_CONTENT_TARGETS, same_content_rows(hours))});
    return path;
  }
  // Reads the file against the project as it stands at the call. A review made after commit()
  // therefore sees that import, while one made before it does not.
  TeachingAssignmentReviewSession review(const QString& path) const {
    return TeachingAssignmentReviewSession::from_file(path, projects_->project());
  }
  // Builds the plan from the session and commits it at the revision the plan itself expects, so
  // the project must not change between these steps.
  void commit(const TeachingAssignmentReviewSession& session) {
    const LessonCardImportPlan plan = session.build_card_plan(SAME_CONTENT_CREATED);
    TeachingAssignmentImportCommitAdapter adapter(*projects_, session);
    adapter.commit(plan, plan.expected_project_revision);
  }

  // Declared first because the constructor asks it for the recovery path; it is also destroyed
  // last, after the service that uses that path.
  test::Files files_;
  std::shared_ptr<SQLiteProjectRepository> repository_;
  std::unique_ptr<ProjectService> projects_;
};

TEST_F(TeachingAssignmentSameContent, AFileSavedAgainByAnotherProgramIsItsOwnEarlierImport) {
  const QString original = written(QStringLiteral("ttf.xlsx"), QStringLiteral("4"));
  const TeachingAssignmentReviewSession first = review(original);
  commit(first);

  const QString resaved = files_.path(QStringLiteral("ttf-ujramentve.xlsx"));
  resave_with_openpyxl(original, resaved);
  const TeachingAssignmentReviewSession again = review(resaved);
  // Has to stop the test: with equal bytes, the equal identities below would prove nothing about
  // content.
  ASSERT_NE(again.inspection().evidence.sha256, first.inspection().evidence.sha256);  // other bytes
  EXPECT_EQ(again.batch().source_identity_hmac(), first.batch().source_identity_hmac());
  EXPECT_FALSE(again.batch().reimport_selection_required());
  EXPECT_FALSE(again.batch().different_source_already_imported_in_scope());
  const LessonCardImportPlan unchanged = again.build_card_plan(SAME_CONTENT_CREATED);
  // Planning the same content again leaves no card to create, change or remove.
  EXPECT_TRUE(unchanged.card_mutations.empty());

  // A file that says something else is another file, whoever wrote it.
  const TeachingAssignmentReviewSession other = review(written(QStringLiteral("ttf-mas.xlsx"), QStringLiteral("5")));
  // One cell went from 4 to 5, which is enough for a new identity. As the project already holds an
  // import, the user then has to say how the two relate.
  EXPECT_NE(other.batch().source_identity_hmac(), first.batch().source_identity_hmac());
  EXPECT_TRUE(other.batch().reimport_selection_required());
}

TEST_F(TeachingAssignmentSameContent, AnImportNamedByTheFilesBytesIsStillFoundByThem) {
  const QString path = written(QStringLiteral("ttf.xlsx"), QStringLiteral("4"));
  const TeachingAssignmentReviewSession first = review(path);
  commit(first);
  // The cards of an import that an earlier version named by the file's SHA-256.
  ProjectAggregate project = projects_->project();
  const TeachingAssignmentImportScope& scope = *first.scope();
  // Rebuilds the identity from the file's bytes: a digest keyed with the project's secret over a
  // fixed tag, the SHA-256 and the three scope ids. Parts and order must match what the review
  // computes, or the last test lines could not find the cards.
  const QString by_bytes = keyed_text_digest(project.import_mapping_state.project_secret,
                                             {QStringLiteral("zorvek.ttf.batch"), first.inspection().evidence.sha256,
                                              scope.education_branch_id, scope.site_id, scope.schedule_profile_id});
  // The import's identity stands at the end of a card's contract kind, after an "@".
  const QString content_kind = QStringLiteral("@") + first.batch().source_identity_hmac();
  // The ids are collected first, so that no card is edited while the map is being walked.
  QStringList ids;
  for (const auto& [id, card] : project.lesson_cards) ids.append(id);
  // Without cards the loop below would check nothing and the test would lose its point.
  ASSERT_FALSE(ids.isEmpty());
  for (const QString& id : ids) {
    LessonCard& card = project.lesson_cards.mutable_at(id);
    // Confirms the content identity is there to be replaced, and that the optional holds a value
    // before the next line uses it.
    ASSERT_TRUE(card.import_contract_kind && card.import_contract_kind->endsWith(content_kind));
    card.import_contract_kind->replace(content_kind, QStringLiteral("@") + by_bytes);
  }
  // The edits so far touched a local copy. Publishing makes it the current project, which the next
  // review reads.
  projects_->publish_candidate(project);

  const TeachingAssignmentReviewSession again = review(path);
  // The review takes over the identity the cards carry instead of the one made from content, so
  // the file still counts as its own earlier import.
  EXPECT_EQ(again.batch().source_identity_hmac(), by_bytes);
  EXPECT_FALSE(again.batch().reimport_selection_required());
}

}  // namespace
}  // namespace zorvek
