#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <utility>

class QObject;
class QWidget;

namespace zorvek {

class ComboField;
class SegmentedControl;

// The control row shows the session's choices back without emitting, and its segmented
// choices take the compact look of a narrow window; the row and its selectors share these.
void check_segment_quietly(SegmentedControl& control, const QString& key);
void set_current_quietly(ComboField& combo, const QString& value);
void mark_segments_compact(SegmentedControl& control, bool compact);
// A choice shown as segments in a wide row and as a combo in a narrow one: every pick of either,
// by its key, reaches `picked`, guarded under `where`, for as long as `context` lives.
void on_choice_picked(SegmentedControl& segments, ComboField& compact, QObject& context, const char* where,
                      const std::function<void(const QString&)>& picked);

// The two faces of such a choice, made in the row's content from its {key, text} options: the
// segments carry the style marker that places them, the combo the toolbar combo's look and a
// width between the bounds; both name themselves alike to assistive technology.
SegmentedControl* control_row_segments(QWidget* content, const QList<std::pair<QString, QString>>& options,
                                       const char* style_marker, const QString& accessible_name,
                                       const QString& tool_tip);
ComboField* control_row_combo(QWidget* content, const QList<std::pair<QString, QString>>& options,
                              std::pair<int, int> width_bounds, const QString& accessible_name,
                              const QString& tool_tip);

}  // namespace zorvek
