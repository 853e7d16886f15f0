// The class repair offer of the main window: a lesson card or teaching task that the class
// structure blocks leads here instead of to an error box.
#include "domain/errors.h"
#include "editing_session/editing_session.h"
#include "ui/data/data_center_page.h"
#include "ui/lesson_cards/project_repair_dialog.h"
#include "ui/shell/main_window.h"


namespace zorvek {

bool MainWindow::offer_project_repair(const ProjectIntegrityReport& report) {
  const int classes = classes_to_repair(report);
  if (!interactive_prompts_) {
    // A report without class errors names what blocks the card instead of "0 classes".
    const QStringList others = unrepaired_problem_titles(report);
    show_status(classes == 0 && !others.isEmpty()
                    ? QStringLiteral("Az órakártya még nem hozható létre; az Adatokban javítandó: %1.")
                          .arg(others.join(QStringLiteral(", ")))
                    : QStringLiteral("Az órakártya még nem hozható létre; %1 aktív osztály adatai javításra szorulnak.")
                          .arg(classes),
                6000);
    return false;
  }
  // The repair is a domain edit outside the undo stack, so it empties the editor's history;
  // the dialog says so when there is history to lose.
  const bool clears_undo_history = session_->undo_stack().count() > 0;
  const RepairChoice choice = dialogs_.lesson_commands.repair_project(this, report, clears_undo_history);
  if (choice.open_data_requested) {
    show_data_center();
    data_center()->show_section(QStringLiteral("classes"));
    return false;
  }
  if (!choice.candidate) return false;
  bool changed = false;
  try {
    // Planned against the project as it is now and applied as one validated publish: a
    // refused plan or a failed validation leaves the project as it was.
    ProjectIntegrityService integrity(*project_service_);
    changed = integrity.apply_class_repair(integrity.build_common_class_repair_plan(*choice.candidate));
  } catch (const ZorvekError&) {
    show_error(QStringLiteral("A projektadatok nem javíthatók"), std::current_exception());
    return false;
  }
  if (changed) {
    show_status(QStringLiteral("A projekt osztálykapcsolatai javítva. Az órakártya létrehozása újra megpróbálható."),
                6000);
  }
  return changed;
}

}  // namespace zorvek
