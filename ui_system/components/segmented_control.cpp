/*
 * Builds a row of checkable buttons whose exclusivity comes from a button group. A change of
 * selection toggles two segments, and each one's handler updates its own property, description and
 * look, so no central code tracks the active segment.
 */
#include "ui_system/components/segmented_control.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/repolish.h"
#include "ui_system/metrics.h"

#include <QHBoxLayout>

namespace zorvek {

namespace {

QString segment_description(bool active) {
  return active ? QStringLiteral("Aktív nézet") : QStringLiteral("Választható nézet");
}

}  // namespace

SegmentedControl::SegmentedControl(const QList<std::pair<QString, QString>>& items, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("ZorvekSegmentedControl"));
  setAttribute(Qt::WA_StyledBackground);
  setFixedHeight(CONTROLS.default_);
  group_->setExclusive(true);
  auto* layout = horizontal_box(this, {0, 0, 0, 0}, 0);

  for (qsizetype index = 0; index < items.size(); ++index) {
    const auto& [key, label] = items[index];
    auto* segment = named(new QPushButton(label, this), QStringLiteral("ZorvekSegmentButton"));
    segment->setCheckable(true);
    segment->setFixedHeight(CONTROLS.default_);
    // Focus comes by Tab only, so a click selects a segment without moving the focus to it.
    segment->setFocusPolicy(Qt::TabFocus);
    segment->setAccessibleName(label);
    segment->setAccessibleDescription(segment_description(index == 0));
    segment->setProperty("segmentPosition", index == 0 ? QStringLiteral("first") : QStringLiteral("last"));
    segment->setProperty("active", false);
    // Connected before the first segment is checked below, so that initial check also sets
    // `active` through this handler.
    connect(segment, &QPushButton::toggled, segment, [segment](bool checked) {
      segment->setProperty("active", checked);
      segment->setAccessibleDescription(segment_description(checked));
      repolish(segment);
    });
    group_->addButton(segment);
    layout->addWidget(segment);
    buttons_.append({key, segment});
  }
  // An empty list leaves a control without segments or selection.
  if (!buttons_.isEmpty()) {
    buttons_.first().second->setChecked(true);
  }
}

QPushButton* SegmentedControl::button(const QString& key) const {
  // Searches in item order, so the first of two equal keys is found.
  for (const auto& [segment_key, segment] : buttons_) {
    if (segment_key == key) {
      return segment;
    }
  }
  return nullptr;
}

}  // namespace zorvek
