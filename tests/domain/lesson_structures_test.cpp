/*
 * Checks how a weekly number of lessons is split into occurrences: the presets offered, the
 * validation of a chosen split and its summary text. Two parameterised suites feed tables of cases
 * to the first two. The last test ties the template starters to TEMPLATE_CODES by position.
 */
#include "domain/lesson_structures.h"

#include "tests/support/validation_message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace zorvek {
namespace {

// Keeps the order of the presets, so comparing the lists also checks the sequence in which they
// are offered.
QStringList codes_of(const QList<LessonStructurePreset>& presets) {
  QStringList codes;
  for (const auto& preset : presets) codes.append(preset.code);
  return codes;
}

struct PresetCase {
  int total_hours;
  int limit;
  QStringList codes;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe the
// parameter, so it has to stay in the namespace of PresetCase.
void PrintTo(const PresetCase& c, std::ostream* os) {
  *os << c.total_hours << " limit " << c.limit;
}

class StructurePresetsTest : public testing::TestWithParam<PresetCase> {};

TEST_P(StructurePresetsTest, OffersTheSplitsInOrder) {
  const auto& [total_hours, limit, codes] = GetParam();
  const auto presets = structure_presets(total_hours, limit);
  EXPECT_EQ(codes_of(presets), codes);
  for (const auto& preset : presets) {
    // Checks the durations separately from the code text: those behind "1-1-2" must add up to 4
    // and be in ascending order.
    EXPECT_EQ(preset.total_hours(), total_hours) << preset.code.toStdString();
    EXPECT_TRUE(std::is_sorted(preset.durations.begin(), preset.durations.end()));
  }
}

// The limit caps the number of presets, not the length of an occurrence: 4 hours with limit 2
// keeps the first two of four splits and drops "2-2", although no part of it exceeds 2. A limit of
// 0 or -3 still leaves the split into single lessons.
INSTANTIATE_TEST_SUITE_P(
    Counts, StructurePresetsTest,
    testing::Values(
        PresetCase{1, 6, {"1"}},
        PresetCase{2, 6, {"1-1", "2"}},
        PresetCase{3, 6, {"1-1-1", "1-2", "3"}},
        PresetCase{4, 6, {"1-1-1-1", "1-1-2", "2-2", "1-3"}},
        PresetCase{4, 2, {"1-1-1-1", "1-1-2"}},
        PresetCase{5, 6, {"1-1-1-1-1", "1-1-1-2", "1-2-2", "2-3"}},
        PresetCase{6, 6, {"1-1-1-1-1-1", "2-2-2", "3-3", "1-1-1-1-2", "1-2-3"}},
        PresetCase{7, 6, {"1-1-1-1-1-1-1", "1-2-2-2", "1-3-3", "1-1-1-1-1-2", "1-1-2-3"}},
        PresetCase{8, 6,
                   {"1-1-1-1-1-1-1-1", "2-2-2-2", "1-1-3-3", "1-1-1-1-1-1-2", "1-1-1-2-3"}},
        PresetCase{9, 10,
                   {"1-1-1-1-1-1-1-1-1", "1-2-2-2-2", "3-3-3", "1-1-1-1-1-1-1-2",
                    "1-1-1-1-2-3"}},
        PresetCase{6, 0, {"1-1-1-1-1-1"}},
        PresetCase{7, -3, {"1-1-1-1-1-1-1"}}));

TEST(StructurePresets, KeepsTheDurationsBehindTheCode) {
  const auto presets = structure_presets(5);
  // Stops the test before presets[3] could be read out of range.
  ASSERT_EQ(presets.size(), 4);
  EXPECT_EQ(presets[3], (LessonStructurePreset{QStringLiteral("2-3"), {2, 3}}));
}

TEST(StructurePresets, RefusesACountBelowOne) {
  for (const int total_hours : {0, -1}) {
    EXPECT_EQ(validation_message([&] { structure_presets(total_hours); }),
              QStringLiteral("A heti óraszám legalább 1 tanóra legyen."));
  }
}

struct DistributionCase {
  int total_hours;
  QList<int> durations;
  int maximum;
  QString message;  // empty: accepted
};

void PrintTo(const DistributionCase& c, std::ostream* os) {
  *os << c.total_hours << " as";
  for (const int duration : c.durations) *os << ' ' << duration;
}

class ValidateDistributionTest : public testing::TestWithParam<DistributionCase> {};

TEST_P(ValidateDistributionTest, ChecksTheSplit) {
  const auto& [total_hours, durations, maximum, message] = GetParam();
  EXPECT_EQ(validation_message([&] { validate_distribution(total_hours, durations, maximum); }),
            message);
}

// The sum and the range are separate checks. {2, 1} for 4 hours is 1 short and {3, 3} is 2 over,
// while {13} for 13 and {0, 3} for 3 add up correctly but have a part outside 1 to 12. An empty
// list gets its own message instead of being reported as 4 short.
INSTANTIATE_TEST_SUITE_P(
    Splits, ValidateDistributionTest,
    testing::Values(
        DistributionCase{4, {2, 2}, 12, {}},
        DistributionCase{12, {12}, 12, {}},
        DistributionCase{4, {2, 1}, 12, "Még 1 tanóra hiányzik az elosztásból."},
        DistributionCase{4, {3, 3}, 12, "Az elosztás 2 tanórával több a megengedettnél."},
        DistributionCase{13, {13}, 12, "Minden alkalom hossza 1 és 12 periódus közé essen."},
        DistributionCase{3, {0, 3}, 12, "Minden alkalom hossza 1 és 12 periódus közé essen."},
        DistributionCase{4, {4}, 3, "Minden alkalom hossza 1 és 3 periódus közé essen."},
        DistributionCase{4, {}, 12, "Adj hozzá legalább egy alkalmat."}));

TEST(ValidateDistribution, DefaultsToTheLongestLessonCard) {
  EXPECT_NO_THROW(validate_distribution(12, {12}));
  EXPECT_EQ(validation_message([] { validate_distribution(13, {13}); }),
            QStringLiteral("Minden alkalom hossza 1 és 12 periódus közé essen."));
}

// Lengths 1, 2 and 3 have kinds of their own, and the other lengths here count as "egyéni". Kinds
// that do not occur are left out, and the order of the kinds is fixed whatever the input order:
// {3, 1, 5, 2, 3} gives one single, one double, two triples and one other, 14 lessons in total.
TEST(DistributionSummary, CountsTheKindsOfOccurrence) {
  EXPECT_EQ(distribution_summary({1, 1, 2}),
            QStringLiteral("3 alkalom · 2 egyszeres · 1 dupla · összesen 4 tanóra"));
  EXPECT_EQ(distribution_summary({4, 4}),
            QStringLiteral("2 alkalom · 2 egyéni · összesen 8 tanóra"));
  EXPECT_EQ(distribution_summary({3, 1, 5, 2, 3}),
            QStringLiteral(
                "5 alkalom · 1 egyszeres · 1 dupla · 2 tripla · 1 egyéni · összesen 14 tanóra"));
  EXPECT_EQ(distribution_summary({3}), QStringLiteral("1 alkalom · 1 tripla · összesen 3 tanóra"));
}

TEST(LessonTemplateStarters, FollowTheTemplateCodes) {
  // Both arrays are read with the same index below, so a difference in size has to end the test
  // first.
  ASSERT_EQ(LESSON_TEMPLATE_STARTERS.size(), TEMPLATE_CODES.size());
  for (std::size_t index = 0; index < TEMPLATE_CODES.size(); ++index) {
    EXPECT_EQ(LESSON_TEMPLATE_STARTERS[index].code, TEMPLATE_CODES[index]);
  }
  // Positions 6 and 7 are fixed here, so reordering the starters means changing these checks as
  // well as TEMPLATE_CODES.
  const auto& parallel = LESSON_TEMPLATE_STARTERS[6];
  EXPECT_TRUE(parallel.requires_block && parallel.parallel_capable);
  EXPECT_FALSE(parallel.preferred_time_window);
  EXPECT_TRUE(LESSON_TEMPLATE_STARTERS[7].limitation.startsWith(QStringLiteral("A személyes")));
  // The range stops before the last starter, the only one allowed a limitation. As position 7 has
  // one, it must be the last.
  EXPECT_TRUE(std::all_of(LESSON_TEMPLATE_STARTERS.begin(), LESSON_TEMPLATE_STARTERS.end() - 1,
                          [](const auto& starter) { return starter.limitation.isEmpty(); }));
}

}  // namespace
}  // namespace zorvek
