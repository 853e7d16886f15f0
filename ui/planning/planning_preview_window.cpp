/*
 * Builds a detached session from the live project and the proposed placements, hands it to a
 * modeless dialog, and tracks that dialog through a guarded pointer until it finishes or is
 * replaced.
 */
#include "ui/planning/planning_preview_window.h"

#include "editing_session/detached_planning_session.h"
#include "editing_session/session_commands.h"
#include "ui_system/components/event_guard.h"

#include <QScreen>
#include <QWidget>

#include <memory>
#include <utility>

namespace zorvek {

PlanningPreviewWindow::PlanningPreviewWindow(const SessionCommands& commands, QWidget* page)
    : commands_(commands), page_(page) {}

void PlanningPreviewWindow::open(const std::vector<Placement>& placements, const PlanningViewContext& context,
                                 const PlanningPreviewContents& contents, bool assign_rooms,
                                 const std::optional<QStringList>& room_card_ids) {
  close();
  // Built after the old preview is closed, so a failing build leaves none open.
  std::unique_ptr<DetachedPlanningSession> preview =
      build_planning_preview_session(commands_.project(), placements, context, assign_rooms, room_card_ids);
  // Read before the session is moved into the dialog, which leaves preview empty.
  room_assignment_skipped_ = static_cast<int>(preview->planning_room_assignment_skips.size());
  auto* dialog = new PlanningTimetablePreviewDialog(std::move(preview), contents, page_);
  dialog_ = dialog;
  connect(dialog, &QDialog::finished, this, [this, dialog] {
    run_guarded("PlanningPreviewWindow::finished", [this, dialog] { finished(dialog); });
  });
  if (const QScreen* screen = page_->window()->screen()) {
    dialog->resize(PlanningTimetablePreviewDialog::size_for_screen(screen->availableGeometry().size()));
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void PlanningPreviewWindow::close() {
  const QPointer<PlanningTimetablePreviewDialog> dialog = dialog_;
  // Cleared before closing, because closing can emit finished at once.
  dialog_.clear();
  if (dialog) dialog->close();
}

void PlanningPreviewWindow::finished(PlanningTimetablePreviewDialog* dialog) {
  // The comparison keeps an older dialog's finish from forgetting a newer one.
  if (dialog_ == dialog) dialog_.clear();
}

}  // namespace zorvek
