/*
 * Hosts the card panel, an optional interaction bar and a reopen button, and switches between an
 * open drawer and a thin strip. Folding, opening and mode changes update the flags and child
 * widgets first, then call apply_height_state, which sets the size limits and asks the parent
 * splitter for the matching height. The same step is queued for the next event loop pass, when
 * pending layout work may have changed the splitter's sizes. Regular and compact mode each
 * remember their own open height, chosen by compact_.
 */
#include "ui/timetable/bottom_card_drawer.h"

#include "ui/timetable/card_shelf_panel.h"
#include "ui/timetable/timetable_interaction_bar.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSplitter>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace zorvek {

namespace {

// The strict comparison keeps the earlier preset on a tie: 206 is 34 away from both 172 and 240
// and gives 172.
int nearest_preset(int height) {
  int best = BottomCardDrawer::HEIGHT_PRESETS.front();
  for (const int preset : BottomCardDrawer::HEIGHT_PRESETS) {
    if (std::abs(preset - height) < std::abs(best - height)) best = preset;
  }
  return best;
}

}  // namespace

BottomCardDrawer::BottomCardDrawer(CardShelfPanel* panel, int initial_height, TimetableInteractionBar* context_widget,
                                   QWidget* parent)
    : QWidget(parent),
      panel_(panel),
      context_widget_(context_widget),
      reopen_(new SecondaryButton(QStringLiteral("Órakártyák megnyitása"), this)),
      last_open_height_(nearest_preset(initial_height)) {
  setObjectName(QStringLiteral("BottomCardDrawer"));
  auto* layout = horizontal_box(this, {0, 0, 0, 0}, 0);
  reopen_->set_icon_kind(QStringLiteral("document"));
  reopen_->setAccessibleName(QStringLiteral("Az alsó Órakártyák fiók megnyitása"));
  reopen_->setFixedHeight(COLLAPSED_HEIGHT);
  reopen_->hide();
  layout->addWidget(reopen_);
  // The interaction bar may be null, so each use of it is checked.
  if (context_widget_) layout->addWidget(context_widget_);
  layout->addWidget(panel_, 1);
  connect(panel_, &CardShelfPanel::collapseRequested, this,
          guarded("BottomCardDrawer collapse", [this] { collapse(); }));
  connect(panel_, &CardShelfPanel::heightCycleRequested, this,
          guarded("BottomCardDrawer height", [this] { cycle_height_from_button(); }));
  connect(panel_, &CardShelfPanel::countChanged, this,
          [this](int count) { run_guarded("BottomCardDrawer count", [&] { set_count(count); }); });
  connect(reopen_, &QPushButton::clicked, this, guarded("BottomCardDrawer open", [this] { open(); }));
  // The signal only reports later changes, so the first count is fetched directly.
  set_count(panel_->visible_card_count());
  setMinimumHeight(COMPACT_HEIGHT);
  setMaximumHeight(MAXIMUM_HEIGHT);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void BottomCardDrawer::set_count(int count) {
  reopen_->setText(QStringLiteral("Órakártyák megnyitása · %1").arg(count));
  reopen_->setAccessibleDescription(QStringLiteral("%1 elhelyezetlen órakártya").arg(count));
}

void BottomCardDrawer::remember_height(int height) {
  // Without this the height of the folded strip would replace the open height that open()
  // restores.
  if (collapsed_ || height < COMPACT_HEIGHT) return;
  (compact_ ? compact_last_height_ : last_open_height_) = std::clamp(height, COMPACT_HEIGHT, MAXIMUM_HEIGHT);
}

int BottomCardDrawer::cycle_height() {
  const int current = height();
  int target = COMPACT_HEIGHT;
  for (const int step : {COMPACT_HEIGHT, HEIGHT_PRESETS[0], HEIGHT_PRESETS[1], HEIGHT_PRESETS[2]}) {
    // The margin of 12 px skips a step that would hardly be seen: from 165 the next height is 240,
    // not 172. From 320 no step qualifies and the target stays at 108, which closes the cycle.
    if (step > current + 12) {
      target = step;
      break;
    }
  }
  (compact_ ? compact_last_height_ : last_open_height_) = target;
  return target;
}

void BottomCardDrawer::cycle_height_from_button() {
  const int target = cycle_height();
  // cycle_height only picks and stores the height; the splitter is moved here.
  set_splitter_height(target);
  setToolTip(QStringLiteral("Kártyafiók magassága: %1 képpont").arg(target));
}

void BottomCardDrawer::set_compact_mode(bool compact) {
  if (compact == compact_) {
    apply_height_state();
    return;
  }
  // Must come before compact_ changes, because remember_height stores into the field of the
  // current mode. Afterwards the old mode's height would land in the other one.
  if (isVisible()) remember_height(height());
  compact_ = compact;
  panel_->set_compact_drawer_mode(compact);
  if (context_widget_) context_widget_->set_compact_mode(compact);
  apply_height_state();
  queue_height_state();
}

void BottomCardDrawer::collapse() {
  if (collapsed_) return;
  // Must come before collapsed_ is set, since remember_height ignores a folded drawer. A hidden
  // drawer keeps the height it had stored.
  if (isVisible()) remember_height(height());
  collapsed_ = true;
  panel_->hide();
  if (context_widget_) context_widget_->hide();
  reopen_->show();
  apply_height_state();
  queue_height_state();
  emit collapsedChanged(true);
}

void BottomCardDrawer::open() {
  if (!collapsed_) return;
  collapsed_ = false;
  reopen_->hide();
  if (context_widget_) context_widget_->show();
  panel_->show();
  apply_height_state();
  queue_height_state();
  emit collapsedChanged(false);
}

void BottomCardDrawer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The splitter's sizes are only final once the window is laid out.
  queue_height_state();
}

