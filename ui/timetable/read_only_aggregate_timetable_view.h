#pragma once

#include "ui/timetable/aggregate_timetable_view.h"

namespace zorvek {

// The full view as a preview of a proposed timetable (automatic planning): the same
// painting, densities, zoom, column fitting and headers, but the mouse, keys and drops keep
// the plain table behaviour, nothing can be selected, dragged or opened in a menu, and the
// corner button is hidden.
class ReadOnlyAggregateTimetableView : public AggregateTimetableView {
  Q_OBJECT

 public:
  ReadOnlyAggregateTimetableView(TimetableViewParts session, AggregateTimetableModel* model, QWidget* parent = nullptr);
};

}  // namespace zorvek
