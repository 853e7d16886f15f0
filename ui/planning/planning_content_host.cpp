/*
 * Forwards each resize of the frame as the resized signal, emitted inside run_guarded once QFrame
 * has handled the event itself.
 */
#include "ui/planning/planning_content_host.h"

#include "ui_system/components/event_guard.h"

namespace zorvek {

PlanningContentHost::PlanningContentHost(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("PlanningContentHost"));
}

void PlanningContentHost::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  run_guarded("PlanningContentHost resize", [&] { emit resized(); });
}

}  // namespace zorvek
