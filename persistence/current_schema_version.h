#pragma once

namespace zorvek {

// The schema version that this program reads and writes.
inline constexpr int CURRENT_SCHEMA_VERSION = 27;

}  // namespace zorvek
