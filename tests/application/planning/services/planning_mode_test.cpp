/*
 * Checks the mapping between planning modes and their text keys in both directions, and that near
 * misses of a key give no mode.
 */
#include "application/planning/services/planning_mode.h"

#include <gtest/gtest.h>

#include <optional>

namespace zorvek {
namespace {

TEST(PlanningModeTest, EachModeReadsBackFromItsKeyAndNoOtherTextNamesAMode) {
  const struct {
    PlanningMode mode;
    const char16_t* key;
  } cases[] = {
      {PlanningMode::Placement, u"placement"},
      {PlanningMode::Optimisation, u"optimisation"},
      {PlanningMode::Regeneration, u"regeneration"},
  };
  for (const auto& c : cases) {
    const QString key = QString::fromUtf16(c.key);
    EXPECT_EQ(planning_mode_key(c.mode), key);
    // The parser returns an optional; an empty one compares unequal to a mode, so an unrecognised
    // key fails here without being dereferenced.
    EXPECT_EQ(parse_planning_mode(key), c.mode) << key.toStdString();
  }
  // The page's full regeneration is a regeneration, and a key is matched exactly.
  for (const char16_t* other : {u"", u"full_regeneration", u"Placement", u"optimization", u"regeneration "}) {
    EXPECT_EQ(parse_planning_mode(other), std::nullopt) << QString::fromUtf16(other).toStdString();
  }
}

}  // namespace
}  // namespace zorvek
