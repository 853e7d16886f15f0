#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

class QAbstractItemView;

namespace zorvek {

class TimetableModel;
struct TimetablePresentation;

// The swap partners of a card marked on the week grid: the model marks them, and a short
// pulse of their emphasis draws the eye. The view, its model and its presentation outlive
// the marks.
class TimetableViewSwapMarks {
 public:
  TimetableViewSwapMarks(QAbstractItemView& view, TimetableModel& model, TimetablePresentation& presentation);

  // The card whose partners are marked; none without marks.
  const std::optional<QString>& source() const noexcept { return source_; }
  void set(const QString& source_lesson_id, const QStringList& candidate_ids, bool animate);
  void clear();

 private:
  void pulse_step();

  QAbstractItemView& view_;
  TimetableModel& model_;
  TimetablePresentation& presentation_;
  std::optional<QString> source_;
  int pulse_steps_ = 0;
  QTimer pulse_timer_;
};

}  // namespace zorvek
