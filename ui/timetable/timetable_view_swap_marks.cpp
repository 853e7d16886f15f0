/*
 * Keeps the marked source card, the model's candidates and the emphasis flag in step. A timer
 * flips the flag to make the pulse, and every change ends with a repaint of the viewport.
 */
#include "ui/timetable/timetable_view_swap_marks.h"

#include "editing_session/timetable_model.h"
#include "ui/timetable/timetable_presentation.h"
#include "ui_system/components/event_guard.h"

#include <QAbstractItemView>
#include <QSet>

namespace zorvek {

TimetableViewSwapMarks::TimetableViewSwapMarks(QAbstractItemView& view, TimetableModel& model,
                                               TimetablePresentation& presentation)
    : view_(view), model_(model), presentation_(presentation) {
  pulse_timer_.setInterval(180);
  QObject::connect(&pulse_timer_, &QTimer::timeout, &view_, guarded("TimetableView pulse", [this] { pulse_step(); }));
}

void TimetableViewSwapMarks::set(const QString& source_lesson_id, const QStringList& candidate_ids, bool animate) {
  source_ = source_lesson_id;
  model_.set_swap_candidates(QSet<QString>(candidate_ids.begin(), candidate_ids.end()));
  presentation_.swap_candidate_emphasis = true;
  pulse_steps_ = 0;
  // Starting a running timer restarts its interval, so a new set during a pulse begins a full one.
  if (!candidate_ids.isEmpty() && animate) {
    pulse_timer_.start();
  } else {
    pulse_timer_.stop();
  }
  view_.viewport()->update();
}

void TimetableViewSwapMarks::clear() {
  pulse_timer_.stop();
  source_.reset();
  // A pulse stopped halfway may have left the emphasis off, so it is put back on for the next
  // marks.
  presentation_.swap_candidate_emphasis = true;
  model_.set_swap_candidates({});
  view_.viewport()->update();
}

void TimetableViewSwapMarks::pulse_step() {
  ++pulse_steps_;
  presentation_.swap_candidate_emphasis = !presentation_.swap_candidate_emphasis;
  // From on, six flips at 180 ms run off, on, off, on, off, on: the pulse ends emphasised after
  // about 1.1 seconds.
  if (pulse_steps_ >= 6) {
    pulse_timer_.stop();
    presentation_.swap_candidate_emphasis = true;
  }
  view_.viewport()->update();
}

}  // namespace zorvek
