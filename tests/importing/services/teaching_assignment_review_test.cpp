/*
 * Takes a teaching-assignment workbook through its three steps, review, card plan and commit, and
 * checks the result in a project held by a ProjectService. The fixture writes the workbook and
 * opens sessions on the project as it stands at that moment, so a test that changes the project
 * first publishes its copy and then opens a new review. Decisions such as skips, chosen teachers
 * or corrected hours live in the session and reach the project through the plan that the commit
 * adapter applies. The later tests cover what must be refused: undecided cells, an unset scope,
 * and a plan, project or workbook that changed after the plan was built.
 */
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "domain/user_failure_text.h"
#include "importing/import_errors.h"
#include "importing/services/master_data_review_session.h"
#include "importing/services/teaching_assignment_commit.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/importing/assignment_project_fixture.h"
#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

using test::MatrixRow;
using test::MatrixTarget;
using Type = AssignmentEntityType;

// One fixed creation time for every plan, so that plans built twice from the same session get the
// same input and their fingerprints can be compared.
const QDateTime REVIEW_CREATED = QDateTime(QDate(2025, 10, 1), QTime(9, 0), QTimeZone::utc());
// Each target is a class header with a group header, and an empty group means the whole class. The
// targets fill the columns from D on, so D and E are the two groups of 9.a, F is 9.b and G is
// 14.a.
const std::vector<MatrixTarget> TARGETS{{"9.a", "9.a angol 1"}, {"9.a", "9.a angol 2"}, {"9.b", ""}, {"14.a", ""}};

// The first data row is sheet row 4, so S1!D4 is Kiss Anna's Angol with the first group and S1!F5
// is her 2,5 lessons of Matematika in 9.b. Her second row differs in case and spacing on purpose.
// The numbered rows each add one teacher, one subject and one lesson in column F.
std::vector<MatrixRow> rows() {
  std::vector<MatrixRow> rows{{"Kiss Anna", "Angol", {"3", "3", "", ""}}, {"kiss  ANNA", "Matematika", {"", "", "2,5", "4"}}};
  for (int index = 1; index <= 9; ++index) {
    rows.push_back({QStringLiteral("Tanár %1").arg(index), QStringLiteral("Tantárgy %1").arg(index), {"", "", "1", ""}});
  }
  return rows;
}

class TeachingAssignmentReview : public ::testing::Test {
 protected:
  // The project starts without the workbook's teachers, subjects and classes, so a first review
  // has to plan them all. A test that needs another sheet overwrites path_ before it calls
  // review().
  TeachingAssignmentReview() {
    repository_ = std::make_shared<SQLiteProjectRepository>();
    projects_ = std::make_unique<ProjectService>(
        repository_, std::make_shared<RecoveryStore>(repository_, files_.path(QStringLiteral("recovery"))), test::school_project());
    path_ = files_.path(QStringLiteral("ttf.xlsx"));
    test::write_assignment_workbook(path_, {test::class_column_matrix(TARGETS, rows())});
  }

  // Reads the workbook and the current project anew on each call; two calls give separate sessions
  // that share no decisions.
  TeachingAssignmentReviewSession review() const {
    return TeachingAssignmentReviewSession::from_file(path_, projects_->project());
  }
  // Builds the plan and commits it at the revision it was built on, with a new adapter each time.
  // Tests that need something to happen between the plan and the commit do the two steps
  // themselves.
  TeachingAssignmentCommitSummary commit(const TeachingAssignmentReviewSession& session) {
    const LessonCardImportPlan plan = session.build_card_plan(REVIEW_CREATED);
    TeachingAssignmentImportCommitAdapter adapter(*projects_, session);
    return adapter.commit(plan, plan.expected_project_revision);
  }
  // The weekly half units of the owned cards by class name and subject name.
  std::map<std::pair<QString, QString>, int> weekly_units() const {
    // A missing key starts at zero, so the cards of both groups of 9.a add up under one class and
    // subject. Each card must have a weekly weight, as it is dereferenced without a check.
    std::map<std::pair<QString, QString>, int> units;
    const ProjectAggregate& project = projects_->project();
    for (const auto& [id, card] : project.lesson_cards) {
      units[{project.classes.at(card.class_id).name, project.subjects.at(card.subject_id).name}] += *card.weekly_weight_half_units;
    }
    return units;
  }

