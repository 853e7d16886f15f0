/*
 * Checks how weekly amounts of teaching become lesson cards, and what a later import may do to
 * cards that already exist. The fixture keeps one project: plan() compares it with the wanted
 * assignments and lists mutations, blockers and diffs, while import() applies such a plan and
 * stores the result as the new project. Most tests import an amount, change or place a card by
 * hand, and then plan again, so the order of these steps decides the outcome. Amounts are in half
 * units: 2 make one weekly card and a remaining 1 makes a pending card.
 */
#include "domain/errors.h"
#include "importing/services/lesson_card_import_plan.h"
#include "tests/importing/assignment_project_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using lesson_card_plan::ResolvedTeachingAssignment;

// Identifies the assignment. Cards made for it carry this value in import_assignment_hmac, which
// is how owned_ids() finds them again.
const QString HMAC(64, u'a');
// Identifies the batch the assignments come from. It ends the plan's source_contract_kind, and
// cards of one batch are left alone by a plan for another.
const QString BATCH(64, u'b');
// A fixed time lets a test expect the exact created_at of a card, where the Z is written as
// +00:00.
const QDateTime PLAN_CREATED = QDateTime::fromString(QStringLiteral("2025-09-02T10:00:00Z"), Qt::ISODate);

// Puts each mutation in one line as kind, unit index and week mode, such as "create 3 pending". A
// deletion has no week mode and shows "-", as in "delete 2 -".
QStringList mutation_lines(const LessonCardImportPlan& plan) {
  QStringList lines;
  for (const LessonCardMutation& mutation : plan.card_mutations) {
    lines.append(QStringLiteral("%1 %2 %3").arg(lesson_card_mutation_kind_text(mutation.kind)).arg(mutation.unit_index).arg(mutation.week_mode.value_or("-")));
  }
  return lines;
}

// Gives each blocker as its code and the number of cards it holds back, for example
// "placed_card_reduction 2".
QStringList blocker_lines(const LessonCardImportPlan& plan) {
  QStringList lines;
  for (const LessonCardPlanBlocker& blocker : plan.blockers) lines.append(blocker.code + QStringLiteral(" %1").arg(blocker.affected_card_ids.size()));
  return lines;
}

// The helpers are const except import(), so planning never alters project_; a test changes it
// through import() or directly.
class LessonCardPlan : public ::testing::Test {
 protected:
  LessonCardPlan() {
    teacher_ = test::add_teacher(project_, QStringLiteral("Kiss Anna"));
    other_teacher_ = test::add_teacher(project_, QStringLiteral("Nagy Béla"));
    subject_ = test::add_subject(project_, QStringLiteral("Matematika"));
    class_ = test::add_class(project_, QStringLiteral("9.a"), QStringLiteral("9A"), QStringLiteral("9"));
  }

  // The amount is in half units, so 4 asks for two weekly lessons. A different hmac makes it
  // another assignment even with the same teacher, subject and class.
  ResolvedTeachingAssignment assignment(qint64 units, const QString& hmac = HMAC) const {
    return lesson_card_plan::card_assignment(
        {.assignment_hmac = hmac, .teacher_id = teacher_, .subject_id = subject_, .class_id = class_, .weekly_half_units = units});
  }
  // Plans against project_ as it is at the moment of the call, so a card placed or edited before
  // it counts. Assignments that are left out are only removed if remove_missing is set.
  LessonCardImportPlan plan(std::vector<ResolvedTeachingAssignment> assignments, bool remove_missing = false) const {
    return build_lesson_card_import_plan(project_, std::move(assignments),
                                         {.artifact_fingerprint = QString(64, u'f'),
                                          .expected_project_revision = QStringLiteral("revision"),
                                          .created_at = PLAN_CREATED,
                                          .source_identity_hmac = BATCH,
                                          .remove_missing_assignments = remove_missing});
  }
  LessonCardImportPlan plan(qint64 units) const { return plan(std::vector{assignment(units)}); }
  // Imports the amount and gives the ids of the owned cards by unit index.
  QStringList import(qint64 units) {
    // The plan is made from the old project_ and the simulated result then replaces it, so a
    // second import() builds on the cards of the first.
    project_ = simulate_lesson_card_plan(project_, plan(units));
    return owned_ids();
  }
  // The ids follow the order of lesson_cards. Tests take ids[0] as unit 1 and ids[1] as unit 2,
  // and depend on that order.
  QStringList owned_ids() const {
    QStringList ids;
    for (const auto& [id, card] : project_.lesson_cards) {
      if (card.import_assignment_hmac == HMAC) ids.append(id);
    }
    return ids;
  }

