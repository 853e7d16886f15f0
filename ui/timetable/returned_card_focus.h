#pragma once

#include <QString>

namespace zorvek {

class LessonCardPanel;
struct TimetableEditorContext;

// A card taken back off the timetable shows in the shelf it went to: the caller opens that
// shelf, the card comes up selected in it with the keyboard on its list, and the status line
// says where the card went.
void focus_returned_card(const TimetableEditorContext& context, LessonCardPanel& panel, const QString& lesson_id,
                         const QString& status_text);

}  // namespace zorvek
