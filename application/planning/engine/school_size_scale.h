#pragma once

#include <algorithm>
#include <cstddef>

namespace zorvek {

// How much longer than for a school of 800 planning units a phase may search and check for a
// school of `units`: the phases' time limits grow with it, and none shrinks below its own.
inline double school_size_scale(std::size_t units) { return std::max(1.0, static_cast<double>(units) / 800.0); }

}  // namespace zorvek
