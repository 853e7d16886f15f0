/*
 * Judges timetable rules on small hand-made timetables and checks what evaluate_export_rules
 * reports about them. Each test starts from small_school, adds cards with their placements, pushes
 * one rule and passes the snapshot to findings, which builds the rows and runs the evaluation.
 * Nothing derives relations between parallel lessons here, so a test of such a rule has to write
 * them into the snapshot itself, under the id that rule() gives. Expected card ids are compared as
 * ordered lists.
 */
#include "exporting/rule_recheck.h"

#include "tests/exporting/snapshot_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using namespace zorvek::testing;

// The third argument carries the target lists and may also set active or requirement_level; id,
// type and config are overwritten. An empty level becomes mandatory, a given one is kept. The id
// is formed from the type alone, so two rules of one type in the same snapshot would share it.
SnapshotRule rule(const QString& type, const QString& config, SnapshotRule targets = {}) {
  targets.id = "rule-" + type;
  targets.rule_type = type;
  targets.requirement_level = targets.requirement_level.isEmpty() ? QStringLiteral("mandatory") : targets.requirement_level;
  targets.config_json = config;
  return targets;
}

// The rows come from the same snapshot that is judged, by a Print plan with its other fields left
// at their defaults, so no test narrows the timetable by a scope or a filter.
std::vector<ExportPreflightIssue> findings(const ExportSnapshot& snapshot) {
  return evaluate_export_rules(snapshot, build_timetable_rows(snapshot, plan_of({.kind = ExportKind::Print})));
}

// Seven one-slot lessons of k1 on Monday, lessons 1 to 7, with the given week modes.
ExportSnapshot seven_lessons(const QStringList& weeks) {
  // The weeks list is indexed by lesson - 1 for lessons 1 to 7, so it must hold at least seven
  // entries.
  ExportSnapshot snapshot = small_school();
  for (int lesson = 1; lesson <= 7; ++lesson) {
    add(snapshot, card(QStringLiteral("c%1").arg(lesson), {.week_mode = weeks[lesson - 1]}), "d1",
        QStringLiteral("l%1").arg(lesson));
  }
  return snapshot;
}

// Seven every-week lessons against a maximum of six give a single finding for the class and day,
// not one for each surplus lesson.
TEST(ExportRuleRecheck, AClassDailyMaximumCountsEachWeekOnItsOwn) {
  ExportSnapshot every = seven_lessons({"every", "every", "every", "every", "every", "every", "every"});
  every.rules.push_back(rule("class_daily_max", R"({"max_lessons_per_day":6})", {.classes = {"k1"}}));
  const auto found = findings(every);
  // Stops the test unless there is exactly one finding, since the lines below index found[0].
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].code, "rule_class_daily_max");
  EXPECT_EQ(found[0].severity, PreflightSeverity::Blocker);
  EXPECT_EQ(found[0].message, "Kötelező órarendi szabály sérül.");
  // The count is all seven lessons of the day, not the one above the maximum.
  EXPECT_EQ(found[0].count, 7);

  // Seven cards stand on Monday again, but week A holds 3 + 2 = 5 lessons and week B also 3 + 2 =
  // 5, so neither week passes six. Counting cards without regard to their week would report a
  // violation here.
  ExportSnapshot split = seven_lessons({"every", "every", "every", "A", "A", "B", "B"});
  split.rules = every.rules;
  EXPECT_TRUE(findings(split).empty());
}

