// The start-up notices, the contextual help window, the about dialog and the window's one
// secondary dialog, with the master-data dialogs that the window's commands open in it: the
// basic settings and the teacher list, both over the session's master data service.
#include "application/project/settings_store.h"
#include "editing_session/editing_session.h"
#include "ui/data/settings_dialog.h"
#include "ui/data/teachers_dialog.h"
#include "ui/help/contextual_help_dialog.h"
#include "ui/help/support_contact_notice_dialog.h"
#include "ui/shell/main_window.h"

#include "ui/shell/dialog_slot.h"
#include "ui/shell/update_flow.h"

#include <QScopeGuard>
#include <QStackedWidget>

namespace zorvek {

bool MainWindow::show_startup_notices() { return show_startup_support_contact_notice(); }

bool MainWindow::show_startup_support_contact_notice() {
  const QString seen_key = QString::fromLatin1(SUPPORT_CONTACT_NOTICE_SETTING);
  // Without prompts nothing is stored either, so the notice still comes at a start with them.
  if (!interactive_prompts_) return false;
  if (settings_->value(seen_key, false).toBool()) return false;
  if (startup_support_contact_notice_open_) return false;
  startup_support_contact_notice_open_ = true;
  update_flow_->hold_offers();
  // Also when the notice fails, the window must not go on believing that it is open.
  // An update offer held back meanwhile is shown right after the notice.
  const auto closed = qScopeGuard([this] {
    startup_support_contact_notice_open_ = false;
    update_flow_->release_offers();
  });
  dialogs_.support_contact_notice(this);
  // Written only once the notice has closed: a program ended while it is open shows it again.
  settings_->setValue(seen_key, true);
  settings_->sync();
  return true;
}

ContextualHelpDialog* MainWindow::show_contextual_help() {
  const QString context = page_navigator_->help_topic();
  if (!contextual_help_dialog_) {
    contextual_help_dialog_ = new ContextualHelpDialog(context, this);
  } else {
    contextual_help_dialog_->set_context(context);
  }
  contextual_help_dialog_->show();
  contextual_help_dialog_->raise();
  contextual_help_dialog_->activateWindow();
  return contextual_help_dialog_;
}

void MainWindow::show_about_dialog() {
  last_notice_ = QStringLiteral("ZORVEK Ridevuz névjegye");
  if (!interactive_prompts_) {
    show_status(last_notice_, 5000);
    return;
  }
  try {
    dialogs_.about(this);
  } catch (...) {
    // A broken installation (the logo missing) is reported; the window carries on.
    show_error(QStringLiteral("A névjegy nem jeleníthető meg"), std::current_exception());
  }
}

QDialog* MainWindow::open_dialog(const std::function<QDialog*(QWidget*)>& make) { return dialog_slot_->open(make); }

QDialog* MainWindow::open_settings_dialog() {
  if (!has_active_project()) {
    page_navigator_->show_start_center();
    return nullptr;
  }
  return open_dialog([this](QWidget* parent) {
    auto* dialog = new SettingsDialog(parent, session_->master_data_service());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->set_interactive_prompts(interactive_prompts_);
    return dialog;
  });
}

QDialog* MainWindow::open_teachers_dialog() {
  if (!has_active_project()) {
    page_navigator_->show_start_center();
    return nullptr;
  }
  return open_dialog([this](QWidget* parent) {
    auto* dialog = new TeachersDialog(parent, session_->master_data_service());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->set_interactive_prompts(interactive_prompts_);
    return dialog;
  });
}

}  // namespace zorvek
