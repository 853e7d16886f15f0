/*
 * Runs lesson moves through a real project service and checks both what gets stored and what its
 * listeners are told. A write enters at TimetableService, reaches the ProjectService through its
 * writer, and comes back to the test as a placement batch and a new domain revision. The tests
 * compare these three views: the stored placement, the recorded batches and the revision number.
 * Writes come in three kinds: moving or shelving a card, choosing the week of a pending card while
 * placing it, and undoing that choice. Refusals and failing listeners must leave the project as it
 * was.
 */
#include "application/editing/timetable_service.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "application/timetable/timetable_layout.h"
#include "domain/errors.h"
#include "domain/timetable_spans.h"
#include "tests/application/checks/check_fixture.h"
#include "tests/application/editing/editing_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace zorvek {
namespace {

using testing::CheckProject;

// Rows of profile "p": 0 is l1, 1 is l2, 2 the synthetic break that the gap in the row
// numbers after l2 makes, 3..6 are l3..l6. Columns 0..4 are Monday to Friday.
ProjectAggregate school_with_gap() {
  // The shared check school is the base, and only what the row and refusal cases need is changed
  // on it.
  CheckProject school;
  // Shifting l3..l6 to row numbers 4..7 leaves number 3 unused, and that hole is what shows up as
  // grid row 2. Grid rows are therefore not the stored row numbers: grid row 3 is l3, whose stored
  // number is 4.
  for (int lesson = 3; lesson <= 6; ++lesson) {
    school.project.bell_periods.mutable_at(QStringLiteral("l%1").arg(lesson)).timetable_row = lesson + 1;
  }
  school.add_card("c", {});
  school.add_card("c2", {.teacher = "t2"});
  school.add_card("double", {.duration = 2});
  // add_card hands back a reference to the stored card, so the lock is set on the project's own
  // record.
  school.add_card("locked", {}).is_locked = true;
  school.add_card("pending", {.week_mode = "pending"});
  return school.project;
}

// Every test gets its own service over a new school, so revisions and recorded batches start
// afresh. The members are built from top to bottom and each one uses those above it, so their
// order matters.
class TimetableMovesTest : public ::testing::Test {
 protected:
  void expect_refused(const std::function<void()>& write, const QString& message) {
    testing::expect_refused_untouched(service, write, message);
  }

