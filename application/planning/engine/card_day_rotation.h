#pragma once

#include "domain/project_aggregate.h"

#include <cstdint>

namespace zorvek {

// A per-resource-signature rotation of the preferred day: the first four bytes of the
// SHA-256 of the card's subject, classes, group, teachers, rooms and week mode.
std::uint32_t stable_offset(const LessonCard& card);

}  // namespace zorvek
