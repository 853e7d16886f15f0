// The controller's frame: what it is built over and its ways to the host.
#include "ui/timetable/timetable_editor_controller.h"

#include "models/editing_session.h"
#include "ui/timetable/timetable_editor_host.h"

namespace zorvek {

TimetableEditorController::TimetableEditorController(TimetableEditorHost& host, EditingSession& session,
                                                     SettingsStore& settings, TimetableEditorPage* page,
                                                     ViewControls* view_controls, TimetableEditorOptions options)
    : host_(host),
      session_(&session),
      settings_(&settings),
      editor_page_(page),
      view_controls_(view_controls),
      editor_decisions_(options.decisions ? std::move(*options.decisions) : modal_editor_decisions()),
      timetable_attention_motion_enabled_(options.motion_enabled) {
  install_decision_hooks();
  read_timetable_preferences();
  connect_editor_requests();
  refresh_timetable_controls();
}

TimetableEditorController::~TimetableEditorController() = default;

void TimetableEditorController::project_opened(const QString& project_id) {
  default_editor_view_project_id_ = project_id;
  refresh_timetable_controls();
}

void TimetableEditorController::project_created(const QString& project_id) {
  pending_default_editor_view_project_id_ = project_id;
  refresh_timetable_controls();
}

void TimetableEditorController::guarded(const QString& title, const std::function<void()>& body) {
  try {
    body();
  } catch (...) {
    host_.show_error(title, std::current_exception());
  }
}

void TimetableEditorController::show_status(const QString& text, int timeout_ms) {
  host_.show_status(text, timeout_ms);
}

QWidget* TimetableEditorController::dialog_parent() const { return host_.dialog_parent(); }

}  // namespace zorvek
