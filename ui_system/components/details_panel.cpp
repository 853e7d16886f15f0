/*
 * Builds the details column of a list page out of a stack with two pages: a hint for no selection
 * at index 0 and the scrolling details at index 1. The constructor builds both pages and ends on
 * the hint; show_entity fills the details and turns to them, and clear_selection turns back.
 * Action buttons are managed apart from the entity: configure_actions creates them and records
 * them by key, and set_action_state changes one of them later. Clicks on actions and linked
 * entries leave the panel only as signals.
 */
#include "ui_system/components/details_panel.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/layout_clearing.h"
#include "ui_system/components/linked_entity_list.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/vertical_scroll.h"
#include "ui_system/icons.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace zorvek {

namespace {

// Raises the first letter and lowers all the others, so "heti ÓRA" becomes "Heti óra". An empty
// text is returned as it is.
QString capitalised(const QString& text) {
  return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1).toLower();
}

QString shown_value(const QString& value) { return value.isEmpty() ? QStringLiteral("—") : value; }

}  // namespace

ZorvekDetailsHeader::ZorvekDetailsHeader(const QString& entity_label, QWidget* parent)
    : QWidget(parent),
      eyebrow(plain_label(QStringLiteral("ZorvekDetailsEyebrow"), this)),
      name(plain_label(QStringLiteral("ZorvekDetailsName"), this)),
      status(plain_label(QStringLiteral("ZorvekDetailsStatus"), this)) {
  setObjectName(QStringLiteral("ZorvekDetailsHeader"));
  auto* column = vertical_box(this, {0, 0, 0, 8}, 5);
  eyebrow->setText(QStringLiteral("Kiválasztott %1").arg(entity_label));
  name->setText(QStringLiteral("—"));
  name->setWordWrap(true);
  status->setText(QStringLiteral("Aktív"));
  status->setProperty("state", QStringLiteral("active"));
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(name, 1);
  row->addWidget(status, 0, Qt::AlignTop);
  column->addWidget(eyebrow);
  column->addLayout(row);
}

