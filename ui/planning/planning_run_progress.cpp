// The progress of a run or a domain preparation: the busy state, the phase an engine stage
// belongs to, the counts and the busy hint with the elapsed time.

#include "ui/planning/planning_run_controller.h"

#include "ui/planning/planning_texts.h"

#include <algorithm>
#include <array>

namespace zorvek {

namespace {

struct PhaseWords {
  int phase;
  const char* label;
  std::array<const char*, 10> words;
};

// Searched in this order, so a final check that also mentions placing stays phase 4.
const PhaseWords PHASES[] = {
    {4, "Végellenőrzés", {"végellenőrz", "végső ellenőrz", "hiteles ellenőrz", "eredmény ellenőrz"}},
    {3,
     "Minőség javítása",
     {"lyukasór", "tömör", "finomhangol", "kiegyenlít", "előrehúz", "javítás", "javítása", "helycser", "minőség",
      "első teljes órarend elkészült"}},
    {2, "Teljes terv készítése", {"elhelyez", "teljes órarend", "globális órarend", "terv készít", "keresés"}},
};

// The stage without the trailing full stops, ellipses and blanks it was written with.
QString stage_stem(QString stage) {
  while (!stage.isEmpty() &&
         (stage.back() == u'.' || stage.back() == u'…' || stage.back().isSpace())) {
    stage.chop(1);
  }
  return stage;
}

QString phase_label_of(int phase) {
  for (const PhaseWords& words : PHASES) {
    if (words.phase == phase) return QString::fromUtf8(words.label);
  }
  return QStringLiteral("Előkészítés");
}

}  // namespace

std::pair<int, QString> PlanningRunController::planning_phase(const QString& stage) {
  const QString folded = stage.toCaseFolded();
  for (const PhaseWords& phase : PHASES) {
    for (const char* word : phase.words) {
      if (word && folded.contains(QString::fromUtf8(word))) return {phase.phase, QString::fromUtf8(phase.label)};
    }
  }
  return {1, QStringLiteral("Előkészítés")};
}

void PlanningRunController::set_running(bool active) {
  if (active) {
    run_started_at_ = steady_planning_clock()();
    cancellation_requested_ = false;
    current_run_done_ = 0;
    current_run_total_ = 0;
    current_run_phase_ = 1;
    emit busyChanged(true);
    busy_timer_.start();
    set_run_stage(QStringLiteral("Előkészítés…"));
  } else {
    busy_timer_.stop();
    emit busyChanged(false);
    run_started_at_.reset();
    cancellation_requested_ = false;
  }
}

QString PlanningRunController::phase_text() const {
  return QStringLiteral("%1/4 · %2").arg(QString::number(current_run_phase_), phase_label_of(current_run_phase_));
}

void PlanningRunController::set_run_stage(const QString& stage, std::optional<int> done, std::optional<int> total) {
  current_run_stage_ = stage;
  if (done) current_run_done_ = std::max(*done, 0);
  if (total) current_run_total_ = std::max(*total, 0);
  current_run_phase_ = std::max(current_run_phase_, planning_phase(stage).first);
  emit stageChanged(stage);
  update_busy_hint();
}

void PlanningRunController::update_busy_hint() {
  if (!run_started_at_) return;
  const double elapsed_ms = (steady_planning_clock()() - *run_started_at_) * 1000.0;
  const QString elapsed = format_elapsed_ms(elapsed_ms);
  QString hint;
  if (cancellation_requested_) {
    hint = QStringLiteral("A tervezőmotor biztonságos leállítása folyamatban · eltelt idő: %1.").arg(elapsed);
  } else {
    const QString count = current_run_done_ > 0 && current_run_total_ > 0
                              ? QStringLiteral(" · %1/%2 órakártya")
                                  .arg(QString::number(current_run_done_), QString::number(current_run_total_))
                              : QString();
    hint = QStringLiteral(
               "A tervezőmotor dolgozik · %1 · %2%3 · eltelt idő: %4. Nagy projektnél egy lépés hosszabb ideig is "
               "tarthat; várj türelemmel, és ne zárd be az alkalmazást. A Megszakítás gombbal biztonságosan "
               "leállíthatod.")
               .arg(phase_text(), stage_stem(current_run_stage_), count, elapsed);
  }
  emit busyHintChanged(hint);
}

void PlanningRunController::progress_changed(int generation, const QString& mode, int done, int total,
                                             const QString& stage) {
  if (generation != generation_ || mode != hooks_.mode()) return;
  set_run_stage(stage, done, total);
  emit progressReported(stage);
}

CancellationEvent PlanningRunController::begin_busy_work() {
  ++generation_;
  cancel_event_ = CancellationEvent{};
  set_running(true);
  return *cancel_event_;
}

void PlanningRunController::end_busy_work() {
  cancel_event_.reset();
  set_running(false);
}

}  // namespace zorvek