  // Declared first, so it is destroyed last: the repository and the service go before the
  // directory that their paths lie in.
  test::Files files_;
  std::shared_ptr<SQLiteProjectRepository> repository_;
  std::unique_ptr<ProjectService> projects_;
  QString path_;
};

TEST_F(TeachingAssignmentReview, PlansTheMissingMasterDataAndImportsTheCards) {
  const TeachingAssignmentReviewSession session = review();
  ASSERT_TRUE(session.scope().has_value());
  // One per filled cell: two for Angol, two for Matematika and nine for the numbered teachers.
  // Empty cells are not counted.
  EXPECT_EQ(session.total_count(), 13);
  EXPECT_EQ(session.outcome().review_required_count(), 0);
  EXPECT_EQ(session.outcome().error_count(), 0);
  EXPECT_EQ(session.ready_count(), 13);
  // Kiss Anna once whatever her spelling; 9.a, 9.b and 14.a; two groups of 9.a.
  const MasterCreateCounts counts = session.master_data().create_counts();
  EXPECT_EQ(counts, (MasterCreateCounts{.teacher = 10, .subject = 11, .school_class = 3, .group = 2}));
  // Collected in the order of the operations, so the expected list also fixes that the class
  // without a label is planned before the two of grade 9.
  QStringList grade_labels;
  for (const PlannedOperation& operation : session.master_data().operations()) {
    if (operation.entity_kind != QStringLiteral("kreta_master_classes")) continue;
    for (const auto& [key, value] : operation.values) {
      if (key == QStringLiteral("grade_label")) grade_labels.append(scalar_text(value));
    }
  }
  // "14.a" names no grade: it gets no label rather than grade 1.
  EXPECT_EQ(grade_labels, (QStringList{"", "9. évfolyam", "9. évfolyam"}));

  const TeachingAssignmentCommitSummary summary = commit(session);
  // The sum of the counts above: 10 teachers, 11 subjects, 3 classes and 2 groups.
  EXPECT_EQ(summary.master_created, 26);
  EXPECT_GT(summary.mappings_changed, 0);
  const auto units = weekly_units();
  // Three lessons for each of the two groups of 9.a, 2,5 and 4 lessons of mathematics.
  EXPECT_EQ(units.at({"9.a", "Angol"}), 12);
  // Weights are in half lessons, so 2,5 lessons are 5 units and 4 lessons are 8.
  EXPECT_EQ(units.at({"9.b", "Matematika"}), 5);
  EXPECT_EQ(units.at({"14.a", "Matematika"}), 8);
  // By cell: three cards for each group of 9.a, three for the 2,5 lessons because the half needs a
  // card of its own, four for 14.a and one for each of the nine numbered teachers, 22 in all.
  EXPECT_EQ(summary.cards_created, 3 + 3 + 3 + 4 + 9);
  EXPECT_NO_THROW(projects_->project().validate());
}

// A project file of a later mapping fingerprint version is valid, but this program cannot key
// the sheet's values in it: the plan is refused with a sentence the user reads.
TEST_F(TeachingAssignmentReview, TellsTheUserWhenTheProjectCannotKeyTheSheetsValues) {
  ProjectAggregate project = projects_->project();
  project.import_mapping_state.fingerprint_version = 2;
  ASSERT_NO_THROW(project.validate());
  // Opening the review still succeeds; the refusal comes only when the plan is built, which is why
  // this stands outside the try block.
  const TeachingAssignmentReviewSession session = TeachingAssignmentReviewSession::from_file(path_, project);
  try {
    session.build_card_plan(REVIEW_CREATED);
    FAIL() << "the plan was built";
  } catch (...) {
    EXPECT_EQ(user_failure_text(std::current_exception()), MappingIdentityError().message());
  }
}