// Writes name, state and accessible name together so that they agree. The accessible name reuses
// the eyebrow's text, as in "Kiválasztott terem: A12; aktív".
void ZorvekDetailsHeader::set_entity(const QString& entity_name, bool active) {
  name->setText(entity_name);
  name->setToolTip(entity_name);
  status->setText(active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív"));
  status->setProperty("state", active ? QStringLiteral("active") : QStringLiteral("inactive"));
  // Qt does not apply property selectors of a style sheet again when a property changes, so the
  // label is repolished to take the look of its new state.
  repolish(status);
  setAccessibleName(QStringLiteral("%1: %2; %3")
                        .arg(eyebrow->text(), entity_name, active ? QStringLiteral("aktív") : QStringLiteral("inaktív")));
}

// Lays the label out in a column of at least 92 px and the value beside it. An empty value shows a
// dash, which the tooltip and the accessible name use too.
ZorvekDetailsRow::ZorvekDetailsRow(const QString& label_text, const QString& value_text, QWidget* parent,
                                   const QString& tone)
    : QFrame(parent),
      label(plain_label(QStringLiteral("ZorvekDetailsRowLabel"), this)),
      value(plain_label(QStringLiteral("ZorvekDetailsRowValue"), this)) {
  setObjectName(QStringLiteral("ZorvekDetailsRow"));
  auto* row = horizontal_box(this, {0, 5, 0, 5}, 8);
  const QString shown = shown_value(value_text);
  label->setText(label_text);
  // A label longer than its column ("Órarendi elhelyezés") wraps onto a second line; a single
  // word that a line cannot hold ("Intézményegység") widens the column instead of being cut.
  label->setWordWrap(true);
  // The style's font has to be in place before the words are measured, or the width would be
  // computed from another font.
  label->ensurePolished();
  int widest_word = 0;
  for (const QString& word : label_text.split(u' ', Qt::SkipEmptyParts)) {
    widest_word = std::max(widest_word, label->fontMetrics().horizontalAdvance(word));
  }
  // A widest word of 110 px gives 112, and one of 60 px stays at the minimum of 92. The width is
  // fixed per row, so a row with a very long word has a wider label column than its neighbours.
  label->setFixedWidth(std::max(92, widest_word + 2));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  value->setText(shown);
  value->setToolTip(shown);
  value->setProperty("tone", tone);
  value->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
  row->addWidget(label, 0, Qt::AlignTop);
  if (tone.isEmpty()) {
    value->setWordWrap(true);
    value->setMinimumWidth(0);
    // Any width, and the height its wrapped lines need at that width.
    QSizePolicy wrapping(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The ignored width hint keeps a long value from widening the panel, and height-for-width lets
    // the layout ask how tall the wrapped text is at the width it gets.
    wrapping.setHeightForWidth(true);
    value->setSizePolicy(wrapping);
    value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(value, 1);
  } else {
    // A toned value keeps its natural width so that the sheet can draw it as a pill.
    value->setWordWrap(false);
    value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(value, 0, Qt::AlignLeft | Qt::AlignTop);
    // The stretch takes the spare width, which would otherwise be shared out around the pill.
    row->addStretch(1);
  }
  setAccessibleName(QStringLiteral("%1: %2").arg(label_text, shown));
}

// Header, rows, linked list and note start without a parent and get one when build_selected_page
// puts them into its layout. rows must be declared before rows_layout, which is constructed on it.
ZorvekDetailsPanel::ZorvekDetailsPanel(const QString& entity_label_, const QString& linked_title, QWidget* parent)
    : QFrame(parent),
      entity_label(entity_label_),
      header(new ZorvekDetailsHeader(entity_label_)),
      rows(new QFrame),
      rows_layout(new QVBoxLayout(rows)),
      linked(new ZorvekLinkedEntityList(linked_title.isEmpty() ? QStringLiteral("Kapcsolódó elemek") : linked_title)),
      note(plain_label(QStringLiteral("ZorvekDetailsNote"), nullptr)),
      stack(new QStackedWidget(this)) {
  setObjectName(QStringLiteral("ZorvekMasterDataDetailsPanel"));
  // ZorvekDetailsDrawer::set_panel lifts these width limits while it hosts a panel, and take_panel
  // restores them.
  setMinimumWidth(300);
  setMaximumWidth(330);
  setAccessibleName(capitalised(entity_label) + QStringLiteral(" részletei és műveletei"));
  auto* outer = vertical_box(this, {14, 14, 14, 14}, 8);
  outer->addWidget(stack, 1);
  // The order of the two addWidget calls sets the indexes that clear_selection and show_entity
  // use: the hint is 0, the scroll area 1.
  stack->addWidget(build_no_selection_page());
  // The details of one entity scroll when they are taller than the panel, so that a wrapped
  // value always gets the lines it needs.
  auto* selected = new QScrollArea;
  selected->setObjectName(QStringLiteral("ZorvekDetailsScroll"));
  make_vertical_scroll(*selected);
  selected->setWidget(build_selected_page());
  stack->addWidget(selected);
  connect(linked, &ZorvekLinkedEntityList::entityActivated, this, &ZorvekDetailsPanel::linkedActivated);
  clear_selection();
}

QWidget* ZorvekDetailsPanel::build_no_selection_page() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ZorvekDetailsNoSelection"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(12, 24, 12, 24);
  column->setAlignment(Qt::AlignCenter);
  auto* icon = plain_label(QStringLiteral("ZorvekDetailsEmptyIcon"), page);
  icon->setFixedSize(38, 38);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("info"), IconRole::Illustration, QString(), false, 38));
  auto* title = plain_label(QStringLiteral("ZorvekDetailsNoSelectionTitle"), page);
  title->setText(QStringLiteral("Nincs kijelölés"));
  title->setAlignment(Qt::AlignCenter);
  auto* message = plain_label(QStringLiteral("ZorvekDetailsNoSelectionMessage"), page);
  message->setText(QStringLiteral("Jelölj ki egy %1t a listából a részletek megjelenítéséhez.").arg(entity_label));
  message->setWordWrap(true);
  message->setAlignment(Qt::AlignCenter);
  column->addWidget(icon, 0, Qt::AlignHCenter);
  column->addWidget(title);
  column->addWidget(message);
  return page;
}

// Creates actions_frame_ and actions_layout_, which are null until then, so it has to run before
// configure_actions. The constructor takes care of that.
QWidget* ZorvekDetailsPanel::build_selected_page() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("ZorvekDetailsSelected"));
  auto* column = vertical_box(page, {0, 0, 0, 0}, 6);
  rows->setObjectName(QStringLiteral("ZorvekDetailsRows"));
  rows_layout->setContentsMargins(0, 0, 0, 0);
  rows_layout->setSpacing(0);
  actions_frame_ = new QFrame;
  actions_frame_->setObjectName(QStringLiteral("ZorvekDetailsActions"));
  actions_layout_ = vertical_box(actions_frame_, {0, 6, 0, 0}, 7);
  note->setWordWrap(true);
  note->hide();
  column->addWidget(header);
  column->addWidget(rows);
  column->addWidget(linked);
  column->addWidget(actions_frame_);
  column->addWidget(note);
  // Takes the height left over, so that the content of a short entity stays at the top.
  column->addStretch(1);
  return page;
}

