#pragma once

#include <QGuiApplication>

namespace zorvek {

// The wait cursor over the whole application while it lives, so that a failing step gives the
// pointer back as well.
class PlanningWaitCursor {
 public:
  PlanningWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~PlanningWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  PlanningWaitCursor(const PlanningWaitCursor&) = delete;
  PlanningWaitCursor& operator=(const PlanningWaitCursor&) = delete;
};

}  // namespace zorvek
