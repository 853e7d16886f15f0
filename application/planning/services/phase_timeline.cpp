/*
 * Turns a phase record into a text line whose name and times have minimum widths; a gap count
 * without a value prints as a dash.
 */
#include "application/planning/services/phase_timeline.h"

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

QString count_or_dash(const std::optional<int>& count) { return count ? QString::number(*count) : u"-"_s; }

}  // namespace

QString phase_timeline_line(const PhaseRun& run) {
  // The negative width pads on the right, so the phase name is left-aligned in 24 columns; a
  // longer name is not cut.
  return u"%1 start %2 s  %3 s  placed %4/%5  teacher_gaps %6  class_gaps %7"_s.arg(run.phase, -24)
      .arg(run.started_s, 7, 'f', 2)
      .arg(run.seconds, 7, 'f', 2)
      .arg(run.placed)
      .arg(run.total)
      .arg(count_or_dash(run.teacher_gaps), count_or_dash(run.class_gaps));
}

}  // namespace zorvek