// Replaces all action buttons, in the order of the list. The new buttons start afresh, so states
// set through set_action_state have to be set again. If two actions share a key, both emit it but
// action_button finds only the later one.
void ZorvekDetailsPanel::configure_actions(const QList<DetailsAction>& actions) {
  clear_layout(*actions_layout_);
  // Emptied along with the layout, so that a key of the former list throws instead of leading to a
  // button that was removed.
  buttons_.clear();
  bool separated = false;
  for (const DetailsAction& action : actions) {
    // One line is drawn, ahead of the first dangerous action: for edit, delete and purge, with the
    // last two dangerous, it stands between edit and delete. The actions are not sorted, so a
    // harmless one listed after a dangerous one stays below the line.
    if (action.danger && !separated) {
      auto* line = named(new QFrame(actions_frame_), QStringLiteral("ZorvekDetailsDangerSeparator"));
      line->setFrameShape(QFrame::HLine);
      actions_layout_->addWidget(line);
      separated = true;
    }
    RoleButton* button = action.danger ? static_cast<RoleButton*>(new DangerButton(action.text, actions_frame_))
                                       : new SecondaryButton(action.text, actions_frame_);
    button->setProperty("detailsAction", true);
    button->setProperty("dangerAction", action.danger);
    if (!action.icon.isEmpty()) {
      button->set_icon_kind(action.icon);
    }
    button->setAccessibleName(action.text);
    button->setToolTip(action.text);
    repolish(button);
    // The slot keeps its own copy of the key, because `action` refers to the caller's list, which
    // may be gone by the time of the click.
    const QString key = action.key;
    connect(button, &QPushButton::clicked, this,
            [this, key] { run_guarded("ZorvekDetailsPanel action", [&] { emit actionRequested(key); }); });
    actions_layout_->addWidget(button);
    buttons_.insert(action.key, button);
  }
}

QPushButton* ZorvekDetailsPanel::action_button(const QString& key) const {
  const auto found = buttons_.constFind(key);
  if (found == buttons_.constEnd()) {
    throw std::out_of_range("Unknown details action: " + key.toStdString());
  }
  return *found;
}

void ZorvekDetailsPanel::set_action_state(const QString& key, bool enabled, bool visible,
                                          const std::optional<QString>& text, const std::optional<QString>& icon) {
  // The lookup comes first, so an unknown key throws while the button states are still untouched.
  QPushButton* button = action_button(key);
  button->setEnabled(enabled);
  button->setVisible(visible);
  // No text leaves the label as it is, whereas an empty one clears it. Accessible name and tooltip
  // follow the label, as configure_actions set them up.
  if (text) {
    button->setText(*text);
    button->setAccessibleName(*text);
    button->setToolTip(*text);
  }
  if (icon) {
    button->setIcon(inline_icon(*icon));
  }
}

// Only turns the page and changes the description; the widgets of the last entity keep their
// content until the next show_entity.
void ZorvekDetailsPanel::clear_selection() {
  stack->setCurrentIndex(0);
  setAccessibleDescription(QStringLiteral("Nincs kijelölt elem."));
}

// Rebuilds the rows from scratch on each call and leaves the action buttons alone, so a page whose
// actions depend on the entity updates them itself through set_action_state.
void ZorvekDetailsPanel::show_entity(const QString& name, bool active, const QList<DetailRow>& details,
                                     const QList<std::pair<QString, QString>>& linked_pairs, const QString& note_text) {
  clear_layout(*rows_layout);
  header->set_entity(name, active);
  for (const DetailRow& detail : details) {
    rows_layout->addWidget(new ZorvekDetailsRow(detail.label, detail.value, rows, detail.tone));
  }
  linked->set_items(linked_pairs);
  note->setText(note_text);
  // A hidden label takes no room in the layout, so an entity without a note leaves no gap.
  note->setVisible(!note_text.isEmpty());
  stack->setCurrentIndex(1);
  setAccessibleDescription(QStringLiteral("Kiválasztott %1: %2.").arg(entity_label, name));
}

}  // namespace zorvek
