#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/class_swaps.h"
#include "application/planning/engine/compaction_phase.h"
#include "application/planning/engine/compiled_move_screen.h"
#include "application/planning/engine/depth_pipelines.h"
#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/profile_neighbourhoods.h"
#include "application/planning/engine/quality_move_support.h"
#include "application/planning/engine/quality_phase.h"
#include "application/planning/engine/targeted_daily_balance.h"
#include "application/planning/engine/teacher_gap_swaps.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvek {
namespace {

using testing::BatchSchool;

// A school whose cards the test places by hand and then hands to a finishing move as if the
// planner had placed them: classes "k1" (teacher t1) and "k3" (teacher t2), one subject per
// card so that no subject-run principle interferes.
class HandPlaced {
 public:
  HandPlaced() {
    school.add_class("k3");
    for (int index = 1; index <= 12; ++index) {
      const QString id = QStringLiteral("s%1").arg(index);
      testing::put(school.project.subjects, NamedEntity{.id = id, .name = id.toUpper(), .code = id});
    }
  }

  // A card of the class placed at (day, lesson), its own subject.
  void placed(const QString& id, const QString& class_id, const QString& day, const QString& slot) {
    school.add_card(id, {.teacher = class_id == "k1" ? "t1" : "t2", .class_id = class_id,
                         .subject = QStringLiteral("s%1").arg(++subjects_)});
    school.place(id, day, slot);
  }

  // A card of the class taught by the teacher at (day, lesson), its own subject.
  void taught(const QString& id, const QString& teacher, const QString& day, const QString& slot,
              const QString& class_id = "k1") {
    if (!school.project.teachers.contains(teacher)) {
      testing::put(school.project.teachers, Teacher{.id = teacher, .name = teacher.toUpper()});
    }
    const QString subject = QStringLiteral("s%1").arg(++subjects_);
    if (!school.project.subjects.contains(subject)) {
      testing::put(school.project.subjects, NamedEntity{.id = subject, .name = subject.toUpper(), .code = subject});
    }
    school.add_card(id, {.teacher = teacher, .class_id = class_id, .subject = subject});
    school.place(id, day, slot);
  }

  // Class k1's Monday, where t1 waits: "x" (t1), "y" (t2) and "z" (t1) in that order; with
  // the whole week, an even one of three lessons a day that t3 teaches on the other days.
  void teacher_waiting_on_monday(bool whole_week) {
    taught("x", "t1", "d1", "l1");
    taught("y", "t2", "d1", "l2");
    taught("z", "t1", "d1", "l3");
    for (int day = 2; day <= 5 && whole_week; ++day) {
      for (int lesson = 1; lesson <= 3; ++lesson) {
        taught(QStringLiteral("w%1%2").arg(day).arg(lesson), "t3", QStringLiteral("d%1").arg(day),
               QStringLiteral("l%1").arg(lesson));
      }
    }
  }

  // Class k1 with one lesson on each day but the first, and on_first_day lessons from the
  // first slot of the first day ("a0", "a1", …; the others "e2" to "e5").
  void first_day_with(int on_first_day) {
    const QStringList lesson_slots{"l1", "l2", "l3", "l4"};
    for (int index = 0; index < on_first_day; ++index) placed(QStringLiteral("a%1").arg(index), "k1", "d1", lesson_slots[index]);
    for (int day = 2; day <= 5; ++day) placed(QStringLiteral("e%1").arg(day), "k1", QStringLiteral("d%1").arg(day), "l1");
  }

  // Class k1's first two lessons of the first day, then day care card "n" of its group at the slot.
  void day_care_after_two_lessons(const QString& slot) {
    school.add_group("g1", "Napközi");
    placed("a", "k1", "d1", "l1");
    placed("b", "k1", "d1", "l2");
    school.add_card("n", {.teacher = "t2", .subject = "s12", .group = "g1"});
    school.place("n", "d1", slot);
  }

  PlanningWorkspace& workspace() {
    if (!workspace_) workspace_ = std::make_unique<PlanningWorkspace>(school.valid_project(), PlanningView{.profile_id = "p"});
    return *workspace_;
  }

  IncrementalPlacementPlanner& planner(const PlannerStrategy& strategy, PlannerOptions options = {}) {
    planner_ = std::make_unique<IncrementalPlacementPlanner>(workspace(), strategy, std::move(options));
    planner_->activate_profile("p");
    return *planner_;
  }

