/*
 * Turns a weekly timetable file into a new open project, in one function that runs from top to
 * bottom. Two steps go through the background work: the first reads the file into a preview, the
 * second builds the project from the reviewed preview and the entered details. The review dialog
 * stands between them, and every refusal, cancellation or reported failure returns false before
 * the built project is activated. Activation must come before the editor, the header and the first
 * snapshot, since these follow the new project.
 */
#include "ui/shell/kreta_timetable_project_import.h"

#include "domain/errors.h"
#include "domain/project_aggregate.h"
#include "domain/school_year.h"
#include "importing/import_errors.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "ui/shell/background_work.h"
#include "ui/shell/flow_collaborators.h"
#include "ui/shell/import_flows_parts.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/window_feedback.h"

#include <QStackedWidget>

#include <any>
#include <stdexcept>
#include <system_error>

namespace zorvek {

namespace {

const QString TIMETABLE_IMPORT_FAILED = QStringLiteral("A KRÉTA-órarend nem importálható");

}  // namespace

bool import_kreta_timetable_project(const KretaTimetableImportRoad& road, const std::optional<QString>& path) {
  WindowFeedback& feedback = road.feedback;
  BackgroundWork& background_work = road.background_work;
  const WindowDialogs& dialogs = road.dialogs;
  const ImportFlowsParts& parts = road.parts;
  // One new project at a time: the running new-project wizard comes back to the front.
  if (QWidget* wizard = parts.navigation.wizard_workspace()) {
    parts.pages->setCurrentWidget(wizard);
    return false;
  }
  // The order matters: the preparation for a new project is not started while background work
  // refuses it. Both come before the file is asked for.
  if (background_work.refuse_while_running() || !parts.workflow.prepare_new_project()) return false;
  QString file = path.value_or(QString());
  if (!path) {
    if (feedback.interactive_prompts() && !dialogs.imports.kreta_timetable_guide(feedback.dialog_parent())) {
      return false;
    }
    file = dialogs.open_file(feedback.dialog_parent(), QStringLiteral("KRÉTA kész órarend kiválasztása"),
                             parts.workflow.dialog_initial_folder(), QStringLiteral("KRÉTA órarend (*.xlsx)"));
    if (file.isEmpty()) return false;
  }
  // Rethrows the stored exception to sort it by type: a cancellation gets a brief status message,
  // the listed failures an error. Any other type leaves the lambda and reaches the caller. It
  // always returns false, so a catch block can return its result directly.
  const auto report = [&feedback](std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const ImportCancelledError&) {
      feedback.show_status(QStringLiteral("Az órarend importálása megszakítva."), 5000);
    } catch (const ZorvekError&) {
      feedback.show_error(TIMETABLE_IMPORT_FAILED, error);
    } catch (const std::invalid_argument&) {
      feedback.show_error(TIMETABLE_IMPORT_FAILED, error);
    } catch (const std::system_error&) {
      feedback.show_error(TIMETABLE_IMPORT_FAILED, error);
    }
    return false;
  };
  KretaTimetablePreview preview;
  try {
    // The task hands its result back as std::any, so the type in the cast must match the one
    // wrapped in the lambda. The path is captured by value, which gives the task its own copy.
    preview = std::any_cast<KretaTimetablePreview>(background_work.run_import_step(
        QStringLiteral("A KRÉTA-órarend ellenőrzése…"), [file](const CancellationTest& cancelled) {
          return std::any(KretaTimetableImportService().preview(file, cancelled));
        }));
  } catch (...) {
    return report(std::current_exception());
  }
  // Computed once, so the review and the built project use the same school year.
  const QString school_year = default_school_year(road.today());
  const std::optional<KretaTimetableReviewAnswer> review =
      dialogs.imports.kreta_timetable_review(feedback.dialog_parent(), preview, school_year);
  if (!review) return false;
  const KretaTimetableProjectDetails details{.institution_name = review->institution_name.trimmed(),
                                             .display_name = review->display_name.trimmed(),
                                             .school_year = school_year,
                                             .group_classes = review->group_classes};
  ProjectAggregate built;
  try {
    // Builds from the preview the review returned, not from the one first read, so what the review
    // changed is kept.
    built = std::any_cast<ProjectAggregate>(background_work.run_import_step(
        QStringLiteral("Az elhelyezett órák betöltése…"),
        [reviewed = review->preview, details](const CancellationTest& cancelled) {
          return std::any(KretaTimetableImportService().build_project(reviewed, details, cancelled));
        }));
  } catch (...) {
    return report(std::current_exception());
  }
  if (!parts.workflow.activate_new_project(built)) return false;
  parts.navigation.show_editor();
  parts.frame.update_header();
  // The new project has no file yet: its recovery snapshot is written at once.
  parts.workflow.write_first_snapshot();
  feedback.show_status(
      QStringLiteral("%1 óra importálva új projektbe · Mentsd el a projektet. Az intézményrészek és a "
                     "csengetés az Adatok felületen állítható be.")
          .arg(review->preview.lesson_count()),
      15000);
  return true;
}

}  // namespace zorvek
