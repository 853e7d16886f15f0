#pragma once

#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

class EditorFeedback;
class EditorViewState;
struct TimetableEditorContext;

// Jumps into the timetable editor from the checks, the relationships, the lesson-card manager,
// the output center, the planning workspace and the placement boxes: the right profile, week
// scope and view, the cards selected or highlighted, and the full view's attention pulse.
class EditorJumps {
 public:
  EditorJumps(TimetableEditorContext& context, EditorViewState& view_state, EditorFeedback& feedback);

  // Shows the given placed lessons in the editor with the message in its banner.
  bool show_placements_in_editor(const std::vector<Placement>& placements, const QString& message,
                                 bool show_return = true);
  // The editor page with its full view; false when the editor cannot be shown.
  bool open_full_timetable_view();
  bool show_lesson_cards_in_editor(const QStringList& lesson_ids, const QString& message);
  bool show_export_issue_lessons(const QStringList& lesson_ids, const QString& message);
  bool show_issue_in_editor(const CheckIssue& issue);
  bool show_lesson_card_in_full_view(const QString& lesson_id);
  bool show_lesson_card_in_editor(const QString& lesson_id);
  bool show_issue_teacher_timetable(const CheckIssue& issue);

 private:
  // A card of week A or B shows in the scope of its own week.
  void apply_lesson_view_scope(const QString& lesson_id);
  bool focus_lesson_in_full_timetable(const QString& lesson_id);

  TimetableEditorContext& context_;
  EditorViewState& view_state_;
  EditorFeedback& feedback_;
};

}  // namespace zorvek
