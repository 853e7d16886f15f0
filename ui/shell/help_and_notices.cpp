#include "ui/shell/help_and_notices.h"

#include "application/project/settings_store.h"
#include "ui/help/contextual_help_dialog.h"
#include "ui/help/support_contact_notice_dialog.h"
#include "ui/shell/page_navigator.h"
#include "ui/shell/update_flow.h"
#include "ui/shell/window_dialogs.h"
#include "ui_system/window_feedback.h"

#include <QScopeGuard>

namespace zorvek {

HelpAndNotices::HelpAndNotices(QWidget& window, WindowFeedback& feedback, const WindowDialogs& dialogs,
                               SettingsStore& settings, const PageNavigator& navigator, UpdateFlow& update_flow)
    : window_(window),
      feedback_(feedback),
      dialogs_(dialogs),
      settings_(settings),
      navigator_(navigator),
      update_flow_(update_flow) {}

bool HelpAndNotices::show_startup_support_contact_notice() {
  const QString seen_key = QString::fromLatin1(SUPPORT_CONTACT_NOTICE_SETTING);
  // Without prompts nothing is stored either, so the notice still comes at a start with them.
  if (!feedback_.interactive_prompts()) return false;
  if (settings_.value(seen_key, false).toBool()) return false;
  if (support_contact_notice_open_) return false;
  support_contact_notice_open_ = true;
  update_flow_.hold_offers();
  // Also when the notice fails, the window must not go on believing that it is open.
  // An update offer held back meanwhile is shown right after the notice.
  const auto closed = qScopeGuard([this] {
    support_contact_notice_open_ = false;
    update_flow_.release_offers();
  });
  dialogs_.support_contact_notice(&window_);
  // Written only once the notice has closed: a program ended while it is open shows it again.
  settings_.setValue(seen_key, true);
  settings_.sync();
  return true;
}

ContextualHelpDialog* HelpAndNotices::show_contextual_help() {
  const QString context = navigator_.help_topic();
  if (!contextual_help_dialog_) {
    contextual_help_dialog_ = new ContextualHelpDialog(context, &window_);
  } else {
    contextual_help_dialog_->set_context(context);
  }
  contextual_help_dialog_->show();
  contextual_help_dialog_->raise();
  contextual_help_dialog_->activateWindow();
  return contextual_help_dialog_;
}

void HelpAndNotices::show_about_dialog() {
  const QString notice = QStringLiteral("ZORVEK Ridevuz névjegye");
  feedback_.record_notice(notice);
  if (!feedback_.interactive_prompts()) {
    feedback_.show_status(notice, 5000);
    return;
  }
  try {
    dialogs_.about(&window_);
  } catch (...) {
    // A broken installation (the logo missing) is reported; the window carries on.
    feedback_.show_error(QStringLiteral("A névjegy nem jeleníthető meg"), std::current_exception());
  }
}

}  // namespace zorvek
