// A new project from a KRÉTA weekly timetable: the file is read into a preview and the project
// built on the import worker; the review in between runs on the GUI thread. The open project
// is touched only at the end, when the built project takes its place.
#include "application/project/project_service.h"
#include "domain/school_year.h"
#include "importing/import_errors.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "ui/shell/background_work.h"
#include "ui/shell/main_window.h"
#include "ui/shell/project_workflow.h"

#include <QStackedWidget>
#include <QTimer>

namespace zorvek {

namespace {

const QString TIMETABLE_IMPORT_FAILED = QStringLiteral("A KRÉTA-órarend nem importálható");

}  // namespace

bool MainWindow::import_kreta_timetable(const std::optional<QString>& path) {
  // One new project at a time: the running new-project wizard comes back to the front.
  if (wizard_workspace_) {
    pages_->setCurrentWidget(wizard_workspace_);
    return false;
  }
  if (background_work_->refuse_while_running() || project_workflow_->refuse_during_planning_run()) return false;
  if (!project_workflow_->prepare_recovery_for_new_project()) return false;
  QString file = path.value_or(QString());
  if (!path) {
    if (interactive_prompts_ && !dialogs_.imports.kreta_timetable_guide(this)) return false;
    file = dialogs_.open_file(this, QStringLiteral("KRÉTA kész órarend kiválasztása"),
                              project_workflow_->dialog_initial_folder(), QStringLiteral("KRÉTA órarend (*.xlsx)"));
    if (file.isEmpty()) return false;
  }
  const auto report = [this](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const ImportCancelledError&) {
      show_status(QStringLiteral("Az órarend importálása megszakítva."), 5000);
    } catch (const ZorvekError&) {
      show_error(TIMETABLE_IMPORT_FAILED, error);
    } catch (const std::invalid_argument&) {
      show_error(TIMETABLE_IMPORT_FAILED, error);
    } catch (const std::system_error&) {
      show_error(TIMETABLE_IMPORT_FAILED, error);
    }
    return false;
  };
  KretaTimetablePreview preview;
  try {
    preview = std::any_cast<KretaTimetablePreview>(background_work_->run_import_step(
        QStringLiteral("A KRÉTA-órarend ellenőrzése…"), [file](const CancellationTest& cancelled) {
          return std::any(KretaTimetableImportService().preview(file, cancelled));
        }));
  } catch (...) {
    return report(std::current_exception());
  }
  const QString school_year = default_school_year(today_());
  const std::optional<KretaTimetableReviewAnswer> review =
      dialogs_.imports.kreta_timetable_review(this, preview, school_year);
  if (!review) return false;
  const KretaTimetableProjectDetails details{.institution_name = review->institution_name.trimmed(),
                                             .display_name = review->display_name.trimmed(),
                                             .school_year = school_year,
                                             .group_classes = review->group_classes};
  ProjectAggregate built;
  try {
    built = std::any_cast<ProjectAggregate>(background_work_->run_import_step(
        QStringLiteral("Az elhelyezett órák betöltése…"),
        [reviewed = review->preview, details](const CancellationTest& cancelled) {
          return std::any(KretaTimetableImportService().build_project(reviewed, details, cancelled));
        }));
  } catch (...) {
    return report(std::current_exception());
  }
  if (!project_workflow_->activate_new_project(built)) return false;
  show_editor();
  update_project_header();
  // The new project has no file yet: its recovery snapshot is written at once.
  project_workflow_->write_first_snapshot();
  show_status(QStringLiteral("%1 óra importálva új projektbe · Mentsd el a projektet. Az intézményrészek és a "
                             "csengetés az Adatok felületen állítható be.")
                  .arg(review->preview.lesson_count()),
              15000);
  return true;
}

}  // namespace zorvek
