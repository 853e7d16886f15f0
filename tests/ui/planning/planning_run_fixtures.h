#pragma once

// What the planning page's run tests share: stand-in planning services that keep a run in
// this process and answer as the test says, a driver for the modal dialogs a run request
// opens, and a small project whose one class holds as many cards as a test needs, with the
// page's scope of that class.

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "editing_session/editing_session.h"
#include "editing_session/planning_service_entries.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/editing_session/planning_process/child_processes.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/support/built_demo_school.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <typeindex>
#include <unordered_map>

namespace zorvek::testing {

// What the stand-in services saw and how they behave. One run at a time reaches them.
struct StandInState {
  std::mutex mutex;
  int calls = 0;
  QString mode{};
  std::shared_ptr<const PreparedGlobalPlacementDomains> domains{};
  bool assign_rooms = false;
  // The budget the last placement searched in.
  std::optional<SearchBudget> budget{};
  // The change-set settings the last optimisation or regeneration received.
  std::optional<OptimisationSettings> settings{};
  // While set a run waits; with ignore_cancel also through a cancellation.
  std::atomic<bool> hold{false};
  std::atomic<bool> ignore_cancel{false};
  std::atomic<bool> fail{false};

  static StandInState& get() {
    static StandInState state;
    return state;
  }
  void reset() {
    const std::lock_guard lock(mutex);
    calls = 0;
    mode.clear();
    domains.reset();
    assign_rooms = false;
    budget.reset();
    settings.reset();
    hold = false;
    ignore_cancel = false;
    fail = false;
  }
  int call_count() {
    const std::lock_guard lock(mutex);
    return calls;
  }
};

inline void stand_in_enter(const PlanningSnapshot& snapshot, const QString& mode, const CancellationEvent& cancel) {
  StandInState& state = StandInState::get();
  {
    const std::lock_guard lock(state.mutex);
    ++state.calls;
    state.mode = mode;
    state.domains = snapshot.prepared_global_domains;
    state.assign_rooms = snapshot.context.assign_rooms;
  }
  while (state.hold && (state.ignore_cancel || !cancel.is_set())) QThread::msleep(1);
  if (state.fail) throw ValidationError(QStringLiteral("próba hiba"));
}

inline FeasibilityResult stand_in_placement(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& options) {
  {
    StandInState& state = StandInState::get();
    const std::lock_guard lock(state.mutex);
    state.budget = options.budget;
  }
  stand_in_enter(snapshot, QStringLiteral("placement"), options.cancel_event);
  return {.status = FeasibilityStatus::Feasible,
          .snapshot_fingerprint = snapshot.fingerprint,
          .scope = snapshot.scope,
          .message_hu = QStringLiteral("kész")};
}

inline void stand_in_note_settings(const PlanningModeRunOptions& options) {
  StandInState& state = StandInState::get();
  const std::lock_guard lock(state.mutex);
  state.settings = options.settings;
}

inline OptimizationResult stand_in_optimisation(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options) {
  stand_in_note_settings(options);
  stand_in_enter(snapshot, QStringLiteral("optimisation"), options.cancel_event);
  return {.status = OptimisationStatus::NoBetterPlan, .snapshot_fingerprint = snapshot.fingerprint};
}

inline RegenerationResult stand_in_regeneration(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options) {
  stand_in_note_settings(options);
  stand_in_enter(snapshot, QStringLiteral("regeneration"), options.cancel_event);
  return {.status = RegenerationStatus::NoPlan, .snapshot_fingerprint = snapshot.fingerprint};
}

// The stand-ins in force for one test; a replaced entry keeps every run in this process.
class StandInServices {
 public:
  StandInServices() : saved_(planning_service_entries()) {
    StandInState::get().reset();
    planning_service_entries() = {.placement = &stand_in_placement,
                                  .optimisation = &stand_in_optimisation,
                                  .regeneration = &stand_in_regeneration};
  }
  ~StandInServices() {
    StandInState::get().hold = false;
    planning_service_entries() = saved_;
  }
  StandInServices(const StandInServices&) = delete;
  StandInServices& operator=(const StandInServices&) = delete;

