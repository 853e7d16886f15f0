#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>
#include <utility>

namespace zorvek {

// The progress of the busy work of a planning page: the stage the engine reports, its counts,
// the furthest of the four phases it has reached and the busy hint with the elapsed time,
// renewed every second while the work lasts.
class PlanningRunProgress : public QObject {
  Q_OBJECT

 public:
  explicit PlanningRunProgress(QObject* parent = nullptr);

  // The phase (1 to 4) and its label for an engine stage text.
  static std::pair<int, QString> planning_phase(const QString& stage);

  // A new piece of work: the clock starts and the counts, the phase and the stop request are
  // cleared. Nothing is announced yet.
  void begin();
  // The hint timer runs and the first stage is announced.
  void announce_start();
  void stop_hints() { timer_.stop(); }
  // The work is over: no elapsed time and no stop request remain.
  void clear();

  void set_stage(const QString& stage, std::optional<int> done = std::nullopt, std::optional<int> total = std::nullopt);
  // Whether the work was asked to stop; the hint says so from then on.
  void set_stopping(bool stopping) { stopping_ = stopping; }
  void update_hint();

  // "n/4 · label" of the furthest phase the current work has reached.
  QString phase_text() const;
  bool stopping() const noexcept { return stopping_; }
  const QString& stage() const noexcept { return stage_; }
  int done() const noexcept { return done_; }
  int total() const noexcept { return total_; }
  QTimer& timer() noexcept { return timer_; }

 signals:
  void stageChanged(const QString& stage);
  void hintChanged(const QString& hint);

 private:
  std::optional<double> started_at_{};
  bool stopping_ = false;
  QString stage_{};
  int done_ = 0;
  int total_ = 0;
  // The furthest phase this work has reached: a later stage that reads like an earlier phase
  // (a placing step of the quality work, say) keeps the counter where it was.
  int phase_ = 1;
  QTimer timer_{};
};

}  // namespace zorvek
