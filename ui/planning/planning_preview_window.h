#pragma once

#include "application/planning/workspace/planning_scope.h"
#include "domain/records/placement.h"
#include "ui/planning/planning_timetable_preview_dialog.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace zorvek {

class SessionCommands;

// The read-only timetable of a proposed result, in a window of its own beside the page. At
// most one is open: a new preview takes the place of the old, and one the person closed is
// forgotten.
class PlanningPreviewWindow : public QObject {
  Q_OBJECT

 public:
  // page is the parent of the dialog and the window whose screen sizes it; the window
  // itself is a part of its owner and has no parent.
  PlanningPreviewWindow(const SessionCommands& commands, QWidget* page);

  // Closes any open preview, then builds the proposed timetable over the live project and
  // shows it; throws when the preview cannot be built.
  void open(const std::vector<Placement>& placements, const PlanningViewContext& context,
            const PlanningPreviewContents& contents, bool assign_rooms,
            const std::optional<QStringList>& room_card_ids);
  // Forgets and closes the open preview; one already destroyed is ignored.
  void close();
  PlanningTimetablePreviewDialog* dialog() const { return dialog_.data(); }
  // How many cards the last built preview could give no room.
  int room_assignment_skipped() const noexcept { return room_assignment_skipped_; }

 private:
  void finished(PlanningTimetablePreviewDialog* dialog);

  const SessionCommands& commands_;
  QWidget* page_;
  int room_assignment_skipped_ = 0;
  QPointer<PlanningTimetablePreviewDialog> dialog_{};
};

}  // namespace zorvek
