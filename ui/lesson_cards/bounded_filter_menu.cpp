/*
 * Offers the entries of a combo box as a list inside a submenu and writes the chosen index back to
 * the combo. The list is rebuilt from the combo at each opening, and every row keeps the combo
 * index it stands for. Searching only hides rows and moves the current one; the combo stays
 * unchanged until a visible row is chosen by click, activation or Enter.
 */
#include "ui/lesson_cards/bounded_filter_menu.h"

#include "domain/folded_text.h"
#include "domain/hungarian_article.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace zorvek {

BoundedFilterMenu::BoundedFilterMenu(const QString& title, ComboField* combo, QMenu* parent_menu)
    : QMenu(title, parent_menu),
      search(new SearchField(QStringLiteral("Keresés…"), nullptr, true)),
      list(new QListWidget()),
      combo_(combo),
      parent_menu_(parent_menu) {
  setObjectName(QStringLiteral("LessonCardBoundedFilterMenu"));
  auto* panel = named(new QWidget(this), QStringLiteral("LessonCardBoundedFilterPanel"));
  panel->setFixedWidth(PANEL_WIDTH);
  auto* layout = vertical_box(panel, {8, 8, 8, 8}, 6);
  // Both widgets were created without a parent in the initializer list; from here the panel owns
  // them.
  search->setParent(panel);
  list->setParent(panel);
  search->setAccessibleName(QStringLiteral("Keresés %1 %2 szűrőben").arg(hungarian_article(title), title));
  list->setObjectName(QStringLiteral("LessonCardBoundedFilterList"));
  list->setAccessibleName(QStringLiteral("%1 szűrőértékei").arg(title));
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list->setUniformItemSizes(true);
  layout->addWidget(search);
  layout->addWidget(list);
  // A QMenu shows actions, so the panel travels in a widget action, which takes ownership of it.
  auto* holder = new QWidgetAction(this);
  holder->setDefaultWidget(panel);
  addAction(holder);

  // Filling just before each opening picks up entries and a selection that changed in the combo
  // since the last time.
  connect(this, &QMenu::aboutToShow, this, guarded("BoundedFilterMenu fill", [this] { fill(); }));
  connect(search, &QLineEdit::textChanged, this, [this](const QString& text) {
    run_guarded("BoundedFilterMenu search", [&] { apply_search(text); });
  });
  // A click chooses; so does Enter on the current row, which the list reports as activation.
  connect(list, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { run_guarded("BoundedFilterMenu click", [&] { choose(item); }); });
  connect(list, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { run_guarded("BoundedFilterMenu activation", [&] { choose(item); }); });
  // Enter in the search field chooses the first row that the search left visible.
  connect(search, &QLineEdit::returnPressed, this,
          guarded("BoundedFilterMenu search enter", [this] { choose(list->currentItem()); }));
}

void BoundedFilterMenu::fill() {
  {
    // Without the blocker, clearing the field would run apply_search over the old rows, which are
    // about to be removed.
    const QSignalBlocker blocker(search);
    search->clear();
  }
  list->clear();
  // The pointer turns null when the combo is destroyed; the menu then opens with an empty list.
  if (!combo_) return;
  for (int entry = 0; entry < combo_->count(); ++entry) {
    auto* item = new QListWidgetItem(combo_->itemText(entry), list);
    // The stored number is the combo index that choose() passes back.
    item->setData(Qt::UserRole, entry);
  }
  // Three entries give 3 * 34 + 2 = 104 pixels and twenty give 8 * 34 + 2 = 274, with the rest
  // scrolled. An empty combo still gets the height of one row.
  const int visible_rows = std::clamp(list->count(), 1, MAX_VISIBLE_ROWS);
  list->setFixedHeight(visible_rows * ROW_HEIGHT + 2);
  const bool searchable = list->count() > MAX_VISIBLE_ROWS;
  search->setVisible(searchable);
  const int current = combo_->currentIndex();
  if (current >= 0 && current < list->count()) {
    list->setCurrentRow(current);
    list->scrollToItem(list->item(current), QAbstractItemView::PositionAtCenter);
  }
  // aboutToShow comes before the menu is visible, so the focus is set on the next turn of the
  // event loop. The flag is captured by value because fill() has returned by then, and the call is
  // dropped if the menu is destroyed first.
  QTimer::singleShot(0, this, [this, searchable] {
    if (searchable) {
      search->setFocus(Qt::PopupFocusReason);
    } else {
      list->setFocus(Qt::PopupFocusReason);
    }
  });
}

void BoundedFilterMenu::apply_search(const QString& text) {
  // Query and row text go through the same folding, so they compare on equal terms. Text of spaces
  // only trims to nothing and shows all rows.
  const QString query = folded_text(text.trimmed());
  QListWidgetItem* first_visible = nullptr;
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    const bool shown = query.isEmpty() || folded_text(item->text()).contains(query);
    item->setHidden(!shown);
    if (shown && first_visible == nullptr) first_visible = item;
  }
  // When nothing matches, the current row stays where it was but is hidden, and choose() ignores
  // hidden rows, so Enter then does nothing.
  if (first_visible != nullptr) list->setCurrentItem(first_visible);
}

void BoundedFilterMenu::choose(QListWidgetItem* item) {
  if (item == nullptr || item->isHidden() || !combo_) return;
  // Read before the menus close, so the item is not needed afterwards.
  const int entry = item->data(Qt::UserRole).toInt();
  close();
  if (parent_menu_) parent_menu_->close();
  // The combo's change signal runs the filter or sort; this menu may be rebuilt by then.
  combo_->setCurrentIndex(entry);
}

}  // namespace zorvek
