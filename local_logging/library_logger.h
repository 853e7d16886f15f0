#pragma once

#include "local_logging/local_logging.h"

#include <QString>

#include <memory>

namespace zorvek {

// Each library's build names its logging category (ZORVEK_LOG_CATEGORY, set by
// zorvek_add_library: "zorvek_v2." and the library's folder with dots, such as
// "zorvek_v2.application.updates"), so that the log tells which library wrote a record.
// The unnamed namespace gives every library its own copy of this function with its own name.
namespace {

[[maybe_unused]] inline std::shared_ptr<spdlog::logger> library_logger() {
  return unit_logger(QString::fromLatin1(ZORVEK_LOG_CATEGORY));
}

}  // namespace

}  // namespace zorvek
