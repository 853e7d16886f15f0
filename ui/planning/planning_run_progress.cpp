/*
 * Turns the stage texts of a running plan into a phase from 1 to 4 and a busy hint with the
 * elapsed time. A stage is matched against word lists, and the phase can only rise until begin()
 * starts the next piece of work. The hint is renewed by set_stage() and by a one-second timer.
 * begin() has to come before announce_start(), because update_hint() emits nothing without a start
 * time.
 */
#include "ui/planning/planning_run_progress.h"

#include "application/planning/services/search_control.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/event_guard.h"

#include <algorithm>
#include <array>

namespace zorvek {

namespace {

struct PhaseWords {
  int phase;
  const char* label;
  // Slots after the listed words are null, and planning_phase() skips them.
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
  // Phase 1 has no row in PHASES, so it ends up here.
  return QStringLiteral("Előkészítés");
}

}  // namespace

PlanningRunProgress::PlanningRunProgress(QObject* parent) : QObject(parent) {
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this,
          [this] { run_guarded("PlanningRunController::busy_timer", [this] { update_hint(); }); });
}

// The first match in the order of PHASES decides: a stage holding both "minőség" and "elhelyez" is
// phase 3, not 2. The listed words have to be in lower case, because only the stage is
// case-folded.
std::pair<int, QString> PlanningRunProgress::planning_phase(const QString& stage) {
  const QString folded = stage.toCaseFolded();
  for (const PhaseWords& phase : PHASES) {
    for (const char* word : phase.words) {
      if (word && folded.contains(QString::fromUtf8(word))) return {phase.phase, QString::fromUtf8(phase.label)};
    }
  }
  return {1, QStringLiteral("Előkészítés")};
}

void PlanningRunProgress::begin() {
  started_at_ = steady_planning_clock()();
  stopping_ = false;
  done_ = 0;
  total_ = 0;
  phase_ = 1;
}

void PlanningRunProgress::announce_start() {
  timer_.start();
  set_stage(QStringLiteral("Előkészítés…"));
}

// The timer is not stopped here; a later tick emits nothing, as started_at_ is empty.
void PlanningRunProgress::clear() {
  started_at_.reset();
  stopping_ = false;
}

QString PlanningRunProgress::phase_text() const {
  return QStringLiteral("%1/4 · %2").arg(QString::number(phase_), phase_label_of(phase_));
}

void PlanningRunProgress::set_stage(const QString& stage, std::optional<int> done, std::optional<int> total) {
  stage_ = stage;
  // A count left out keeps its former value and a negative one becomes 0, which hides the counts
  // in the hint.
  if (done) done_ = std::max(*done, 0);
  if (total) total_ = std::max(*total, 0);
  phase_ = std::max(phase_, planning_phase(stage).first);
  emit stageChanged(stage);
  update_hint();
}

void PlanningRunProgress::update_hint() {
  if (!started_at_) return;
  const double elapsed_ms = (steady_planning_clock()() - *started_at_) * 1000.0;
  const QString elapsed = format_elapsed_ms(elapsed_ms);
  QString hint;
  if (stopping_) {
    hint = QStringLiteral("A tervezőmotor biztonságos leállítása folyamatban · eltelt idő: %1.").arg(elapsed);
  } else {
    const QString count = done_ > 0 && total_ > 0
                              ? QStringLiteral(" · %1/%2 órakártya").arg(QString::number(done_), QString::number(total_))
                              : QString();
    // The four texts go in with one arg() call, so a "%1" inside the engine's stage text is not
    // taken for a placeholder.
    hint = QStringLiteral(
               "A tervezőmotor dolgozik · %1 · %2%3 · eltelt idő: %4. Nagy projektnél egy lépés hosszabb ideig is "
               "tarthat; várj türelemmel, és ne zárd be az alkalmazást. A Megszakítás gombbal biztonságosan "
               "leállíthatod.")
               .arg(phase_text(), stage_stem(stage_), count, elapsed);
  }
  emit hintChanged(hint);
}

}  // namespace zorvek
