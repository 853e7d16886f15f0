/*
 * Checks how replay_project_step takes a live project from one side of a recorded step to the
 * other. It gets the live project, the side the step is leaving and the side it goes to, and
 * returns the new aggregate, or nothing when the live project has changed in a place the step
 * would overwrite. Undo and redo are the same call with the two sides swapped.
 */
#include "data/project_factory.h"
#include "editing_session/project_step_replay.h"
#include "tests/support/aggregate_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace zorvek {
namespace {

// Takes the project by value, so clearing the stamp leaves the caller's copy alone. Both sides of
// a comparison go through here because their updated_at may differ.
ProjectAggregate unstamped(ProjectAggregate project) {
  project.metadata.updated_at.clear();
  return project;
}

IssueSuppression hidden(const QString& fingerprint) {
  return {.fingerprint = fingerprint, .reason = "ismert", .created_at = "2026-01-05T10:00:00Z",
          .updated_at = "2026-01-05T10:00:00Z"};
}

// A step between two projects that differ in every part of the aggregate.
class ProjectStepReplayTest : public ::testing::Test {
 protected:
  ProjectAggregate blank = blank_project("Próbaiskola", "Próba", "2025/2026");
  ProjectAggregate rich = testing::rich_project();
};

TEST_F(ProjectStepReplayTest, AStepOnAnUntouchedProjectGivesItsOtherSideWhole) {
  const std::optional<ProjectAggregate> undone = replay_project_step(rich, rich, blank);
  ASSERT_TRUE(undone);
  EXPECT_TRUE(unstamped(*undone) == unstamped(blank));
  const std::optional<ProjectAggregate> redone = replay_project_step(blank, blank, rich);
  ASSERT_TRUE(redone);
  EXPECT_TRUE(unstamped(*redone) == unstamped(rich));
}

TEST_F(ProjectStepReplayTest, RecordsTheStepDidNotTouchStayAsTheyAreNow) {
  ProjectAggregate live = rich;
  // Added after the step, so it must survive an undo that takes the rest of the project back to
  // the blank one.
  live.issue_suppressions.insert_or_assign("later", hidden("later"));
  live.metadata.updated_at = "2026-02-01T08:00:00Z";
  const std::optional<ProjectAggregate> undone = replay_project_step(live, rich, blank);
  ASSERT_TRUE(undone);
  ASSERT_EQ(undone->issue_suppressions.size(), 1u);
  EXPECT_EQ(undone->issue_suppressions.at("later"), hidden("later"));
  ProjectAggregate wanted = blank;
  wanted.issue_suppressions = undone->issue_suppressions;
  EXPECT_TRUE(unstamped(*undone) == unstamped(wanted));
}

TEST_F(ProjectStepReplayTest, OnlyTheChangedRecordsOfAMapGoBackInTheReplacementsOrder) {
  ProjectAggregate after = rich;
  after.lesson_cards.erase("c3");
  after.lesson_cards.mutable_at("c2").notes = "Áthelyezve";
  ProjectAggregate live = after;
  // In between: a finding hidden, one shown again, and a stamp on a record the step changed.
  live.issue_suppressions.clear();
  live.issue_suppressions.insert_or_assign("later", hidden("later"));
  // The step changed c2 as well, yet a different updated_at alone is no conflict, whereas
  // different notes are one in the refusal cases below.
  live.lesson_cards.mutable_at("c2").updated_at = "2026-03-01T09:00:00Z";
  const std::optional<ProjectAggregate> undone = replay_project_step(live, after, rich);
  ASSERT_TRUE(undone);
  EXPECT_EQ(undone->lesson_cards.keys(), rich.lesson_cards.keys());
  EXPECT_TRUE(undone->lesson_cards == rich.lesson_cards);
  EXPECT_EQ(undone->issue_suppressions.keys(), std::vector<QString>{"later"});
}

TEST_F(ProjectStepReplayTest, AChangeInBetweenToAPartTheStepReplacesRefusesIt) {
  struct Case {
    const char* name;
    void (*change)(ProjectAggregate&);
  };
  const std::vector<Case> cases{
      {"a changed record", [](ProjectAggregate& p) { p.lesson_cards.mutable_at("c2").notes = "Más"; }},
      {"a record put back", [](ProjectAggregate& p) { p.lesson_cards.insert_or_assign("c3", testing::rich_project().lesson_cards.at("c3")); }},
      {"a whole field", [](ProjectAggregate& p) { p.selected_schedule_profile_id = "pr1"; }},
      {"the project's names", [](ProjectAggregate& p) { p.metadata.display_name = "Más név"; }},
  };
  // The step erases c3, edits c2 and replaces two single fields. Putting c3 back blocks the undo
  // even though the record equals the one the undo would insert.
  ProjectAggregate after = rich;
  after.lesson_cards.erase("c3");
  after.lesson_cards.mutable_at("c2").notes = "Áthelyezve";
  after.selected_schedule_profile_id = "pr2";
  after.metadata.display_name = "Új név";
  for (const Case& test : cases) {
    ProjectAggregate live = after;
    test.change(live);
    EXPECT_EQ(replay_project_step(live, after, rich), std::nullopt) << test.name;
  }
}

}  // namespace
}  // namespace zorvek
