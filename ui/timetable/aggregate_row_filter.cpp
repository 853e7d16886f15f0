// The corner button of the full view: the row filter of the weekly layout, the "Óra"
// caption of the day-by-class layout, the grip that resizes the row header, and the
// accessibility texts that follow the layout.
#include "ui/timetable/aggregate_row_filter.h"

#include "domain/text_rules.h"
#include "editing_session/aggregate_timetable_model.h"
#include "ui/timetable/aggregate_day_header.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/checked_item_values.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace zorvek {

namespace {

// The selectors go by object name, so the rules apply only while the constructor gives the button
// this same name.
const QString BUTTON_STYLE = QStringLiteral(
    "QToolButton#AggregateRowFilterButton { background: #f8fafc; border: none; border-right: 1px solid #d8e2ec;"
    " border-bottom: 1px solid #d8e2ec; color: #17324d; font-weight: 600; padding: 4px 7px; text-align: left; }"
    "QToolButton#AggregateRowFilterButton:hover { background: #edf7f6; color: #087f74; }"
    "QToolButton#AggregateRowFilterButton:focus { border: 2px solid #2878d4; }");

// The focus rules trade a pixel of padding for the thicker border, 1 + 10 against 2 + 9 for the
// search field, so the text does not shift when focus arrives. The names must match those set in
// build_menu.
const QString PANEL_STYLE = QStringLiteral(
    "QWidget#AggregateRowFilterPanel { background: #ffffff; color: #102a43; }"
    "QWidget#AggregateRowFilterPanel QLineEdit { background: #ffffff; color: #102a43; border: 1px solid #c9d7e5;"
    " border-radius: 7px; min-height: 34px; padding: 0 10px; selection-background-color: #cdeae6;"
    " selection-color: #102a43; }"
    "QWidget#AggregateRowFilterPanel QLineEdit:hover { border-color: #9eb4c8; }"
    "QWidget#AggregateRowFilterPanel QLineEdit:focus { border: 2px solid #2878d4; padding: 0 9px; }"
    "QListWidget#AggregateRowFilterList { background: #ffffff; alternate-background-color: #ffffff; color: #102a43;"
    " border: 1px solid #d8e2ec; border-radius: 7px; outline: none; padding: 3px; }"
    "QListWidget#AggregateRowFilterList::item { background: transparent; color: #102a43; border-radius: 5px;"
    " min-height: 25px; padding: 2px 5px; }"
    "QListWidget#AggregateRowFilterList::item:hover { background: #f1f8f7; }"
    "QListWidget#AggregateRowFilterList::item:selected { background: #e5f4f1; color: #102a43; }"
    "QListWidget#AggregateRowFilterList::indicator { width: 16px; height: 16px; }"
    "QListWidget#AggregateRowFilterList::indicator:unchecked { background: #ffffff; border: 1px solid #9fb2c4;"
    " border-radius: 4px; }"
    "QListWidget#AggregateRowFilterList::indicator:unchecked:hover { background: #f1f8f7; border-color: #0c9488; }"
    "QListWidget#AggregateRowFilterList::indicator:checked { background: #0c9488; border: 4px solid #cdeae6;"
    " border-radius: 4px; }"
    "QPushButton#AggregateRowFilterSecondary { background: #ffffff; color: #17324d; border: 1px solid #c9d7e5;"
    " border-radius: 7px; min-height: 32px; padding: 0 14px; font-weight: 600; }"
    "QPushButton#AggregateRowFilterSecondary:hover { background: #f1f8f7; border-color: #8bbcb7; color: #087f74; }"
    "QPushButton#AggregateRowFilterSecondary:pressed { background: #e5f4f1; }"
    "QPushButton#AggregateRowFilterSecondary:focus { border: 2px solid #2878d4; padding: 0 13px; }");

const QString APPLY_STYLE = QStringLiteral(
    "QPushButton#AggregateRowFilterApply { background: #0c9488; color: #ffffff; border: none; border-radius: 6px;"
    " min-height: 34px; font-weight: 600; }"
    "QPushButton#AggregateRowFilterApply:hover { background: #087f74; }");

// The mode strings are compared literally; an unlisted mode gets the neutral caption instead of an
// empty button.
QString row_kind_label(const QString& mode) {
  if (mode == u"all_classes") return QStringLiteral("Osztály");
  if (mode == u"all_teachers") return QStringLiteral("Tanár");
  if (mode == u"all_subjects") return QStringLiteral("Tantárgy");
  if (mode == u"all_rooms") return QStringLiteral("Tanterem");
  return QStringLiteral("Sorok");
}

// Rows hidden by the search keep their check state, so the two bulk buttons change only what the
// user can see in the list.
void set_visible_items_checked(QListWidget& list, bool checked) {
  for (int row = 0; row < list.count(); ++row) {
    QListWidgetItem* item = list.item(row);
    if (!item->isHidden()) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
}

}  // namespace

// For "all_rooms" with 3 of 12 rows the text is "3 / 12 tanterem jelenik meg."; equal counts, 0 of
// 0 included, give the sentence for every row.
QString aggregate_row_filter_description(const QString& mode, int shown, int total) {
  const QString label = row_kind_label(mode).toLower();
  if (shown == total) return QStringLiteral("Minden %1 megjelenik.").arg(label);
  return QStringLiteral("%1 / %2 %3 jelenik meg.").arg(QString::number(shown), QString::number(total), label);
}

// The button is a child of the view, which deletes it. The view, both headers and the model are
// kept as references and must outlive this object. The closing refresh fills in the text, menu and
// position.
AggregateRowFilter::AggregateRowFilter(QTableView& view, AggregateDayHeader& row_header,
                                       AggregateDayHeader& column_header, AggregateTimetableModel& model)
    : view_(view), row_header_(row_header), column_header_(column_header), model_(model),
      button_(new QToolButton(&view)) {
  button_->setObjectName(QStringLiteral("AggregateRowFilterButton"));
  button_->setFocusPolicy(Qt::TabFocus);
  button_->setPopupMode(QToolButton::InstantPopup);
  // Without tracking, moves would arrive only while a button is held, and the grip could not
  // respond to the pointer before a press.
  button_->setMouseTracking(true);
  button_->setStyleSheet(BUTTON_STYLE);
  button_->installEventFilter(this);
  refresh();
}

// Overwrites the texts the headers set for themselves, because what a row and a column stand for
// depends on the layout. The texts are written again at each refresh, so a switch in either
// direction replaces them.
void AggregateRowFilter::apply_accessibility_texts(bool day_class) {
  if (day_class) {
    view_.setAccessibleName(QStringLiteral("Napok és osztályok órarendje"));
    view_.setAccessibleDescription(QStringLiteral(
        "Felül a napok és alattuk az évfolyam kiválasztott osztályai, bal oldalon az órák láthatók. "
        "Az órakártyák húzással mozgathatók."));
    column_header_.setAccessibleName(QStringLiteral("Napok és osztályok kétszintes fejléce"));
    column_header_.setAccessibleDescription(QStringLiteral("Felül a tanítási nap, alul az osztály látható."));
    row_header_.setAccessibleDescription(QStringLiteral("Az óraszám és időpont rögzített oszlopa."));
    return;
  }
  view_.setAccessibleName(QStringLiteral("Teljes órarendi áttekintés"));
  view_.setAccessibleDescription(QStringLiteral(
      "Egy sor egy osztály, tanár, tantárgy vagy tanterem. Az órakártyák húzással mozgathatók. Delete: vissza az "
      "Órakártyák fiókba; Enter: részletes szerkesztés; Control és Enter: az elem egyedi órarendje."));
  column_header_.setAccessibleName(QStringLiteral("Napok és óraszámok kétszintes fejléce"));
  column_header_.setAccessibleDescription(QStringLiteral("Felül a tanítási nap, alul az óraszám látható."));
  row_header_.setAccessibleDescription(QStringLiteral(
      "Egy sor nevére kattintva az alsó kártyafiók az adott osztályra, tanárra, tantárgyra vagy teremre szűr. "
      "A jobb szél húzásával az oszlop szélessége módosítható."));
  row_header_.setToolTip(QStringLiteral("Kattintás: kártyák szűrése · Húzás a jobb szélen: átméretezés"));
}

// Takes a snapshot of the model's layout, mode and rows. The caption, counts and check marks do
// not follow the model by themselves, so it has to run again after any of these change.
void AggregateRowFilter::refresh() {
  QToolButton* button = button_;
  const bool day_class = model_.layout_mode() == u"day_class";
  QMenu* previous = menu_;
  if (day_class) {
    // The time column needs more room than names do. A 70 px header widens to 96 here and stays at
    // 96 when the other layout lowers the limit again.
    row_header_.set_minimum_resizable_width(96);
    button->setText(QStringLiteral("Óra"));
    button->setIcon(QIcon());
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setEnabled(false);
    // The menu is detached from the button and from menu_ before it is scheduled for deletion
    // below, so neither keeps a pointer to it.
    button->setMenu(nullptr);
    menu_ = nullptr;
    button->setToolTip(QStringLiteral("Az óraszámok és időpontok rögzített oszlopa."));
    button->setAccessibleName(QStringLiteral("Óraszámok és időpontok"));
    button->setAccessibleDescription(QString());
  } else {
    row_header_.set_minimum_resizable_width(AggregateDayHeader::MINIMUM_WIDTH);
    button->setIcon(zorvek_icon(QStringLiteral("filter"), IconRole::Inline));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setEnabled(true);
    const QString label = row_kind_label(model_.mode());
    button->setAccessibleName(QStringLiteral("A teljes nézet sorainak szűrése"));
    button->setText(label);
    // Both counts come from the same model state as the menu's check marks, so the tooltip agrees
    // with the list when it opens.
    const int total = static_cast<int>(model_.available_entities().size());
    const int shown = static_cast<int>(model_.visible_entity_ids().size());
    const QString description = aggregate_row_filter_description(model_.mode(), shown, total);
    button->setToolTip(description + QStringLiteral(" Kattints a sorok kiválasztásához."));
    button->setAccessibleDescription(description);
    menu_ = build_menu();
    button->setMenu(menu_);
  }
  // The old menu goes last, after its replacement is in place. Deferred deletion keeps it alive
  // until control returns to the event loop, so a refresh reached from the menu's own apply button
  // does not destroy the sender during its signal.
  if (previous) previous->deleteLater();
  apply_accessibility_texts(day_class);
  // Comes after the limit changes above, which may have altered the header width that the button
  // copies.
  reposition();
}

// Builds the menu from the model's current rows. The view owns the menu and the widgets inside
// belong to it, so deleting the menu clears the whole panel and its connections. Checking rows
// changes only the list; the model hears of it when the apply button is clicked.
QMenu* AggregateRowFilter::build_menu() {
  auto* menu = named(new QMenu(&view_), QStringLiteral("AggregateRowFilterMenu"));
  auto* panel = named(new QWidget(menu), QStringLiteral("AggregateRowFilterPanel"));
  panel->setMinimumWidth(290);
  panel->setStyleSheet(PANEL_STYLE);
  auto* layout = vertical_box(panel, {10, 10, 10, 10}, 8);
  auto* title = new QLabel(QStringLiteral("Megjelenő sorok"), panel);
  title->setStyleSheet(QStringLiteral("font-weight: 600; color: #102a43;"));
  layout->addWidget(title);
  auto* search = new QLineEdit(panel);
  search->setPlaceholderText(QStringLiteral("Keresés a listában…"));
  search->setClearButtonEnabled(true);
  search->setAccessibleName(QStringLiteral("Megjelenő sorok keresése"));
  layout->addWidget(search);
  auto* list = named(new QListWidget(panel), QStringLiteral("AggregateRowFilterList"));
  list->setMinimumHeight(190);
  list->setMaximumHeight(330);
  list->setAlternatingRowColors(false);
  list->setAccessibleName(QStringLiteral("Megjelenő sorok kiválasztása"));
  const QSet<QString> visible = model_.visible_entity_ids();
  for (const AggregateTimetableModel::Entity& entity : model_.available_entities()) {
    auto* item = new QListWidgetItem(entity.name, list);
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The row shows only the name, while the model's visible set is kept by id, so the id travels
    // with the item.
    item->setData(Qt::UserRole, entity.id);
    item->setCheckState(visible.contains(entity.id) ? Qt::Checked : Qt::Unchecked);
  }
  layout->addWidget(list);
  auto* buttons = new QHBoxLayout;
  auto* all = new QPushButton(QStringLiteral("Mind"), panel);
  all->setAccessibleDescription(QStringLiteral("Minden jelenleg látható sor kijelölése."));
  auto* none = new QPushButton(QStringLiteral("Egyik sem"), panel);
  none->setAccessibleDescription(QStringLiteral("Minden jelenleg látható sor kijelölésének törlése."));
  for (QPushButton* each : {all, none}) {
    each->setObjectName(QStringLiteral("AggregateRowFilterSecondary"));
    // Tab focus only: a click on these buttons leaves the keyboard focus in the search field, so
    // typing can go on.
    each->setFocusPolicy(Qt::TabFocus);
    buttons->addWidget(each);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  auto* apply = new QPushButton(QStringLiteral("Sorok megjelenítése"), panel);
  apply->setObjectName(QStringLiteral("AggregateRowFilterApply"));
  apply->setDefault(true);
  apply->setFocusPolicy(Qt::TabFocus);
  apply->setStyleSheet(APPLY_STYLE);
  layout->addWidget(apply);
  // A menu holds actions, not widgets; the widget action carries the panel into it and takes
  // ownership of it.
  auto* action = new QWidgetAction(menu);
  action->setDefaultWidget(panel);
  menu->addAction(action);

  // Both sides are case-folded, so the match ignores case and may fall anywhere in the name. An
  // empty or blank search gives an empty needle, which every name contains, so all rows return.
  // Hiding leaves the check marks alone.
  connect(search, &QLineEdit::textChanged, list, [list](const QString& text) {
    run_guarded("Row filter search", [&] {
      const QString needle = case_folded(text.trimmed());
      for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem* item = list->item(row);
        item->setHidden(!case_folded(item->text()).contains(needle));
      }
    });
  });
  connect(all, &QPushButton::clicked, list, [list] { run_guarded("Row filter all", [&] { set_visible_items_checked(*list, true); }); });
  connect(none, &QPushButton::clicked, list,
          [list] { run_guarded("Row filter none", [&] { set_visible_items_checked(*list, false); }); });
  // The choice is copied out of the list first, then the menu closes, and the model changes last.
  // A model change that leads to a refresh replaces this menu, and by then nothing here needs the
  // list any more.
  connect(apply, &QPushButton::clicked, this, [this, list, menu] {
    run_guarded("Row filter apply", [&] {
      const QStringList chosen = checked_item_values(list);
      menu->close();
      model_.set_visible_entity_ids(chosen);
    });
  });
  return menu;
}

// The button covers the corner where the headers meet, starting inside the view's frame: a 1 px
// frame with headers of 104 and 42 px gives a rectangle at 1, 1 of 104 by 42. It copies the sizes
// once, so a later change of either header needs another call.
void AggregateRowFilter::reposition() {
  const int frame = view_.frameWidth();
  button_->setGeometry(frame, frame, row_header_.width(), column_header_.height());
  // The headers are children of the same view; raising keeps the button above them.
  button_->raise();
}

bool AggregateRowFilter::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows the event, so a press used by the grip does not also open the button's
  // menu.
  if (watched == button_ &&
      taken_guarded("AggregateTimetableView corner", [&] { return grip_event(event); })) {
    return true;
  }
  return QObject::eventFilter(watched, event);
}

