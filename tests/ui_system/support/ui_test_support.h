#pragma once

#include "tests/support/qstring_printer.h"

#include <QString>
#include <QStringList>
#include <QtMessageHandler>

#include <vector>

class QMenu;
class QWidget;

namespace zorvek::testing {

// Installs the program's look once per test run: Fusion style, Inter fonts, application
// stylesheet and light palette, in the start-up order.
void install_application_theme();

// Saves a picture of a widget as <build>/tests/ui_system/screenshots/<name>.png, and fails the
// running test where a text in it is cut off or its buttons overlap (readable_layout.h).
void save_screenshot(QWidget& widget, const QString& name);
// Only saves the picture: for a contact sheet of widgets built out of their context (the
// stylesheet gallery), where sample texts on icon buttons are not what the program shows.
// A window that a window manager frames is taken from the screen with its frame and title bar.
void save_picture(QWidget& widget, const QString& name);

// Waits up to two seconds for the window manager to put its frame around a shown window: until
// then the window reports no frame, and a check of its frame would judge the bare client area.
// True once framed; false on a platform that draws no frames (offscreen) or when none came.
bool wait_for_window_frame(const QWidget& window);

// The texts of a menu's entries, separators left out.
QStringList menu_entry_texts(const QMenu& menu);

// The widgets that Tab walks through in a window, in its order: the enabled widgets of the
// focus chain that take focus by Tab and that the window shows.
std::vector<QWidget*> tab_chain(QWidget& window);

// Collects the warnings and errors that the toolkit logs while it lives.
class CapturedMessages {
 public:
  CapturedMessages();
  ~CapturedMessages();
  CapturedMessages(const CapturedMessages&) = delete;
  CapturedMessages& operator=(const CapturedMessages&) = delete;

  QStringList warnings() const;

 private:
  QtMessageHandler previous_;
};

}  // namespace zorvek::testing

#include <QString>
#include <ostream>

