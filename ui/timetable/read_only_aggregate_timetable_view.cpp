/*
 * Builds the ordinary aggregate view and then switches its editing off, so the difference lies in
 * that one call.
 */
#include "ui/timetable/read_only_aggregate_timetable_view.h"

namespace zorvek {

ReadOnlyAggregateTimetableView::ReadOnlyAggregateTimetableView(TimetableViewParts session,
                                                               AggregateTimetableModel* model, QWidget* parent)
    : AggregateTimetableView(session, model, parent) {
  set_editing_enabled(false);
}

}  // namespace zorvek
