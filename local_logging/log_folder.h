#pragma once

#include <QString>

#include <optional>

namespace zorvek {

// The folder of both diagnostic files: "ZORVEK V2/logs" below `base`, or below the program's
// default data location when no base is given. Nothing is created.
QString log_folder(const std::optional<QString>& base = std::nullopt);

}  // namespace zorvek