  // The run's records of every placed card, in card id order.
  std::vector<PlannedAssignment> records() {
    std::vector<PlannedAssignment> list;
    for (const Placement& placement : workspace().ordered_placements()) {
      list.push_back({.lesson_id = placement.lesson_card_id,
                      .profile_id = "p",
                      .target = *workspace().grid("p").start_cell(placement),
                      .status = "allowed",
                      .teaching_period_id = placement.teaching_period_id});
    }
    return list;
  }

  PlanQualityKey current_key() {
    return planner_->authoritative_quality_key(planner_->evaluate_whole_plan());
  }

  // A finishing move of the quality phase: it works over the run's records, handed the plan's
  // key and its number of tries, and returns the key it leaves behind.
  template <typename Pass>
  using QualityMove = PlanQualityKey (Pass::*)(const QString&, std::vector<PlannedAssignment>&, const PlanQualityKey&,
                                               int);

  // The run's records after a finishing move, and the plan's key before it and the one it left.
  struct Moved {
    std::vector<PlannedAssignment> list;
    PlanQualityKey before;
    PlanQualityKey after;
  };

  // Runs the move of the last planner over the records of every placed card.
  template <typename Pass>
  Moved moved_by(QualityMove<Pass> move, int total) {
    std::vector<PlannedAssignment> list = records();
    const PlanQualityKey before = current_key();
    const PlanQualityKey after = (Pass(*planner_).*move)("p", list, before, total);
    return {.list = std::move(list), .before = before, .after = after};
  }

  static PlanQualityKey quality_moves_key(PlanQualityKey key) {
    key.stable_tie_break.clear();
    return key;
  }

  QString slot_of(const QString& id) { return workspace().project().placements.at(id).bell_period_id; }
  QString day_of(const QString& id) { return workspace().project().placements.at(id).teaching_day_id; }

  // The records agree with the placements: every record's card lies at its target.
  void expect_records_match(const std::vector<PlannedAssignment>& list) {
    for (const PlannedAssignment& record : list) {
      const Placement* placement = workspace().project().placements.find(record.lesson_id);
      ASSERT_NE(placement, nullptr) << record.lesson_id.toStdString();
      EXPECT_EQ(workspace().grid("p").start_cell(*placement), record.target) << record.lesson_id.toStdString();
    }
  }

  // A finishing pass over the run's records, handed the plan's key; it returns the key it leaves
  // behind, or nothing when it returns none.
  using Pass = std::function<std::optional<PlanQualityKey>(std::vector<PlannedAssignment>&, const PlanQualityKey&)>;

  // Runs the pass over the records of every placed card and expects it to leave the plan as it
  // found it: the same placements and records, and the key it was handed when it returns one.
  void expect_pass_leaves_plan_alone(const Pass& pass, const std::string& label = "") {
    std::vector<PlannedAssignment> list = records();
    const std::vector<PlannedAssignment> entry_records = list;
    const OrderedMap<QString, Placement> entry = workspace().placements();
    const PlanQualityKey key = current_key();
    const std::optional<PlanQualityKey> left = pass(list, key);
    if (left) {
      EXPECT_EQ(*left, key) << label;
    }
    EXPECT_EQ(workspace().project().placements, entry) << label;
    EXPECT_EQ(list, entry_records) << label;
  }

  BatchSchool school;
  int subjects_ = 0;
  std::unique_ptr<PlanningWorkspace> workspace_;
  std::unique_ptr<IncrementalPlacementPlanner> planner_;
};

class QualityMoveTest : public ::testing::Test, public HandPlaced {};

TEST_F(QualityMoveTest, ALateGapFreeClassDayIsShiftedEarlierAsOneBlock) {
  placed("a", "k1", "d1", "l3");
  placed("b", "k1", "d1", "l4");
  placed("c", "k1", "d1", "l5");
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::normal());
  const Moved run = moved_by(&ClassSwaps::compact_whole_class_day_blocks, 3);
  EXPECT_TRUE(run.after < run.before);
  EXPECT_EQ(run.after, current_key());
  EXPECT_EQ((QStringList{slot_of("a"), slot_of("b"), slot_of("c")}), (QStringList{"l1", "l2", "l3"}));
  for (const PlannedAssignment& record : run.list) EXPECT_EQ(record.message, "Osztálynap előrehúzása");
  expect_records_match(run.list);
  EXPECT_EQ(moves.lns_improvements, 1);
}

