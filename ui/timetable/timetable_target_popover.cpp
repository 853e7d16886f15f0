/*
 * Filters a list of labelled ids by a typed query and reports the picked id through
 * targetSelected. The owner hands over the options with set_options and then calls open, which
 * resets the query, sizes and places the popup, and puts the focus in the search field. Each
 * change of the search text rebuilds the rows through refresh_list, and the rows carry their id as
 * user data. The event filter on both child widgets lets the keyboard move between field and list.
 * Picking and Escape both end in close_and_return_focus.
 */
#include "ui/timetable/timetable_target_popover.h"

#include "ui/timetable/timetable_entity_presentation.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

constexpr int ROW_HEIGHT = 34;

// Shift is allowed, since it belongs to typing capitals. The test for an empty text is needed
// because all_of is true for an empty range, which would let arrow and function keys through.
bool printable(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

}  // namespace

TimetableTargetPopover::TimetableTargetPopover(QWidget* trigger)
    : QFrame(trigger, Qt::Popup | Qt::FramelessWindowHint),
      trigger_(trigger),
      search_(new SearchField(QString(), this, true)),
      list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("TimetableTargetPopover"));
  setAttribute(Qt::WA_StyledBackground, true);
  setAccessibleName(QStringLiteral("Órarendi cél kiválasztása"));
  auto* layout = vertical_box(this, {8, 8, 8, 8}, 6);
  search_->setObjectName(QStringLiteral("TimetableTargetSearch"));
  list_->setObjectName(QStringLiteral("TimetableTargetList"));
  list_->setUniformItemSizes(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Two rows at least; with the program's look the search field is taller than bare, and a
  // larger minimum would push a one-option popover past the height its rows ask for.
  list_->setMinimumHeight(2 * ROW_HEIGHT);
  list_->setMaximumHeight(286);
  layout->addWidget(search_);
  layout->addWidget(list_, 1);
  search_->installEventFilter(this);
  list_->installEventFilter(this);
  connect(search_, &QLineEdit::textChanged, this, guarded("TimetableTargetPopover search", [this] { refresh_list(); }));
  connect(list_, &QListWidget::itemClicked, this, guarded("TimetableTargetPopover click", [this] { pick_current(); }));
  // Return pressed in the list arrives here, because eventFilter handles Return for the search
  // field and lets the list's own pass.
  connect(list_, &QListWidget::itemActivated, this,
          guarded("TimetableTargetPopover activate", [this] { pick_current(); }));
}

// One row counts as two and gives 58 + 72 = 130; five rows give 238; seven or more give 310, and
// the list scrolls.
int TimetableTargetPopover::height_for_rows(int rows) { return std::min(340, 58 + 36 * std::clamp(rows, 2, 7)); }

void TimetableTargetPopover::set_options(const Options& options, const QString& selected_id,
                                         const QString& entity_label) {
  options_ = options;
  selected_id_ = selected_id;
  search_->setPlaceholderText(QStringLiteral("%1 keresése…").arg(entity_label));
  search_->setAccessibleName(QStringLiteral("%1 keresése").arg(entity_label));
  // The text now in the search field still filters the new options; open is what clears it.
  refresh_list();
}

// Rebuilds the rows in option order. Query and label go through the same key, so " MAT " finds
// "Matematika". The selected option gets the check mark if it passes the filter.
void TimetableTargetPopover::refresh_list() {
  const QString query = target_search_key(search_->text().trimmed());
  list_->clear();
  QListWidgetItem* current = nullptr;
  for (const auto& [label, id] : options_) {
    if (!query.isEmpty() && !target_search_key(label).contains(query)) continue;
    auto* item = new QListWidgetItem(label, list_);
    item->setData(Qt::UserRole, id);
    item->setSizeHint(QSize(0, ROW_HEIGHT));
    if (id == selected_id_) {
      item->setIcon(zorvek_icon(QStringLiteral("check"), IconRole::Inline, QString(COLORS.teal_600)));
      item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("Kiválasztva"));
      current = item;
    }
  }
  if (list_->count() == 0) {
    auto* none = new QListWidgetItem(QStringLiteral("Nincs találat"), list_);
    // This row has no flags and no id, so it cannot be chosen, and pick_current and the arrow
    // handling recognise it by the missing id.
    none->setFlags(Qt::NoItemFlags);
    none->setSizeHint(QSize(0, ROW_HEIGHT));
    return;
  }
  // When the filter hides the selected option, the first match becomes current, so Return in the
  // search field picks it.
  list_->setCurrentItem(current ? current : list_->item(0));
  list_->scrollToItem(list_->currentItem());
}

