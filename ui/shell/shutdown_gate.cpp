#include "ui/shell/shutdown_gate.h"

#include "application/project/autosave_service.h"
#include "application/project/project_service.h"
#include "application/project/settings_store.h"
#include "ui/decision_dialogs.h"
#include "ui/shell/background_work.h"
#include "ui_system/window_feedback.h"

#include <optional>
#include <utility>

namespace zorvek {

ShutdownGate::ShutdownGate(OpenProjectWorkflow& workflow, WindowFeedback& feedback, BackgroundWork& background_work,
                           ProjectService& project_service, SettingsStore& settings, AutosaveService& autosave_service)
    : workflow_(workflow),
      feedback_(feedback),
      background_work_(background_work),
      project_service_(project_service),
      settings_(settings),
      autosave_service_(autosave_service) {}

bool ShutdownGate::prepare(bool for_update) {
  if (prepared_) return true;
  if (background_work_.refuse_while_running()) return false;
  // An autosave still writing may leave nothing unsaved: nobody is asked about that.
  autosave_service_.settle_write();
  bool discard = false;
  if (feedback_.interactive_prompts() && !suppress_close_prompt_) {
    if (project_service_.project_open() && project_service_.dirty()) {
      const UnsavedChangesDecision settled = workflow_.settle_unsaved(std::nullopt);
      if (settled == UnsavedChangesDecision::Cancel) return false;
      discard = settled == UnsavedChangesDecision::Discard;
    } else if (!for_update &&
               !feedback_.ask({.title = QStringLiteral("ZORVEK Ridevuz bezárása"),
                               .text = QStringLiteral("Biztosan bezárod a ZORVEK Ridevuzt?"),
                               .informative_text = QStringLiteral(
                                   "A projekt mentett állapotban van. A bezárás után bármikor újra megnyithatod."),
                               .accept_text = QStringLiteral("Bezárás")})) {
      return false;
    }
  } else if (autosave_service_.pending() && project_service_.project_open() && project_service_.dirty()) {
    // Nobody is asked: the edits of the last moments reach the file or the snapshot first.
    workflow_.perform_autosave();
  }
  // Each participant has its say: the planning child and the page's pool stop before anything
  // else goes.
  if (!participants_.agree()) return false;
  prepared_ = true;
  discard_selected_ = discard;
  return true;
}

void ShutdownGate::abandon_prepared() {
  prepared_ = false;
  discard_selected_ = false;
}

void ShutdownGate::finish() {
  autosave_service_.stop();
  if (discard_selected_) project_service_.discard_current_recovery();
  // The participants stop (the update flow, the editor's view settings) before the settings
  // reach their file.
  participants_.shut_down();
  settings_.sync();
}

}  // namespace zorvek