// Returns true for the events that the resize grip uses up; the rest go on to the button, which
// then behaves as usual.
bool AggregateRowFilter::grip_event(QEvent* event) {
  QToolButton* button = button_;
  const QEvent::Type type = event->type();
  // The grip is told, but the event still goes to the button, which needs it to drop its hover
  // look.
  if (type == QEvent::Leave) {
    grip_.leave(*button);
    return false;
  }
  // The filter sees every kind of event the button gets. Only these four types pass, because the
  // cast below is valid for mouse events alone.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonDblClick) {
    return false;
  }
  const auto& mouse = *static_cast<QMouseEvent*>(event);
  // The drag starts from the row header's width. Grabbing the mouse keeps moves and the release
  // coming to the button while the pointer is elsewhere.
  if (type == QEvent::MouseButtonPress && grip_.press(*button, mouse, row_header_.width())) {
    button->grabMouse();
    return true;
  }
  if (type == QEvent::MouseMove) {
    // No width means the move is not a resize, and the button gets it. A width beyond the limits
    // is harmless, as set_resizable_width clamps it: 400 becomes 260.
    const std::optional<int> asked = grip_.move(*button, mouse);
    if (asked) row_header_.set_resizable_width(*asked);
    return asked.has_value();
  }
  // The counterpart of the press: the mouse is released only when the grip reports that it handled
  // this release.
  if (type == QEvent::MouseButtonRelease && grip_.release(*button, mouse)) {
    button->releaseMouse();
    return true;
  }
  // A double click on the edge restores 104 px, which is above the lower limit of both layouts, so
  // it is not clamped.
  if (type == QEvent::MouseButtonDblClick && EdgeWidthDrag::grabs(*button, mouse)) {
    row_header_.set_resizable_width(AggregateDayHeader::DEFAULT_WIDTH);
    return true;
  }
  return false;
}

}  // namespace zorvek
