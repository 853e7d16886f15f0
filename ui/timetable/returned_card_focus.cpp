/*
 * Selects the card in the panel before the keyboard moves to the panel's list, then shows the
 * caller's text in the status line.
 */
#include "ui/timetable/returned_card_focus.h"

#include "ui/timetable/lesson_card_list_view.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_context.h"

namespace zorvek {

void focus_returned_card(const TimetableEditorContext& context, LessonCardPanel& panel, const QString& lesson_id,
                         const QString& status_text) {
  panel.select_lesson(lesson_id);
  panel.list_view->setFocus();
  context.show_status(status_text, 4000);
}

}  // namespace zorvek