TEST_F(TeachingAssignmentReview, GivesTheSameFileTheSameBatchAndFindsItAgain) {
  const TeachingAssignmentReviewSession first = review();
  EXPECT_EQ(review().batch().source_identity_hmac(), first.batch().source_identity_hmac());
  EXPECT_EQ(first.batch().source_identity_hmac().size(), 64);
  EXPECT_EQ(first.build_card_plan(REVIEW_CREATED).fingerprint, first.build_card_plan(REVIEW_CREATED).fingerprint);
  commit(first);

  // The same file again is its own earlier import: nothing to choose, and nothing changes.
  TeachingAssignmentReviewSession again = review();
  EXPECT_EQ(again.batch().source_identity_hmac(), first.batch().source_identity_hmac());
  EXPECT_TRUE(again.master_data().operations().empty());
  EXPECT_FALSE(again.batch().reimport_selection_required());
  EXPECT_FALSE(again.batch().different_source_already_imported_in_scope());
  const LessonCardImportPlan unchanged = again.build_card_plan(REVIEW_CREATED);
  EXPECT_TRUE(unchanged.card_mutations.empty());
  EXPECT_TRUE(unchanged.diffs.empty());
  // A well-formed identity that belongs to no earlier import is refused.
  EXPECT_THROW(again.select_reimport_batch(QString(64, u'0')), ValidationError);
  // The choice is accepted with surrounding spaces and in capitals, and choosing the earlier batch
  // by hand gives the same empty plan as the automatic match.
  again.select_reimport_batch(QStringLiteral("  ") + first.batch().source_identity_hmac().toUpper());
  const LessonCardImportPlan plan = again.build_card_plan(REVIEW_CREATED);
  EXPECT_TRUE(plan.card_mutations.empty());
  EXPECT_TRUE(plan.diffs.empty());
}

// The placement is published before the review and moved after the plan, so the plan rests on a
// place in the week that no longer holds.
TEST_F(TeachingAssignmentReview, RefusesAPlanWhenAPlacementMovedMeanwhile) {
  TeachingAssignmentReviewSession setup = review();
  commit(setup);
  ProjectAggregate placed = projects_->project();
  test::place_card(placed, placed.lesson_cards.nth(0).first);
  projects_->publish_candidate(placed);

  TeachingAssignmentReviewSession session = review();
  session.select_reimport_batch(session.batch().existing_scope_batch_hmacs().front());
  // Lowers the cell from 6 half units to 5, since an unchanged file would give a plan without
  // mutations and nothing to refuse.
  session.set_weekly_half_units(QStringLiteral("S1!D4"), 5);
  const LessonCardImportPlan plan = session.build_card_plan(REVIEW_CREATED);
  ASSERT_FALSE(plan.card_mutations.empty());
  ProjectAggregate moved = projects_->project();
  Placement& placement = moved.placements.mutable_at(moved.lesson_cards.nth(0).first);
  // Picks another lesson period than the current one. With a single lesson period it would return
  // the same one and the placement would not move, so the project needs at least two.
  placement.bell_period_id = [&] {
    for (const auto& [id, period] : moved.bell_periods) {
      if (period.slot_type == QStringLiteral("lesson") && id != placement.bell_period_id) return id;
    }
    return placement.bell_period_id;
  }();
  projects_->publish_candidate(moved);
  const ProjectAggregate before = projects_->project();
  TeachingAssignmentImportCommitAdapter adapter(*projects_, session);
  try {
    adapter.commit(plan, plan.expected_project_revision);
    FAIL() << "a stale plan was committed";
  } catch (const ImportCoreError& error) {
    EXPECT_EQ(error.code(), QStringLiteral("stale_preview"));
  }
  // The refusal must leave the whole project as it was, not only its cards.
  EXPECT_EQ(projects_->project(), before);
}

