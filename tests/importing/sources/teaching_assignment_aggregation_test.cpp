/*
 * Tests how teaching assignments that agree on their ids are merged into one with a summed
 * weekly_half_units, and which inputs lose their assignment to a diagnostic instead. Inputs are
 * built through record() and passed to aggregate_teaching_assignments, then the surviving
 * assignments are compared along with the codes that codes() pulls from the result. The last test
 * covers input that throws std::logic_error instead of giving a diagnostic. The tests share no
 * state and can run in any order.
 */
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_aggregation.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

using aggregation::aggregate_teaching_assignments;
using aggregation::ResolvedTeachingAssignment;
using aggregation::resolved_teaching_assignment;

// Subject, class and week mode are fixed, so records with the same teacher and group land on one
// key; a different profile is a conflict within that key, not a second key. The record goes
// through resolved_teaching_assignment, so units of 0 throw here, before any aggregation.
ResolvedTeachingAssignment record(const QString& cell, qint64 units, std::optional<QString> group = std::nullopt,
                                  const QString& teacher = QStringLiteral("t1"), const QString& profile = QStringLiteral("p1")) {
  return resolved_teaching_assignment({.source_cell_ids = {cell},
                                       .teacher_id = teacher,
                                       .subject_id = QStringLiteral("s1"),
                                       .class_id = QStringLiteral("c1"),
                                       .group_id = std::move(group),
                                       .schedule_profile_id = profile,
                                       .week_mode = QStringLiteral("unspecified"),
                                       .weekly_half_units = units});
}

// Keeps the order and the repeats of the diagnostics, so a comparison also fixes how many there
// are.
QStringList codes(const aggregation::TeachingAssignmentAggregationResult& result) {
  QStringList found;
  for (const ImportDiagnostic& item : result.diagnostics) found.append(item.code);
  return found;
}

TEST(TeachingAssignmentAggregation, CountsASharedGroupLessonOfOneRowOnce) {
  struct Case {
    const char* title;
    std::vector<ResolvedTeachingAssignment> records;
    qint64 units;
  };
  const QString group = QStringLiteral("g1");
  // Within one row a group counts once, at its largest cell, and different rows add up: D4 with 2
  // and E4 with 3 give 3, while D4 and D5 with 2 each give 4.
  const Case cases[] = {
      {"a group repeated in one row", {record("S1!D4", 2, group), record("S1!E4", 2, group)}, 2},
      {"a group in two rows", {record("S1!D4", 2, group), record("S1!D5", 2, group)}, 4},
      {"a row counts its largest amount", {record("S1!D4", 2, group), record("S1!E4", 3, group)}, 3},
      {"without a group every cell counts", {record("S1!D4", 2), record("S1!E4", 2)}, 4},
      {"a cell id without a row stays apart", {record("S1!D4", 2, group), record("kézi", 2, group)}, 4},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.title);
    const auto result = aggregate_teaching_assignments(test_case.records);
    ASSERT_EQ(result.assignments.size(), 1u);
    EXPECT_EQ(result.assignments[0].weekly_half_units, test_case.units);
    // Both cells count as sources, even where one of them adds nothing to the units.
    EXPECT_EQ(result.assignments[0].source_item_count, 2);
    EXPECT_EQ(codes(result), QStringList{"assignment_duplicate_aggregated"});
    EXPECT_FALSE(result.blocked());
  }
}

TEST(TeachingAssignmentAggregation, RefusesASumAboveTheBoundForItsKeyAlone) {
  // The bound itself is still allowed: 40 + 40 = 80 passes, while 41 + 40 = 81 below is refused.
  const auto at_bound = aggregate_teaching_assignments({record("S1!D4", 40), record("S1!D5", 40)});
  ASSERT_EQ(at_bound.assignments.size(), 1u);
  EXPECT_EQ(at_bound.assignments[0].weekly_half_units, 80);

  const auto above = aggregate_teaching_assignments({record("S1!D4", 41), record("S1!D5", 40), record("S1!D6", 2, std::nullopt, "t2")});
  ASSERT_EQ(above.assignments.size(), 1u);
  EXPECT_EQ(above.assignments[0].teacher_id, QStringLiteral("t2"));
  ASSERT_EQ(codes(above), QStringList{"assignment_limit_exceeded"});
  // The diagnostic points to the first cell of the refused key and carries the sum that was too
  // large.
  EXPECT_EQ(above.diagnostics[0].source_row_id, QStringLiteral("S1!D4"));
  EXPECT_EQ(above.diagnostics[0].details,
            (ImportItems{{"source_item_count", qint64{2}}, {"weekly_half_units", qint64{81}}}));
  EXPECT_TRUE(above.blocked());
}

TEST(TeachingAssignmentAggregation, DropsKeysThatClaimACellTwice) {
  // t1, t2 and t3 all name S1!D4, so none of them keeps its assignment, not even the first; t4 has
  // a cell of its own and survives. Three claims give two diagnostics.
  const auto result = aggregate_teaching_assignments({record("S1!D4", 2), record("S1!D4", 2, std::nullopt, "t2"),
                                                      record("S1!D4", 2, std::nullopt, "t3"), record("S1!D9", 2, std::nullopt, "t4")});
  ASSERT_EQ(result.assignments.size(), 1u);
  EXPECT_EQ(result.assignments[0].teacher_id, QStringLiteral("t4"));
  EXPECT_EQ(codes(result), (QStringList{"assignment_duplicate_source_cell", "assignment_duplicate_source_cell"}));
}

TEST(TeachingAssignmentAggregation, DropsAnAssignmentSeenWithTwoProfiles) {
  // With one profile these two cells would add up to 4; p1 against p2 leaves no single profile to
  // keep, so the whole assignment goes.
  const auto result = aggregate_teaching_assignments({record("S1!D4", 2, std::nullopt, "t1", "p1"), record("S1!D5", 2, std::nullopt, "t1", "p2")});
  EXPECT_TRUE(result.assignments.empty());
  ASSERT_EQ(codes(result), QStringList{"assignment_duplicate_conflict"});
  EXPECT_EQ(result.diagnostics[0].details, (ImportItems{{"variant_count", qint64{2}}}));
  EXPECT_FALSE(aggregate_teaching_assignments({}).blocked());
}

TEST(TeachingAssignmentAggregation, RefusesMalformedRecords) {
  EXPECT_THROW(record("S1!D4", 0), std::logic_error);
  // Everything is filled in but source_cell_ids: an assignment must name at least one cell.
  EXPECT_THROW(resolved_teaching_assignment({.teacher_id = "t", .subject_id = "s", .class_id = "c", .schedule_profile_id = "p",
                                             .week_mode = "unspecified", .weekly_half_units = 2}),
               std::logic_error);
  // A second argument of 0 throws even when there are no records to add up.
  EXPECT_THROW(aggregate_teaching_assignments({}, 0), std::logic_error);
  // The row id keeps the sheet and drops the column letters; a row number with a leading zero is
  // not read as a cell and gives no row.
  EXPECT_EQ(aggregation::source_row_of_cell(QStringLiteral("S1!AB12")), QStringLiteral("S1!12"));
  EXPECT_FALSE(aggregation::source_row_of_cell(QStringLiteral("S1!D012")).has_value());
}

}  // namespace
}  // namespace zorvek
