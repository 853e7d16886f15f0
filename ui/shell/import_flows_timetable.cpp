// A new project from a KRÉTA weekly timetable: the file is read into a preview and the project
// built on the import worker; the review in between runs on the GUI thread. The open project
// is touched only at the end, when the built project takes its place.
#include "ui/shell/import_flows.h"

#include "ui/shell/flow_collaborators.h"
#include "ui/shell/shell_frame.h"

#include "domain/errors.h"
#include "domain/school_year.h"
#include "importing/import_errors.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "ui/shell/background_work.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/window_feedback.h"

#include <QStackedWidget>

#include <stdexcept>
#include <system_error>

namespace zorvek {

namespace {

const QString TIMETABLE_IMPORT_FAILED = QStringLiteral("A KRÉTA-órarend nem importálható");

}  // namespace

bool ImportFlows::import_kreta_timetable(const std::optional<QString>& path) {
  // One new project at a time: the running new-project wizard comes back to the front.
  if (QWidget* wizard = parts_.navigation.wizard_workspace()) {
    parts_.pages->setCurrentWidget(wizard);
    return false;
  }
  if (background_work_.refuse_while_running() || !parts_.workflow.prepare_new_project()) return false;
  QString file = path.value_or(QString());
  if (!path) {
    if (feedback_.interactive_prompts() && !dialogs_.imports.kreta_timetable_guide(feedback_.dialog_parent())) {
      return false;
    }
    file = dialogs_.open_file(feedback_.dialog_parent(), QStringLiteral("KRÉTA kész órarend kiválasztása"),
                              parts_.workflow.dialog_initial_folder(), QStringLiteral("KRÉTA órarend (*.xlsx)"));
    if (file.isEmpty()) return false;
  }
  const auto report = [this](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const ImportCancelledError&) {
      feedback_.show_status(QStringLiteral("Az órarend importálása megszakítva."), 5000);
    } catch (const ZorvekError&) {
      feedback_.show_error(TIMETABLE_IMPORT_FAILED, error);
    } catch (const std::invalid_argument&) {
      feedback_.show_error(TIMETABLE_IMPORT_FAILED, error);
    } catch (const std::system_error&) {
      feedback_.show_error(TIMETABLE_IMPORT_FAILED, error);
    }
    return false;
  };
  KretaTimetablePreview preview;
  try {
    preview = std::any_cast<KretaTimetablePreview>(background_work_.run_import_step(
        QStringLiteral("A KRÉTA-órarend ellenőrzése…"), [file](const CancellationTest& cancelled) {
          return std::any(KretaTimetableImportService().preview(file, cancelled));
        }));
  } catch (...) {
    return report(std::current_exception());
  }
  const QString school_year = default_school_year(today_());
  const std::optional<KretaTimetableReviewAnswer> review =
      dialogs_.imports.kreta_timetable_review(feedback_.dialog_parent(), preview, school_year);
  if (!review) return false;
  const KretaTimetableProjectDetails details{.institution_name = review->institution_name.trimmed(),
                                             .display_name = review->display_name.trimmed(),
                                             .school_year = school_year,
                                             .group_classes = review->group_classes};
  ProjectAggregate built;
  try {
    built = std::any_cast<ProjectAggregate>(background_work_.run_import_step(
        QStringLiteral("Az elhelyezett órák betöltése…"),
        [reviewed = review->preview, details](const CancellationTest& cancelled) {
          return std::any(KretaTimetableImportService().build_project(reviewed, details, cancelled));
        }));
  } catch (...) {
    return report(std::current_exception());
  }
  if (!parts_.workflow.activate_new_project(built)) return false;
  parts_.navigation.show_editor();
  parts_.frame.update_header();
  // The new project has no file yet: its recovery snapshot is written at once.
  parts_.workflow.write_first_snapshot();
  feedback_.show_status(
      QStringLiteral("%1 óra importálva új projektbe · Mentsd el a projektet. Az intézményrészek és a "
                     "csengetés az Adatok felületen állítható be.")
          .arg(review->preview.lesson_count()),
      15000);
  return true;
}

}  // namespace zorvek
