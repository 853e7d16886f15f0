#pragma once

#include "local_logging/local_logging.h"

#include <QLoggingCategory>

namespace zorvek {

// The logging category of the library that includes this header. Each library's build names
// it (ZORVEK_LOG_CATEGORY, set by zorvek_add_library: "zorvek_v2." and the library's folder
// with dots, such as "zorvek_v2.application.updates"; the shell logs under "zorvek_v2"), so
// that every line of the diagnostics log tells which library wrote it. Qt knows a category by
// its name: the unnamed namespace gives each library its own copy under its own name.
// Warnings and errors go through it: qCWarning(library_log) or log_failure(library_log(), …).
namespace {

[[maybe_unused]] Q_LOGGING_CATEGORY(library_log, ZORVEK_LOG_CATEGORY)

}  // namespace

}  // namespace zorvek