  ProjectAggregate project_ = test::school_project();
  QString teacher_, other_teacher_, subject_, class_;
};

// 5 half units are 2 + 2 + 1: two cards for every week and a third, pending, with weight 1.
TEST_F(LessonCardPlan, CoversHalfUnitsWithWeeklyCardsAndOnePendingCard) {
  const LessonCardImportPlan first = plan(5);
  EXPECT_EQ(mutation_lines(first), (QStringList{"create 1 every", "create 2 every", "create 3 pending"}));
  ASSERT_EQ(first.diffs.size(), 1u);
  EXPECT_EQ(first.diffs[0].kind, QStringLiteral("new"));
  EXPECT_TRUE(first.can_commit());
  EXPECT_EQ(first.source_contract_kind, QStringLiteral("KRETA_TEACHING_ASSIGNMENTS@") + BATCH);
  // Planning twice from the same project and input must give the same fingerprint.
  EXPECT_EQ(plan(5).fingerprint, first.fingerprint);

  const ProjectAggregate applied = simulate_lesson_card_plan(project_, first);
  // The simulation works on a copy; the project passed in still has no cards.
  EXPECT_TRUE(project_.lesson_cards.empty());
  ASSERT_EQ(applied.lesson_cards.size(), 3u);
  // The id is already chosen in the plan, so the card can be looked up by it after applying.
  const LessonCard& pending = applied.lesson_cards.at(first.card_mutations[2].card_id);
  EXPECT_EQ(pending.week_mode, QStringLiteral("pending"));
  EXPECT_EQ(pending.weekly_weight_half_units, 1);
  EXPECT_EQ(pending.import_unit_index, 3);
  EXPECT_EQ(pending.import_contract_version, 1);
  EXPECT_EQ(pending.colour_key, QStringLiteral("Matematika"));
  EXPECT_EQ(pending.created_at, QStringLiteral("2025-09-02T10:00:00+00:00"));
  EXPECT_TRUE(pending.counts_towards_class_daily_max);
  EXPECT_TRUE(assignment_plan_satisfied(applied, first));
  EXPECT_FALSE(assignment_plan_satisfied(project_, first));
}

// Existing cards are kept by unit index and only the difference is planned. From 4 to 7, units 1
// and 2 stay, unit 3 is new and weekly, and unit 4 takes the odd half. From 4 to 3, unit 2 is kept
// but turned into a pending card.
TEST_F(LessonCardPlan, ChangesOnlyWhatTheNewAmountNeeds) {
  struct Case {
    const char* title;
    qint64 before;
    qint64 after;
    QStringList mutations;
    QStringList blockers;
  };
  const Case cases[] = {
      {"nothing changed", 4, 4, {}, {}},
      {"raised", 4, 7, {"create 3 every", "create 4 pending"}, {}},
      {"lowered by a whole card", 4, 2, {"delete 2 -"}, {}},
      {"lowered by half a lesson", 4, 3, {"update 2 pending"}, {}},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.title);
    // Cards of the previous case would otherwise be counted as already present.
    project_.lesson_cards.clear();
    import(test_case.before);
    const LessonCardImportPlan next = plan(test_case.after);
    EXPECT_EQ(mutation_lines(next), test_case.mutations);
    EXPECT_EQ(blocker_lines(next), test_case.blockers);
    // A diff is expected exactly when there is a mutation, so an unchanged amount reports nothing.
    EXPECT_EQ(next.diffs.empty(), test_case.mutations.isEmpty());
    const ProjectAggregate applied = simulate_lesson_card_plan(project_, next);
    EXPECT_TRUE(assignment_plan_satisfied(applied, next));
  }
}

