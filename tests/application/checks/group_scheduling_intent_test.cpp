/*
 * Pins how a group's name, cards, lesson structures and rules decide whether its lessons may be
 * scheduled automatically. Names are folded into plain words first, and a whole word that marks a
 * study hall brings in a default rule that puts the group after its source classes.
 * compile_group_scheduling_intent gathers the evidence into an automation class and a list of
 * reasons, of which one is primary. The fixture starts from such a study hall, so tests about
 * other evidence first rename the group to switch the default off.
 */
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/normalized_words.h"
#include "domain/errors.h"
#include "tests/application/checks/check_fixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <thread>

namespace zorvek {
namespace {

using testing::CheckProject;
using testing::put;

QStringList rule_ids(const QList<TimetableRule>& rules) {
  QStringList ids;
  for (const TimetableRule& rule : rules) ids << rule.id;
  return ids;
}

// The ligature and the sharp s show that folding does more than strip accents and lower the case:
// one character may become two letters. "Napközis" keeps its ending and so remains a different
// word from "napkozi", on which the matching of group names relies.
TEST(NormalizedWordsTest, AccentsCaseAndSeparatorsAreFolded) {
  EXPECT_EQ(normalized_words("Napközi 2"), (QStringList{"napkozi", "2"}));
  EXPECT_EQ(normalized_words("TANULÓSZOBA/ÉNEKKAR"), (QStringList{"tanuloszoba", "enekkar"}));
  EXPECT_EQ(normalized_words("Napközis csoport"), (QStringList{"napkozis", "csoport"}));
  EXPECT_EQ(normalized_words("ﬁ Straße"), (QStringList{"fi", "strasse"}));
  EXPECT_TRUE(normalized_words("").isEmpty());
}

// Each thread makes 6000 calls over 5000 different texts, so its last 1000 repeat earlier ones: in
// thread 0 both i = 0 and i = 5000 ask for "Napközi 0". The threads also share the same texts, so
// the memo is read and filled from several threads at once.
TEST(NormalizedWordsTest, TheMemoGivesTheSameWordsFromManyThreads) {
  std::vector<std::thread> threads;
  std::atomic<int> mismatches = 0;
  for (int thread = 0; thread < 4; ++thread) {
    // The thread number is captured by value because the loop goes on changing it while the
    // threads run. The counter is shared by reference and must therefore be atomic and outlive the
    // joins.
    threads.emplace_back([thread, &mismatches] {
      for (int i = 0; i < 6000; ++i) {
        const QString text = QStringLiteral("Napközi %1").arg((i * 7 + thread) % 5000);
        if (normalized_words(text) != QStringList({"napkozi", QString::number((i * 7 + thread) % 5000)})) ++mismatches;
      }
    });
  }
  // The count is final only after every join, and destroying a std::thread that was not joined
  // would end the program.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

// GoogleTest builds a new fixture for each test, so the changes that a test makes to the school do
// not reach the others.
class GroupIntentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    school.add_group("g", "Napközi");
    school.add_card("c1", {.group = "g"});
    school.add_card("c2", {.group = "g"});
  }
  CheckProject school;
};

TEST_F(GroupIntentTest, AStudyHallGetsItsDefaultRuleAndEndOfDayCards) {
  // The project itself has no rules here. The one returned is made up from the group's name, and
  // its id ends with the group's id.
  const QList<TimetableRule> rules = effective_planning_rules(school.project);
  ASSERT_EQ(rule_ids(rules), QStringList{"zorvek-default-after-source:g"});
  const TimetableRule& rule = rules.front();
  EXPECT_EQ(rule.rule_type, "group_placement_policy");
  EXPECT_EQ(rule.requirement_level, "mandatory");
  EXPECT_EQ(rule.targets.groups, QStringList{"g"});
  EXPECT_EQ(rule.config.value("mode").toString(), "after_source_classes");
  EXPECT_EQ(rule.config.value("weekdays").toArray(), (QJsonArray{1, 2, 3, 4, 5}));
  EXPECT_TRUE(card_is_terminal_activity(school.project, school.project.lesson_cards.find("c1")));
  // A missing card is answered with false, so the result of find() can be passed on without a
  // check.
  EXPECT_FALSE(card_is_terminal_activity(school.project, nullptr));
  const GroupSchedulingIntent intent = compile_group_scheduling_intent(school.project, "g");
  EXPECT_EQ(intent.automation_class, "after_source");
  EXPECT_TRUE(intent.reasons.isEmpty());
}

TEST_F(GroupIntentTest, ANameMustMatchAWholeWord) {
  // The name folds to "napkozis csoport", and neither word equals "napkozi". The default rule and
  // the end-of-day mark both disappear.
  school.project.groups.mutable_at("g").name = "Napközis csoport";
  EXPECT_TRUE(effective_planning_rules(school.project).isEmpty());
  EXPECT_FALSE(card_is_terminal_activity(school.project, school.project.lesson_cards.find("c1")));
  EXPECT_FALSE(implicit_after_source_rule(school.project, "g").has_value());
}

TEST_F(GroupIntentTest, ARecommendedPolicySwitchesTheDefaultOff) {
  // A policy that is merely recommended, and of another mode, is enough to displace the default.
  // The cards then lose their end-of-day mark too.
  school.add_rule("pol", "group_placement_policy", {.groups = {"g"}}, "recommended",
                  QJsonObject{{"mode", "allowed_periods"}});
  EXPECT_EQ(rule_ids(effective_planning_rules(school.project)), QStringList{"pol"});
  EXPECT_FALSE(group_uses_default_after_source(school.project, "g"));
  EXPECT_FALSE(card_is_terminal_activity(school.project, school.project.lesson_cards.find("c1")));
}

TEST_F(GroupIntentTest, AnInactiveStudyHallHasNoDefaultRuleButItsCardsEndTheDay) {
  // The two answers part here: the default rule needs an active group, while the end-of-day mark
  // of a card does not.
  school.project.groups.mutable_at("g").active = false;
  EXPECT_TRUE(effective_planning_rules(school.project).isEmpty());
  EXPECT_TRUE(card_is_terminal_activity(school.project, school.project.lesson_cards.find("c1")));
  const GroupSchedulingIntent intent = compile_group_scheduling_intent(school.project, "g");
  EXPECT_EQ(intent.automation_class, "invalid");
  EXPECT_EQ(intent.primary_reason()->code, "group_inactive");
  EXPECT_FALSE(intent.automatic_allowed());
}

TEST_F(GroupIntentTest, ACardWithoutGroupIsEndOfDayBySubjectName) {
  // Without a group the card is judged by its subject's name, which is matched to the study hall
  // words in the same way.
  put(school.project.subjects, NamedEntity{.id = "ts", .name = "Tanulószoba"});
  EXPECT_TRUE(card_is_terminal_activity(school.project, &school.add_card("solo", {.subject = "ts"})));
}

// Structures of the given template over the group's cards.
void add_structure(CheckProject& school, const QString& id, const QString& template_code, const QStringList& cards) {
  put(school.project.lesson_structures, LessonStructure{.id = id, .template_code = template_code});
  int order = 0;
  for (const QString& card : cards) {
    // The occurrence id joins structure and card, so a card can appear once in each structure. The
    // sort order follows the list from zero.
    put(school.project.lesson_structure_occurrences,
        LessonStructureOccurrence{.id = id + card, .structure_id = id, .lesson_card_id = card, .sort_order = order++});
  }
}

TEST_F(GroupIntentTest, ClassificationFollowsTheEvidence) {
  struct Case {
    const char* name;
    const char* group_name;
    std::vector<std::pair<const char*, const char*>> templates;  // card, template
    const char* automation_class;
    const char* primary_reason;
  };
  // A single club card makes the group manual when the other card has a structure as well. When c2
  // has none, the same club card is not held against the group. A choir is safe by its name even
  // if both its cards are clubs, and a group without any structures is safe too.
  const std::vector<Case> cases{
      {"club among normal lessons", "Szakkör", {{"c1", "normal"}, {"c2", "club"}}, "manual_unknown",
       "group_special_intent_policy_required"},
      {"only safe templates", "Szakkör", {{"c1", "normal"}, {"c2", "block"}}, "regular_safe", ""},
      {"split group without rule", "Szakkör", {{"c1", "split_group"}, {"c2", "normal"}}, "manual_unknown",
       "group_parallel_policy_required"},
      {"a card without structure", "Szakkör", {{"c1", "club"}}, "regular_safe", ""},
      {"the choir wins over its templates", "Énekkar", {{"c1", "club"}, {"c2", "club"}}, "regular_safe", ""},
      {"no evidence at all", "Szakkör", {}, "regular_safe", ""},
  };
  for (const Case& test : cases) {
    // Each case works on its own copy, since structures left over from one case would be evidence
    // in the next.
    CheckProject copy = school;
    copy.project.groups.mutable_at("g").name = test.group_name;
    for (const auto& [card, template_code] : test.templates) {
      add_structure(copy, QStringLiteral("s-%1").arg(card), template_code, {card});
    }
    const GroupSchedulingIntent intent = compile_group_scheduling_intent(copy.project, "g");
    EXPECT_EQ(intent.automation_class, test.automation_class) << test.name;
    // A group without reasons has no primary reason, so that is turned into an empty string to
    // match the table.
    EXPECT_EQ(intent.primary_reason() ? intent.primary_reason()->code : QString(), test.primary_reason) << test.name;
  }
}

TEST_F(GroupIntentTest, APendingCardAloneMakesTheGroupManual) {
  school.project.groups.mutable_at("g").name = "Szakkör";
  school.project.lesson_cards.mutable_at("c2").week_mode = "pending";
  const GroupSchedulingIntent intent = compile_group_scheduling_intent(school.project, "g");
  EXPECT_EQ(intent.automation_class, "manual_unknown");
  EXPECT_EQ(intent.primary_reason()->code, "pending_week");
  // The reason names only the card whose week is open, not the whole group.
  EXPECT_EQ(intent.primary_reason()->related_ids, QStringList{"c2"});
}

TEST_F(GroupIntentTest, APolicyInOneWeekDoesNotCoverACardOfTheOther) {
  school.project.groups.mutable_at("g").name = "Szakkör";
  school.project.lesson_cards.mutable_at("c2").week_mode = "B";
  school.add_rule("pol", "group_placement_policy", {.groups = {"g"}}, "mandatory",
                  QJsonObject{{"mode", "after_source_classes"}, {"week_mode", "A"}});
  const GroupSchedulingIntent intent = compile_group_scheduling_intent(school.project, "g");
  // The policy holds in week A and c2 is taught in week B. One uncovered card is enough to keep
  // the rule out of the group's mandatory policies altogether.
  EXPECT_TRUE(intent.mandatory_policy_rule_ids.isEmpty());
  // Only the card's week changes, and the same rule now covers the group and places it after its
  // sources.
  school.project.lesson_cards.mutable_at("c2").week_mode = "A";
  EXPECT_EQ(compile_group_scheduling_intent(school.project, "g").automation_class, "after_source");
}

TEST_F(GroupIntentTest, ParallelAndConflictingGroupsContradictEachOther) {
  school.project.groups.mutable_at("g").name = "Szakkör";
  school.add_group("h", "Angol");
  school.add_card("h1", {.group = "h"});
  // One rule wants the two groups at the same time and the other forbids it, so no timetable can
  // keep both.
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  school.add_rule("con", "student_conflict_groups_not_same_time", {.groups = {"g", "h"}});
  for (const char* group : {"g", "h"}) {
    const GroupSchedulingIntent intent = compile_group_scheduling_intent(school.project, group);
    EXPECT_EQ(intent.automation_class, "invalid") << group;
    EXPECT_EQ(intent.primary_reason()->code, "group_parallel_conflict_contradiction") << group;
    // Both groups report the same pair, with "con" first although it was added second.
    EXPECT_EQ(intent.primary_reason()->related_ids, (QStringList{"con", "par"})) << group;
  }
}

TEST_F(GroupIntentTest, BrokenSourcesBecomeReasonsInTheirOrder) {
  Group& group = school.project.groups.mutable_at("g");
  // Three faults at once: k1 is listed twice and is inactive, and "gone" does not exist.
  group.source_class_ids = {"k1", "gone", "k1"};
  school.project.classes.mutable_at("k1").active = false;
  const GroupSchedulingIntent intent = compile_group_scheduling_intent(school.project, "g");
  QStringList codes;
  for (const GroupSchedulingReason& reason : intent.reasons) codes << reason.code;
  // The reasons go by kind of fault, not by place in the list, and the inactive k1 is reported
  // once despite being listed twice.
  EXPECT_EQ(codes, (QStringList{"group_source_duplicate", "group_source_missing", "group_source_inactive"}));
  // The repeated class is dropped and the first-seen order kept, but the missing class stays in
  // the list.
  EXPECT_EQ(intent.source_class_ids, (QStringList{"k1", "gone"}));
  // An unknown group does not throw: it gives an invalid intent whose reason tells what is wrong.
  const GroupSchedulingIntent missing = compile_group_scheduling_intent(school.project, "nope");
  EXPECT_EQ(missing.automation_class, "invalid");
  EXPECT_EQ(missing.primary_reason()->code, "group_missing");
}

TEST(GroupIntentRecordTest, AnUnknownAutomationClassIsRefused) {
  try {
    // The class is checked when the record is made, and the refusal quotes the unknown value.
    // Without an exception the next line fails the test.
    make_group_scheduling_intent({.group_id = "g", .automation_class = "magic"});
    FAIL() << "accepted";
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), "Ismeretlen csoportütemezési osztály: magic.");
  }
}

}  // namespace
}  // namespace zorvek
