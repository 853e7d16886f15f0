#pragma once

namespace zorvek {

// The program's version text; new project headers record it as their writer.
inline constexpr const char* PROGRAM_VERSION = "2.2.10";

}  // namespace zorvek
