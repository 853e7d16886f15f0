#include "application/checks/daily_counting_cards.h"
#include "application/checks/placement_fact.h"
#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

using testing::CheckProject;
using testing::put;

// The kept answers are those of the project as it stands: a copy that differs only in its
// placements reads them, while a change of the rules, the cards, the groups or the subjects
// is answered afresh, and a card that is not the project's own (a card change's candidate) is
// judged as it is. Each case asks first about the project as built, then about it changed.
TEST(DailyCountingCardsTest, TheKeptAnswersFollowTheRulesCardsGroupsAndSubjectsOfTheProject) {
  struct Case {
    const char* change;
    std::function<void(ProjectAggregate&)> apply;
    bool counts_after;
  };
  const std::vector<Case> cases{
      {"only a placement moves", [](ProjectAggregate& project) { project.placements = {}; }, true},
      {"a policy sends the group after the classes",
       [](ProjectAggregate& project) {
         TimetableRule rule = project.timetable_rules.at("limit");
         rule.id = "policy";
         rule.rule_type = "group_placement_policy";
         rule.requirement_level = "mandatory";
         rule.targets = {.groups = {"g"}};
         rule.config = QJsonObject{{"mode", "after_source_classes"}};
         project.timetable_rules.insert_or_assign(rule.id, rule);
       },
       false},
      {"the card is taken out of the daily count",
       [](ProjectAggregate& project) { project.lesson_cards.mutable_at("c").counts_towards_class_daily_max = false; },
       false},
      {"the subject becomes a study hall",
       [](ProjectAggregate& project) {
         put(project.subjects, NamedEntity{.id = project.lesson_cards.at("c").subject_id, .name = "Napközi"});
       },
       false},
      {"the group becomes a study hall",
       [](ProjectAggregate& project) { project.groups.mutable_at("g").name = "Napközi"; }, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.change);
    CheckProject school;
    school.add_group("g", "Angol");
    school.add_card("c", {.group = "g"});
    school.place("c", "d1", "l1");
    school.add_rule("limit", "class_daily_max", {.classes = {"k1"}}, "mandatory",
                    QJsonObject{{"max_lessons_per_day", 6}});
    DailyCountingCards counting;
    ASSERT_TRUE(counting.counts(school.project, school.project.lesson_cards.at("c")));
    ProjectAggregate changed = school.project;
    test.apply(changed);
    const LessonCard& card = changed.lesson_cards.at("c");
    ASSERT_EQ(counts_towards_class_daily_max(changed, card), test.counts_after);
    EXPECT_EQ(counting.counts(changed, card), test.counts_after);
  }
}

TEST(DailyCountingCardsTest, ACandidateCardIsJudgedAsItIsNotAsTheProjectsCardOfItsId) {
  CheckProject school;
  school.add_card("c", {});
  DailyCountingCards counting;
  ASSERT_TRUE(counting.counts(school.project, school.project.lesson_cards.at("c")));
  LessonCard candidate = school.project.lesson_cards.at("c");
  candidate.counts_towards_class_daily_max = false;
  EXPECT_FALSE(counting.counts(school.project, candidate));
  EXPECT_TRUE(counting.counts(school.project, school.project.lesson_cards.at("c")));
}

}  // namespace
}  // namespace zorvek
