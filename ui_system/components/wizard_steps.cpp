/*
 * Draws a wizard's steps as a vertical list and reports which one the user picks. Each item turns
 * a left click or an activation key into a signal with its zero-based index, which the rail passes
 * on as stepRequested. A pick changes no state here: the current step moves when mark_current is
 * called, and that sets every item anew. The rail stores no current index of its own, so
 * currentRow reads it back from the items' states.
 */
#include "ui_system/components/wizard_steps.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/repolish.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <stdexcept>

namespace zorvek {

namespace {

// Return is the key of the main block and Enter that of the number pad, so both are needed.
bool activates(const QKeyEvent* event) {
  const int key = event->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

}  // namespace

WizardStepItem::WizardStepItem(int index_, const QString& title_text, const QString& subtitle_text, QWidget* parent)
    : QFrame(parent),
      index(index_),
      marker(plain_label(QStringLiteral("WizardStepMarker"), this)),
      title(plain_label(QStringLiteral("WizardStepTitle"), this)),
      subtitle(plain_label(QStringLiteral("WizardStepSubtitle"), this)) {
  setObjectName(QStringLiteral("WizardStepItem"));
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setMinimumHeight(68);
  // Index 0 with the title "Név" and the subtitle "Alap" is announced as "1. lépés: Név. Alap".
  setAccessibleName(QStringLiteral("%1. lépés: %2. %3").arg(QString::number(index + 1), title_text, subtitle_text));
  auto* row = horizontal_box(this, {10, 8, 10, 8}, 11);
  marker->setAlignment(Qt::AlignCenter);
  marker->setFixedSize(36, 36);
  title->setText(title_text);
  title->setWordWrap(true);
  subtitle->setText(subtitle_text);
  subtitle->setWordWrap(true);
  auto* text = new QVBoxLayout;
  text->setSpacing(3);
  text->addWidget(title);
  text->addWidget(subtitle);
  text->addStretch(1);
  row->addWidget(marker, 0, Qt::AlignTop);
  row->addLayout(text, 1);
  // Needs the labels to exist, as it fills in the marker; until here the marker has no text.
  set_state(QStringLiteral("future"));
}

// Accepts exactly "completed", "current" and "future". Any other value throws before a member or
// property is touched, so the item keeps its former state.
void WizardStepItem::set_state(const QString& state) {
  QString description;
  if (state == QLatin1String("completed")) {
    description = QStringLiteral("Befejezett lépés");
  } else if (state == QLatin1String("current")) {
    description = QStringLiteral("Aktuális lépés");
  } else if (state == QLatin1String("future")) {
    description = QStringLiteral("Későbbi lépés");
  } else {
    throw std::logic_error("Unknown wizard step state: " + state.toStdString());
  }
  state_ = state;
  setProperty("stepState", state);
  // The item with index 2 shows "3" while current or future and "✓" once completed. Going back to
  // an earlier state brings the number back.
  marker->setText(state == QLatin1String("completed") ? QStringLiteral("✓") : QString::number(index + 1));
  setAccessibleDescription(description);
  // The marker and the texts are styled through the item's state, so they are re-polished too.
  repolish(this);
  repolish(marker);
  repolish(title);
  repolish(subtitle);
}

void WizardStepItem::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The index sent is zero-based, unlike the number shown in the marker.
    run_guarded("WizardStepItem click", [this] { emit activated(index); });
  }
  QFrame::mouseReleaseEvent(event);
}

void WizardStepItem::keyPressEvent(QKeyEvent* event) {
  if (activates(event)) {
    // Accepting the key and returning keeps it from travelling on to the parent widgets.
    event->accept();
    run_guarded("WizardStepItem key", [this] { emit activated(index); });
    return;
  }
  QFrame::keyPressEvent(event);
}

// Builds one item for each pair of title and subtitle, with a short connector line between
// neighbours: 4 steps get 3 connectors. The position in the list becomes the item's index, so the
// order of the list is the order of the steps.
WizardStepRail::WizardStepRail(const QList<std::pair<QString, QString>>& steps, QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("WizardStepRail"));
  setAccessibleName(QStringLiteral("Projektvarázsló lépései"));
  setMinimumWidth(220);
  setMaximumWidth(270);
  // The width follows the size hint, held between the 220 and 270 pixels set above, and does not
  // grow with the window.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  auto* column = vertical_box(this, {10, 12, 10, 12}, 0);
  for (qsizetype position = 0; position < steps.size(); ++position) {
    if (position > 0) {
      auto* connector_row = new QHBoxLayout;
      // Places the 2-pixel line under the middle of the markers: the item's inset of 10 plus half
      // of the 36-pixel marker is 28, and the line spans 27 to 29.
      connector_row->setContentsMargins(27, 0, 0, 0);
      auto* connector = named(new QFrame(this), QStringLiteral("WizardStepConnector"));
      connector->setFixedSize(2, 10);
      connector_row->addWidget(connector);
      connector_row->addStretch(1);
      column->addLayout(connector_row);
    }
    auto* item = new WizardStepItem(static_cast<int>(position), steps[position].first, steps[position].second, this);
    connect(item, &WizardStepItem::activated, this, &WizardStepRail::stepRequested);
    column->addWidget(item);
    items.append(item);
  }
  column->addStretch(1);
  // Starts at the first step; with an empty list this does nothing.
  mark_current(0);
}

// Returns -1 when no item is current, which is the case for an empty rail or after mark_current
// with an index outside the list.
int WizardStepRail::currentRow() const {
  for (const WizardStepItem* item : items) {
    if (item->state() == QLatin1String("current")) {
      return item->index;
    }
  }
  return -1;
}

// In a rail of 3 steps, index 1 gives completed, current, future. The index is not checked against
// the list: 3 marks every step completed and -1 marks every step future, in both cases without a
// current one.
void WizardStepRail::mark_current(int index) {
  for (WizardStepItem* item : items) {
    if (item->index < index) {
      item->set_state(QStringLiteral("completed"));
    } else if (item->index == index) {
      item->set_state(QStringLiteral("current"));
    } else {
      item->set_state(QStringLiteral("future"));
    }
  }
}

}  // namespace zorvek