// Runs each row of the table on a school of its own, so that no card or rule carries over from one
// case to the next.
TEST(ExportRuleRecheck, EachRuleTypeFindsItsViolationsAndNothingElse) {
  // The first string of a lesson becomes its card's id, because card() overwrites the id in the
  // fields. An empty affected list is the expectation for a timetable that keeps the rule.
  struct Case {
    const char* name;
    std::vector<std::tuple<const char*, SnapshotCard, const char*, const char*>> lessons;  // id, card, day, slot
    SnapshotRule rule;
    QStringList affected;
  };
  // The times come from small_school: l1 is 08:00 to 08:45, l2 08:55 to 09:40, and l8 starts at
  // 14:45, past the 14:00 limit of the subject window. Lessons l3 and l4 count as a row although
  // the break slot lies between them. A double lesson at l1 also fills l2, so with l3 it makes a
  // block of three. With lessons 1, 2 and 5 the empty slots are 3 and 4, hence two gaps.
  const Case cases[] = {
      {"a double lesson meets a required block of two",
       {{"double", {.duration_units = 2}, "d1", "l3"}},
       rule("consecutive_lessons_required", R"({"block_size":2})", {.classes = {"k1"}}),
       {}},
      {"two single lessons in a row meet it too",
       {{"x", {}, "d1", "l3"}, {"y", {}, "d1", "l4"}},
       rule("consecutive_lessons_required", R"({"block_size":2})"),
       {}},
      {"an A-week lesson does not join a B-week one",
       {{"x", {.week_mode = "A"}, "d1", "l3"}, {"y", {.week_mode = "B"}, "d1", "l4"}},
       rule("consecutive_lessons_required", R"({"block_size":2})"),
       {"x", "y"}},
      {"an avoided block of three",
       {{"x", {.duration_units = 2}, "d1", "l1"}, {"y", {}, "d1", "l3"}},
       rule("consecutive_lessons_avoid", R"({"block_size":3})"),
       {"x", "y"}},
      {"gaps 1, 2 and 5 are two",
       {{"x", {}, "d1", "l1"}, {"y", {}, "d1", "l2"}, {"z", {}, "d1", "l5"}},
       rule("class_daily_gaps_max", R"({"max_gaps_per_day":1})", {.classes = {"k1"}}),
       {"x", "y", "z"}},
      {"two gaps are allowed by two",
       {{"x", {}, "d1", "l1"}, {"y", {}, "d1", "l2"}, {"z", {}, "d1", "l5"}},
       rule("class_daily_gaps_max", R"({"max_gaps_per_day":2})", {.classes = {"k1"}}),
       {}},
      {"a lesson ending as the window starts is free",
       {{"x", {}, "d1", "l1"}, {"y", {}, "d1", "l2"}},
       rule("teacher_unavailable_time", R"({"end_time":"10:00","start_time":"08:45","weekday":1})",
            {.teachers = {"t1"}}),
       {"y"}},
      {"a co-teacher is not the rule's teacher",
       {{"x", {.teacher_id = "t2", .teacher_ids = {"t2", "t1"}}, "d1", "l1"}},
       rule("teacher_unavailable_time", R"({"end_time":"10:00","start_time":"08:00","weekday":1})",
            {.teachers = {"t1"}}),
       {}},
      {"a subject outside its window",
       {{"x", {}, "d1", "l1"}, {"y", {}, "d1", "l8"}},
       rule("subject_time_window", R"({"earliest_time":"08:00","latest_time":"14:00"})", {.subjects = {"sub1"}}),
       {"y"}},
      {"a teacher's simultaneous lessons both count",
       {{"x", {.class_id = "k1"}, "d1", "l1"}, {"y", {.class_id = "k2"}, "d1", "l1"}},
       rule("teacher_daily_max", R"({"max_lessons_per_day":1})", {.teachers = {"t1"}}),
       {"x", "y"}},
      {"groups that never meet in parallel",
       {{"x", {.group_id = QStringLiteral("g1")}, "d1", "l1"}, {"y", {.group_id = QStringLiteral("g2")}, "d1", "l2"}},
       rule("parallel_groups_same_time", "{}", {.groups = {"g1", "g2"}}),
       {"x", "y"}},
      {"groups in parallel",
       {{"x", {.group_id = QStringLiteral("g1")}, "d1", "l1"}, {"y", {.group_id = QStringLiteral("g2")}, "d1", "l1"}},
       rule("parallel_groups_same_time", "{}", {.groups = {"g1", "g2"}}),
       {}},
      {"an inactive rule",
       {{"x", {}, "d1", "l1"}, {"y", {}, "d1", "l2"}},
       rule("teacher_daily_max", R"({"max_lessons_per_day":1})", {.active = false, .teachers = {"t1"}}),
       {}},
      {"a type that is not judged here",
       {{"x", {}, "d1", "l1"}},
       rule("teacher_weekly_max", R"({"max_lessons_per_week":0})", {.teachers = {"t1"}}),
       {}},
  };
  for (const Case& item : cases) {
    ExportSnapshot snapshot = small_school();
    // Both groups belong to k1 and are present in every case, also where no lesson uses them.
    snapshot.groups = {{.id = "g1", .name = "A", .source_class_ids = {"k1"}}, {.id = "g2", .name = "B", .source_class_ids = {"k1"}}};
    for (const auto& [id, fields, day, slot] : item.lessons) add(snapshot, card(id, fields), day, slot);
    snapshot.rules.push_back(item.rule);
    // The checks' graph pairs the two groups' one lesson each.
    if (item.rule.rule_type == u"parallel_groups_same_time") {
      // The relation names the cards x and y outright, so a new case of this rule type must use
      // those two ids. Its rule_id ties it to the rule pushed just before.
      snapshot.parallel_relations.push_back({.rule_id = item.rule.id, .kind = "parallel", .card_ids = {"x", "y"}});
    }
    const auto found = findings(snapshot);
    // Compares in order, so the affected ids must come in the order the case lists them; the empty
    // check keeps found[0] from being read when nothing was found.
    EXPECT_EQ(found.empty() ? QStringList{} : found[0].affected_card_ids, item.affected) << item.name;
    // The line above looks at the first finding only, so this one catches a second finding in the
    // same case.
    EXPECT_LE(found.size(), 1u) << item.name;
  }
}