TEST_F(QualityMoveTest, BlocksThatStartEarlyHaveAGapOrHoldALockedCardStayWhole) {
  struct Case {
    const char* name;
    std::function<void(HandPlaced&)> build;
  };
  const std::vector<Case> cases{
      {"early", [](HandPlaced& t) { t.placed("a", "k1", "d1", "l1"); t.placed("b", "k1", "d1", "l2"); }},
      {"gap", [](HandPlaced& t) { t.placed("a", "k1", "d1", "l3"); t.placed("b", "k1", "d1", "l5"); }},
      {"locked", [](HandPlaced& t) {
         t.placed("a", "k1", "d1", "l3");
         t.placed("b", "k1", "d1", "l4");
         t.school.project.lesson_cards.mutable_at("b").is_locked = true;
       }},
  };
  for (const Case& test : cases) {
    HandPlaced fresh;
    test.build(fresh);
    IncrementalPlacementPlanner& moves = fresh.planner(PlannerStrategy::normal());
    fresh.expect_pass_leaves_plan_alone(
        [&](auto& list, const auto& key) { return ClassSwaps(moves).compact_whole_class_day_blocks("p", list, key, 2); },
        test.name);
  }
}

TEST_F(QualityMoveTest, ASwapFillsAClassGapWithTheCardOfAnotherClass) {
  placed("a1", "k1", "d1", "l1");
  placed("a3", "k1", "d1", "l3");
  placed("b2", "k3", "d1", "l2");
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::normal());
  const Moved run = moved_by(&ClassSwaps::improve_targeted_class_swaps, 3);
  EXPECT_TRUE(quality_moves_key(run.after) < quality_moves_key(run.before));
  EXPECT_EQ(run.after.measures[3], 0);  // no class gap is left
  EXPECT_TRUE(moves.evaluate_whole_plan().errors.empty());
  EXPECT_GE(moves.lns_improvements, 1);
  EXPECT_GE(moves.explored_targets, moves.lns_improvements);
  EXPECT_TRUE(std::ranges::any_of(
      run.list, [](const PlannedAssignment& record) { return record.message == "Lyukasóra vagy késői napkezdés javítása"; }));
  expect_records_match(run.list);
}

TEST_F(QualityMoveTest, CardsOfOneClassAreNeverSwappedWithEachOther) {
  placed("a1", "k1", "d1", "l1");
  placed("a3", "k1", "d1", "l3");
  placed("a4", "k1", "d2", "l2");
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::deep());
  expect_pass_leaves_plan_alone(
      [&](auto& list, const auto& key) { return ClassSwaps(moves).improve_targeted_class_swaps("p", list, key, 3); });
  EXPECT_EQ(moves.explored_targets, 0);
}

TEST_F(QualityMoveTest, ASwapThatWouldRunADoubleLessonPastTheDaysLastSlotIsPassedOver) {
  // k1's gap from l2 to l5 could be closed by swapping its last card with k3's double lesson
  // at l5, which from l6 would not fit into the day; k1's locked first card leaves that the
  // only swap to try.
  placed("a1", "k1", "d1", "l1");
  school.project.lesson_cards.mutable_at("a1").is_locked = true;
  placed("a6", "k1", "d1", "l6");
  school.add_card("b", {.teacher = "t2", .class_id = "k3", .subject = "s12", .duration = 2});
  school.place("b", "d1", "l5");
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::deep());
  expect_pass_leaves_plan_alone(
      [&](auto& list, const auto& key) { return ClassSwaps(moves).improve_targeted_class_swaps("p", list, key, 3); });
  EXPECT_EQ(moves.explored_targets, 1);
}

TEST_F(QualityMoveTest, AnOverloadedDayGivesItsLastLessonToAnEmptierDay) {
  first_day_with(4);
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::normal());
  const Moved run = moved_by(&TargetedDailyBalance::improve_targeted_daily_balance, 8);
  EXPECT_TRUE(quality_moves_key(run.after) < quality_moves_key(run.before));
  EXPECT_GE(moves.lns_improvements, 1);
  // The first lesson of the day never leaves: that would open a late start.
  EXPECT_EQ(day_of("a0"), "d1");
  EXPECT_EQ(slot_of("a0"), "l1");
  EXPECT_NE(day_of("a3"), "d1");
  const PlannedAssignment* moved = nullptr;
  for (const PlannedAssignment& record : run.list) {
    if (record.lesson_id == "a3") moved = &record;
  }
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->message, "Napi óraszámok kiegyenlítése");
  EXPECT_TRUE(moves.evaluate_whole_plan().errors.empty());
  expect_records_match(run.list);
}

