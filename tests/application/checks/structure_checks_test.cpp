/*
 * Builds small school projects with known faults, hands them to structure_issues and compares the
 * returned issues, including their order and in places their Hungarian text. The fixture's helpers
 * write structures and occurrences straight into the project, so a test can also point at records
 * that don't exist. Each test fills the project before the check runs. The last one also changes
 * the project between runs and expects every run to reflect the state at that moment.
 */
#include "application/checks/check_service.h"
#include "application/checks/structure_checks.h"
#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::CheckProject;
using testing::put;

// Flattens each issue to its type and affected ids, so one list comparison pins the order of the
// issues and the order of the ids inside them.
QStringList summary(const std::vector<CheckIssue>& issues) {
  QStringList lines;
  for (const CheckIssue& issue : issues) lines << issue.check_type + u' ' + issue.affected_ids.join(u',');
  return lines;
}

class StructureChecksTest : public ::testing::Test {
 protected:
  void structure(const QString& id, int required, const QString& template_code = "normal") {
    put(school.project.lesson_structures,
        LessonStructure{.id = id, .required_weekly_weight_half_units = required, .template_code = template_code});
  }
  // The weekly weight follows the duration at two half units per unit, so a default occurrence
  // adds 2 towards its structure's required weight.
  void occurrence(const QString& id, const QString& structure_id, const QString& card_id, int order, int duration = 1,
                  bool active = true) {
    put(school.project.lesson_structure_occurrences,
        LessonStructureOccurrence{.id = id, .structure_id = structure_id, .lesson_card_id = card_id, .sort_order = order,
                                  .duration_units = duration, .weekly_weight_half_units = duration * 2, .active = active});
  }
  CheckProject school;
};

TEST_F(StructureChecksTest, BrokenOccurrencesAndStructuresAreReportedInOrder) {
  school.add_card("c1", {});
  school.add_card("c2", {});
  // Structure s1 requires 6 but gets 26 from o2 and 2 from o3, hence the sum mismatch, and both
  // use sort order 0. The inactive o4 doesn't keep its structure from being an orphan, yet it
  // still gives c2 a second membership.
  structure("s1", 6);
  structure("lonely", 2);
  occurrence("o1", "gone", "ghost", 0);
  occurrence("o2", "s1", "c1", 0, 13);
  occurrence("o3", "s1", "c2", 0);
  occurrence("o4", "lonely", "c2", 0, 1, false);
  EXPECT_EQ(summary(structure_issues(school.project)),
            (QStringList{"lesson_structure_orphan_occurrence gone,ghost", "lesson_structure_missing_card gone,ghost",
                         "lesson_structure_invalid_duration s1,c1", "lesson_structure_card_mismatch s1,c1",
                         "lesson_structure_card_multiple_membership c2", "lesson_structure_duplicate_order s1,c1,c2",
                         "lesson_structure_sum_mismatch s1,c1,c2", "lesson_structure_impossible_profile_length s1,c1",
                         "lesson_structure_orphan lonely"}));
}

TEST_F(StructureChecksTest, ABlockPlacedAcrossABreakOrPastTheEndIsNotContiguous) {
  put(school.project.bell_periods, BellPeriod{.id = "br", .schedule_profile_id = "p", .slot_type = "break",
                                              .label = "Nagyszünet", .start_time = "08:45", .end_time = "08:55"});
  school.add_card("c1", {.duration = 2});
  school.add_card("c2", {.duration = 2});
  // Two blocks of two units weigh 2 * 2 * 2 = 8 half units, so no sum mismatch joins the placement
  // issues under test.
  structure("s1", 8);
  occurrence("o1", "s1", "c1", 0, 2);
  occurrence("o2", "s1", "c2", 1, 2);
  school.place("c1", "d1", "l1");
  school.place("c2", "d1", "l6");
  const std::vector<CheckIssue> issues = structure_issues(school.project);
  ASSERT_EQ(summary(issues), (QStringList{"lesson_structure_non_contiguous_placement s1,c1",
                                          "lesson_structure_non_contiguous_placement s1,c2"}));
  EXPECT_EQ(issues[0].description, "A több idősávos blokk elhelyezése nem folytonos: Nagyszünet megszakítja a fizikai span-t.");
  EXPECT_EQ(issues[0].bell_period_ids, (QStringList{"l1", "br"}));
  EXPECT_EQ(issues[0].start_time, "08:00");
  EXPECT_EQ(issues[1].description,
            "A több idősávos blokk elhelyezése nem folytonos: a profil vége vagy hiányzó köztes periódus megszakítja a fizikai span-t.");
  EXPECT_EQ(issues[1].placement_ids, QStringList{"p-c2"});
}

TEST_F(StructureChecksTest, ParallelTemplatesNeedAnActiveRuleWithMatchingMembers) {
  school.add_group("g", "Angol A");
  school.add_group("h", "Angol B");
  school.add_card("gc", {.group = "g"});
  structure("s1", 2, "parallel");
  occurrence("o1", "s1", "gc", 0);
  const auto types = [this] {
    QStringList found;
    // Runs the check afresh on each call, so the steps below build on one another: the rule is
    // switched on, then the missing member card for group h is added.
    for (const CheckIssue& issue : structure_issues(school.project)) {
      found << issue.severity + u' ' + issue.rule_id.value_or("-") + u' ' + issue.description;
    }
    return found;
  };
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}}).active = false;
  EXPECT_EQ(types(), QStringList{"error par A párhuzamos sablon kötelező szabálykapcsolata hiányzik vagy inaktív."});
  school.project.timetable_rules.mutable_at("par").active = true;
  EXPECT_EQ(types(), QStringList{"error par A párhuzamos sablon szabálykapcsolatából legalább egy aktív, kompatibilis kártyatag hiányzik."});
  school.add_card("hc", {.group = "h"});
  EXPECT_TRUE(types().isEmpty());
  // The preset code turns a structure that has just passed into a warning without a rule id,
  // although the matching rule is still active.
  school.project.lesson_structures.mutable_at("s1").preset_code = "unlinked:manual";
  EXPECT_EQ(types(), QStringList{"warning - A kártyacsoport felhasználói döntéssel párhuzamos szabálykapcsolat nélkül készült."});
}

}  // namespace
}  // namespace zorvek
