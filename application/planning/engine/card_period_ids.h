#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The teaching periods a card may take in the profile, in the profile's order. Never empty;
// an absent entry stands for no teaching period.
std::vector<std::optional<QString>> card_period_ids(const ProjectAggregate& project, const LessonCard& card,
                                                    const QString& profile_id, const std::optional<QString>& fallback);
// The one teaching period a card is planned in: its own when it names one, else `fallback`.
std::optional<QString> card_period_id(const LessonCard& card, const std::optional<QString>& fallback);

}  // namespace zorvek
