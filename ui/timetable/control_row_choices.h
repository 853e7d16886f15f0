#pragma once

#include <QString>

#include <functional>

class QObject;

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

}  // namespace zorvek
