#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace zorvek {

// What a planning run does: place the cards not yet placed, improve the placed plan, or plan a
// scope again. A full regeneration is a regeneration of the whole project; the planning page
// tells it apart, a run does not.
enum class PlanningMode { Placement, Optimisation, Regeneration };

// The mode of its key ("placement", "optimisation", "regeneration"), or none for any other
// text. The key is what travels to the planning child and back; everything else holds the mode.
std::optional<PlanningMode> parse_planning_mode(QStringView key);
QString planning_mode_key(PlanningMode mode);

}  // namespace zorvek
