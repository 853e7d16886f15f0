/*
 * Helpers for a choice that appears both as segments and as a combo. The factories build the two
 * faces from the same options, on_choice_picked routes picks from either to one callback by key,
 * and the quiet setters show a value without reporting it as a pick.
 */
#include "ui/timetable/control_row_choices.h"

#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/segmented_control.h"

namespace zorvek {

// An unknown key leaves the selection alone. The blocker silences the group, not the segment's own
// signals; on_choice_picked listens to clicked, which setChecked does not emit.
void check_segment_quietly(SegmentedControl& control, const QString& key) {
  QPushButton* segment = control.button(key);
  if (!segment || segment->isChecked()) return;
  const QSignalBlocker blocker(control.group());
  segment->setChecked(true);
}

void set_current_quietly(ComboField& combo, const QString& value) {
  const int index = combo.findData(value);
  if (index < 0 || index == combo.currentIndex()) return;
  // currentIndexChanged also fires for changes made in code, so without the blocker showing a
  // value would come back as a pick.
  const QSignalBlocker blocker(&combo);
  combo.setCurrentIndex(index);
}

void mark_segments_compact(SegmentedControl& control, bool compact) {
  control.setProperty("compact", compact);
  repolish(&control);
  for (const auto& [key, segment] : control.buttons()) {
    segment->setProperty("compact", compact);
    repolish(segment);
  }
}

// Clicking the segment already checked reports its key again, while the combo reports only a
// change of index. The pointer `where` is kept, not its text, so it must outlive the connections,
// as a string literal does.
void on_choice_picked(SegmentedControl& segments, ComboField& compact, QObject& context, const char* where,
                      const std::function<void(const QString&)>& picked) {
  for (const auto& [key, segment] : segments.buttons()) {
    QObject::connect(segment, &QPushButton::clicked, &context,
                     [where, picked, key] { run_guarded(where, [&] { picked(key); }); });
  }
  QObject::connect(&compact, &QComboBox::currentIndexChanged, &context, [where, picked, combo = &compact] {
    run_guarded(where, [&] { picked(combo->currentData().toString()); });
  });
}

SegmentedControl* control_row_segments(QWidget* content, const QList<std::pair<QString, QString>>& options,
                                       const char* style_marker, const QString& accessible_name,
                                       const QString& tool_tip) {
  auto* segments = new SegmentedControl(options, content);
  segments->setProperty(style_marker, true);
  segments->setAccessibleName(accessible_name);
  segments->setToolTip(tool_tip);
  return segments;
}

ComboField* control_row_combo(QWidget* content, const QList<std::pair<QString, QString>>& options,
                              std::pair<int, int> width_bounds, const QString& accessible_name,
                              const QString& tool_tip) {
  auto* combo = new ComboField(content, true);
  combo->setProperty("timetableToolbarCombo", true);
  // The key goes in as item data, which set_current_quietly searches and on_choice_picked reads.
  // The first item added becomes current, so handlers should be connected after this.
  for (const auto& [key, text] : options) combo->addItem(text, key);
  combo->setMinimumWidth(width_bounds.first);
  combo->setMaximumWidth(width_bounds.second);
  combo->setAccessibleName(accessible_name);
  combo->setToolTip(tool_tip);
  return combo;
}

}  // namespace zorvek