TEST_F(QualityMoveTest, TheDailyBalanceLeavesBalancedClassesAlone) {
  HandPlaced fresh;
  fresh.first_day_with(2);
  IncrementalPlacementPlanner& moves = fresh.planner(PlannerStrategy::deep());
  fresh.expect_pass_leaves_plan_alone(
      [&](auto& list, const auto& key) {
        return TargetedDailyBalance(moves).improve_targeted_daily_balance("p", list, key, 8);
      });
  EXPECT_EQ(moves.explored_targets, 0);
}

TEST_F(QualityMoveTest, ADayCareCardWaitingTwoSlotsEndsAtZeroWithoutANewError) {
  day_care_after_two_lessons("l5");
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::normal());
  std::vector<PlannedAssignment> list = records();
  const PlannedAssignment* day_care = nullptr;
  for (const PlannedAssignment& record : list) {
    if (record.lesson_id == "n") day_care = &record;
  }
  ASSERT_NE(day_care, nullptr);
  ASSERT_EQ(moves.after_source_wait_for_assignments({*day_care}), 2);
  const QSet<QString> errors_before = preview_error_fingerprints(moves.evaluate_whole_plan());
  const std::size_t count = workspace().project().placements.size();
  CompactionPhase(moves).compact_after_source_activities(list, 3);
  EXPECT_EQ(moves.after_source_wait_for_assignments(list), 0);
  EXPECT_TRUE(errors_within(moves.evaluate_whole_plan(), errors_before));
  EXPECT_EQ(workspace().project().placements.size(), count);
  EXPECT_EQ(moves.lns_improvements, 1);
  expect_records_match(list);
}

TEST_F(QualityMoveTest, ADayCareCardInItsEarliestSlotIsNotMoved) {
  day_care_after_two_lessons("l3");
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::normal());
  expect_pass_leaves_plan_alone([&](auto& list, const auto&) -> std::optional<PlanQualityKey> {
    CompactionPhase(moves).compact_after_source_activities(list, 3);
    return std::nullopt;
  });
  EXPECT_EQ(moves.lns_improvements, 0);
}

TEST_F(QualityMoveTest, TheQualityPassClosesAGapAndLeavesAnOptimalWeekAlone) {
  placed("a", "k1", "d1", "l1");
  placed("b", "k1", "d1", "l2");
  placed("c", "k1", "d1", "l4");
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::quick());
  std::vector<PlannedAssignment> list = records();
  const PlanQualityKey before = current_key();
  QualityPhase(moves).improve_profile_quality(depth_pipeline(moves.strategy().depth).quality, "p", list, 3);
  EXPECT_TRUE(current_key() < before);
  EXPECT_EQ(current_key().measures[3], 0);
  EXPECT_TRUE(std::ranges::any_of(
      list, [](const PlannedAssignment& record) { return record.message.startsWith("Minőségjavító kör 1"); }));
  expect_records_match(list);

  HandPlaced optimal;
  for (int day = 1; day <= 5; ++day) optimal.placed(QStringLiteral("x%1").arg(day), "k1", QStringLiteral("d%1").arg(day), "l1");
  IncrementalPlacementPlanner& idle = optimal.planner(PlannerStrategy::normal());
  optimal.expect_pass_leaves_plan_alone([&](auto& optimal_list, const auto&) -> std::optional<PlanQualityKey> {
    QualityPhase(idle).improve_profile_quality(depth_pipeline(idle.strategy().depth).quality, "p", optimal_list, 5);
    return std::nullopt;
  });
}

// The relocations of a large plan report as they go, a line for each batch of records tried,
// and leave the passes after them their share of the time: with none left they try nothing.
TEST_F(QualityMoveTest, TheRelocationsReportAsTheyGoAndLeaveTheLaterPassesTheirShare) {
  for (const double left_s : {60.0, 0.0}) {
    HandPlaced fresh;
    for (const char* class_id : {"k1", "k3"}) {
      for (int day = 1; day <= 5; ++day) {
        for (int lesson = 1; lesson <= 6; ++lesson) {
          fresh.taught(QStringLiteral("%1-%2-%3").arg(class_id).arg(day).arg(lesson),
                       QStringLiteral("t%1%2").arg(class_id).arg(lesson), QStringLiteral("d%1").arg(day),
                       QStringLiteral("l%1").arg(lesson), class_id);
        }
      }
    }
    int reports = 0;
    IncrementalPlacementPlanner& moves = fresh.planner(
        PlannerStrategy::normal(),
        {.remaining_time_s = [left_s]() -> std::optional<double> { return left_s; },
         .progress = [&](int, int, const QString& stage) { reports += stage == "Minőségjavítás 1/1" ? 1 : 0; }});
    std::vector<PlannedAssignment> list = fresh.records();
    ASSERT_EQ(list.size(), 60);
    QualityPhase(moves).improve_profile_quality(depth_pipeline(moves.strategy().depth).quality, "p", list, 60);
    // 60 records: one line after the first 50, one when all are tried.
    EXPECT_EQ(reports, left_s > 0.0 ? 2 : 0) << left_s;
    fresh.expect_records_match(list);
  }
}

