/*
 * Prepares the application's look for UI tests, saves pictures of widgets, and gathers menu texts,
 * tab order and Qt warnings for tests to compare. save_screenshot writes the picture first and
 * then runs the readable-layout checks, so a failing layout still leaves its picture behind.
 * Captured messages go through one list shared by the whole process, guarded by a mutex.
 */
#include "tests/ui_system/support/ui_test_support.h"

#include "tests/ui_system/support/readable_layout.h"
#include "ui_system/font_loader.h"
#include "ui_system/theme.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMutex>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QStyleFactory>
#include <QWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {

namespace {

QMutex messages_mutex;
QStringList collected_messages;

// Qt may call this from any thread, hence the lock. Messages are not passed on to the previous
// handler, so they stay out of the test output while a capture is active.
void collect_message(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) {
    return;
  }
  const QMutexLocker lock(&messages_mutex);
  collected_messages.append(message);
}

}  // namespace

// The static initialiser runs the setup once per process; later calls do nothing. A QApplication
// must exist before the first call.
void install_application_theme() {
  static const bool installed = [] {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    register_inter_fonts(*app);
    app->setStyleSheet(application_stylesheet());
    QApplication::setPalette(light_application_palette());
    return true;
  }();
  (void)installed;
}

void save_picture(QWidget& widget, const QString& name) {
  const QDir folder(QStringLiteral(ZORVEK_SCREENSHOT_DIR));
  // A failed ASSERT returns from this function only; save_screenshot still goes on to its layout
  // check.
  ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
  widget.ensurePolished();
  // Lay out what changed since the last pass, as the event loop would before painting.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const QString path = folder.filePath(name + QStringLiteral(".png"));
  const QRect frame = widget.frameGeometry();
  if (widget.isWindow() && widget.isVisible() && widget.screen() != nullptr && frame != widget.geometry()) {
    // What the screen shows, title bar included; the window's own picture would leave it out.
    QCoreApplication::processEvents();
    const QRect screen = widget.screen()->geometry();
    // Window id 0 grabs from the screen, with offsets relative to it: a frame at x 2000 on a
    // screen starting at 1920 is grabbed from 80.
    const QPixmap shown = widget.screen()->grabWindow(0, frame.x() - screen.x(), frame.y() - screen.y(), frame.width(),
                                                      frame.height());
    EXPECT_TRUE(shown.save(path)) << path.toStdString();
    return;
  }
  EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

bool wait_for_window_frame(const QWidget& window) {
  // The offscreen platform draws no title bar, so waiting would only use up the two seconds.
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
  return QTest::qWaitFor([&window] { return window.frameGeometry().height() > window.geometry().height(); }, 2000);
}

void save_screenshot(QWidget& widget, const QString& name) {
  save_picture(widget, name);
  // A picture is only worth keeping when what it shows is readable.
  expect_readable_layout(widget, name);
}

QStringList menu_entry_texts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  return texts;
}

std::vector<QWidget*> tab_chain(QWidget& window) {
  std::vector<QWidget*> chain;
  // The focus chain is a ring, so the walk ends on returning to the window, which is itself left
  // out.
  for (QWidget* widget = window.nextInFocusChain(); widget != &window; widget = widget->nextInFocusChain()) {
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(&window)) {
      chain.push_back(widget);
    }
  }
  return chain;
}

CapturedMessages::CapturedMessages() {
  const QMutexLocker lock(&messages_mutex);
  collected_messages.clear();
  previous_ = qInstallMessageHandler(collect_message);
}

// Captures that overlap must end in reverse order, or a wrong handler is put back.
CapturedMessages::~CapturedMessages() { qInstallMessageHandler(previous_); }

QStringList CapturedMessages::warnings() const {
  const QMutexLocker lock(&messages_mutex);
  return collected_messages;
}

}  // namespace zorvek::testing
