/*
 * Translates planning modes to their text keys and back through one shared table, so both
 * directions agree.
 */
#include "application/planning/services/planning_mode.h"

#include <array>
#include <utility>

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

constexpr std::array<std::pair<PlanningMode, QStringView>, 3> MODE_KEYS{{
    {PlanningMode::Placement, u"placement"},
    {PlanningMode::Optimisation, u"optimisation"},
    {PlanningMode::Regeneration, u"regeneration"},
}};

}  // namespace

std::optional<PlanningMode> parse_planning_mode(QStringView key) {
  for (const auto& [mode, mode_key] : MODE_KEYS) {
    if (key == mode_key) return mode;
  }
  return std::nullopt;
}

QString planning_mode_key(PlanningMode mode) {
  for (const auto& [known, mode_key] : MODE_KEYS) {
    if (known == mode) return mode_key.toString();
  }
  // A mode outside the table yields a null string, which parse_planning_mode does not accept,
  // instead of an exception.
  return {};
}

}  // namespace zorvek