// The compiled screen admits a move exactly when the whole-plan check takes it: a closed hour,
// a room already taken, a class day made worse and a teacher's daily maximum refuse it.
TEST_F(QualityMoveTest, TheCompiledScreenAdmitsAMoveExactlyWhenTheWholePlanCheckTakesIt) {
  struct Case {
    const char* name;
    QString card;
    QString partner;  // empty: the card moves to the cell
    GridCell cell;
    bool taken;
    std::function<void(HandPlaced&)> build;
  };
  const auto monday = [](HandPlaced& t) { t.teacher_waiting_on_monday(/*whole_week=*/false); };
  const auto tuesday_gap = [](HandPlaced& t) {
    t.taught("e", "t3", "d1", "l1");
    t.taught("a", "t1", "d1", "l2");
    t.taught("g", "t3", "d2", "l1");
    t.taught("h", "t1", "d2", "l1", "k3");
    t.taught("i", "t1", "d2", "l3", "k3");
  };
  const auto closed_hour = [&](HandPlaced& t) {
    monday(t);
    t.school.add_rule("closed", "teacher_unavailable_time", {.teachers = {"t1"}}, "mandatory",
                      {{"weekday", 1}, {"start_time", "08:55"}, {"end_time", "09:40"}});
  };
  const auto room_taken = [&](HandPlaced& t) {
    monday(t);
    t.school.project.lesson_cards.mutable_at("x").set_rooms({"r1"});
    t.taught("r", "t4", "d1", "l2", "k3");
    t.school.project.lesson_cards.mutable_at("r").set_rooms({"r1"});
  };
  const auto daily_maximum = [&](HandPlaced& t) {
    tuesday_gap(t);
    t.school.add_rule("max", "teacher_daily_max", {.teachers = {"t1"}}, "mandatory", {{"max_lessons_per_day", 2}});
  };
  const GridCell tuesday_second{.row = 1, .column = 1};
  const std::vector<Case> cases{
      {"a free trade", "x", "y", {}, true, monday},
      {"a closed hour", "x", "y", {}, false, closed_hour},
      {"a room already taken", "x", "y", {}, false, room_taken},
      {"a later class day", "x", "", {.row = 3, .column = 0}, false, monday},
      {"into the teacher's gap", "a", "", tuesday_second, true, tuesday_gap},
      {"over the teacher's daily maximum", "a", "", tuesday_second, false, daily_maximum},
  };
  for (const Case& test : cases) {
    HandPlaced fresh;
    test.build(fresh);
    IncrementalPlacementPlanner& moves = fresh.planner(PlannerStrategy::normal());
    std::vector<PlannedAssignment> list = fresh.records();
    QStringList ids;
    for (const PlannedAssignment& record : list) ids.push_back(record.lesson_id);
    const PlacementPreview entry = moves.evaluate_whole_plan();
    ASSERT_TRUE(entry.errors.empty()) << test.name;
    KeptPlan kept{.key = moves.authoritative_quality_key(entry)};
    const std::unique_ptr<CompiledMoveScreen> screen = CompiledMoveScreen::of(moves, ids);
    ASSERT_NE(screen, nullptr) << test.name;
    const CompiledMoveScreen::Verdict verdict =
        test.partner.isEmpty() ? screen->move(test.card, test.cell) : screen->trade(test.card, test.partner);
    EXPECT_EQ(verdict, test.taken ? CompiledMoveScreen::Verdict::Admitted : CompiledMoveScreen::Verdict::Refused)
        << test.name;

    const auto record_of = [&](const QString& id) {
      return *std::find_if(list.begin(), list.end(), [&](const PlannedAssignment& r) { return r.lesson_id == id; });
    };
    const OrderedMap<QString, Placement> saved = fresh.workspace().placements();
    std::vector<PlannedAssignment> changed;
    PlannedAssignment moved = record_of(test.card);
    moved.target = test.cell;
    const bool placed = test.partner.isEmpty() ? moves.move_assignment(moved, test.cell)
                                               : quality_moves::trade_cells(moves, record_of(test.card),
                                                                            record_of(test.partner), "", changed);
    ASSERT_TRUE(placed) << test.name;
    EXPECT_EQ(moves.keep_if_better(kept, saved, TrialComparison::WithoutTieBreak), test.taken) << test.name;
  }
}

