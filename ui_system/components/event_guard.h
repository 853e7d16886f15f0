#pragma once

#include "local_logging/library_log.h"

#include <exception>
#include <utility>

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

// Runs guarded a handler that answers whether it took an event: a handler that failed took
// nothing, so the widget's own handling still gets the event.
template <typename Handler>
bool taken_guarded(const char* where, Handler&& handler) {
  bool taken = false;
  run_guarded(where, [&] { taken = handler(); });
  return taken;
}

// The slot of a connection whose body runs guarded, so that a connection reads
// `connect(button, &QPushButton::clicked, this, guarded("Page::save", [this] { save(); }))`.
template <typename Body>
auto guarded(const char* where, Body body) {
  return [where, body = std::move(body)] { run_guarded(where, body); };
}

}  // namespace zorvek
