// The one gate before the program ends, and the final stop after it.
#include "application/project/project_service.h"
#include "application/project/settings_store.h"
#include "ui/timetable/card_shelf_settings.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/shell/background_work.h"
#include "ui/shell/main_window.h"
#include "ui/shell/update_flow.h"

#include <QCloseEvent>
#include <QTimer>

namespace zorvek {

// Decides whether the program may end and then carries out the last writes. closeEvent calls
// prepare_shutdown, which can still refuse, and only after its consent finish_shutdown, which
// cannot. The two share shutdown_prepared_, which makes a repeated prepare answer yes without
// asking again, and shutdown_discard_selected_, which carries the user's choice to the final stop.
bool MainWindow::prepare_shutdown(bool for_update) {
  if (shutdown_prepared_) return true;
  if (background_work_->refuse_while_running()) return false;
  bool discard = false;
  if (interactive_prompts_ && !suppress_close_prompt_) {
    // Unsaved edits are asked about for an update too; with nothing unsaved, an update passes
    // without a question while an ordinary close still asks.
    if (has_active_project_ && project_service_->dirty()) {
      switch (unsaved_decision()) {
        case UnsavedChangesDecision::Cancel:
          return false;
        case UnsavedChangesDecision::Save:
          // A save that does not succeed keeps the program open, so the edits stay in the window.
          if (!save_project()) return false;
          break;
        case UnsavedChangesDecision::Discard:
          discard = true;
          break;
      }
    } else if (!for_update &&
               !dialogs_.ask(this, {.title = QStringLiteral("ZORVEK Ridevuz bezárása"),
                                    .text = QStringLiteral("Biztosan bezárod a ZORVEK Ridevuzt?"),
                                    .informative_text = QStringLiteral(
                                        "A projekt mentett állapotban van. A bezárás után bármikor újra megnyithatod."),
                                    .accept_text = QStringLiteral("Bezárás")})) {
      return false;
    }
  } else if (autosave_timer_->isActive() && has_active_project_ && project_service_->dirty()) {
    // Nobody is asked: the edits of the last moments reach the file or the snapshot first.
    autosave_timer_->stop();
    perform_autosave();
  }
  // The planning child and the page's pool stop before anything else goes.
  if (!shut_down_automatic_planning()) return false;
  // Set after the last possible refusal, so a refused attempt leaves no trace and the next one
  // runs all the checks again.
  shutdown_prepared_ = true;
  shutdown_discard_selected_ = discard;
  return true;
}

void MainWindow::finish_shutdown() {
  update_flow_->stop();
  autosave_timer_->stop();
  // The recovery data goes only on an explicit discard, and after the autosave timer has stopped,
  // so the timer cannot write it anew.
  if (shutdown_discard_selected_) project_service_->discard_current_recovery();
  editor_page_->store_settings();
  store_card_shelf_height(*settings_, *editor_page_->drawer());
  settings_->sync();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Starts as false, so an exception during the preparation leaves the event ignored and the
  // window open.
  bool may_close = false;
  guarded(QStringLiteral("A program bezárása nem sikerült"), [this, &may_close] {
    may_close = prepare_shutdown(false);
    if (may_close) finish_shutdown();
  });
  if (may_close) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace zorvek