// The class day stays whole and even, so only a trade inside it can take t1's wait away.
TEST_F(QualityMoveTest, TheQualityPassTradesTwoLessonsOfAClassToCloseATeachersGap) {
  teacher_waiting_on_monday(/*whole_week=*/true);
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::normal());
  std::vector<PlannedAssignment> list = records();
  const PlanQualityKey before = current_key();
  ASSERT_EQ(before.measures[8], 2);  // t1's gap, in week A and in week B
  QualityPhase(moves).improve_profile_quality(depth_pipeline(moves.strategy().depth).quality, "p", list, 15);
  const PlanQualityKey after = current_key();
  EXPECT_EQ(after.measures[8], 0);
  // Every measure of the classes stays as it was.
  for (std::size_t measure = 0; measure < 8; ++measure) EXPECT_EQ(after.measures[measure], before.measures[measure]);
  EXPECT_EQ(workspace().project().placements.size(), 15);
  EXPECT_TRUE(moves.evaluate_whole_plan().errors.empty());
  EXPECT_TRUE(std::ranges::any_of(
      list, [](const PlannedAssignment& record) { return record.message == "Tanári lyukasóra javítása cserével"; }));
  expect_records_match(list);
}

TEST_F(QualityMoveTest, ATeachersGapStaysWhenTheTradeWouldBreakAMandatoryRule) {
  teacher_waiting_on_monday(/*whole_week=*/false);
  // t1 may not teach Monday's second lesson, where either trade of the day would take it.
  school.add_rule("closed", "teacher_unavailable_time", {.teachers = {"t1"}}, "mandatory",
                  {{"weekday", 1}, {"start_time", "08:55"}, {"end_time", "09:40"}});
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::normal());
  expect_pass_leaves_plan_alone(
      [&](auto& list, const auto& key) { return TeacherGapSwaps(moves).close_teacher_gaps("p", list, key, 3); });
  // "x" or "z" with "y", or either of them moved beside the other: the compiled screen
  // refuses each before any whole-plan check.
  EXPECT_EQ(moves.explored_targets, 0);
}

// The pass spends its share of the time the run has left: none, and it tries nothing.
TEST_F(QualityMoveTest, TheTeacherGapPassSpendsOnlyItsShareOfTheTimeLeft) {
  for (const double share : {0.0, 0.5}) {
    HandPlaced fresh;
    fresh.teacher_waiting_on_monday(/*whole_week=*/false);
    IncrementalPlacementPlanner& moves =
        fresh.planner(PlannerStrategy::normal(), {.remaining_time_s = []() -> std::optional<double> { return 60.0; }});
    std::vector<PlannedAssignment> list = fresh.records();
    const PlanQualityKey before = fresh.current_key();
    const PlanQualityKey after = TeacherGapSwaps(moves).close_teacher_gaps("p", list, before, 3, share);
    EXPECT_EQ(after.measures[8], share > 0.0 ? 0 : 2) << share;
    EXPECT_EQ(moves.explored_targets, share > 0.0 ? 1 : 0) << share;
  }
}

