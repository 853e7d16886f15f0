/*
 * Tests how the names in exported cells are turned into ids of teachers, subjects, classes and
 * groups, and which issue a cell gets when that fails. Cells from cell() are resolved against the
 * entities of school(), with evidence and decisions added where a case needs them, and
 * issue_lines() flattens the issues to text for comparison. A cell with an issue yields no
 * assignment here. The last test hands the resolved assignments on to
 * aggregate_teaching_assignments, because counting a shared group lesson once depends on both
 * steps.
 */
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_aggregation.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_resolution.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using Type = AssignmentEntityType;

// The subject is fixed to a name that school() holds, so a failure comes from the teacher, class,
// group or units. Pass std::nullopt as units for a cell that has none.
TeachingAssignmentCell cell(const QString& id, const QString& teacher, const QString& class_name,
                            std::optional<QString> group = std::nullopt, std::optional<qint64> units = 4) {
  return {.source_cell_id = id,
          .teacher_name = teacher,
          .subject_name = QStringLiteral("Matematika"),
          .class_name = class_name,
          .group_name = std::move(group),
          .weekly_half_units = units};
}

// The awkward entities each serve a case: t1 and t4 share a name but t4 is inactive, t2 and t3
// differ just in case and accents, c3 has no profile, c4 is inactive, g2 lists the inactive c4
// before c1, and g3 has no source class. Changing a name or the order of source_class_ids changes
// which rule a case reaches.
std::vector<AssignmentEntity> school() {
  return {{.entity_type = Type::Teacher, .target_id = "t1", .display_name = "Kiss Anna"},
          {.entity_type = Type::Teacher, .target_id = "t2", .display_name = "Nagy Béla"},
          {.entity_type = Type::Teacher, .target_id = "t3", .display_name = "nagy bela"},
          {.entity_type = Type::Teacher, .target_id = "t4", .display_name = "Kiss Anna", .active = false},
          {.entity_type = Type::Subject, .target_id = "s1", .display_name = "Matematika"},
          {.entity_type = Type::Class, .target_id = "c1", .display_name = "9.a", .schedule_profile_id = "p1"},
          {.entity_type = Type::Class, .target_id = "c2", .display_name = "9.b", .schedule_profile_id = "p1"},
          {.entity_type = Type::Class, .target_id = "c3", .display_name = "9.c"},
          {.entity_type = Type::Class, .target_id = "c4", .display_name = "9.d", .active = false, .schedule_profile_id = "p1"},
          {.entity_type = Type::Group, .target_id = "g1", .display_name = "9.a angol", .source_class_ids = {"c1"}},
          {.entity_type = Type::Group, .target_id = "g2", .display_name = "9.d angol", .source_class_ids = {"c4", "c1"}},
          {.entity_type = Type::Group, .target_id = "g3", .display_name = "szakkör"}};
}

// Writes an issue as cell, entity type, code and suggested ids; without suggestions the brackets
// stay empty. The order of issues and ids is kept, so the comparisons check it too.
QStringList issue_lines(const TeachingAssignmentResolutionResult& result) {
  QStringList lines;
  for (const AssignmentResolutionIssue& issue : result.issues) {
    // One arg() call with four values fills the places in a single pass, so a percent sign inside
    // a value is not taken for another place.
    lines.append(QStringLiteral("%1 %2 %3 [%4]")
                     .arg(issue.source_cell_id, assignment_entity_type_text(issue.entity_type), issue.code,
                          issue.suggested_target_ids.join(u',')));
  }
  return lines;
}

