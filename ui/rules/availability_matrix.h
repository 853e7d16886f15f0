#pragma once

#include "editing_session/availability_cells.h"

#include <QString>
#include <QTableWidget>

#include <vector>

namespace zorvek {

// How one kind of owner words the three cell states of the availability grid.
struct AvailabilityTerminology {
  QString available_text;
  QString unavailable_text;
  QString available_state;
  QString unavailable_state;
  QString locked_state;
  QString make_available_tooltip;
  QString make_unavailable_tooltip;
};

extern const AvailabilityTerminology TEACHER_AVAILABILITY_TERMINOLOGY;
extern const AvailabilityTerminology ROOM_AVAILABILITY_TERMINOLOGY;

// The weekday-by-lesson grid on which a constraint editor marks blocked times. It edits the
// editor's own key set in place (the editor reads its edits from its own sets) and never
// changes the locked set of shared rules; a key in both shows as locked and stays editable.
class AvailabilityMatrix : public QTableWidget {
  Q_OBJECT

 public:
  explicit AvailabilityMatrix(const AvailabilityTerminology& terminology = TEACHER_AVAILABILITY_TERMINOLOGY,
                              QWidget* parent = nullptr);

  const AvailabilityTerminology terminology;

  // Shows one profile; the two sets are the caller's and must outlive the next set_matrix.
  void set_matrix(const std::vector<TeachingDay>& days, const std::vector<BellPeriod>& periods,
                  AvailabilityKeySet& editable, const AvailabilityKeySet& locked);
  void toggle_cell(int row, int column);
  // Blocks or frees every unlocked cell of the current day (the first day when none is current).
  void set_current_day_unavailable(bool unavailable);
  void clear_editable();

  AvailabilityKey key_at(int row, int column) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void paint_cell(int row, int column);
  void update_selection_palette();

  std::vector<TeachingDay> days_;
  std::vector<BellPeriod> periods_;
  AvailabilityKeySet own_editable_;
  AvailabilityKeySet own_locked_;
  AvailabilityKeySet* editable_ = &own_editable_;
  const AvailabilityKeySet* locked_ = &own_locked_;
};

}  // namespace zorvek