// Trades of different classes and teachers go through one whole-plan check together; when
// that check refuses them, each is tried alone, so the one that keeps every rule still stays.
// A refusal the compiled screen sees (t1's closed hour) costs no check at all, and the plan
// ends as the checks alone would leave it: k3's trade made, k1's day as it was.
TEST_F(QualityMoveTest, TeacherGapTradesAreCheckedTogetherAndAloneWhenRefusedTogether) {
  enum class Refusal { None, ClosedHour, AfternoonLoad };
  struct Case {
    const char* name;
    Refusal refusal;
    int gaps_left;
    int checks;
    int accepted;
  };
  // Together: one check. The afternoon limit, which only the whole-plan check knows, refuses
  // x's trade with y: then k3's trade alone (kept) and x's alone (refused), and in the next
  // round y's trade with z, which t1's afternoon keeps to one lesson.
  const std::vector<Case> cases{{"none", Refusal::None, 0, 1, 1},
                                {"closed hour", Refusal::ClosedHour, 2, 1, 1},
                                {"afternoon load", Refusal::AfternoonLoad, 0, 4, 2}};
  for (const Case& test : cases) {
    HandPlaced fresh;
    fresh.teacher_waiting_on_monday(/*whole_week=*/false);
    fresh.taught("u", "t4", "d1", "l1", "k3");
    fresh.taught("v", "t5", "d1", "l2", "k3");
    fresh.taught("w", "t4", "d1", "l3", "k3");
    if (test.refusal == Refusal::ClosedHour) {
      fresh.school.add_rule("closed", "teacher_unavailable_time", {.teachers = {"t1"}}, "mandatory",
                            {{"weekday", 1}, {"start_time", "08:55"}, {"end_time", "09:40"}});
    }
    if (test.refusal == Refusal::AfternoonLoad) {
      fresh.school.project.schedule_profiles.mutable_at("p").afternoon_start_period_id = "l2";
      fresh.school.add_rule("afternoon", "afternoon_load_limit", {.teachers = {"t1"}}, "mandatory",
                            {{"metric", "daily_periods"}, {"maximum", 1}, {"week_mode", "every"}});
    }
    IncrementalPlacementPlanner& moves = fresh.planner(PlannerStrategy::normal());
    std::vector<PlannedAssignment> list = fresh.records();
    const PlanQualityKey before = fresh.current_key();
    ASSERT_EQ(before.measures[8], 4) << test.name;  // t1's and t4's gaps, in both weeks
    ASSERT_TRUE(moves.evaluate_whole_plan().errors.empty()) << test.name;
    const PlanQualityKey after = TeacherGapSwaps(moves).close_teacher_gaps("p", list, before, 6);
    EXPECT_EQ(after, fresh.current_key()) << test.name;
    EXPECT_EQ(after.measures[8], test.gaps_left) << test.name;
    EXPECT_TRUE(moves.evaluate_whole_plan().errors.empty()) << test.name;
    EXPECT_EQ(moves.explored_targets, test.checks) << test.name;
    EXPECT_EQ(moves.lns_improvements, test.accepted) << test.name;
    if (test.refusal == Refusal::ClosedHour) {
      EXPECT_EQ((QStringList{fresh.slot_of("x"), fresh.slot_of("y"), fresh.slot_of("z")}),
                (QStringList{"l1", "l2", "l3"}));
      EXPECT_EQ((QStringList{fresh.slot_of("u"), fresh.slot_of("v")}), (QStringList{"l2", "l1"}));
    }
    fresh.expect_records_match(list);
  }
}

// No trade of t1's lessons keeps both classes' days (k3 has no other lesson, and k1's Tuesday
// lesson would meet t1's first one), but k1's last Monday lesson fits t1's Tuesday gap: both
// class days stay whole and the week as even.
TEST_F(QualityMoveTest, ALessonMovesIntoItsTeachersGapWhereNoTradeCloses) {
  taught("e", "t3", "d1", "l1");
  taught("a", "t1", "d1", "l2");
  taught("g", "t3", "d2", "l1");
  taught("h", "t1", "d2", "l1", "k3");
  taught("i", "t1", "d2", "l3", "k3");
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::normal());
  std::vector<PlannedAssignment> list = records();
  const PlanQualityKey before = current_key();
  ASSERT_EQ(before.measures[8], 2);  // t1's Tuesday gap, in week A and in week B
  const PlanQualityKey after = TeacherGapSwaps(moves).close_teacher_gaps("p", list, before, 5);
  EXPECT_EQ(after, current_key());
  EXPECT_EQ(after.measures[8], 0);
  for (std::size_t measure = 0; measure < 8; ++measure) EXPECT_EQ(after.measures[measure], before.measures[measure]);
  EXPECT_EQ(day_of("a"), "d2");
  EXPECT_EQ(slot_of("a"), "l2");
  EXPECT_TRUE(moves.evaluate_whole_plan().errors.empty());
  EXPECT_TRUE(std::ranges::any_of(
      list, [](const PlannedAssignment& record) { return record.message == "Tanári lyukasóra javítása áthelyezéssel"; }));
  expect_records_match(list);
}

