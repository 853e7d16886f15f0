#pragma once

#include "ui_system/components/event_guard.h"

namespace zorvek {

// Runs guarded a handler that answers whether it took an event: a handler that failed took
// nothing, so the widget's own handling still gets the event.
template <typename Handler>
bool taken_guarded(const char* where, Handler&& handler) {
  bool taken = false;
  run_guarded(where, [&] { taken = handler(); });
  return taken;
}

}  // namespace zorvek
