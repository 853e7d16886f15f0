/*
 * Forwards the project workflow's calls to the timetable editor controller and answers its undo
 * question from the command stack. The project id is read from the service at the moment of the
 * call, so the service must already hold the new project when project_opened() or
 * project_created() runs.
 */
#include "ui/shell/editor_side.h"

#include "application/project/project_service.h"
#include "editing_session/session_commands.h"
#include "ui/timetable/card_shelf_settings.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_page.h"

#include <QUndoStack>

namespace zorvek {

EditorSide::EditorSide(TimetableEditorController& editor, TimetableEditorPage& page, SessionCommands& commands,
                       const ProjectService& project_service, SettingsStore& settings)
    : editor_(editor), page_(page), commands_(commands), project_service_(project_service), settings_(settings) {}

void EditorSide::project_opened() { editor_.project_opened(project_service_.project().metadata.id); }

void EditorSide::project_created() { editor_.project_created(project_service_.project().metadata.id); }

void EditorSide::refresh_controls() { editor_.refresh_timetable_controls(); }

QString EditorSide::default_view_project_id() const { return editor_.default_view_project_id(); }

void EditorSide::restore_default_view_project_id(const QString& project_id) {
  editor_.restore_default_view_project_id(project_id);
}

// QUndoStack::count() includes commands that were undone and can be redone, so the answer stays
// true after undoing everything.
bool EditorSide::has_undo_history() const { return commands_.undo_stack().count() > 0; }

void EditorSide::shut_down() {
  page_.store_settings();
  store_card_shelf_height(settings_, *page_.drawer());
}

}  // namespace zorvek