// Whether a depth searches the neighbourhoods at all is its pipeline's choice
// (depth_pipelines_test.cpp); the search does not ask.
TEST_F(QualityMoveTest, TheNeighbourhoodSearchReplansALateClassDay) {
  placed("a", "k1", "d1", "l2");
  placed("b", "k1", "d1", "l3");
  IncrementalPlacementPlanner& moves = planner(PlannerStrategy::normal());
  std::vector<PlannedAssignment> list = records();
  const PlanQualityKey before = current_key();
  const PlanQualityKey after = ProfileNeighbourhoods(moves).improve_profile_neighborhoods("p", list, before, 2);
  EXPECT_TRUE(after < before);
  EXPECT_EQ(after, current_key());
  EXPECT_EQ(after.measures[4], 0);  // the day starts with the first lesson
  EXPECT_GE(moves.lns_neighborhoods, 1);
  EXPECT_GE(moves.lns_states, 1);
  EXPECT_EQ(moves.lns_improvements, 1);
  for (const PlannedAssignment& record : list) EXPECT_TRUE(record.message.startsWith("Napkezdés javítása")) << record.message.toStdString();
  expect_records_match(list);
}

// A stop at any point of any move leaves either the plan it found or an accepted one: the
// same cards placed, every record where its card lies and no error the plan did not have.
TEST_F(QualityMoveTest, AStopAnywhereInAMoveLeavesAWholePlan) {
  using Move = std::function<void(IncrementalPlacementPlanner&, std::vector<PlannedAssignment>&, const PlanQualityKey&)>;
  const std::vector<std::pair<const char*, Move>> moves{
      {"blocks",
       [](auto& p, auto& list, const auto& key) { ClassSwaps(p).compact_whole_class_day_blocks("p", list, key, 9); }},
      {"swaps",
       [](auto& p, auto& list, const auto& key) { ClassSwaps(p).improve_targeted_class_swaps("p", list, key, 9); }},
      {"balance",
       [](auto& p, auto& list, const auto& key) { TargetedDailyBalance(p).improve_targeted_daily_balance("p", list, key, 9); }},
      {"teacher gaps",
       [](auto& p, auto& list, const auto& key) { TeacherGapSwaps(p).close_teacher_gaps("p", list, key, 9); }},
      {"quality",
       [](auto& p, auto& list, const auto&) {
         QualityPhase(p).improve_profile_quality(depth_pipeline(p.strategy().depth).quality, "p", list, 9);
       }},
      {"after source",
       [](auto& p, auto& list, const auto&) { CompactionPhase(p).compact_after_source_activities(list, 9); }},
      {"neighbourhoods",
       [](auto& p, auto& list, const auto& key) { ProfileNeighbourhoods(p).improve_profile_neighborhoods("p", list, key, 9); }},
  };
  for (const auto& [name, move] : moves) {
    for (int stop_after : {0, 1, 2, 4, 8, 16, 64}) {
      HandPlaced fresh;
      fresh.school.add_group("g1", "Napközi");
      fresh.placed("a1", "k1", "d1", "l2");
      fresh.placed("a2", "k1", "d1", "l3");
      fresh.placed("a3", "k1", "d1", "l5");
      fresh.placed("a4", "k1", "d1", "l6");
      fresh.placed("b1", "k3", "d1", "l4");
      fresh.placed("b2", "k3", "d2", "l3");
      fresh.school.add_card("n", {.teacher = "t2", .subject = "s12", .group = "g1"});
      fresh.school.place("n", "d2", "l6");
      int calls = 0;
      IncrementalPlacementPlanner& planner =
          fresh.planner(PlannerStrategy::normal(), {.should_stop = [&] { return ++calls > stop_after; }});
      std::vector<PlannedAssignment> list = fresh.records();
      const std::size_t count = fresh.workspace().project().placements.size();
      const QSet<QString> errors = preview_error_fingerprints(planner.evaluate_whole_plan());
      const PlanQualityKey key = planner.authoritative_quality_key(planner.evaluate_whole_plan());
      move(planner, list, key);
      EXPECT_EQ(fresh.workspace().project().placements.size(), count) << name << " " << stop_after;
      EXPECT_TRUE(errors_within(planner.evaluate_whole_plan(), errors)) << name << " " << stop_after;
      EXPECT_FALSE(planner.authoritative_quality_key(planner.evaluate_whole_plan()) < key && planner.lns_improvements == 0)
          << name << " " << stop_after;
      fresh.expect_records_match(list);
    }
  }
}

}  // namespace
}  // namespace zorvek
