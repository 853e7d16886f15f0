#pragma once

#include "local_logging/library_log.h"

#include <exception>

namespace zorvek {

// Runs the body of a slot, timer callback or event handler so that no exception escapes
// into the event loop: a failure is logged with the place it happened, under the category of
// the library whose code the body is.
template <typename Body>
void run_guarded(const char* where, Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& error) {
    qCCritical(library_log).noquote() << where << QString::fromUtf8(error.what());
  } catch (...) {
    qCCritical(library_log).noquote() << where << "ismeretlen hiba";
  }
}

}  // namespace zorvek