TEST(TeachingAssignmentResolution, ResolvesEachCellByTheFirstRuleThatApplies) {
  struct Case {
    const char* title;
    // With an empty class name the class comes from the group's first source class. For g2 that is
    // the inactive c4, and the active c1 behind it is not taken instead.
    TeachingAssignmentCell cell;
    std::vector<AssignmentExactEvidence> evidence;
    // A decision with a source_value also reaches other cells of that value: the two written for
    // S1!D9 and S1!D8 both apply to S1!D4, and they disagree.
    std::vector<AssignmentExplicitDecision> decisions;
    QStringList issues;
  };
  // Names match regardless of case, accents and repeated spaces, so "Nagy Béla" fits both t2 and
  // t3 and they are suggested, not chosen. A stronger source that fails is not rescued by a weaker
  // one: the decision for t4 and the evidence for t1 and t4 both end in an issue, although the
  // name Kiss Anna alone would give the active t1.
  const Case cases[] = {
      {"a unique active name, the inactive namesake ignored", cell("S1!D4", "KISS  anna", "9.A"), {}, {}, {}},
      {"a name of two active teachers", cell("S1!D4", "Nagy Béla", "9.a"), {}, {},
       {"S1!D4 teacher assignment_name_suggestion [t2,t3]"}},
      {"no such teacher", cell("S1!D4", "Senki", "9.a"), {}, {}, {"S1!D4 teacher assignment_identity_unresolved []"}},
      {"a decision for an inactive target outranks the name", cell("S1!D4", "Kiss Anna", "9.a"), {},
       {{.source_cell_id = "S1!D4", .entity_type = Type::Teacher, .target_id = "t4"}},
       {"S1!D4 teacher assignment_target_missing [t4]"}},
      {"two decisions on one value", cell("S1!D4", "Nagy Béla", "9.a"), {},
       {{.source_cell_id = "S1!D9", .entity_type = Type::Teacher, .target_id = "t2", .source_value = "Nagy Bela"},
        {.source_cell_id = "S1!D8", .entity_type = Type::Teacher, .target_id = "t3", .source_value = "NAGY BÉLA"}},
       {"S1!D4 teacher assignment_explicit_ambiguous [t2,t3]"}},
      {"evidence of an active and an inactive target", cell("S1!D4", "Kiss Anna", "9.a"),
       {{.entity_type = Type::Teacher, .source_value = "Kiss Anna", .target_id = "t1"},
        {.entity_type = Type::Teacher, .source_value = "kiss anna", .target_id = "t4"}},
       {}, {"S1!D4 teacher assignment_identity_ambiguous [t1,t4]"}},
      {"a class without a schedule profile", cell("S1!D4", "Kiss Anna", "9.c"), {}, {}, {"S1!D4 class assignment_profile_missing [c3]"}},
      {"a group of another class", cell("S1!D4", "Kiss Anna", "9.b", "9.a angol"), {}, {},
       {"S1!D4 group assignment_group_class_mismatch [g1]"}},
      {"a group whose first source class is inactive", cell("S1!D4", "Kiss Anna", "", "9.d angol"), {}, {},
       {"S1!D4 class assignment_target_missing [c4,c1]"}},
      {"a group without source classes", cell("S1!D4", "Kiss Anna", "", "szakkör"), {}, {},
       {"S1!D4 group assignment_group_class_ambiguous [g3]"}},
      {"a cell without units", cell("S1!D4", "Kiss Anna", "9.a", std::nullopt, std::nullopt), {}, {},
       {"S1!D4 class assignment_source_invalid []"}},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.title);
    const auto result = resolve_teaching_assignments({test_case.cell}, school(), test_case.evidence, test_case.decisions);
    EXPECT_EQ(issue_lines(result), test_case.issues);
    // One issue is enough to withhold the assignment and to block the result.
    EXPECT_EQ(result.assignments.size(), test_case.issues.isEmpty() ? 1u : 0u);
    EXPECT_EQ(result.blocked(), !test_case.issues.isEmpty());
  }
}

