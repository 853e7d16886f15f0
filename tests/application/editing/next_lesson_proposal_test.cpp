/*
 * Pins down what propose_next_lesson derives from the rows of a bell table. The highest lesson
 * number gives the next number, the label's wording and the length, while the latest end of any
 * row plus ten minutes gives the start. An empty table yields lesson 1 from 08:00 to 08:45, and a
 * lesson that would reach midnight is refused with a message.
 */
#include "application/editing/next_lesson_proposal.h"
#include "tests/support/validation_message.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvek {
namespace {

SlotTableRow lesson(const QString& number, const QString& label, const QString& start, const QString& end) {
  return {.slot_type = "lesson", .number_text = number, .label = label, .start_time = start, .end_time = end};
}

// The six lessons of a new profile: lesson n from (7 + n):00 to (7 + n):45.
std::vector<SlotTableRow> default_day() {
  std::vector<SlotTableRow> rows;
  for (int number = 1; number <= 6; ++number) {
    // Padded to two digits, so lesson 1 starts at "08:00" and not at "8:00".
    const QString hour = QStringLiteral("%1").arg(7 + number, 2, 10, QLatin1Char('0'));
    rows.push_back(lesson(QString::number(number), QStringLiteral("%1. óra").arg(number), hour + ":00", hour + ":45"));
  }
  return rows;
}

TEST(NextLessonProposal, FollowsTheRowsItIsGiven) {
  struct Case {
    const char* what;
    std::vector<SlotTableRow> rows;
    LessonProposal expected;
  };
  // Each variant starts from its own default day and changes or adds only what its case is about,
  // so a failure points at one rule.
  std::vector<SlotTableRow> tanora = default_day();
  tanora.back().label = "6. tanóra";
  std::vector<SlotTableRow> free_label = default_day();
  free_label.back().label = "Hatodik";
  std::vector<SlotTableRow> late_break = default_day();
  late_break.push_back({.slot_type = "break", .label = "Szünet", .start_time = "13:45", .end_time = "14:05"});
  std::vector<SlotTableRow> long_last = default_day();
  long_last.back().end_time = "14:30";
  std::vector<SlotTableRow> odd_numbers = default_day();
  odd_numbers.push_back(lesson(" 9a", "9a. óra", "07:00", "07:40"));  // not all digits: ignored as a number
  odd_numbers.push_back(lesson("", "névtelen", "06:00", "06:30"));
  std::vector<SlotTableRow> zero_only{lesson("0", "0. óra", "07:10", "07:55")};
  std::vector<SlotTableRow> inactive_late = default_day();
  inactive_late.push_back({.slot_type = "lunch", .label = "Ebéd", .start_time = "15:00", .end_time = "15:30"});
  // The default day ends at 13:45, so the next lesson starts at 13:55 and lasts 45 minutes. A last
  // lesson of 13:00 to 14:30 gives 90 minutes, hence 14:40 to 16:10. A label that does not contain
  // its number cannot be carried on and falls back to "7. óra".
  const std::vector<Case> cases{
      {"the default day", default_day(), {7, "7. óra", "13:55", "14:40"}},
      {"an empty table", {}, {1, "1. óra", "08:00", "08:45"}},
      {"the previous lesson's own word", tanora, {7, "7. tanóra", "13:55", "14:40"}},
      {"a label without the number", free_label, {7, "7. óra", "13:55", "14:40"}},
      {"a break ending last", late_break, {7, "7. óra", "14:15", "15:00"}},
      {"the previous lesson's length", long_last, {7, "7. óra", "14:40", "16:10"}},
      {"numbers that are not digits", odd_numbers, {7, "7. óra", "13:55", "14:40"}},
      {"only the zero hour", zero_only, {1, "1. óra", "08:05", "08:50"}},
      {"any row's end, lunch included", inactive_late, {7, "7. óra", "15:40", "16:25"}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(propose_next_lesson(test.rows), test.expected) << test.what;
  }
}

TEST(NextLessonProposal, TheHighestNumberWinsAndTheFirstOfATie) {
  // Both first rows have number 3, and the first supplies the word "blokk" and the 90 minutes. The
  // start still comes from the latest end, 12:10 in the second row, so the result is 12:20 to
  // 13:50.
  std::vector<SlotTableRow> rows{lesson("3", "3. blokk", "10:00", "11:30"), lesson("3", "3. dupla", "12:00", "12:10"),
                                 lesson("2", "2. óra", "08:00", "08:45")};
  EXPECT_EQ(propose_next_lesson(rows), (LessonProposal{4, "4. blokk", "12:20", "13:50"}));
}

TEST(NextLessonProposal, ALessonThatWouldReachMidnightIsRefused) {
  const QString refusal = "A következő tanóra már nem fér el az adott napon.";
  EXPECT_EQ(validation_message([] { propose_next_lesson({lesson("1", "1. óra", "22:30", "23:15")}); }), refusal)
      << "23:25 + 45 minutes ends at 00:10";
  EXPECT_EQ(validation_message([] { propose_next_lesson({lesson("1", "1. óra", "22:30", "23:10")}); }), refusal)
      << "23:20 + 40 minutes ends exactly at midnight";
  // One minute shorter than the case above: 39 minutes from 23:20 end at 23:59, the last end that
  // is accepted.
  EXPECT_EQ(propose_next_lesson({lesson("1", "1. óra", "22:31", "23:10")}).end_time, "23:59");
}

}  // namespace
}  // namespace zorvek