// A parallel rule is judged by the relations that the checks make of it, not by whether its
// groups share some time: an A-week lesson beside a B-week one holds an alternating relation,
// and of two parallel relations only the one whose lessons are apart breaks the rule.
TEST(ExportRuleRecheck, AParallelRuleIsJudgedByTheChecksRelations) {
  // Unlike the table before, each case brings its own relations, since their kind and their
  // pairing are what is tested.
  struct Case {
    const char* name;
    std::vector<std::tuple<const char*, SnapshotCard, const char*, const char*>> lessons;  // id, card, day, slot
    std::vector<SnapshotLinkedRelation> relations;
    QStringList affected;
  };
  // Must equal the id that rule() builds from the type, or the relations below would belong to a
  // rule that is not in the snapshot.
  const QString rule_id = QStringLiteral("rule-parallel_groups_same_time");
  // In the second case x1 and y1 share Monday's l1, while x2 and y2 stand at l1 and l3 on Tuesday,
  // so only the latter two are affected. In the third, the every-week lesson also takes place in
  // week A, where it meets y.
  const Case cases[] = {
      {"week A beside week B in one cell",
       {{"a", {.group_id = QStringLiteral("g1"), .week_mode = "A"}, "d1", "l1"},
        {"b", {.group_id = QStringLiteral("g2"), .week_mode = "B"}, "d1", "l1"}},
       {{.rule_id = rule_id, .kind = "alternating", .card_ids = {"a", "b"}}},
       {}},
      {"one pair together, the other apart",
       {{"x1", {.group_id = QStringLiteral("g1")}, "d1", "l1"},
        {"y1", {.group_id = QStringLiteral("g2")}, "d1", "l1"},
        {"x2", {.group_id = QStringLiteral("g1")}, "d2", "l1"},
        {"y2", {.group_id = QStringLiteral("g2")}, "d2", "l3"}},
       {{.rule_id = rule_id, .kind = "parallel", .card_ids = {"x1", "y1"}},
        {.rule_id = rule_id, .kind = "parallel", .card_ids = {"x2", "y2"}}},
       {"x2", "y2"}},
      {"an every-week lesson beside a week-A one",
       {{"x", {.group_id = QStringLiteral("g1")}, "d1", "l2"},
        {"y", {.group_id = QStringLiteral("g2"), .week_mode = "A"}, "d1", "l2"}},
       {{.rule_id = rule_id, .kind = "parallel", .card_ids = {"x", "y"}}},
       {}},
  };
  for (const Case& item : cases) {
    ExportSnapshot snapshot = small_school();
    snapshot.groups = {{.id = "g1", .name = "A", .source_class_ids = {"k1"}}, {.id = "g2", .name = "B", .source_class_ids = {"k1"}}};
    for (const auto& [id, fields, day, slot] : item.lessons) add(snapshot, card(id, fields), day, slot);
    snapshot.rules.push_back(rule("parallel_groups_same_time", "{}", {.groups = {"g1", "g2"}}));
    snapshot.parallel_relations = item.relations;
    const auto found = findings(snapshot);
    EXPECT_EQ(found.empty() ? QStringList{} : found[0].affected_card_ids, item.affected) << item.name;
  }
}

// The timetable and the limit are those of the mandatory case, so the milder severity and the
// other message come from the requirement level alone.
TEST(ExportRuleRecheck, ARecommendedRuleWarns) {
  ExportSnapshot snapshot = seven_lessons({"every", "every", "every", "every", "every", "every", "every"});
  snapshot.rules.push_back(
      rule("class_daily_max", R"({"max_lessons_per_day":6})", {.requirement_level = "recommended", .classes = {"k1"}}));
  const auto found = findings(snapshot);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].severity, PreflightSeverity::Warning);
  EXPECT_EQ(found[0].message, "Ajánlott órarendi szabály sérül.");
}

}  // namespace
}  // namespace zorvek
