/*
 * Builds a frameless tool window with a search line, a scrolling column of check boxes and a
 * footer with the count and two buttons. show_for() presets the outcome to accepted, places the
 * window and puts an event filter on the application; buttons, Escape and outside presses then run
 * through finish(), which stores the outcome and hides the window. hideEvent() alone removes the
 * filter and emits the result, so a hide from elsewhere is reported as well. The options are read
 * back from the layout each time, without a second list.
 */
#include "ui/import/persistent_selection_popup.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

constexpr int ANCHOR_GAP = 4;

}  // namespace

PersistentSelectionPopup::PersistentSelectionPopup(QWidget* parent)
    : QFrame(parent, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("TeachingAssignmentRelationClassPopup"));
  setMinimumWidth(320);
  setMaximumHeight(380);
  auto* layout = vertical_box(this, {8, 8, 8, 8}, 7);

  search = new SearchField(QStringLiteral("Osztály keresése…"), this);
  search->setAccessibleName(QStringLiteral("Keresés a választható osztályok között"));
  layout->addWidget(search);

  auto* scroll = named(new QScrollArea(this), QStringLiteral("TeachingAssignmentRelationClassScroll"));
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMinimumHeight(80);
  scroll->setMaximumHeight(260);
  auto* content = new QWidget(scroll);
  options_layout = vertical_box(content, {2, 2, 2, 2}, 0);
  // add_option() inserts in front of this stretch, so it has to be in the layout before the first
  // option arrives.
  options_layout->addStretch(1);
  scroll->setWidget(content);
  layout->addWidget(scroll, 1);

  auto* footer = new QHBoxLayout();
  selection_count = named(new QLabel(this), QStringLiteral("ZorvekHelperText"));
  footer->addWidget(selection_count);
  footer->addStretch(1);
  cancel_button = new SecondaryButton(QStringLiteral("Mégse"), this, QStringLiteral("compact"));
  apply_button = new PrimaryButton(QStringLiteral("Alkalmazás"), this, QStringLiteral("compact"));
  footer->addWidget(cancel_button);
  footer->addWidget(apply_button);
  layout->addLayout(footer);

  connect(search, &QLineEdit::textChanged, this,
          [this](const QString& text) { run_guarded("PersistentSelectionPopup::search", [&] { filter_options(text); }); });
  connect(cancel_button, &QPushButton::clicked, this,
          guarded("PersistentSelectionPopup::cancel", [this] { cancel_selection(); }));
  connect(apply_button, &QPushButton::clicked, this,
          guarded("PersistentSelectionPopup::apply", [this] { apply_selection(); }));
  refresh_count();
}

void PersistentSelectionPopup::add_option(QCheckBox* option) {
  // The trailing stretch stays last so the options gather at the top.
  options_layout->insertWidget(options_layout->count() - 1, option);
  // Filter and count run once more below, so an option added late obeys the text already typed and
  // one added ticked is counted at once.
  connect(option, &QCheckBox::toggled, this, guarded("PersistentSelectionPopup::toggled", [this] { refresh_count(); }));
  filter_options(search->text());
  refresh_count();
}

bool PersistentSelectionPopup::is_empty() const { return options().isEmpty(); }

void PersistentSelectionPopup::show_for(QWidget* anchor) {
  accepted_ = true;
  // The size has to be settled first, because the placement below calculates with width() and
  // height().
  adjustSize();
  const QPoint wanted = anchor->mapToGlobal(QPoint(0, anchor->height() + ANCHOR_GAP));
  const QRect screen = anchor->screen()->availableGeometry();
  const int x = std::min(wanted.x(), screen.right() - width());
  int y = wanted.y();
  // With the anchor's top at 900, its height 30, a popup 380 high and the screen ending at 1079, y
  // starts at 934; 934 + 380 passes the end, so y becomes 896 - 380 = 516.
  if (y + height() > screen.bottom()) y = anchor->mapToGlobal(QPoint(0, -ANCHOR_GAP)).y() - height();
  // The left and top limits are applied last, so they win when the popup is larger than the room
  // available.
  move(std::max(x, screen.left()), std::max(y, screen.top()));
  shown_once_ = true;
  show();
  raise();
  search->setFocus(Qt::PopupFocusReason);
  // The filter sits on the application because presses outside the popup never reach the popup
  // itself. The flag pairs each installation with the removal in hideEvent().
  if (!application_filter_installed_) {
    qApp->installEventFilter(this);
    application_filter_installed_ = true;
  }
}

void PersistentSelectionPopup::apply_selection() { finish(true); }

void PersistentSelectionPopup::cancel_selection() { finish(false); }

// The outcome is stored before hide(), since hideEvent() runs inside that call and emits it. On a
// popup already hidden no hide event follows, hence no signal.
void PersistentSelectionPopup::finish(bool accepted) {
  accepted_ = accepted;
  hide();
}

bool PersistentSelectionPopup::eventFilter(QObject* watched, QEvent* event) {
  bool consumed = false;
  run_guarded("PersistentSelectionPopup::eventFilter", [&] {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      cancel_selection();
      // Escape stops here, so it does not also close a dialog underneath.
      consumed = true;
    } else if (event->type() == QEvent::MouseButtonPress && !is_inside(watched, *event)) {
      // The press still reaches its target: one click both closes the popup and acts.
      apply_selection();
    }
  });
  return consumed || QFrame::eventFilter(watched, event);
}

bool PersistentSelectionPopup::is_inside(QObject* watched, const QEvent& event) const {
  const auto& press = static_cast<const QMouseEvent&>(event);
  if (frameGeometry().contains(press.globalPosition().toPoint())) return true;
  // A press delivered to one of the popup's own widgets is inside whatever its position says.
  auto* widget = qobject_cast<QWidget*>(watched);
  return widget != nullptr && (widget == this || isAncestorOf(widget));
}

void PersistentSelectionPopup::hideEvent(QHideEvent* event) {
  // The flag is cleared before the signal goes out, so a slot that opens the popup again keeps its
  // new opening. Without show_for() before it, a hide emits nothing.
  const bool was_shown = shown_once_;
  shown_once_ = false;
  if (application_filter_installed_) {
    qApp->removeEventFilter(this);
    application_filter_installed_ = false;
  }
  QFrame::hideEvent(event);
  if (was_shown) emit selectionFinished(accepted_);
}

QList<QCheckBox*> PersistentSelectionPopup::options() const {
  QList<QCheckBox*> result;
  for (int index = 0; index < options_layout->count(); ++index) {
    // The stretch item has no widget, so the cast yields null and skips it.
    if (auto* option = qobject_cast<QCheckBox*>(options_layout->itemAt(index)->widget())) result.append(option);
  }
  return result;
}

// Only visibility changes: a ticked option that the search hides stays ticked and counted. The
// match is a case-insensitive substring, so "9a" finds both "9A" and "19a", and blank text shows
// everything.
void PersistentSelectionPopup::filter_options(const QString& text) {
  const QString needle = text.trimmed().toCaseFolded();
  for (QCheckBox* option : options()) {
    option->setHidden(!needle.isEmpty() && !option->text().toCaseFolded().contains(needle));
  }
}

void PersistentSelectionPopup::refresh_count() {
  const QList<QCheckBox*> all = options();
  const auto selected = std::count_if(all.begin(), all.end(), [](const QCheckBox* option) { return option->isChecked(); });
  selection_count->setText(QStringLiteral("%1 kijelölve").arg(selected));
  selection_count->setAccessibleName(QStringLiteral("%1 osztály kijelölve").arg(selected));
}

}  // namespace zorvek
