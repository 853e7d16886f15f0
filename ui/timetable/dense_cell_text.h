#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zorvek {

// The shortening rule of the full view's crowded cells. A text is drawn only where it fits
// whole, on a line of its own: a bar lower than a line of its font carries no label, and then
// the cell names its cards once ("5 csoport") and leaves the details to its tooltip; a label
// too wide for its bar gives way to a shorter form of the same card instead of running on.

// The first candidate whose width is at most `room` pixels; none when none is.
std::optional<QString> first_fitting_text(const QStringList& candidates, int room,
                                          const std::function<int(const QString&)>& width_of);

// Whether bars `bar_height` pixels high can each carry a line `line_height` pixels high.
inline bool bars_carry_labels(int bar_height, int line_height) { return line_height <= bar_height; }

// What a cell writes when its bars are too low for their labels, longest first: "{n} csoport"
// and "{n} cs." when every card is a group's, else "{n} óra"; then the bare count.
QStringList dense_cell_summaries(int card_count, bool all_groups);

// The forms of a micro card's label, longest first: the micro label (led by the first marker
// where the bar is wide enough), the compact label alone, and its first two characters in
// upper case; repeats left out.
QStringList micro_label_candidates(const QString& compact_label, const QStringList& markers, int bar_width);

}  // namespace zorvek
