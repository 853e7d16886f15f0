#pragma once

#include <QtDebug>

#include <exception>

namespace zorvek {

// Runs the body of a slot, timer callback or event handler so that no exception escapes
// into the event loop: a failure is logged with the place it happened.
template <typename Body>
void run_guarded(const char* where, Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& error) {
    qCritical().noquote() << where << QString::fromUtf8(error.what());
  } catch (...) {
    qCritical().noquote() << where << "ismeretlen hiba";
  }
}

}  // namespace zorvek