void BottomCardDrawer::apply_height_state() {
  int target = 0;
  if (collapsed_) {
    // Equal minimum and maximum pin the strip, so the splitter handle cannot stretch it.
    setMinimumHeight(COLLAPSED_HEIGHT);
    setMaximumHeight(COLLAPSED_HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    target = COLLAPSED_HEIGHT;
  } else {
    setMinimumHeight(COMPACT_HEIGHT);
    setMaximumHeight(MAXIMUM_HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    target = compact_ ? compact_last_height_ : last_open_height_;
  }
  updateGeometry();
  // The limits are set first because the splitter keeps each pane within its widget's minimum and
  // maximum size.
  set_splitter_height(target);
}

void BottomCardDrawer::queue_height_state() {
  // The drawer is the timer's context, so the call is dropped if it is destroyed first. The state
  // is read when the call runs, so several queued calls all settle on the latest one.
  QTimer::singleShot(0, this, [this] { run_guarded("BottomCardDrawer height state", [&] { apply_height_state(); }); });
}

void BottomCardDrawer::set_splitter_height(int target) {
  auto* splitter = qobject_cast<QSplitter*>(parentWidget());
  // With a parent that is no splitter, or a splitter with a single pane, the size limits alone
  // decide the height.
  if (!splitter || splitter->count() < 2) return;
  const int own = splitter->indexOf(this);
  if (own < 0) return;
  QList<int> sizes = splitter->sizes();
  int total = std::accumulate(sizes.begin(), sizes.end(), 0);
  // Before the first layout the sizes can add up to zero; the splitter's own height then stands
  // in, and at least one pixel is left for the other pane.
  if (total <= 0) total = std::max(splitter->height(), target + 1);
  // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
  // requires.
  target = std::clamp(target, COLLAPSED_HEIGHT, std::max(COLLAPSED_HEIGHT, total - 1));
  const int primary = own == 0 ? 1 : 0;
  const int old_primary = sizes[primary];
  sizes[own] = target;
  const int sum = std::accumulate(sizes.begin(), sizes.end(), 0);
  // The neighbouring pane absorbs the difference, so the total stays the same. With sizes 500 and
  // 240 and a target of 172 the new sum is 672, and the neighbour gets 500 + 740 - 672 = 568.
  sizes[primary] = std::max(1, old_primary + total - sum);
  splitter->setSizes(sizes);
}

}  // namespace zorvek
