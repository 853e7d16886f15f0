#pragma once

#include "ui_system/components/event_guard.h"

#include <QPainter>

#include <utility>

namespace zorvek {

// Runs a delegate's cell painting guarded, with the painter's state restored on every exit, a
// failed paint included, so that the next cell starts clean.
template <typename Paint>
void paint_cell_guarded(QPainter* painter, const char* where, Paint&& paint) {
  const struct SavedPainter {
    explicit SavedPainter(QPainter* p) : painter(p) { painter->save(); }
    ~SavedPainter() { painter->restore(); }
    QPainter* painter;
  } saved(painter);
  run_guarded(where, std::forward<Paint>(paint));
}

}  // namespace zorvek
