/*
 * Drives RuleService through its writes on an open project: adding, editing, copying, switching
 * and deleting timetable rules, and keeping the room preference rule of a subject or teacher. The
 * drafts come from helpers that fix everything but the parts a test varies, so that two rules
 * clash or agree for one known reason. A successful write is checked by the stored rule, the
 * revision and the dirty flag, a refused one by its message. The last tests cover a commit undone
 * by a failing listener and an owner that may only read.
 */
#include "application/editing/rule_service.h"
#include "tests/application/editing/editing_fixture.h"
#include "tests/support/lesson_relation_rules.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <stdexcept>

namespace zorvek {
namespace {

const QString CONFLICT_OR_PARALLEL = "Ez a beállítás ellentmond egy meglévő kötelező ütközési vagy párhuzamos szabálynak.";
const QString EXCLUSIVE_WINDOWS = "Ugyanahhoz a blokkhoz két egymást kizáró kötelező kezdési ablak tartozik.";

// The level is fixed as mandatory, because only a mandatory rule can contradict another one.
RuleDraft conflict_group(const QStringList& groups) {
  return {.name = "Ütközés", .rule_type = "student_conflict_groups_not_same_time", .requirement_level = "mandatory",
          .targets = {.groups = groups}};
}

RuleDraft parallel(const QStringList& groups, const QString& level = "mandatory", bool active = true) {
  return {.name = "Párhuzamos", .rule_type = "parallel_groups_same_time", .requirement_level = level,
          .targets = {.groups = groups}, .active = active};
}

// Structure, duration and week mode are the same in each draft, so two windows can differ only in
// their periods and targets. Two of them exclude each other when the targets are equal and no
// period is common to both.
RuleDraft start_window(const QStringList& periods, const RuleTargets& targets = {}) {
  return {.name = "Blokk kezdése", .rule_type = "block_start_window", .requirement_level = "mandatory",
          .config = {{"lesson_structure_ids", QJsonArray{"st1"}},
                     {"durations", QJsonArray{2}},
                     {"week_mode", "every"},
                     {"allowed_period_ids", QJsonArray::fromStringList(periods)}},
          .targets = targets};
}

// The cards are c1 and c2 in that order each time, so relations of two kinds speak about the same
// pair.
RuleDraft relation(const QString& kind) {
  return {.name = "Kapcsolat", .rule_type = "lesson_relation", .requirement_level = "mandatory",
          .config = testing::lesson_relation_config(kind, "c1", "c2")};
}

class RuleWritesTest : public OpenProjectTest {
 protected:
  RuleService rules{open.writer};
};

TEST_F(RuleWritesTest, AddedRuleIsCleanedStoredAndPublished) {
  const int revision = open.service.domain_revision();
  // Names and notes are trimmed, and the targets are sorted with repeats removed: t3, t2, t3 is
  // stored as t2, t3.
  const TimetableRule added = rules.add_rule({.name = "  Napi maximum ", .rule_type = "teacher_daily_max",
                                              .requirement_level = "recommended",
                                              .config = {{"max_lessons_per_day", 5}},
                                              .targets = {.teachers = {"t3", "t2", "t3"}},
                                              .priority = 7, .notes = " kézzel "});
  EXPECT_EQ(added.name, "Napi maximum");
  EXPECT_EQ(added.targets.teachers, (QStringList{"t2", "t3"}));
  EXPECT_EQ(added.notes, "kézzel");
  EXPECT_EQ(added.priority, 7);
  EXPECT_EQ(added.created_at, added.updated_at);
  // The returned rule must equal the stored one in full, so a caller need not look it up again.
  EXPECT_EQ(project().timetable_rules.at(added.id), added);
  EXPECT_EQ(open.service.domain_revision(), revision + 1);
  EXPECT_TRUE(open.dirty());
}

TEST_F(RuleWritesTest, RefusedRuleWritesKeepTheProject) {
  open.change([](ProjectAggregate& p) {
    TimetableRule& long_named = p.timetable_rules.mutable_at("rule1");
    // A copy's name gets " másolata", 9 characters, at its end: 192 + 9 = 201, just over the limit
    // of 200.
    long_named.name = QString(192, 'n');
  });
  // Has to be stored before the cases run, as the last two clash with it.
  rules.add_rule(conflict_group({"g1", "g2"}));
  struct Case {
    std::function<void()> write;
    QString message;
  };
  // The pair g2, g1 clashes although the conflict group lists g1, g2, so the order of the groups
  // does not matter. The conflict group could be added beside rule2 as it was stored; the clash
  // arises when the edit makes rule2 both active and mandatory.
  const std::vector<Case> cases{
      {[&] { rules.add_rule({.name = " ", .rule_type = "teacher_daily_max"}); },
       "A „Szabály neve” mező nem lehet üres."},
      {[&] {
         rules.add_rule({.name = "Szellem", .rule_type = "teacher_daily_max", .requirement_level = "mandatory",
                         .config = {{"max_lessons_per_day", 5}}, .targets = {.teachers = {"ghost"}}});
       },
       "A szabály egyik célpontja nem található."},
      {[&] { rules.add_rule({.name = "Ismeretlen", .rule_type = "no_such_type", .requirement_level = "mandatory"}); },
       "Nem támogatott órarendi szabálytípus."},
      {[&] { rules.copy_rule("rule1"); }, "A „Szabály neve” legfeljebb 200 karakter lehet."},
      {[&] { rules.delete_rule("ghost"); }, "A szabály nem található."},
      {[&] { rules.edit_rule("ghost", {}); }, "A szabály nem található."},
      {[&] { rules.add_rule(parallel({"g2", "g1"})); }, CONFLICT_OR_PARALLEL},
      {[&] { rules.edit_rule("rule2", {.requirement_level = "mandatory", .active = true}); }, CONFLICT_OR_PARALLEL},
  };
  for (const Case& test : cases) EXPECT_EQ(open.refused(test.write), test.message);
}

TEST_F(RuleWritesTest, AConflictGroupCannotJoinAMandatoryParallelPairEither) {
  // The same clash with the order of the writes reversed: the check must run whichever of the two
  // rules arrives second.
  rules.add_rule(parallel({"g1", "g2"}));
  EXPECT_EQ(open.refused([&] { rules.add_rule(conflict_group({"g2", "g1"})); }), CONFLICT_OR_PARALLEL);
}

TEST_F(RuleWritesTest, OnlyActiveMandatoryParallelRulesMeetConflictGroups) {
  rules.add_rule(conflict_group({"g1", "g2"}));
  // Each of the two rules misses one condition: the first is active but only recommended, the
  // second mandatory but inactive.
  EXPECT_NO_THROW(rules.add_rule(parallel({"g1", "g2"}, "recommended")));
  EXPECT_NO_THROW(rules.add_rule(parallel({"g1", "g2"}, "mandatory", false)));
}

TEST_F(RuleWritesTest, DirectContradictionsNeedEqualTargetsAndActiveMandatoryRules) {
  const TimetableRule first = rules.add_rule(start_window({"l1", "l2"}));
  // Accepted beside the first window because both allow l2, so a start that suits both exists.
  const TimetableRule second = rules.add_rule(start_window({"l2", "l3"}));
  // l4 is in neither {l1, l2} nor {l2, l3}, so no start could satisfy this rule and the stored
  // ones.
  EXPECT_EQ(open.refused([&] { rules.add_rule(start_window({"l4"})); }), EXCLUSIVE_WINDOWS);
  // l5 is in neither window either, but this rule targets k1 and the others have no targets, and
  // windows are compared only when their targets are equal.
  EXPECT_NO_THROW(rules.add_rule(start_window({"l5"}, {.classes = {"k1"}})));

  // The two stored windows are taken out of the comparison in the two possible ways, one by its
  // level and one by its active flag. The l4 window can then be added.
  rules.edit_rule(first.id, {.requirement_level = "recommended"});
  rules.set_active(second.id, false);
  const TimetableRule disjoint = rules.add_rule(start_window({"l4"}));
  // An edit is tested like an addition: made mandatory again, {l1, l2} would face the active {l4}.
  EXPECT_EQ(open.refused([&] { rules.edit_rule(first.id, {.requirement_level = "mandatory"}); }),
            EXCLUSIVE_WINDOWS);
  rules.set_active(disjoint.id, false);
  // The same edit passes now, since the l4 window and the second one are both inactive.
  EXPECT_NO_THROW(rules.edit_rule(first.id, {.requirement_level = "mandatory"}));

  // One relation demands that the two lessons touch and the other forbids it, so they cannot both
  // be mandatory for c1 and c2.
  rules.add_rule(relation("immediately_follows"));
  EXPECT_EQ(open.refused([&] { rules.add_rule(relation("not_adjacent")); }),
            "Ugyanaz a két foglalkozás nem követheti közvetlenül egymást és nem is lehet nem szomszédos.");
}

TEST_F(RuleWritesTest, ADraftReplacesItsStoredVersionInTheContradictionTest) {
  const TimetableRule stored = rules.add_rule(start_window({"l1"}));
  // The draft keeps the stored id, so the stored {l1} window is left out and {l6} has nothing to
  // clash with. Otherwise no edit could move a window to other periods.
  TimetableRule draft = stored;
  draft.config["allowed_period_ids"] = QJsonArray{"l6"};
  EXPECT_TRUE(rules.direct_contradictions(draft).isEmpty());
  // Under a new id the stored rule counts as a different one, and {l6} against {l1} is a
  // contradiction.
  draft.id = "another";
  EXPECT_EQ(rules.direct_contradictions(draft), QStringList{EXCLUSIVE_WINDOWS});
}

TEST_F(RuleWritesTest, EditAlwaysCommitsWhileSetActiveWithTheSameFlagDoesNot) {
  const int revision = open.service.domain_revision();
  // rule1 is active already, so there is nothing to write and the project must stay clean.
  rules.set_active("rule1", true);
  EXPECT_EQ(open.service.domain_revision(), revision);
  EXPECT_FALSE(open.dirty());
  // Fields that a change leaves unset keep their values, yet even an empty change is committed and
  // raises the revision by one.
  const TimetableRule edited = rules.edit_rule("rule1", {});
  EXPECT_EQ(open.service.domain_revision(), revision + 1);
  EXPECT_EQ(edited.name, project().timetable_rules.at("rule1").name);
  rules.set_active("rule1", false);
  EXPECT_FALSE(project().timetable_rules.at("rule1").active);
}

TEST_F(RuleWritesTest, CopyAndDeleteWorkThroughOneCommitEach) {
  const TimetableRule copy = rules.copy_rule("rule1");
  // A reference into the project, so the comparisons with it have to come before rule1 is deleted.
  // The copy is a value and remains usable afterwards.
  const TimetableRule& source = project().timetable_rules.at("rule1");
  EXPECT_EQ(copy.name, "Kiss Anna napi maximuma másolata");
  EXPECT_NE(copy.id, source.id);
  EXPECT_EQ(copy.config, source.config);
  EXPECT_EQ(copy.targets, source.targets);
  rules.delete_rule("rule1");
  EXPECT_FALSE(project().timetable_rules.contains("rule1"));
  EXPECT_TRUE(project().timetable_rules.contains(copy.id));
}

TEST_F(RuleWritesTest, RoomPreferenceIsBuiltReplacedAndRemoved) {
  // The result tells whether anything changed: no rooms are wanted and no rule exists, so there is
  // nothing to do.
  EXPECT_FALSE(rules.set_room_preference("subject", "sub1", {}));
  EXPECT_FALSE(open.dirty());

  // The four entries are reduced to r1 and r2, sorted and without repeats. The last argument makes
  // the rule mandatory; left out, the rule is recommended, as the replacement below shows.
  EXPECT_TRUE(rules.set_room_preference("subject", "sub1", {"r2", "", "r1", "r2"}, true));
  const std::optional<TimetableRule> made = rules.room_preference_rule("subject", "sub1");
  ASSERT_TRUE(made);
  EXPECT_EQ(made->name, "Matematika teremigénye");
  EXPECT_EQ(made->requirement_level, "mandatory");
  EXPECT_EQ(made->targets, (RuleTargets{.subjects = {"sub1"}, .rooms = {"r1", "r2"}}));
  EXPECT_EQ(made->notes, "Teremigény-szerkesztő");
  EXPECT_TRUE(made->config.isEmpty());
  EXPECT_FALSE(rules.room_preference_rule("teacher", "t1"));

  EXPECT_TRUE(rules.set_room_preference("subject", "sub1", {"r3"}));
  const std::optional<TimetableRule> replaced = rules.room_preference_rule("subject", "sub1");
  ASSERT_TRUE(replaced);
  // A replacement rewrites the existing rule, so its id and creation time survive and no second
  // rule appears for the same owner.
  EXPECT_EQ(replaced->id, made->id);
  EXPECT_EQ(replaced->created_at, made->created_at);
  EXPECT_EQ(replaced->requirement_level, "recommended");

  // An empty room list deletes the rule, and this time the call returns true because there was one
  // to delete.
  EXPECT_TRUE(rules.set_room_preference("subject", "sub1", {}));
  EXPECT_FALSE(rules.room_preference_rule("subject", "sub1"));
}

TEST_F(RuleWritesTest, AHandTypedEditorNoteIsTakenOverByTheEditor) {
  // The note holds the same text that the editor writes into its own rules, and this is enough for
  // the rule to be treated as the editor's.
  const TimetableRule typed = rules.add_rule({.name = "Kézi", .rule_type = "room_preference_policy",
                                              .requirement_level = "recommended",
                                              .targets = {.teachers = {"t2"}, .rooms = {"r1"}},
                                              .notes = "Teremigény-szerkesztő"});
  EXPECT_TRUE(rules.set_room_preference("teacher", "t2", {"r2"}));
  // The rule keeps its id, but its rooms and even its hand-typed name are replaced.
  EXPECT_EQ(project().timetable_rules.at(typed.id).targets.rooms, QStringList{"r2"});
  EXPECT_EQ(project().timetable_rules.at(typed.id).name, "Nagy Béla teremigénye");
}

TEST_F(RuleWritesTest, RoomPreferenceRefusals) {
  struct Case {
    std::function<void()> write;
    QString message;
  };
  // One bad room refuses the whole list: r2 alone would be accepted, but r4 is inactive. The owner
  // is checked by kind first, so "class" fails although k1 exists.
  const std::vector<Case> cases{
      {[&] { rules.set_room_preference("class", "k1", {"r2"}); }, "Ismeretlen teremigény-tulajdonos."},
      {[&] { rules.set_room_preference("subject", "ghost", {"r2"}); }, "A tantárgy nem található."},
      {[&] { rules.set_room_preference("teacher", "ghost", {"r2"}); }, "A tanár nem található."},
      {[&] { rules.set_room_preference("subject", "sub1", {"r2", "r4"}); }, "Csak aktív, létező terem választható."},
      {[&] { rules.set_room_preference("subject", "sub1", {"nowhere"}); }, "Csak aktív, létező terem választható."},
  };
  for (const Case& test : cases) EXPECT_EQ(open.refused(test.write), test.message);
}

TEST_F(RuleWritesTest, ACommitWhoseListenerFailsIsRolledBack) {
  const ProjectAggregate before = project();
  // The listener runs when the commit is announced, after the rule has been put into the project,
  // so the add has to be undone for the comparison below to hold.
  const ListenerHandle failing = open.service.listeners().on_domain_change([] { throw std::runtime_error("view failed"); });
  EXPECT_THROW(rules.add_rule(parallel({"g1", "g2"})), std::runtime_error);
  EXPECT_TRUE(project() == before);
  EXPECT_FALSE(open.dirty());
}

TEST_F(RuleWritesTest, AReadOnlyOwnerReadsButCannotWrite) {
  ProjectServiceReader reader(open.service);
  RuleService reading(reader);
  EXPECT_EQ(reading.rules().size(), 2);
  // The flag must differ from the stored one: switching rule1 to active would write nothing and so
  // would not reach the refusal.
  EXPECT_THROW(reading.set_active("rule1", false), std::logic_error);
}

}  // namespace
}  // namespace zorvek
