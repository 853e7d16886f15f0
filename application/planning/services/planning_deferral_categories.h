#pragma once

#include <QString>

namespace zorvek {

// The five categories into which every reason for an unplaced card falls.
inline constexpr const char16_t* DEFERRAL_MANUAL_UNKNOWN = u"manual_unknown";
inline constexpr const char16_t* DEFERRAL_INVALID_CONFIGURATION = u"invalid_configuration";
inline constexpr const char16_t* DEFERRAL_DEPENDENCY = u"dependency";
inline constexpr const char16_t* DEFERRAL_NO_TARGET = u"no_target";
inline constexpr const char16_t* DEFERRAL_SEARCH_LIMIT = u"search_limit";

// The category of a reason code; a code that the table does not list is "manual_unknown".
QString classify_planning_deferral(const QString& reason_code);

// Whether evidence of this reason code is an error rather than a warning.
bool is_direct_planning_blocker(const QString& reason_code);

}  // namespace zorvek
