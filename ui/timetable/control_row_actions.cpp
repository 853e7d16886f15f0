/*
 * Places the editor's buttons in the control row and mirrors them in an overflow menu for narrow
 * rows. The constructor makes the clearing and overflow buttons hidden and does not add them to
 * the layout; the overflow button must be there before the install calls, since its index fixes
 * where they insert. History buttons go in before the editor actions, which then line up after
 * redo. show_condensed finally decides whether the buttons or the overflow menu are seen.
 */
#include "ui/timetable/control_row_actions.h"

#include "ui/timetable/timetable_toolbar_separator.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMenu>

namespace zorvek {

ControlRowActions::ControlRowActions(QWidget& content, QHBoxLayout& row_layout)
    : content_(content), row_layout_(row_layout) {
  clear_button_ = new IconButton(QStringLiteral("trash"), QStringLiteral("Órarend kiürítése"), &content_,
                                 QStringLiteral("ghost"), true);
  clear_button_->setObjectName(QStringLiteral("TimetableClearPlacementsButton"));
  clear_button_->setProperty("destructiveAction", true);
  clear_button_->setAccessibleDescription(QStringLiteral(
      "Az aktuális nézethez tartozó elhelyezett órákat megerősítés után visszateszi az Órakártyák közé."));
  clear_button_->hide();

  overflow_button_ = new OverflowButton(QStringLiteral("Órarendi műveletek"), &content_, true);
  overflow_button_->setToolTip(QStringLiteral("Órarendi műveletek"));
  overflow_menu_ = new QMenu(overflow_button_);
  overflow_menu_->setAccessibleName(QStringLiteral("További nézetvezérlők"));
  overflow_button_->setMenu(overflow_menu_);
  overflow_button_->hide();

  // Enabled states may change after the menu was filled, so they are copied again at each opening.
  // Entries and buttons are matched by position, which holds because rebuild_overflow_menu adds
  // one entry per button in the same order.
  QObject::connect(overflow_menu_, &QMenu::aboutToShow, overflow_menu_, [this] {
    run_guarded("ViewControls overflow", [&] {
      const QList<QAction*> entries = overflow_menu_->actions();
      for (std::size_t position = 0; position < actions_.size() && position < static_cast<std::size_t>(entries.size());
           ++position) {
        entries[static_cast<qsizetype>(position)]->setEnabled(actions_[position]->isEnabled());
      }
    });
  });
}

void ControlRowActions::install_history_buttons(QAbstractButton* undo_button, QAbstractButton* redo_button) {
  // Inserting before the overflow button pushes it right: if it was at 4, undo takes 4, redo 5 and
  // the overflow button ends at 6.
  int position = row_layout_.indexOf(overflow_button_);  // right after the stretch
  for (QAbstractButton* button : {undo_button, redo_button}) {
    button->setParent(&content_);
    button->setFixedSize(40, 40);
    row_layout_.insertWidget(position++, button);
    // setParent hides a widget, so it has to be shown again.
    button->show();
  }
  redo_button_ = redo_button;
}

void ControlRowActions::install_editor_actions(QAbstractButton* batch_plan_button, QAbstractButton* create_button,
                                               QAbstractButton* manage_button) {
  // With redo at 5, the first separator takes 6, the three given buttons 7 to 9, the second
  // separator 10 and clearing 11, all still before the overflow button. Without history buttons
  // the group starts at the overflow button's own index.
  int position = redo_button_ ? row_layout_.indexOf(redo_button_) + 1 : row_layout_.indexOf(overflow_button_);
  first_action_separator_ = new TimetableToolbarSeparator(&content_);
  second_action_separator_ = new TimetableToolbarSeparator(&content_);
  // The order of this table is the order in the row and in the menu. The name also becomes the
  // menu entry's text, as the button's own text is emptied below.
  const struct {
    QAbstractButton* button;
    const char* name;
    const char* tooltip;
    const char* icon;
  } looks[] = {{batch_plan_button, "Automatikus terv", "Automatikus óraelhelyezés-tervező", "magic-wand"},
               {create_button, "Új óra létrehozása", "Új órakártya létrehozása", "plus"},
               {manage_button, "Az összes órakártya kezelése", "Órakártyák kezelése", "squares-four"},
               {clear_button_, "Órarend kiürítése", "Elhelyezett órák visszarakása az Órakártyák közé", "trash"}};
  row_layout_.insertWidget(position++, first_action_separator_);
  actions_.clear();
  for (const auto& look : looks) {
    QAbstractButton* button = look.button;
    if (button == clear_button_) row_layout_.insertWidget(position++, second_action_separator_);
    // Reparenting hides the button and nothing here shows it again; show_condensed must follow.
    button->setParent(&content_);
    button->setText(QString());
    button->setMinimumSize(40, 40);
    button->setMaximumSize(40, 40);
    button->setProperty("sizeVariant", QStringLiteral("compact"));
    button->setAccessibleName(QString::fromUtf8(look.name));
    button->setToolTip(QString::fromUtf8(look.tooltip));
    button->setIcon(zorvek_icon(QString::fromLatin1(look.icon), IconRole::Inline,
                                button == clear_button_ ? QString(COLORS.danger) : QString(COLORS.teal_700)));
    repolish(button);
    row_layout_.insertWidget(position++, button);
    actions_.push_back(button);
  }
  rebuild_overflow_menu();
}

void ControlRowActions::rebuild_overflow_menu() {
  // Clearing deletes the old entries together with their connections, so a rebuild leaves no
  // second handler on a button.
  overflow_menu_->clear();
  for (QAbstractButton* button : actions_) {
    QAction* entry = overflow_menu_->addAction(button->icon(), button->accessibleName());
    entry->setToolTip(button->toolTip());
    entry->setEnabled(button->isEnabled());
    // The entry clicks the real button, so the action's handler is connected in one place, and a
    // disabled button ignores the click.
    QObject::connect(entry, &QAction::triggered, button,
                     [button] { run_guarded("ViewControls overflow entry", [&] { button->click(); }); });
  }
}

void ControlRowActions::show_condensed(bool condensed) {
  // Until install_editor_actions has run there is nothing to overflow, and both separators are
  // still null; this return keeps them from being used.
  if (actions_.empty()) {
    overflow_button_->hide();
    return;
  }
  for (QAbstractButton* button : actions_) button->setVisible(!condensed);
  first_action_separator_->setVisible(!condensed);
  second_action_separator_->setVisible(!condensed);
  overflow_button_->setVisible(condensed);
}

}  // namespace zorvek
