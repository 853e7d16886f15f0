#include "tests/ui_system/support/ui_test_support.h"

#include "ui_system/font_loader.h"
#include "ui_system/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QMutex>
#include <QStyleFactory>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace zorvek::testing {

namespace {

QMutex messages_mutex;
QStringList collected_messages;

void collect_message(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg) {
    return;
  }
  const QMutexLocker lock(&messages_mutex);
  collected_messages.append(message);
}

}  // namespace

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

void save_screenshot(QWidget& widget, const QString& name) {
  const QDir folder(QStringLiteral(ZORVEK_SCREENSHOT_DIR));
  ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
  widget.ensurePolished();
  // Lay out what changed since the last pass, as the event loop would before painting.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  const QString path = folder.filePath(name + QStringLiteral(".png"));
  EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

namespace {

QString clipped_line(const QWidget& widget, const QString& text, int needed, int given) {
  return QStringLiteral("%1 „%2”: %3 px > %4 px")
      .arg(QString::fromLatin1(widget.metaObject()->className()), text, QString::number(needed), QString::number(given));
}

// The room a widget's text needs against the room it has; nothing when it fits or has no text.
std::optional<QString> clipped(const QWidget& widget) {
  if (widget.property("zorvekElides").toBool()) return std::nullopt;
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    if (label->text().isEmpty() || label->textFormat() == Qt::RichText) return std::nullopt;
    if (label->wordWrap()) {
      const int needed = label->heightForWidth(label->width());
      if (needed > label->height() + 1) return clipped_line(widget, label->text(), needed, label->height());
      return std::nullopt;
    }
    const int needed = label->minimumSizeHint().width();
    if (needed > label->width() + 1) return clipped_line(widget, label->text(), needed, label->width());
    return std::nullopt;
  }
  if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    if (button->text().isEmpty()) return std::nullopt;
    const int needed = button->sizeHint().width();
    if (needed > button->width() + 1) return clipped_line(widget, button->text(), needed, button->width());
    return std::nullopt;
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
    if (combo->currentText().isEmpty() || combo->isEditable()) return std::nullopt;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.currentText = combo->currentText();
    option.editable = false;
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                       combo);
    const int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
    if (needed > field.width() + 1) return clipped_line(widget, combo->currentText(), needed, field.width());
  }
  return std::nullopt;
}

}  // namespace

QStringList clipped_texts(const QWidget& root) {
  QStringList found;
  QList<const QWidget*> widgets{&root};
  for (const QWidget* child : root.findChildren<QWidget*>()) widgets.append(child);
  for (const QWidget* widget : widgets) {
    if (!widget->isVisible() || widget->width() <= 0) continue;
    if (const std::optional<QString> line = clipped(*widget)) found.append(*line);
  }
  return found;
}

QStringList menu_entry_texts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) texts << action->text();
  }
  return texts;
}

CapturedMessages::CapturedMessages() {
  const QMutexLocker lock(&messages_mutex);
  collected_messages.clear();
  previous_ = qInstallMessageHandler(collect_message);
}

CapturedMessages::~CapturedMessages() { qInstallMessageHandler(previous_); }

QStringList CapturedMessages::warnings() const {
  const QMutexLocker lock(&messages_mutex);
  return collected_messages;
}

}  // namespace zorvek::testing
