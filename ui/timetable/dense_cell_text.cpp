/*
 * Builds lists of ever shorter texts for crowded cells and bars, and picks from such a list the
 * first text that fits by the caller's own width measure.
 */
#include "ui/timetable/dense_cell_text.h"

#include "ui/timetable/aggregate_card_layout.h"

namespace zorvek {

std::optional<QString> first_fitting_text(const QStringList& candidates, int room,
                                          const std::function<int(const QString&)>& width_of) {
  for (const QString& candidate : candidates) {
    // An empty text would fit any room and win without showing anything, so it is passed over.
    if (!candidate.isEmpty() && width_of(candidate) <= room) return candidate;
  }
  return std::nullopt;
}

QStringList dense_cell_summaries(int card_count, bool all_groups) {
  const QString count = QString::number(card_count);
  if (!all_groups) return {QStringLiteral("%1 óra").arg(count), count};
  return {QStringLiteral("%1 csoport").arg(count), QStringLiteral("%1 cs.").arg(count), count};
}

QStringList micro_label_candidates(const QString& compact_label, const QStringList& markers, int bar_width) {
  QStringList candidates;
  // For the compact label "AB" the last form is "AB" again, and the contains check below drops it.
  for (const QString& candidate : {aggregate_micro_label(compact_label, markers, bar_width), compact_label,
                                   compact_label.left(2).toUpper()}) {
    if (!candidate.isEmpty() && !candidates.contains(candidate)) candidates.append(candidate);
  }
  return candidates;
}

}  // namespace zorvek
