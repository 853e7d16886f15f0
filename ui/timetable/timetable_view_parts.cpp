/*
 * Binds each field as a reference to what the session returns, so the struct is usable only while
 * those objects live.
 */
#include "ui/timetable/timetable_view_parts.h"

#include "editing_session/editing_session.h"

namespace zorvek {

TimetableViewParts::TimetableViewParts(EditingSession& session)
    : events(session.events()),
      commands(session.commands()),
      grid(session.grid()),
      previews(session.previews()),
      placement(session.manual_placement()),
      cards(session.card_edits()) {}

}  // namespace zorvek
