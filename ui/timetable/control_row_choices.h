#pragma once

#include <QString>

namespace zorvek {

class ComboField;
class SegmentedControl;

// The control row shows the session's choices back without emitting, and its segmented
// choices take the compact look of a narrow window; the row and its selectors share these.
void check_segment_quietly(SegmentedControl& control, const QString& key);
void set_current_quietly(ComboField& combo, const QString& value);
void mark_segments_compact(SegmentedControl& control, bool compact);

}  // namespace zorvek