// An inactive teacher is neither reused nor created a second time: opening the review already
// fails, with a message that names the teacher and tells the user to reactivate them.
TEST_F(TeachingAssignmentReview, NamesAnEarlierImportedEntityThatWasDeactivated) {
  TeachingAssignmentReviewSession setup = review();
  commit(setup);
  ProjectAggregate changed = projects_->project();
  for (const auto& [id, teacher] : changed.teachers) {
    if (teacher.name == QStringLiteral("Tanár 3")) changed.teachers.mutable_at(id).active = false;
  }
  projects_->publish_candidate(changed);
  try {
    review();
    FAIL() << "the deactivated teacher was planned again";
  } catch (const ValidationError& error) {
    const QString message = QString::fromUtf8(error.what());
    EXPECT_TRUE(message.contains(QStringLiteral("„Tanár 3” tanár"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Aktiváld újra")));
  }
}

// Two teachers of the same name make the sheet's name ambiguous. The question is asked once per
// source value, not once per cell.
TEST_F(TeachingAssignmentReview, DecidesPerSourceValue) {
  ProjectAggregate project = projects_->project();
  const QString first = test::add_teacher(project, QStringLiteral("Kiss Anna"));
  const QString second = test::add_teacher(project, QStringLiteral("Kiss Anna"));
  projects_->publish_candidate(project);
  TeachingAssignmentReviewSession session = review();
  const std::vector<TeachingAssignmentDecisionGroup> groups = session.outcome().manual_decision_groups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].code, QStringLiteral("assignment_name_suggestion"));
  // D4, E4, F5 and G5: both spellings of Kiss Anna fall into the one group.
  EXPECT_EQ(groups[0].source_cell_ids.size(), 4);
  EXPECT_THROW(session.build_card_plan(REVIEW_CREATED), ImportCoreError);
  EXPECT_THROW(session.set_resolution(QStringLiteral("S1!D4"), Type::Teacher, QStringLiteral("nincs")), ValidationError);
  // Decided on one cell only, yet it settles all four, including those of the row with the other
  // spelling.
  session.set_resolution(QStringLiteral("S1!F5"), Type::Teacher, second);
  EXPECT_EQ(session.outcome().review_required_count(), 0);
  EXPECT_TRUE(session.has_decisions());
  commit(session);
  for (const auto& [id, card] : projects_->project().lesson_cards) EXPECT_NE(card.teacher_id, first);

  // The upper limit is 80 half units, that is 40 lessons a week; the next test sets exactly 80.
  EXPECT_THROW(session.set_weekly_half_units(QStringLiteral("S1!D4"), 81), ValidationError);
  EXPECT_THROW(session.set_skipped(QStringLiteral("S9!A1")), ReviewKeyError);
  // A closed session reports empty counts instead of throwing, but it can no longer build a plan.
  session.close();
  EXPECT_EQ(session.total_count(), 0);
  EXPECT_FALSE(session.has_decisions());
  EXPECT_THROW(session.build_card_plan(REVIEW_CREATED), std::logic_error);
}

TEST_F(TeachingAssignmentReview, LetsTheReviewerSkipAndCorrectCells) {
  TeachingAssignmentReviewSession session = review();
  session.set_skipped(QStringLiteral("S1!D4"));
  EXPECT_EQ(session.skipped_count(), 1);
  // A skipped cell needs no further decision, so it still counts as ready and the number stays at
  // 13.
  EXPECT_EQ(session.ready_count(), 13);
  session.set_weekly_half_units(QStringLiteral("S1!F5"), 80);
  commit(session);
  const auto units = weekly_units();
  // Only the second group's three lessons are left, 6 units instead of 12.
  EXPECT_EQ(units.at({"9.a", "Angol"}), 6);
  EXPECT_EQ(units.at({"9.b", "Matematika"}), 80);
}

// The wave C inspection reports a missing assignment structure as Unknown and still recognises the
// master data, while the stricter inspection throws for the same file.
TEST_F(TeachingAssignmentReview, InspectsAMasterDataWorkbookWithoutAStructure) {
  const QString teachers = files_.path(QStringLiteral("tanarok.xlsx"));
  test::write_xlsx(teachers, {{QStringLiteral("Tanárok"), {{"Tanár neve", "Oktatási azonosító"}, {"Kiss Anna", "7000000001"}}}});
  const TeachingAssignmentsInspection inspection = inspect_wave_c_file(teachers);
  EXPECT_EQ(inspection.structure_discovery.status, StructureDiscoveryStatus::Unknown);
  EXPECT_EQ(inspection.detection.status, DetectionStatus::Matched);
  EXPECT_THROW(inspect_teaching_assignments_file(teachers), AssignmentStructureInvalidError);
  EXPECT_EQ(inspect_wave_c_file(path_).structure_discovery.status, StructureDiscoveryStatus::Matched);
}

// A second site leaves more than one branch and site to choose from, so the session picks none.
// Until one is set there is no scope hash, no source identity and no plan.
TEST_F(TeachingAssignmentReview, StartsWithoutAScopeWhenThereAreSeveralAndKeepsDecisionsForTheSameOne) {
  ProjectAggregate project = projects_->project();
  const QString second_site = test::add_linked_site(project, QStringLiteral("Telephely"));
  projects_->publish_candidate(project);
  TeachingAssignmentReviewSession session = review();
  EXPECT_FALSE(session.scope().has_value());
  EXPECT_TRUE(session.batch().scope_hash().isEmpty());
  EXPECT_TRUE(session.batch().source_identity_hmac().isEmpty());
  try {
    session.build_card_plan(REVIEW_CREATED);
    FAIL() << "a plan without a scope";
  } catch (const ImportCoreError& error) {
    EXPECT_EQ(error.code(), QStringLiteral("import_scope_required"));
  }
  const QString branch = test::first_branch(project);
  EXPECT_THROW(session.set_scope(QStringLiteral("nincs"), second_site), ValidationError);
  session.set_scope(branch, test::first_site(project));
  const QString first_identity = session.batch().source_identity_hmac();
  session.set_skipped(QStringLiteral("S1!D4"));
  // Setting the same scope again keeps the skip; the other site below drops it and gives the same
  // file another identity.
  session.set_scope(branch, test::first_site(project));
  EXPECT_TRUE(session.is_skipped(QStringLiteral("S1!D4")));
  session.set_scope(branch, second_site);
  EXPECT_FALSE(session.is_skipped(QStringLiteral("S1!D4")));
  EXPECT_NE(session.batch().source_identity_hmac(), first_identity);
}

TEST_F(TeachingAssignmentReview, CommitsAPlanOnceAndRefusesWhatNoLongerHolds) {
  const TeachingAssignmentReviewSession session = review();
  const LessonCardImportPlan plan = session.build_card_plan(REVIEW_CREATED);
  TeachingAssignmentImportCommitAdapter adapter(*projects_, session);

  LessonCardImportPlan blocked = plan;
  // The blocker is added to a copy of a good plan, so it alone is the reason for the refusal.
  blocked.blockers.push_back({.code = QStringLiteral("placed_card_reduction"), .assignment_hmac = plan.assignments.front().assignment_hmac});
  try {
    adapter.commit(blocked, blocked.expected_project_revision);
    FAIL() << "a blocked plan was committed";
  } catch (const ImportCoreError& error) {
    EXPECT_EQ(error.code(), QStringLiteral("plan_invalid"));
  }
  LessonCardImportPlan tampered = plan;
  // One mutation is removed while the rest of the plan, its fingerprint included, stays as built.
  tampered.card_mutations.pop_back();
  EXPECT_THROW(adapter.commit(tampered, tampered.expected_project_revision), StalePreviewError);
  EXPECT_TRUE(projects_->project().lesson_cards.empty());

  // The same adapter takes the intact plan after two refusals, so a failed attempt does not use it
  // up.
  const TeachingAssignmentCommitSummary summary = adapter.commit(plan, plan.expected_project_revision);
  EXPECT_EQ(summary.cards_created + summary.cards_updated + summary.cards_deleted,
            static_cast<qint64>(plan.card_mutations.size()));
  const int revision = projects_->domain_revision();
  // Committing again is harmless both here and through a new adapter: no card is created twice,
  // every assignment counts as unchanged and the revision stays.
  EXPECT_EQ(adapter.commit(plan, plan.expected_project_revision).cards_created, 0);
  TeachingAssignmentImportCommitAdapter fresh(*projects_, session);
  const TeachingAssignmentCommitSummary again = fresh.commit(plan, plan.expected_project_revision);
  EXPECT_EQ(again.cards_created, 0);
  EXPECT_EQ(again.assignments_unchanged, static_cast<qint64>(plan.assignments.size()));
  EXPECT_EQ(projects_->domain_revision(), revision);
}

TEST_F(TeachingAssignmentReview, RefusesAWorkbookTouchedAfterTheReview) {
  const TeachingAssignmentReviewSession session = review();
  const LessonCardImportPlan plan = session.build_card_plan(REVIEW_CREATED);
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // Only the modification time moves, by a minute; the test writes no content. That alone is
  // enough for the commit to refuse.
  file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime);
  file.close();
  TeachingAssignmentImportCommitAdapter adapter(*projects_, session);
  try {
    adapter.commit(plan, plan.expected_project_revision);
    FAIL() << "a touched workbook was committed";
  } catch (const ImportCoreError& error) {
    EXPECT_EQ(error.code(), QStringLiteral("workbook_changed"));
  }
  EXPECT_TRUE(projects_->project().lesson_cards.empty());
}