TEST(TeachingAssignmentResolution, GivesTheIdsAndTheClassProfile) {
  // The first cell leaves its class blank and gets c1, and through it p1, from its group; the
  // second cell fails without taking the first one down.
  const auto result = resolve_teaching_assignments({cell("S1!E4", "Kiss Anna", "", "9.a angol", 5), cell("S1!D4", "Senki", "Senki")},
                                                   school());
  ASSERT_EQ(result.assignments.size(), 1u);
  const auto& resolved = result.assignments[0];
  EXPECT_EQ(resolved.source_cell_ids, QStringList{"S1!E4"});
  EXPECT_EQ(resolved.teacher_id, QStringLiteral("t1"));
  EXPECT_EQ(resolved.class_id, QStringLiteral("c1"));
  EXPECT_EQ(resolved.group_id, QStringLiteral("g1"));
  EXPECT_EQ(resolved.schedule_profile_id, QStringLiteral("p1"));
  EXPECT_EQ(resolved.week_mode, QStringLiteral("unspecified"));
  EXPECT_EQ(resolved.weekly_half_units, 5);
  // Both names of the other cell fail; its issues are listed by the type's text.
  EXPECT_EQ(issue_lines(result), (QStringList{"S1!D4 class assignment_identity_unresolved []",
                                              "S1!D4 teacher assignment_identity_unresolved []"}));
  // A decision with a source value settles every cell of that value.
  const auto decided = resolve_teaching_assignments(
      {cell("S1!D4", "Nagy Béla", "9.a"), cell("S1!D5", "nagy  bela", "9.b")}, school(), {},
      {{.source_cell_id = "S1!D4", .entity_type = Type::Teacher, .target_id = "t3", .source_value = "Nagy Béla"}});
  // S1!D5 is not the cell named in the decision, and its name alone would fit both t2 and t3, so
  // an empty issue list shows that the decision reached it through the value.
  EXPECT_TRUE(decided.issues.empty());
  EXPECT_EQ(decided.assignments.size(), 2u);
}

TEST(TeachingAssignmentResolution, CountsAGroupLessonRepeatedUnderEachOfItsClassesOnce) {
  // A grade-wide group of 9.a and 9.b: the export writes its 4 lessons (8 half lessons)
  // under both classes in the teacher's row, and again under both in a second row.
  std::vector<AssignmentEntity> entities = school();
  // c1 stands first among the source classes, and that order decides the class_id expected for all
  // four cells.
  entities.push_back({.entity_type = Type::Group, .target_id = "g9", .display_name = "9. évf. német", .source_class_ids = {"c1", "c2"}});
  const auto resolved = resolve_teaching_assignments({cell("S1!D4", "Kiss Anna", "9.a", "9. évf. német", 8),
                                                      cell("S1!E4", "Kiss Anna", "9.b", "9. évf. német", 8),
                                                      cell("S1!D7", "Kiss Anna", "9.a", "9. évf. német", 2),
                                                      cell("S1!E7", "Kiss Anna", "9.b", "9. évf. német", 2)},
                                                     entities);
  ASSERT_TRUE(resolved.issues.empty());
  // Every cell is carried by the group's own class, whichever class column it stands in.
  for (const auto& assignment : resolved.assignments) EXPECT_EQ(assignment.class_id, QStringLiteral("c1"));
  // Had the class column decided, the cells would split into a c1 key and a c2 key and the lessons
  // would count twice. Under one key, row 4 gives 8 once and row 7 gives 2 once: 10, not the 20
  // that the four cells add up to.
  const auto aggregated = aggregation::aggregate_teaching_assignments(resolved.assignments);
  ASSERT_EQ(aggregated.assignments.size(), 1u);
  EXPECT_EQ(aggregated.assignments[0].weekly_half_units, 8 + 2);
  // The ids come sorted as text, not in input order, so S1!D7 stands before S1!E4.
  EXPECT_EQ(aggregated.assignments[0].source_cell_ids, (QStringList{"S1!D4", "S1!D7", "S1!E4", "S1!E7"}));
  EXPECT_FALSE(aggregated.blocked());
}

}  // namespace
}  // namespace zorvek