  ProjectService service{nullptr, std::make_shared<RecoveryStore>(nullptr, QStringLiteral("/nonexistent")),
                         school_with_gap()};
  ProjectServiceWriter owner{service};
  TimetableService timetable{owner};
  std::vector<PlacementBatchDiff> batches;
  // Declared after batches because the listener appends to it; members are destroyed in reverse,
  // so the handle goes before the vector it writes to.
  ListenerHandle recording =
      service.listeners().on_placement_change([this](const PlacementBatchDiff& batch) { batches.push_back(batch); });
};

TEST_F(TimetableMovesTest, ADoubleLessonRunsAcrossTheSyntheticBreakAndRefusalsChangeNothing) {
  EXPECT_EQ(timetable.period_for_row(3).id, "l3");
  // Row 1 is l2 and column 2 is Wednesday, d3. The second lesson would fall on the break in row 2,
  // so the card continues in l3. The placement stores its first lesson alone, and the span is
  // worked out from that and the duration.
  ASSERT_TRUE(timetable.move_lesson("double", GridCell{1, 2}));
  const Placement& stored = service.project().placements.at("double");
  EXPECT_EQ(stored.bell_period_id, "l2");
  EXPECT_EQ(stored.teaching_day_id, "d3");
  std::vector<QString> occupied;
  for (const BellPeriod& period : occupied_lesson_periods(service.project(), "p", stored.bell_period_id, 2)) {
    occupied.push_back(period.id);
  }
  EXPECT_EQ(occupied, (std::vector<QString>{"l2", "l3"}));

  struct Case {
    const char* card;
    GridTarget target;
    const char* message;
  };
  // Each case breaks one rule. Row 6 with column 9 names a real lesson, so the column is at fault;
  // row 6 with column 0 is a real cell, but a double starting in the last lesson has nowhere to
  // continue. The lock holds for shelving as well as for moving, and a pending card cannot go
  // through move_lesson while its week is open.
  const std::vector<Case> cases{
      {"c", GridCell{6, 9}, "A céloszlophoz nem tartozik aktív tanítási nap."},
      {"double", GridCell{6, 0}, "Az órakártya teljes hossza nem fér el a kiválasztott kezdő idősávtól."},
      {"c", GridCell{2, 0}, "A kiválasztott sor szünet vagy nem érvényes tanítási óra."},
      {"locked", GridCell{0, 0}, "A zárolt órakártya csak feloldás után mozgatható."},
      {"locked", std::nullopt, "A zárolt órakártya csak feloldás után mozgatható."},
      {"pending", GridCell{0, 0}, "A függő órakártya elhelyezéséhez előbb válaszd ki az A vagy B hetet."},
  };
  for (const Case& test : cases) {
    expect_refused([&] { timetable.move_lesson(test.card, test.target); }, test.message);
  }
  // The one batch is that of the accepted double at the top; none of the refusals reached the
  // listeners.
  EXPECT_EQ(batches.size(), 1u);
}

TEST_F(TimetableMovesTest, CardsStackInTheirCellAndAMoveInPlaceStoresNothing) {
  // Stack orders count from 0 within a cell, so c gets 0 and c2 gets 1, while the double in row 3
  // opens a stack of its own at 0.
  ASSERT_TRUE(timetable.move_lesson("c", GridCell{0, 0}));
  ASSERT_TRUE(timetable.move_lesson("c2", GridCell{0, 0}));
  ASSERT_TRUE(timetable.move_lesson("double", GridCell{3, 0}));
  EXPECT_EQ(service.project().placements.at("c").stack_order, 0);
  EXPECT_EQ(service.project().placements.at("c2").stack_order, 1);
  EXPECT_EQ(service.project().placements.at("double").stack_order, 0);

  // Taken by value, since c is moved later and its old state is compared with this copy.
  const Placement first = service.project().placements.at("c");
  ASSERT_EQ(batches.size(), 3u);
  EXPECT_EQ(batches[0].changes.size(), 1u);
  EXPECT_FALSE(batches[0].changes[0].old_placement.has_value());
  EXPECT_EQ(batches[0].changes[0].new_placement, first);

  const int revision = service.domain_revision();
  // Three writes with nothing to do: a move to the cell the card is in, an unknown card, and
  // shelving a card that is not placed. They return false instead of throwing, and neither the
  // revision nor the batches grow.
  EXPECT_FALSE(timetable.move_lesson("c", GridCell{0, 0}));
  EXPECT_FALSE(timetable.move_lesson("nope", GridCell{0, 0}));
  EXPECT_FALSE(timetable.move_lesson("pending", std::nullopt));
  EXPECT_EQ(service.domain_revision(), revision);
  EXPECT_EQ(batches.size(), 3u);

  // A placed card keeps its identity and goes on top of its new stack.
  ASSERT_TRUE(timetable.move_lesson("c", GridCell{3, 0}));
  const Placement moved = service.project().placements.at("c");
  EXPECT_EQ(moved.id, first.id);
  EXPECT_EQ(moved.created_at, first.created_at);
  EXPECT_EQ(moved.stack_order, 1);
  EXPECT_EQ(batches.back().changes[0].old_placement, first);

  // Back on the shelf and out again it is a new placement.
  ASSERT_TRUE(timetable.move_lesson("c", std::nullopt));
  EXPECT_FALSE(service.project().placements.contains("c"));
  EXPECT_EQ(batches.back().changes[0].old_placement, moved);
  EXPECT_FALSE(batches.back().changes[0].new_placement.has_value());
  ASSERT_TRUE(timetable.move_lesson("c", GridCell{0, 0}));
  EXPECT_NE(service.project().placements.at("c").id, first.id);
}

TEST_F(TimetableMovesTest, APendingCardIsResolvedRestoredAndRedoneUnderTheSamePlacement) {
  // Choosing a week may alter the card's weight along with its week mode, so the value is kept
  // here to check that the undo brings back both.
  const auto pending_weight = service.project().lesson_cards.at("pending").weekly_weight_half_units;
  const Placement placed = timetable.resolve_pending_and_place("pending", GridCell{0, 1}, "B");
  EXPECT_EQ(service.project().placements.at("pending"), placed);
  EXPECT_EQ(service.project().lesson_cards.at("pending").week_mode, "B");
  // This batch carries the card before and after as well as the placement, because the write
  // changes two records at once.
  ASSERT_TRUE(batches.back().changes[0].new_card.has_value());
  EXPECT_EQ(batches.back().changes[0].new_card->week_mode, "B");
  EXPECT_EQ(batches.back().changes[0].old_card->week_mode, "pending");

  timetable.restore_pending_and_unplace("pending");
  EXPECT_FALSE(service.project().placements.contains("pending"));
  EXPECT_EQ(service.project().lesson_cards.at("pending").week_mode, "pending");
  EXPECT_EQ(service.project().lesson_cards.at("pending").weekly_weight_half_units, pending_weight);

  // Handing in the earlier placement makes this a redo: the id and creation time are taken from
  // it, where a plain placement after shelving would get a new id.
  const Placement redone =
      timetable.resolve_pending_and_place("pending", GridCell{0, 1}, "B", std::nullopt, std::nullopt, placed);
  EXPECT_EQ(redone.id, placed.id);
  EXPECT_EQ(redone.created_at, placed.created_at);

  struct Case {
    const char* card;
    const char* week;
    const char* message;
  };
  // The last case is refused because the redo above left that card in week B, so it is no longer
  // pending.
  const std::vector<Case> cases{
      {"nope", "A", "Az órakártya nem található."},
      {"c", "A", "Csak függő órakártya hete választható ki elhelyezéskor."},
      {"pending", "A", "Csak függő órakártya hete választható ki elhelyezéskor."},
  };
  for (const Case& test : cases) {
    expect_refused([&] { timetable.resolve_pending_and_place(test.card, GridCell{0, 0}, test.week); },
                   test.message);
  }
  expect_refused([&] { timetable.restore_pending_and_unplace("c"); },
                 "A függő órakártya elhelyezése nem vonható vissza.");
  // The card is made pending directly in the live project, since the check for a pending card
  // would otherwise refuse it before the week is looked at.
  owner.live_project().lesson_cards.mutable_at("c").week_mode = "pending";
  expect_refused([&] { timetable.resolve_pending_and_place("c", GridCell{0, 0}, "every"); },
                 "Elhelyezéshez az A vagy B hetet kell kiválasztani.");
}

// A listener that fails after another one has already seen the move: the project, its dirty
// flag and update stamp come back, and every listener hears of the restored project under a
// new revision, so that none goes on showing the discarded move.
TEST_F(TimetableMovesTest, AMoveWhoseListenerFailsIsPutBackAndRetold) {
  ASSERT_TRUE(timetable.move_lesson("c", GridCell{0, 0}));
  // A service freshly holding the moved project is clean, so the test sees the flag come back.
  const ProjectAggregate before = service.project();
  ProjectService clean{nullptr, std::make_shared<RecoveryStore>(nullptr, QStringLiteral("/nonexistent")), before};
  ProjectServiceWriter clean_owner{clean};
  TimetableService clean_timetable{clean_owner};
  QStringList told;
  const ListenerHandle placements = clean.listeners().on_placement_change([&](const PlacementBatchDiff& batch) {
    const PlacementDiff& change = batch.changes.front();
    told << QStringLiteral("placement %1 %2@%3")
                .arg(change.lesson_card_id, change.new_placement ? change.new_placement->bell_period_id : "-")
                .arg(batch.revision);
  });
  // Reads the project itself instead of the batch, so it shows which state a listener would find
  // when told. A shelved card is written as "-".
  const ListenerHandle domain = clean.listeners().on_domain_change([&] {
    const Placement* c = clean.project().placements.find("c");
    told << QStringLiteral("domain c %1 pending %2@%3")
                .arg(c ? c->bell_period_id : "-", clean.project().lesson_cards.at("pending").week_mode)
                .arg(clean.domain_revision());
  });
  // Registered after the recorder, which has therefore noted the move by the time this one throws.
  const ListenerHandle failing =
      clean.listeners().on_placement_change([](const PlacementBatchDiff&) { throw std::runtime_error("view failed"); });
  // One write of each kind: a move, a shelving and a week choice. Each starts from the restored
  // project, with c back in l1.
  EXPECT_THROW(clean_timetable.move_lesson("c", GridCell{3, 2}), std::runtime_error);
  EXPECT_THROW(clean_timetable.move_lesson("c", std::nullopt), std::runtime_error);
  EXPECT_THROW(clean_timetable.resolve_pending_and_place("pending", GridCell{0, 0}, "A"), std::runtime_error);
  EXPECT_EQ(clean.project().placements, before.placements);
  // Cards are compared too, because the week choice edits the card as well as its placement.
  EXPECT_EQ(clean.project().lesson_cards, before.lesson_cards);
  EXPECT_EQ(clean.project().metadata.updated_at, before.metadata.updated_at);
  EXPECT_FALSE(clean.dirty());
  // Each failed move costs two revisions: the discarded one and the restored one.
  EXPECT_EQ(clean.domain_revision(), 6);
  // No domain entry appears at revisions 1, 3 and 5: the failure cuts the announcement short, and
  // domain listeners hear first of the restored project at 2, 4 and 6.
  EXPECT_EQ(told, (QStringList{"placement c l3@1", "domain c l1 pending pending@2", "placement c -@3",
                               "domain c l1 pending pending@4", "placement pending l1@5",
                               "domain c l1 pending pending@6"}));
}

// The card and cell are acceptable in themselves, so the exception comes from an owner that can be
// read but not written. It is a logic_error because no choice of the user could cause it.
TEST(TimetableServiceOwnerTest, AReadOnlyOwnerRefusesWritesAsAProgrammingFault) {
  CheckProject school;
  school.add_card("c", {});
  struct Held final : ProjectReader {
    explicit Held(const ProjectAggregate& held) : held_(held) {}
    const ProjectAggregate& project() const override { return held_; }
    int domain_revision() const override { return 0; }
    const ProjectAggregate& held_;
  } owner(school.project);
  TimetableService timetable(owner);
  EXPECT_THROW(timetable.move_lesson("c", GridCell{0, 0}), std::logic_error);
}

}  // namespace
}  // namespace zorvek
