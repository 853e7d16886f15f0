// The class repair offer of the main window: a lesson card or teaching task that the class
// structure blocks leads here instead of to an error box.
#include "domain/errors.h"
#include "ui/main_window/data_center_page.h"
#include "ui/main_window/foundation_main_window.h"

namespace zorvek {

bool FoundationMainWindow::offer_project_repair(const ProjectIntegrityReport& report) {
  const int classes = classes_to_repair(report);
  if (!interactive_prompts_) {
    show_status(QStringLiteral("Az órakártya még nem hozható létre; %1 aktív osztály adatai javításra szorulnak.")
                    .arg(classes),
                6000);
    return false;
  }
  const RepairChoice choice = dialogs_.lesson_commands.repair_project(this, report);
  if (choice.open_data_requested) {
    show_data_center();
    data_center_->show_section(QStringLiteral("classes"));
    return false;
  }
  if (!choice.candidate) return false;
  bool changed = false;
  try {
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