// Going from 4 to 3 would turn unit 2 into a pending card, but both cards are placed. The blocker
// names both, not just the one to be changed, and the plan has no mutations at all rather than a
// partial set.
TEST_F(LessonCardPlan, NeverTakesAwayAPlacedCard) {
  const QStringList ids = import(4);
  for (const QString& id : ids) test::place_card(project_, id);
  const LessonCardImportPlan lowered = plan(3);
  ASSERT_EQ(lowered.blockers.size(), 1u);
  EXPECT_EQ(lowered.blockers[0].code, QStringLiteral("placed_card_reduction"));
  EXPECT_EQ(lowered.blockers[0].affected_card_ids, ids);
  EXPECT_TRUE(lowered.card_mutations.empty());
  EXPECT_FALSE(lowered.can_commit());
  // A blocked plan cannot be applied even as a simulation.
  EXPECT_THROW(simulate_lesson_card_plan(project_, lowered), ValidationError);
}

TEST_F(LessonCardPlan, SetsAHandChangedCardBackOnlyWhileItIsUnplaced) {
  const QStringList ids = import(4);
  LessonCard& changed = project_.lesson_cards.mutable_at(ids[0]);
  // The card holds its teacher in the list and in teacher_id, so the hand change sets both.
  changed.set_teachers({other_teacher_});
  changed.teacher_id = other_teacher_;
  EXPECT_EQ(mutation_lines(plan(4)), (QStringList{"update 1 every"}));
  // The card still has the other teacher, since planning did not touch it. Once it is placed, the
  // same difference becomes a blocker for this card alone.
  test::place_card(project_, ids[0]);
  const LessonCardImportPlan blocked = plan(4);
  EXPECT_TRUE(blocked.card_mutations.empty());
  ASSERT_EQ(blocked.blockers.size(), 1u);
  EXPECT_EQ(blocked.blockers[0].code, QStringLiteral("placed_card_target_change"));
  EXPECT_EQ(blocked.blockers[0].affected_card_ids, QStringList{ids[0]});
}

TEST_F(LessonCardPlan, RemovesACardOfAVanishedAssignmentOnlyWhenAskedAndUntouched) {
  const QStringList ids = import(4);
  const QString other_hmac(64, u'c');
  // Without the request to remove, the vanished assignment is reported as pending.
  EXPECT_EQ(plan(std::vector{assignment(2, other_hmac)}).diffs.front().kind, QStringLiteral("source_removed_pending"));
  const LessonCardImportPlan removing = plan(std::vector{assignment(2, other_hmac)}, true);
  int deletes = 0;
  // Adds 1 for each deletion; the plan also creates a card for the new assignment, so its
  // mutations are not all deletions.
  for (const LessonCardMutation& mutation : removing.card_mutations) deletes += mutation.kind == LessonCardMutationKind::Delete;
  EXPECT_EQ(deletes, 2);
  // A note typed by hand is enough to protect a card: unit 2 is now preserved while unit 1, still
  // untouched, is reported as removed.
  project_.lesson_cards.mutable_at(ids[1]).notes = QStringLiteral("kézzel");
  const LessonCardImportPlan kept = plan(std::vector{assignment(2, other_hmac)}, true);
  QStringList kinds;
  for (const LessonCardPlanDiff& diff : kept.diffs) kinds.append(diff.kind);
  // Sorted so that the test does not depend on the order of the diffs.
  kinds.sort();
  EXPECT_EQ(kinds, (QStringList{"new", "source_removed", "source_removed_manual_preserved"}));
}

TEST_F(LessonCardPlan, LeavesCardsOfOtherBatchesAndHandMadeCardsAlone) {
  const QStringList ids = import(4);
  const LessonCardImportPlan other_batch = build_lesson_card_import_plan(
      project_, {assignment(4, QString(64, u'e'))},
      {.artifact_fingerprint = "f", .expected_project_revision = "r", .created_at = PLAN_CREATED, .source_identity_hmac = QString(64, u'd')});
  EXPECT_EQ(mutation_lines(other_batch), (QStringList{"create 1 every", "create 2 every"}));
  ASSERT_EQ(other_batch.diffs.size(), 1u);
  // The single diff also shows that the first batch's cards are not reported as vanished.
  EXPECT_EQ(other_batch.diffs[0].kind, QStringLiteral("new"));
  // A hand-made copy of an owned card is neither counted nor touched.
  LessonCard manual = project_.lesson_cards.at(ids[0]).manual_duplicate(QStringLiteral("11111111-2222-4333-8444-555555555555"));
  project_.lesson_cards.insert_or_assign(manual.id, manual);
  EXPECT_TRUE(plan(4).card_mutations.empty());
  // Lowering to one weekly card deletes owned unit 2 only. Were the copy counted as well, there
  // would be more to delete.
  EXPECT_EQ(mutation_lines(plan(2)), QStringList{"delete 2 -"});
}

