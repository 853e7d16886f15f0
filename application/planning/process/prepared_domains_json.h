#pragma once

#include "application/planning/units/prepared_global_placement_domains.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace zorvek {

// The version of the written form of prepared candidate domains; a reader accepts only its own.
inline constexpr int PREPARED_DOMAINS_WIRE_VERSION = 1;

// The JSON form of candidate domains prepared ahead of a run, as the planning child receives
// them: every field of the domains, their atoms, units and candidates, under the version.
QJsonObject to_json(const PreparedGlobalPlacementDomains& domains);

// The domains of their written form; nothing for another version, a missing or mistyped
// member, or values no preparation writes (ids that are not sorted and distinct, a limit
// below the minimum, a candidate without members, a status other than the suggestions'
// "allowed", "warning" and "neutral", a cell outside the grid's first quadrant).
std::optional<PreparedGlobalPlacementDomains> prepared_global_domains_from_json(const QJsonValue& value);

}  // namespace zorvek
