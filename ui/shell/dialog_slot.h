#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;
class QWidget;

namespace zorvek {

class WindowFeedback;

// The window's one secondary dialog: a second request raises the open one instead of building
// another, and the window takes the focus back when it closes.
class DialogSlot : public QObject {
  Q_OBJECT

 public:
  DialogSlot(QWidget& window, WindowFeedback& feedback);

  // The open dialog, raised and activated; none when no such dialog is visible.
  QDialog* raise_active();
  // An open dialog is raised and returned, whatever `make` would build; otherwise `make` builds
  // it with the window as parent and it opens window-modally without blocking.
  QDialog* open(const std::function<QDialog*(QWidget*)>& make);
  // The dialog while it is shown, else none.
  QDialog* shown() const;

 private:
  void finished(QDialog* dialog);

  QWidget& window_;
  WindowFeedback& feedback_;
  QPointer<QDialog> active_;
};

}  // namespace zorvek
