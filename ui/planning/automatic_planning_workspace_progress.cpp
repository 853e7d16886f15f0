// The planning page's busy display while a run or a domain preparation is active: the
// disabled request controls, the cancel button, the phase, the progress bar and the busy
// hint with the elapsed time.

#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>

#include <algorithm>
#include <array>

namespace zorvek {

namespace {

// Turns progress reports of the engine into what the busy page shows. begin_busy_work opens a new
// generation with its own cancellation event and switches the display on; end_busy_work releases
// the event and switches it off. In between, progress_changed drops reports of another generation
// or mode and passes the rest to set_run_stage, which derives the phase from the stage text and
// refreshes the hint. The words of the phase table are matched as parts of the case-folded stage,
// so they must be lower case.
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

// Phase 1 has no row in the table, so it falls through to the preparation label, as does an
// unknown number.
QString phase_label_of(int phase) {
  for (const PhaseWords& words : PHASES) {
    if (words.phase == phase) return QString::fromUtf8(words.label);
  }
  return QStringLiteral("Előkészítés");
}

}  // namespace

// The first row with a matching word wins. "Végső ellenőrzés, elhelyezés" holds a word of phase 4
// and one of phase 2 and gives 4; a stage without a match gives 1.
std::pair<int, QString> AutomaticPlanningWorkspace::planning_phase(const QString& stage) {
  const QString folded = stage.toCaseFolded();
  for (const PhaseWords& phase : PHASES) {
    for (const char* word : phase.words) {
      // Rows with fewer than 10 words end in null pointers, which must be skipped.
      if (word && folded.contains(QString::fromUtf8(word))) return {phase.phase, QString::fromUtf8(phase.label)};
    }
  }
  return {1, QStringLiteral("Előkészítés")};
}

void AutomaticPlanningWorkspace::set_running(bool active) {
  for (QWidget* widget : std::initializer_list<QWidget*>{
           run_button, scope_combo, budget_combo, scope_search, scope_entities, scope_preview, protection_list,
           protection_preview, accept_scope_closure, change_budget}) {
    widget->setEnabled(!active);
  }
  for (const auto& [key, button] : mode_control->buttons()) button->setEnabled(!active);
  const QString key = scope_key();
  // Being idle is not enough to enable it: the days and selected scopes keep it off.
  unplaced_only->setEnabled(!active && key != QLatin1String("days") && key != QLatin1String("selected"));
  cancel_button->setEnabled(active);
  cancel_button->setVisible(active);
  // The end of the work does not enable apply again here, because it does not mean that there is a
  // result to apply.
  if (active) apply_button->setEnabled(false);
  progress->setVisible(active);
  phase_label->setVisible(active);
  if (active) {
    // The start time and counters are set before set_run_stage, which keeps the larger of the old
    // and new phase and would otherwise carry over the last run's phase. Its hint also needs the
    // start time.
    run_started_at_ = steady_planning_clock()();
    cancellation_requested_ = false;
    current_run_done_ = 0;
    current_run_total_ = 0;
    current_run_phase_ = 1;
    busy_hint->show();
    busy_timer_.start();
    progress->setRange(0, 0);
    set_run_stage(QStringLiteral("Előkészítés…"));
  } else {
    busy_timer_.stop();
    busy_hint->hide();
    phase_label->hide();
    run_started_at_.reset();
    cancellation_requested_ = false;
  }
}

void AutomaticPlanningWorkspace::set_run_stage(const QString& stage, std::optional<int> done,
                                               std::optional<int> total) {
  current_run_stage_ = stage;
  // An omitted count keeps its last value; a negative one becomes 0, which hides the count.
  if (done) current_run_done_ = std::max(*done, 0);
  if (total) current_run_total_ = std::max(*total, 0);
  // The phase does not go back within a run: if phase 3 is reached and a stage with only keresés
  // follows, which alone is phase 2, the label still reads 3/4.
  current_run_phase_ = std::max(current_run_phase_, planning_phase(stage).first);
  const QString phase_text =
      QStringLiteral("%1/4 · %2").arg(QString::number(current_run_phase_),
                                      phase_label_of(current_run_phase_));
  phase_label->setText(phase_text);
  phase_label->setAccessibleDescription(QStringLiteral("%1. Jelenlegi művelet: %2").arg(phase_text, stage));
  status_label->setText(stage);
  update_busy_hint();
}

void AutomaticPlanningWorkspace::update_busy_hint() {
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
    // The four values go in with one arg() call, so a percent sign and digit in the stage text are
    // not taken for a placeholder.
    hint = QStringLiteral(
               "A tervezőmotor dolgozik · %1 · %2%3 · eltelt idő: %4. Nagy projektnél egy lépés hosszabb ideig is "
               "tarthat; várj türelemmel, és ne zárd be az alkalmazást. A Megszakítás gombbal biztonságosan "
               "leállíthatod.")
               .arg(phase_label->text(), stage_stem(current_run_stage_), count, elapsed);
  }
  busy_hint->setText(hint);
  busy_hint->setAccessibleDescription(hint);
}

void AutomaticPlanningWorkspace::progress_changed(int generation, const QString& mode, int done, int total,
                                                  const QString& stage) {
  // A report of earlier work may arrive after new work has begun and would overwrite its stage and
  // counts.
  if (generation != generation_ || mode != mode_) return;
  set_run_stage(stage, done, total);
  if (current_run_done_ > 0 && current_run_total_ > 0) {
    progress->setRange(0, current_run_total_);
    progress->setValue(current_run_done_);
    progress->setFormat(QStringLiteral("%1 · %v / %m órakártya").arg(stage));
  } else {
    progress->setRange(0, 0);
  }
}

CancellationEvent AutomaticPlanningWorkspace::begin_busy_work() {
  ++generation_;
  // A fresh event, so a cancellation asked of earlier work is not carried into this one.
  cancel_event_ = CancellationEvent{};
  set_running(true);
  return *cancel_event_;
}

void AutomaticPlanningWorkspace::end_busy_work() {
  cancel_event_.reset();
  set_running(false);
}

}  // namespace zorvek
