#pragma once

#include "ui_system/components/message_box.h"

#include <QString>
#include <QStringList>

#include <memory>

class QAbstractButton;

namespace zorvek {

class EditorFeedback;
struct TimetableEditorContext;

// The placed cards that clearing the active view returns to the shelf, locked ones included.
struct TimetableClearScope {
  QStringList lesson_ids{};
  int locked_count = 0;
  QString label{};
};

// The confirmation box of clearing and its clearing button.
struct ClearTimetableDialog {
  std::unique_ptr<ZorvekMessageBox> box;
  QAbstractButton* clear_button = nullptr;
};

// The editor's commands over every placed lesson of the active view at once: a room for all of
// them, and clearing them back to the shelf. They never write the project themselves: the
// change goes through the session as one undo step.
class EditorRoomCommands {
 public:
  EditorRoomCommands(TimetableEditorContext& context, EditorFeedback& feedback);

  bool assign_room_to_visible_lessons();
  bool clear_timetable_placements();
  ClearTimetableDialog build_clear_timetable_dialog(int lesson_count, int locked_count, const QString& scope_label);
  bool confirm_bulk_room_conflict_override(int lesson_count);

 private:
  // The active view type, "combined" when the row names none, and the scope label of the
  // commands over its placed lessons.
  QString active_view_type() const;
  QString visible_room_scope_label() const;
  TimetableClearScope timetable_clear_scope() const;
  // In the status bar and, with prompts, in an information box.
  void show_room_assignment_notice(const QString& message);

  TimetableEditorContext& context_;
  EditorFeedback& feedback_;
};

}  // namespace zorvek
