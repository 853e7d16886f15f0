#pragma once

#include <QPointer>

class QWidget;

namespace zorvek {

class ContextualHelpDialog;
class PageNavigator;
class SettingsStore;
class UpdateFlow;
class WindowFeedback;
struct WindowDialogs;

// The window's start-up notice, its one contextual help window and the about dialog.
class HelpAndNotices {
 public:
  HelpAndNotices(QWidget& window, WindowFeedback& feedback, const WindowDialogs& dialogs, SettingsStore& settings,
                 const PageNavigator& navigator, UpdateFlow& update_flow);

  // The notices of the program's start, once the window shows.
  bool show_startup_notices() { return show_startup_support_contact_notice(); }
  // The one-time support-contact notice shows only with prompts and only until it has been
  // closed once; true when it was shown. Update offers wait while it is open.
  bool show_startup_support_contact_notice();
  bool support_contact_notice_open() const { return support_contact_notice_open_; }
  // The one help window, switched to the topic of the current page and shown.
  ContextualHelpDialog* show_contextual_help();
  void show_about_dialog();

 private:
  QWidget& window_;
  WindowFeedback& feedback_;
  const WindowDialogs& dialogs_;
  SettingsStore& settings_;
  const PageNavigator& navigator_;
  UpdateFlow& update_flow_;
  QPointer<ContextualHelpDialog> contextual_help_dialog_;
  bool support_contact_notice_open_ = false;
};

}  // namespace zorvek
