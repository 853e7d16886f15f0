/*
 * Wraps the card panel so that it can fold sideways into a narrow strip with a reopen button
 * showing the card count. The panel's signals drive folding and the count, the button drives
 * opening, and collapsed_ decides which of the two widgets is shown and which width limits apply.
 */
#include "ui/timetable/card_panel_container.h"

#include "ui/timetable/card_shelf_panel.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"

#include <QHBoxLayout>

#include <algorithm>

namespace zorvek {

CardPanelContainer::CardPanelContainer(CardShelfPanel* panel, int initial_width, QWidget* parent)
    : QWidget(parent),
      panel_(panel),
      reopen_(new IconButton(QStringLiteral("document"), QStringLiteral("Órakártyák panel megnyitása"), this)),
      last_open_width_(std::clamp(initial_width, MINIMUM_WIDTH, MAXIMUM_WIDTH)) {
  setObjectName(QStringLiteral("CardPanelContainer"));
  auto* layout = horizontal_box(this, {0, 0, 0, 0}, 0);
  layout->addWidget(panel_, 1);
  layout->addWidget(reopen_);
  reopen_->setObjectName(QStringLiteral("PanelReopenButton"));
  reopen_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  reopen_->setToolTip(QStringLiteral("Órakártyák panel megnyitása"));
  reopen_->setAccessibleName(QStringLiteral("Órakártyák panel megnyitása"));
  reopen_->setFixedWidth(COLLAPSED_WIDTH);
  reopen_->hide();
  connect(panel_, &CardShelfPanel::collapseRequested, this,
          guarded("CardPanelContainer collapse", [this] { collapse(); }));
  connect(panel_, &CardShelfPanel::countChanged, this,
          [this](int count) { run_guarded("CardPanelContainer count", [&] { set_count(count); }); });
  connect(reopen_, &QToolButton::clicked, this, guarded("CardPanelContainer open", [this] { open(); }));
  // Fetches the starting count, since the signal only brings later changes.
  set_count(panel_->visible_card_count());
  setMinimumWidth(MINIMUM_WIDTH);
  setMaximumWidth(MAXIMUM_WIDTH);
}

void CardPanelContainer::set_count(int count) {
  reopen_->setText(QString::number(count));
  reopen_->setAccessibleDescription(QStringLiteral("%1 elhelyezetlen órakártya").arg(count));
}

void CardPanelContainer::remember_width(int width) {
  // Widths of the folded strip or below the minimum are ignored, so they never replace the last
  // open width; larger ones are cut to the maximum.
  if (collapsed_ || width < MINIMUM_WIDTH) return;
  last_open_width_ = std::min(MAXIMUM_WIDTH, width);
}

void CardPanelContainer::collapse() {
  if (collapsed_) return;
  // A container not laid out yet has no width of its own to remember.
  if (isVisible()) remember_width(width());
  // Set only after the width was remembered, because remember_width does nothing once this flag is
  // true.
  collapsed_ = true;
  panel_->hide();
  reopen_->show();
  // Equal limits hold the strip at one width, whatever the surrounding layout offers.
  setMinimumWidth(COLLAPSED_WIDTH);
  setMaximumWidth(COLLAPSED_WIDTH);
  emit collapsedChanged(true);
}

void CardPanelContainer::open() {
  // Opening an open container does nothing, so collapsedChanged is sent only on a real change, as
  // in collapse().
  if (!collapsed_) return;
  collapsed_ = false;
  reopen_->hide();
  panel_->show();
  // Restores the allowed range only; the actual width within it is left to the surrounding layout.
  setMinimumWidth(MINIMUM_WIDTH);
  setMaximumWidth(MAXIMUM_WIDTH);
  emit collapsedChanged(false);
}

}  // namespace zorvek
