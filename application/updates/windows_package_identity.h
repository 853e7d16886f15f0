#pragma once

#include <optional>

namespace zorvek {

// The return code of GetCurrentPackageFullName asked only for the name's length (no buffer),
// or nullopt off Windows or when kernel32 does not offer the function.
std::optional<long> query_package_full_name_length();

}  // namespace zorvek
