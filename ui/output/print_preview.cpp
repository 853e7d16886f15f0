/*
 * Puts Hungarian labels on a Qt print preview dialog by looking up the English texts of its
 * actions.
 */
#include "ui/output/print_preview.h"

#include <QAction>
#include <QToolButton>
#include <QWidget>

namespace zorvek {

// The match is exact and case-sensitive once the marks are gone: "Page set&up" becomes "Page
// setup" and is found, "Page Setup" is not.
std::optional<QString> print_preview_action_label(const QString& qt_text) {
  const QString plain = QString(qt_text).remove(QLatin1Char('&')).trimmed();
  for (const auto& [english, hungarian] : PRINT_PREVIEW_ACTION_LABELS) {
    if (plain == QLatin1String(english)) return QString::fromUtf8(hungarian);
  }
  return std::nullopt;
}

void localize_print_preview_dialog(QWidget& dialog) {
  for (QAction* action : dialog.findChildren<QAction*>()) {
    const std::optional<QString> label = print_preview_action_label(action->text());
    // An action already relabelled finds no match either, so a second call leaves it alone.
    if (!label) continue;
    action->setText(*label);
    action->setToolTip(*label);
    action->setStatusTip(*label);
  }
  for (QToolButton* button : dialog.findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
    button->setToolTip(QStringLiteral("További eszközök"));
    button->setAccessibleName(QStringLiteral("További előnézeti eszközök"));
  }
}

}  // namespace zorvek