TEST_F(TeachingAssignmentReview, LinksAGroupWithoutAClassToALogicalClass) {
  std::vector<MatrixRow> matrix_rows{{"Kiss Anna", "Angol", {"", "2"}}};
  for (int index = 1; index <= 10; ++index) matrix_rows.push_back({QStringLiteral("Tanár %1").arg(index), "Matematika", {"4", ""}});
  // Replaces the fixture's workbook. Column E has a group but no class, so Kiss Anna's cell E4
  // cannot tell whose group it is; column D is the plain class 9.a.
  test::write_assignment_workbook(path_, {test::class_column_matrix({{"9.a", ""}, {"", "angol haladó"}}, matrix_rows)});
  TeachingAssignmentReviewSession session = review();
  ASSERT_EQ(session.outcome().issues_for(QStringLiteral("S1!E4")).size(), 1u);
  EXPECT_EQ(session.outcome().issues_for(QStringLiteral("S1!E4"))[0].code, QStringLiteral("assignment_identity_unresolved"));
  EXPECT_TRUE(session.automatic_group_class_links().empty());

  // The name is trimmed and then matched without regard to case, so the second call returns the
  // first class, which keeps its first spelling.
  const QString logical = session.create_logical_class(QStringLiteral("  9.c "));
  EXPECT_EQ(session.create_logical_class(QStringLiteral("9.C")), logical);
  EXPECT_THROW(session.create_logical_class(QStringLiteral("   ")), ValidationError);
  EXPECT_THROW(session.set_group_source_classes(QStringLiteral("S1!D5"), {logical}), ValidationError);  // no group there
  EXPECT_THROW(session.set_group_source_classes(QStringLiteral("S1!E4"), {QStringLiteral("nincs")}), ValidationError);
  // The repeated class is stored once.
  session.set_group_source_classes(QStringLiteral("S1!E4"), {logical, logical});
  EXPECT_EQ(session.group_source_class_ids_for(QStringLiteral("S1!E4")), QStringList{logical});
  EXPECT_EQ(session.outcome().review_required_count(), 0);
  // 9.a from the sheet and the logical 9.c.
  EXPECT_EQ(session.master_data().create_counts().school_class, 2);
  commit(session);
  const ProjectAggregate& project = projects_->project();
  // The id handed out during the review is the id in the project after the commit, so links made
  // before it stay valid.
  ASSERT_TRUE(project.classes.contains(logical));
  EXPECT_EQ(project.classes.at(logical).name, QStringLiteral("9.c"));
  EXPECT_EQ(project.classes.at(logical).grade_label, QStringLiteral("9. évfolyam"));
  int grouped = 0;
  for (const auto& [id, card] : project.lesson_cards) {
    if (!card.group_id) continue;
    ++grouped;
    EXPECT_EQ(card.class_id, logical);
    EXPECT_EQ(project.groups.at(*card.group_id).source_class_ids, QStringList{logical});
  }
  // The two lessons of E4; the cards of 9.a have no group and are passed over.
  EXPECT_EQ(grouped, 2);
}

}  // namespace
}  // namespace zorvek