void TimetableTargetPopover::open(const QString& initial_query) {
  // With signals blocked, clearing a leftover query does not rebuild the list. The rebuild then
  // comes once, from textChanged when a query is set or from the direct call below, and before the
  // rows are counted for the height.
  search_->blockSignals(true);
  search_->clear();
  search_->blockSignals(false);
  if (!initial_query.isEmpty()) {
    search_->setText(initial_query);
  } else {
    refresh_list();
  }
  const int width = std::max(280, trigger_ ? trigger_->width() : 0);
  // The size must be set before the placing, which reads width and height. It follows the rows
  // listed at opening and is not renewed while the user types.
  resize(width, height_for_rows(list_->count()));
  place_under_trigger();
  show();
  raise();
  search_->setFocus(Qt::PopupFocusReason);
  // A typed query goes on with the next key: the cursor stands at its end with nothing
  // selected. Opening without a query selects nothing either, so the whole (empty) text is it.
  if (initial_query.isEmpty()) {
    search_->selectAll();
  } else {
    search_->deselect();
    search_->setCursorPosition(static_cast<int>(search_->text().size()));
  }
}

void TimetableTargetPopover::place_under_trigger() {
  if (!trigger_) return;
  QPoint position = trigger_->mapToGlobal(QPoint(0, trigger_->height() + 4));
  if (const QScreen* screen = trigger_->screen()) {
    const QRect available = screen->availableGeometry();
    // Keeps the popup within the screen's free area, the left edge winning if both cannot fit.
    // QRect::right is the last pixel inside, hence the + 1: for an area from 0 to 1919 and a width
    // of 280, x is at most 1640.
    position.setX(std::max(available.left(), std::min(position.x(), available.right() + 1 - width())));
    // Flips above the trigger when there is no room below. With the area ending at 1080, a trigger
    // 36 high at y 1000 and a popup of 310, the place below would be 1040 to 1350, so y becomes
    // 1000 - 4 - 310 = 686.
    if (position.y() + height() > available.bottom() + 1) {
      position.setY(trigger_->mapToGlobal(QPoint(0, 0)).y() - 4 - height());
    }
  }
  move(position);
}

void TimetableTargetPopover::close_and_return_focus() {
  hide();
  // The focus moves on the next turn of the event loop, after the popup has been hidden. The timer
  // is bound to this object and trigger_ is a guarded pointer, so either may be destroyed in the
  // meantime.
  QTimer::singleShot(0, this, [this] {
    run_guarded("TimetableTargetPopover focus", [&] {
      if (trigger_) trigger_->setFocus(Qt::PopupFocusReason);
    });
  });
}

void TimetableTargetPopover::pick_current() {
  QListWidgetItem* item = list_->currentItem();
  if (!item) return;
  const QVariant id = item->data(Qt::UserRole);
  if (!id.isValid()) return;
  // Stored here so that the next rebuild marks the new choice without another set_options. The
  // popup is hidden before the signal goes out, so receivers run with it already closed.
  selected_id_ = id.toString();
  close_and_return_focus();
  emit targetSelected(selected_id_);
}

void TimetableTargetPopover::move_current(int step) {
  if (list_->count() == 0) return;
  // Stops at the ends without wrapping round. With no current row (-1), a step either way lands on
  // row 0.
  const int row = std::clamp(list_->currentRow() + step, 0, list_->count() - 1);
  list_->setCurrentRow(row);
}

bool TimetableTargetPopover::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || (watched != search_ && watched != list_)) {
    return QFrame::eventFilter(watched, event);
  }
  auto* key = static_cast<QKeyEvent*>(event);
  bool consumed = true;
  run_guarded("TimetableTargetPopover key", [&] {
    const int code = key->key();
    if (code == Qt::Key_Escape) {
      close_and_return_focus();
    } else if (code == Qt::Key_Down || code == Qt::Key_Up) {
      const bool has_rows = list_->count() > 0 && list_->item(0)->data(Qt::UserRole).isValid();
      // Leaves the lambda with consumed still true: the arrow is swallowed and the focus stays in
      // the field when nothing matches.
      if (watched == search_ && !has_rows) return;
      move_current(code == Qt::Key_Down ? 1 : -1);
      // The first arrow both moves the row and hands the focus to the list, so the following
      // arrows come in with the list as the watched object.
      if (watched == search_) list_->setFocus(Qt::OtherFocusReason);
    } else if ((code == Qt::Key_Return || code == Qt::Key_Enter) && watched == search_) {
      pick_current();
    } else if (watched == list_ && printable(*key)) {
      // Typing while in the list goes on with the query: the text is inserted at the field's
      // cursor, and textChanged filters the rows again.
      search_->setFocus(Qt::OtherFocusReason);
      search_->insert(key->text());
    } else {
      consumed = false;
    }
  });
  return consumed || QFrame::eventFilter(watched, event);
}

}  // namespace zorvek