 private:
  PlanningServiceEntries saved_;
};

// Answers each modal dialog that opens while the test runs the event loop, by its type; a
// dialog without an answer is rejected so that no test hangs, and counted.
class ModalAnswers : public QObject {
 public:
  ModalAnswers() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { answer(); });
    timer_.start();
  }

  template <typename Dialog>
  void on(std::function<void(Dialog&)> answer) {
    answers_[std::type_index(typeid(Dialog))] = [answer](QWidget& widget) { answer(static_cast<Dialog&>(widget)); };
  }
  template <typename Dialog>
  int seen() const {
    const auto found = seen_.find(std::type_index(typeid(Dialog)));
    return found == seen_.end() ? 0 : found->second;
  }
  int unanswered() const { return unanswered_; }

 private:
  void answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == last_) return;
    last_ = modal;
    const std::type_index type(typeid(*modal));
    ++seen_[type];
    const auto found = answers_.find(type);
    if (found != answers_.end()) {
      found->second(*modal);
    } else {
      ++unanswered_;
      modal->close();
    }
  }

  QTimer timer_;
  QPointer<QWidget> last_;
  std::unordered_map<std::type_index, std::function<void(QWidget&)>> answers_;
  std::unordered_map<std::type_index, int> seen_;
  int unanswered_ = 0;
};

// Lets a run request through the gate's dialog at every readiness level, a proven obstacle too.
inline void continue_past_the_gate(PlanningTestDialog& dialog) {
  if (dialog.override_checkbox) dialog.override_checkbox->setChecked(true);
  dialog.continue_button->click();
}

// A class "kx" of its own in the small sample school, with `unplaced` cards without a place
// and `placed` cards spread over the week, all taught by one teacher; a scope of that class
// takes exactly these cards.
inline ProjectAggregate school_with_class_cards(int unplaced, int placed) {
  ProjectAggregate project = rich_project();
  NamedEntity extra = *project.classes.find(QStringLiteral("k1"));
  extra.id = QStringLiteral("kx");
  extra.name = QStringLiteral("9.X");
  project.classes.insert_or_assign(extra.id, extra);
  project.class_branch_assignments.insert_or_assign(QStringLiteral("kx"), QStringLiteral("b1"));
  const QStringList days{"d1", "d2", "d3", "d4", "d5"};
  const QStringList lessons{"l1", "l2", "l3", "l4", "l5", "l6"};
  for (int index = 0; index < unplaced + placed; ++index) {
    const QString id = QStringLiteral("x%1").arg(index, 3, 10, QLatin1Char('0'));
    put(project.lesson_cards,
        make_lesson_card({.id = id, .subject_id = "sub1", .teacher_id = "t1", .class_id = "kx"}));
    if (index < unplaced) continue;
    const int slot = index - unplaced;
    project.placements.insert_or_assign(
        id, Placement{.id = QStringLiteral("p") + id,
                      .lesson_card_id = id,
                      .teaching_day_id = days.at(slot % 5),
                      .bell_period_id = lessons.at((slot / 5) % 6),
                      .stack_order = slot / 30});
  }
  return project;
}

// Scopes the page to the classes and ticks the one class, as a user chooses it in the list.
inline void scope_to_class(AutomaticPlanningWorkspace& page, const QString& class_id = QStringLiteral("kx")) {
  PlanningSettingsPanel& settings = page.settings_panel();
  settings.scope_combo->setCurrentIndex(settings.scope_combo->findData(QStringLiteral("classes")));
  for (int row = 0; row < settings.scope_entities->count(); ++row) {
    QListWidgetItem* item = settings.scope_entities->item(row);
    item->setSelected(item->data(Qt::UserRole).toString() == class_id);
  }
}

}  // namespace zorvek::testing