TEST_F(LessonCardPlan, KeepsAfterSchoolSubjectsOutOfTheDailyMaximum) {
  // Outer spaces and letter case do not matter when the subject's name is compared.
  EXPECT_FALSE(subject_counts_towards_class_daily_max(QStringLiteral("  NAPKÖZI ")));
  EXPECT_FALSE(subject_counts_towards_class_daily_max(QStringLiteral("Tehetséggondozás")));
  EXPECT_TRUE(subject_counts_towards_class_daily_max(QStringLiteral("Matematika")));
  project_.subjects.mutable_at(subject_).name = QStringLiteral(" Napközi");
  const ProjectAggregate applied = simulate_lesson_card_plan(project_, plan(2));
  // 2 half units make one card, so the card at position 0 is the one just created.
  EXPECT_FALSE(applied.lesson_cards.nth(0).second.counts_towards_class_daily_max);
}

// The plan is made while the card is free and the card is placed afterwards, so
// apply_card_mutations has to check the card itself and cannot rely on the plan having no
// blockers.
TEST_F(LessonCardPlan, RefusesToReshapeAPlacedCardBeforeChangingAnything) {
  const QStringList ids = import(4);
  const LessonCardImportPlan lowered = plan(3);  // converts the second card to a pending one
  ASSERT_EQ(mutation_lines(lowered), (QStringList{"update 2 pending"}));
  // The valid creation comes first on purpose of order: if mutations were checked one at a time
  // while being applied, this card would already be in the copy when the second one is refused.
  std::vector<LessonCardMutation> mutations{{.kind = LessonCardMutationKind::Create,
                                             .card_id = QStringLiteral("new-card"),
                                             .assignment_hmac = HMAC,
                                             .unit_index = 9,
                                             .teacher_id = teacher_,
                                             .subject_id = subject_,
                                             .class_id = class_,
                                             .duration_units = 1,
                                             .week_mode = QStringLiteral("every"),
                                             .weekly_weight_half_units = 2}};
  mutations.push_back(lowered.card_mutations[0]);
  test::place_card(project_, ids[1]);
  ProjectAggregate copy = project_;
  try {
    apply_card_mutations(copy, mutations, QStringLiteral("2025-09-03T10:00:00+00:00"));
    FAIL() << "a placed card was reshaped";
  } catch (const ValidationError& error) {
    const QString message = QString::fromUtf8(error.what());
    EXPECT_TRUE(message.contains(QStringLiteral("hetét vagy időtartamát"))) << message.toStdString();
    // The message gives the id and also the subject and class, by which a reader can find the
    // card.
    EXPECT_TRUE(message.contains(ids[1]));
    EXPECT_TRUE(message.contains(QStringLiteral("Matematika, 9.a")));
  }
  // The refused call leaves the whole project equal to what it was, without the created card.
  EXPECT_EQ(copy, project_);
}

TEST_F(LessonCardPlan, RefusesMissingTargetsAndRepeatedAssignments) {
  // Both assignments have the same hmac, so their cards could not be told apart; the plan is
  // refused, not summed to 6.
  EXPECT_THROW(plan(std::vector{assignment(2), assignment(4)}), ValidationError);
  ResolvedTeachingAssignment unknown = assignment(2);
  // The class id is not in the project, so a card would point at nothing.
  unknown.class_id = QStringLiteral("nincs");
  EXPECT_THROW(plan(std::vector{unknown}), ValidationError);
  // Here the refusal comes while the assignment is being made, before there is a plan, and as a
  // different type of exception.
  EXPECT_THROW(lesson_card_plan::card_assignment({.assignment_hmac = "ABC"}), std::logic_error);
}

}  // namespace
}  // namespace zorvek
