/*
 * Folds the control row away and back at the click of a button, and keeps the choice in the
 * settings when a store is given. The constructor restores the stored state, and later changes
 * pass through set_collapsed, which updates the content, row height, button and flag together.
 */
#include "ui/timetable/control_row_folding.h"

#include "application/project/settings_store.h"
#include "domain/text_rules.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icons.h"
#include "ui_system/metrics.h"
#include "ui_system/tokens.h"

namespace zorvek {

ControlRowFolding::ControlRowFolding(QWidget& row, QWidget& content, IconButton& button, SettingsStore* settings)
    : row_(row), content_(content), button_(button), settings_(settings) {
  QObject::connect(&button_, &QAbstractButton::clicked, &row_,
                   guarded("ViewControls collapse", [this] { toggle_collapsed(); }));
  // Without a store the text is empty, which counts as unfolded.
  const QString stored = settings_ ? settings_->value(COLLAPSED_KEY, QStringLiteral("false")).toString() : QString();
  const QString folded = case_folded(stored.trimmed());
  // Applied once from scratch, so that the content and the button agree with the flag.
  collapsed_ = !(folded == u"1" || folded == u"yes" || folded == u"true");
  // The flag was set to the opposite of the wanted state, so set_collapsed cannot return early:
  // stored "true" makes it false, then true is applied. Nothing is written back at start.
  set_collapsed(!collapsed_, false);
}

void ControlRowFolding::set_collapsed(bool collapsed, bool persist) {
  // isHidden tells the content's own state even while the window is not shown yet, when isVisible
  // would be false either way.
  if (collapsed == collapsed_ && content_.isHidden() == collapsed) return;
  content_.setVisible(!collapsed);
  collapsed_ = collapsed;
  row_.setFixedHeight(collapsed ? 0 : CONTROLS.timetable_control_row);
  row_.setProperty("collapsed", collapsed);
  button_.setIcon(zorvek_icon(collapsed ? QStringLiteral("caret-down") : QStringLiteral("up"), IconRole::Inline,
                              QString(COLORS.text_inverse)));
  const QString text = collapsed ? QStringLiteral("Órarendi vezérlősáv kinyitása")
                                 : QStringLiteral("Órarendi vezérlősáv összecsukása");
  button_.setToolTip(text);
  button_.setAccessibleName(text);
  button_.setProperty("controlsExpanded", !collapsed);
  repolish(&button_);
  repolish(&row_);
  if (persist && settings_) settings_->setValue(COLLAPSED_KEY, collapsed);
}

void ControlRowFolding::toggle_collapsed() { set_collapsed(!collapsed_, true); }

}  // namespace zorvek
