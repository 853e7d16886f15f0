/*
 * Checks the way from a card to its schedule profile, through the card's class and the branch
 * assigned to that class, with an empty string when the card or the branch is missing.
 */
#include "application/timetable/card_profile_lookup.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(CardProfileLookup, ACardIdGivesItsClassProfileAndAnUnknownOneNone) {
  ProjectAggregate project;
  project.education_branches.insert_or_assign("b1", EducationBranch{.id = "b1", .schedule_profile_id = "p1"});
  project.class_branch_assignments.insert_or_assign("k1", "b1");
  // Class k1 is assigned to b1, whose profile is p1; "unassigned" has no entry in
  // class_branch_assignments, so the way ends there for c2.
  for (const auto& [card_id, class_id] : {std::pair{"c1", "k1"}, {"c2", "unassigned"}}) {
    project.lesson_cards.insert_or_assign(
        card_id, make_lesson_card({.id = card_id, .subject_id = "s", .teacher_id = "t", .class_id = class_id}));
  }
  const struct {
    const char* card_id;
    const char* profile_id;
  } cases[] = {
      {"c1", "p1"},    // through its class's branch
      {"c2", ""},      // the class has no branch
      {"nobody", ""},  // the project holds no such card
  };
  for (const auto& c : cases)
    EXPECT_EQ(card_profile_id_or_empty(project, c.card_id).toStdString(), c.profile_id) << c.card_id;
}

}  // namespace
}  // namespace zorvek
