#pragma once

#include "domain/project_aggregate.h"
#include "ui/timetable/editor_decision_provider.h"
#include "ui/timetable/editor_feedback.h"
#include "ui/timetable/editor_full_view_placement.h"
#include "ui/timetable/editor_jumps.h"
#include "ui/timetable/editor_panel_placement.h"
#include "ui/timetable/editor_placement_decisions.h"
#include "ui/timetable/editor_room_commands.h"
#include "ui/timetable/editor_view_state.h"
#include "ui/timetable/timetable_editor_context.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

struct RuleChangeImpact;

// How the editor asks and shows: its decision boxes (modal boxes when empty) and whether its
// attention marks blink.
struct TimetableEditorOptions {
  std::optional<EditorDecisionProvider> decisions{};
  bool motion_enabled = true;
};

// The timetable editor's controller: it builds the editor's parts over one context and wires
// the editor page, the view control row and the session to them. The parts keep the view
// state, the feedback, the jumps into the editor from other pages, the commands over the
// active view's lessons, the decision boxes of a placement, and the placing of cards from
// the shelf and in the full view. The window reaches the parts through the controller; what
// the editor needs of the window goes through its host.
class TimetableEditorController : public QObject {
  Q_OBJECT

 public:
  // Installs the session's decision hooks, reads the stored view preferences into the page
  // and the row, and connects them. The page, the row, the session and the settings outlive
  // the controller.
  TimetableEditorController(TimetableEditorHost& host, TimetableEditorParts session, SettingsStore& settings,
                            TimetableEditorPage* page, ViewControls* view_controls,
                            TimetableEditorOptions options = {});
  ~TimetableEditorController() override;

  TimetableEditorPage* editor_page() const { return context_.page; }
  ViewControls* view_controls() const { return context_.view_controls; }

  EditorFeedback& feedback() { return feedback_; }
  EditorViewState& view_state() { return view_state_; }
  EditorJumps& jumps() { return jumps_; }
  EditorRoomCommands& room_commands() { return room_commands_; }
  EditorPlacementDecisions& decisions() { return decisions_; }
  EditorPanelPlacement& panel_placement() { return panel_placement_; }
  EditorFullViewPlacement& full_view_placement() { return full_view_placement_; }

  // What the window asks of the editor.
  // A project opened from a file keeps the view it was saved with; a new project starts on the
  // first class of its profile once.
  void project_opened(const QString& project_id) { view_state_.project_opened(project_id); }
  void project_created(const QString& project_id) { view_state_.project_created(project_id); }
  void refresh_timetable_controls() { view_state_.refresh_timetable_controls(); }
  const QString& default_view_project_id() const { return view_state_.default_view_project_id(); }
  void restore_default_view_project_id(const QString& id) { view_state_.restore_default_view_project_id(id); }
  const std::optional<std::pair<QString, QString>>& timetable_selection_context() const {
    return view_state_.selection_context();
  }
  void clear_all_timetable_selections() { view_state_.clear_all_timetable_selections(); }
  void clear_issue_highlight() { feedback_.clear_issue_highlight(); }
  bool open_full_timetable_view() { return jumps_.open_full_timetable_view(); }
  bool show_lesson_cards_in_editor(const QStringList& lesson_ids, const QString& message) {
    return jumps_.show_lesson_cards_in_editor(lesson_ids, message);
  }
  bool show_export_issue_lessons(const QStringList& lesson_ids, const QString& message) {
    return jumps_.show_export_issue_lessons(lesson_ids, message);
  }
  bool show_issue_in_editor(const CheckIssue& issue) { return jumps_.show_issue_in_editor(issue); }
  bool show_issue_teacher_timetable(const CheckIssue& issue) { return jumps_.show_issue_teacher_timetable(issue); }
  // Shows the given placed lessons in the editor with the message in its banner.
  bool show_placements_in_editor(const std::vector<Placement>& placements, const QString& message,
                                 bool show_return = true) {
    return jumps_.show_placements_in_editor(placements, message, show_return);
  }
  bool show_site_travel_times() { return decisions_.show_site_travel_times(); }
  void open_automatic_planning_target(const QString& target_kind, const QString& target_id) {
    panel_placement_.open_automatic_planning_target(target_kind, target_id);
  }
  void automatic_planning_applied(int count, const QStringList& scope_class_ids) {
    panel_placement_.automatic_planning_applied(count, scope_class_ids);
  }

  // The notice of a rule change that breaks placed lessons; its "show" answer shows them.
  void show_rule_change_impact(const RuleChangeImpact& impact);

 private:
  void connect_editor_requests();
  void connect_view_controls();
  void connect_session();

  TimetableEditorContext context_;
  EditorFeedback feedback_;
  EditorViewState view_state_;
  EditorJumps jumps_;
  EditorRoomCommands room_commands_;
  EditorPlacementDecisions decisions_;
  EditorPanelPlacement panel_placement_;
  EditorFullViewPlacement full_view_placement_;
};

}  // namespace zorvek
