/*
 * Shows a field with a summary of the chosen entities and opens a menu to change them. The checked
 * state lives in one checkable action per entity, held by the menu: ticking a row toggles its
 * action, and that refreshes the summary and emits `selectionChanged`.
 */
#include "ui/lesson_cards/multi_entity_picker.h"

#include "ui/lesson_cards/multi_entity_picker_menu.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/icons.h"

#include <QAction>
#include <QLabel>
#include <QResizeEvent>

#include <algorithm>

namespace zorvek {

MultiEntityPicker::MultiEntityPicker(const QString& empty_text_, QWidget* parent)
    : QToolButton(parent),
      empty_text(empty_text_),
      picker_menu(new MultiEntityPickerMenu(this)),
      text_label(new QLabel(this)),
      caret(new QLabel(this)) {
  setObjectName(QStringLiteral("ZorvekMultiEntityPicker"));
  text_label->setObjectName(QStringLiteral("ZorvekMultiEntityPickerText"));
  caret->setObjectName(QStringLiteral("ZorvekComboCaret"));
  // The labels cover the button, so they let mouse events through; otherwise a click on the text
  // or the caret would not open the menu.
  text_label->setAttribute(Qt::WA_TransparentForMouseEvents);
  caret->setAttribute(Qt::WA_TransparentForMouseEvents);
  caret->setAttribute(Qt::WA_StyledBackground);
  caret->setFixedSize(CARET_SIZE, CARET_SIZE);
  caret->setAlignment(Qt::AlignCenter);
  caret->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("caret-down"), IconRole::Inline, QString(), false, 13));
  setMenu(picker_menu);
  setPopupMode(QToolButton::InstantPopup);
  setToolButtonStyle(Qt::ToolButtonTextOnly);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(40);
  setCursor(Qt::PointingHandCursor);
  // The width is read at each opening, since a layout may have resized the field in between.
  connect(picker_menu, &QMenu::aboutToShow, this,
          guarded("MultiEntityPicker popup", [this] { picker_menu->prepare_for_width(width()); }));
  update_summary();
}

void MultiEntityPicker::set_items(const QList<MultiEntityItem>& items, const QSet<QString>& selected_ids_) {
  labels_.clear();
  QList<QAction*> actions;
  actions.reserve(items.size());
  for (const MultiEntityItem& item : items) {
    const bool chosen = selected_ids_.contains(item.id);
    auto* action = new QAction(item.active ? item.label : item.label + QStringLiteral(" (inaktív)"), picker_menu);
    action->setCheckable(true);
    action->setData(item.id);
    // Checked before the toggle is connected, so loading items does not refresh the summary once
    // per chosen entry; the call at the end does it once.
    action->setChecked(chosen);
    action->setEnabled(item.active || chosen);
    connect(action, &QAction::toggled, this, guarded("MultiEntityPicker toggle", [this] { update_summary(); }));
    // The plain label is kept, so the summary leaves out the inactive mark that the menu row
    // shows.
    labels_.insert(item.id, item.label);
    actions << action;
  }
  // The menu disposes of the previous actions and takes these over.
  picker_menu->set_entity_actions(actions);
  update_summary();
}

QStringList MultiEntityPicker::selected_ids() const {
  QStringList ids;
  for (const QAction* action : picker_menu->entity_actions()) {
    if (action->isChecked()) ids << action->data().toString();
  }
  return ids;
}

// Three chosen entities A, B and C show as "A + 2 további", while the accessible description lists
// all three. The button's own text stays empty because `text_label` draws the summary.
void MultiEntityPicker::update_summary() {
  QStringList chosen;
  for (const QString& id : selected_ids()) chosen << labels_.value(id);
  QString summary = empty_text;
  if (chosen.size() == 1) {
    summary = chosen.front();
  } else if (chosen.size() > 1) {
    summary = QStringLiteral("%1 + %2 további").arg(chosen.front(), QString::number(chosen.size() - 1));
  }
  setText(QString());
  text_label->setText(summary);
  setAccessibleDescription(chosen.join(QStringLiteral(", ")));
  emit selectionChanged();
}

// At a width of 200 the text spans 11 to 160 and the caret 167 to 193. The lower bounds of zero
// keep a very narrow field from getting negative sizes.
void MultiEntityPicker::place_children() {
  const int caret_width = caret->width();
  text_label->setGeometry(11, 0, std::max(0, width() - caret_width - 25), height());
  caret->move(std::max(0, width() - caret_width - 7), std::max(0, (height() - caret->height()) / 2));
  caret->raise();
}

void MultiEntityPicker::resizeEvent(QResizeEvent* event) {
  QToolButton::resizeEvent(event);
  run_guarded("MultiEntityPicker resize", [this] { place_children(); });
}

}  // namespace zorvek
