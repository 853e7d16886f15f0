/*
 * Carries a stored planning result from preview to the live project and tells the page how it
 * went. show_preview opens the timetable dialog and, for a change set, remembers its run id;
 * apply_plan later accepts a change set only with that id. Both apply paths check that the result
 * is still current, build a Request and hand it to run_apply, which passes it to
 * PlanningResultApplier and turns the outcome into button states, status texts and signals.
 */
#include "ui/planning/planning_results_apply.h"

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/planning_change_set.h"
#include "editing_session/batch_plans.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "local_logging/library_log.h"
#include "ui/planning/planning_advisor_panel.h"
#include "ui/planning/planning_center_panel.h"
#include "ui/planning/planning_result_currency.h"
#include "ui/planning/planning_result_texts.h"
#include "ui/planning/planning_run_controller.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_stored_results.h"
#include "ui_system/busy_step.h"
#include "ui_system/components/buttons.h"

#include <QLabel>
#include <QProgressBar>
#include <QScopeGuard>
#include <QWidget>

#include <exception>

namespace zorvek {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString APPLY_BUSY_TEXT = u"A terv alkalmazása folyamatban…"_s;

// The changes and plan items the preview lists as deviations from the timetable principles.
bool is_emergency(const QString& text) { return text.startsWith(u"Kényszermegoldás"_s); }
// Wider than is_emergency: the word may stand anywhere and in any case, while the emergency mark
// must open the text exactly. Change sets are listed by this test, placement plans by is_emergency
// alone.
bool is_deviation_reason(const QString& text) {
  return is_emergency(text) || text.contains(u"ellentmond"_s, Qt::CaseInsensitive);
}

QString rooms_missing_text(int skipped) {
  return QStringLiteral("A terv nem alkalmazható · %1 órához nincs teljes teremkiosztás").arg(skipped);
}

// The profile a timetable preview opens on: the one in view when the result covers it, else
// the result's first.
QString preferred_preview_profile(const QString& viewed, const MaterializedPlanningScope& resolved_scope) {
  if (resolved_scope.profile_ids.contains(viewed)) return viewed;
  // An empty return is a valid answer: open_timetable_preview then keeps the profile of the
  // settings context.
  return resolved_scope.profile_ids.isEmpty() ? QString() : resolved_scope.profile_ids.front();
}

}  // namespace

PlanningResultsApply::PlanningResultsApply(PlanningResultsSession session, PlanningResultsReading reading,
                                           PlanningResultsWidgets widgets, QWidget* page)
    : session_(session),
      reading_(reading),
      widgets_(widgets),
      page_(page),
      preview_(session.commands, page) {}

// Runs from start to end within the call. The mode picks the path: change sets need an opened
// preview, placement plans do not.
void PlanningResultsApply::apply_plan() {
  // A preparation keeps the earlier result until its run starts; applying it then would edit
  // the project under the engine's work and end that work as stale.
  if (reading_.runs.is_busy()) return;
  // The currency checks and the room preparation are a part of the wait on a large school:
  // the busy display stands before them.
  show_apply_busy();
  // Declared before the BusyStep, so it is destroyed after it. As a scope guard it also clears the
  // busy display on an early refusal or an exception, neither of which reaches the end of the
  // function.
  const auto busy_over = qScopeGuard([this] { end_apply_busy(); });
  // Every way out of an apply leaves the button off: applied, refused or to be computed again.
  const BusyStep busy(APPLY_BUSY_TEXT, page_, {widgets_.apply_button},
                      [this](const QString& text) { emit statusChanged(text); });
  if (reading_.settings.change_set_mode()) {
    apply_change_set();
  } else {
    apply_placement_plan();
  }
}

// Switches off apply and reports the reason, but leaves the stored result and the preview button
// as they are, so the person can still look at what was refused.
void PlanningResultsApply::refuse_apply(const QString& reason) {
  widgets_.apply_button->setEnabled(false);
  emit statusChanged(reason);
}

// An empty return has already been reported to the person; callers only need to stop.
std::optional<MaterializedPlanningScope> PlanningResultsApply::scope_to_apply() {
  std::optional<MaterializedPlanningScope> scope = reading_.stored.scope(reading_.settings.mode());
  if (!scope) refuse_apply(QStringLiteral("A terv hatóköre nem érhető el"));
  return scope;
}

// The test for an empty previewed_run_id_ matters on its own: without it, a change set with an
// empty run id would equal the initial empty value and pass as previewed. `kept` points into the
// stored results, so everything the request needs is copied out before run_apply starts.
void PlanningResultsApply::apply_change_set() {
  const PlanningChangeSet* kept = reading_.stored.change_set(reading_.settings.mode());
  // A change set is applied only as it was seen: its preview must have been opened.
  if (kept == nullptr || previewed_run_id_.isEmpty() || previewed_run_id_ != kept->run_id ||
      !reading_.currency.change_set_is_current(*kept)) {
    refuse_apply(QStringLiteral("Elavult vagy előnézet nélküli eredmény"));
    return;
  }
  const std::optional<MaterializedPlanningScope> scope = scope_to_apply();
  if (!scope) return;
  // Scope, protection and settings are read afresh from the page and given to the session beside
  // the change set, which carries the fingerprints of its own making.
  const MaterializedMovableScope fresh = reading_.settings.current_movable_scope();
  const QString settings_fingerprint = reading_.settings.settings().fingerprint();
  const QString command_text =
      reading_.settings.full_regeneration() ? QStringLiteral("Teljes órarend újragenerálása") : QString();
  // An optimisation keeps every placed card's room situation; only a regeneration assigns rooms.
  const bool assign_rooms = reading_.settings.mode() == PlanningMode::Regeneration
      && reading_.stored.assigns_rooms(reading_.settings.mode());

  // The lambda captures the change set by value. The stored one may be dropped while the session
  // is being edited, which would leave a captured pointer dangling in the middle of the apply.
  PlanningResultApplier::Request request{
      .apply_to_session =
          [this, change_set = *kept, fresh, settings_fingerprint, command_text] {
            return session_.plans.apply_planning_change_set(change_set, fresh.scope_fingerprint,
                                                     fresh.protection_fingerprint, settings_fingerprint, command_text);
          },
      .assign_rooms = assign_rooms,
      .macro_title = QStringLiteral("Órarend újratervezése és teremkiosztása"),
      .count = static_cast<int>(kept->changes.size()),
      .resolved_scope = *scope};
  // The placements are replaced, not merged: if the project has cards A and B placed and the
  // result lists A and C, the copy has A and C, and B counts as unplaced. The applier compares
  // this copy with the project after the apply and chooses the rooms again if their placements
  // differ. Without rooms the copy is not read, so the cost of making it is spared.
  if (assign_rooms) {
    request.planned = session_.commands.project();
    request.planned.placements = {};
    for (const Placement& placement : kept->after_placements) {
      request.planned.placements.insert_or_assign(placement.lesson_card_id, placement);
    }
    request.touched_card_ids = PlanningResultApplier::room_candidate_ids(*kept, *scope);
  }
  run_apply(request);
}

// Needs no opened preview, unlike a change set; the plan only has to carry the live project's
// fingerprint. The plan is checked for presence first, since the later lines dereference it.
void PlanningResultsApply::apply_placement_plan() {
  if (!reading_.stored.placement_plan || !reading_.currency.plan_is_current(*reading_.stored.placement_plan)) {
    refuse_apply(QStringLiteral("Elavult eredmény"));
    return;
  }
  const std::optional<MaterializedPlanningScope> scope = scope_to_apply();
  if (!scope) return;
  const bool assign_rooms = reading_.stored.assigns_rooms(reading_.settings.mode());
  PlanningResultApplier::Request request{
      .apply_to_session =
          [this, plan = *reading_.stored.placement_plan] { return session_.plans.apply_batch_placement_plan(plan); },
      .assign_rooms = assign_rooms,
      .macro_title = QStringLiteral("Órák automatikus elhelyezése és teremkiosztása"),
      .count = static_cast<int>(reading_.stored.placement_plan->items.size()),
      .resolved_scope = *scope};
  if (assign_rooms) {
    request.planned = batch_plan_candidate(session_.commands.project(), *reading_.stored.placement_plan);
    request.touched_card_ids = PlanningResultApplier::room_candidate_ids(*reading_.stored.placement_plan, *scope);
  }
  run_apply(request);
}

// A range of 0 to 0 makes QProgressBar show a moving busy indicator, as an apply has no measurable
// progress. Pair each call with end_apply_busy, which also resets applying_.
void PlanningResultsApply::show_apply_busy() {
  applying_ = true;
  widgets_.center_panel->phase_label->setText(APPLY_BUSY_TEXT);
  widgets_.center_panel->phase_label->setAccessibleDescription(APPLY_BUSY_TEXT);
  widgets_.center_panel->phase_label->show();
  widgets_.center_panel->progress->setRange(0, 0);
  widgets_.center_panel->progress->show();
}

void PlanningResultsApply::end_apply_busy() {
  applying_ = false;
  widgets_.center_panel->progress->hide();
  widgets_.center_panel->phase_label->hide();
}

// On success both buttons are switched off before `applied` is emitted, so its listeners find the
// page already settled. The other outcomes leave the preview button and an open preview dialog
// alone.
void PlanningResultsApply::run_apply(const PlanningResultApplier::Request& request) {
  const PlanningResultApplier::Result result = PlanningResultApplier(session_.commands, session_.cards).apply(request);
  switch (result.outcome) {
    case PlanningResultApplier::Outcome::Applied: {
      close_preview_dialog();
      QString text = QStringLiteral("A terv alkalmazása sikerült");
      // Shown whenever rooms were asked for, even with a count of 0, which means that no touched
      // card needed a new room.
      if (request.assign_rooms) text += QStringLiteral(" · %1 terem kiosztva").arg(result.rooms.assigned);
      emit statusChanged(text);
      widgets_.apply_button->setEnabled(false);
      widgets_.preview_button->setEnabled(false);
      emit applied(request.count, request.resolved_scope.class_ids);
      return;
    }
    case PlanningResultApplier::Outcome::RoomsMissing:
      show_room_failure(result.rooms);
      return;
    case PlanningResultApplier::Outcome::Refused:
      refuse_apply(QStringLiteral("A tervet újra kell számítani"));
      return;
  }
}

// Reached both when rooms could not be chosen and when they could not be written. Only the first
// case can name a card; with 3 skipped, the text names the first and adds "és további 2 óra".
// After a failed write the general sentence stands alone.
void PlanningResultsApply::show_room_failure(const PlanningResultApplier::AppliedRooms& rooms) {
  QString text = QStringLiteral(
      "A terv nem alkalmazható: nincs minden órához teljes teremkiosztás. A projekt változatlan maradt.");
  // The card that blocks the assignment is named, so the person knows where to look; the
  // reason goes to the advisor, where there is room for it.
  if (!rooms.blocking_card_id.isEmpty()) {
    text += QStringLiteral(" Nem kap termet: %1").arg(reading_.texts.card_label(rooms.blocking_card_id));
    if (rooms.skipped > 1) text += QStringLiteral(" és további %1 óra").arg(rooms.skipped - 1);
    text += u'.';
  }
  refuse_apply(text);
  // The blocking reason is the more specific text, so it wins over the general error. The full
  // stop is added only where missing, because the reasons come both with and without one.
  const QString reason = !rooms.blocking_reason.isEmpty() ? rooms.blocking_reason : rooms.error;
  widgets_.right_panel->set_summary(QStringLiteral("A terv nem alkalmazható"),
                      QStringLiteral("%1 A terv alkalmazásához minden érintett órának teremre van szüksége.")
                          .arg(reason.endsWith(u'.') ? reason : reason + u'.'),
                      {}, QStringLiteral("warning"));
}

// --- The timetable preview dialog ---------------------------------------------------------

void PlanningResultsApply::close_preview_dialog() { preview_.close(); }

// Returns false after telling the person itself, so callers simply stop. Exceptions from building
// the preview end here, and the stored result is kept.
bool PlanningResultsApply::open_timetable_preview(const std::vector<Placement>& placements,
                                                 const MaterializedPlanningScope& resolved_scope,
                                                 const QString& title, const QString& summary,
                                                 const QString& preferred_profile_id,
                                                 const QStringList& deviations, bool assign_rooms,
                                                 const std::optional<QStringList>& room_card_ids) {
  try {
    // This is a local copy, so opening the preview on another profile does not change the page's
    // own settings.
    PlanningViewContext preview_context = reading_.settings.context();
    // The preview opens on the preferred profile; the context's profile is the one it views.
    if (!preferred_profile_id.isEmpty()) preview_context.profile_id = preferred_profile_id;
    preview_.open(placements, preview_context,
                  PlanningPreviewContents{
                      .resolved_scope = resolved_scope, .title = title, .summary = summary, .deviations = deviations},
                  assign_rooms, room_card_ids);
  } catch (const std::exception& error) {
    qCWarning(library_log).noquote() << "PlanningResultsApply::open_timetable_preview" << QString::fromUtf8(error.what());
    emit statusChanged(QStringLiteral("Az előnézet most nem nyitható meg"));
    widgets_.right_panel->set_summary(QStringLiteral("Az előnézet nem nyitható meg"),
                        QStringLiteral("A javaslat megmaradt. Indítsd újra a tervezést, majd próbáld meg ismét az "
                                       "előnézetet."),
                        {}, QStringLiteral("warning"));
    return false;
  }
  return true;
}

// Returns without a message when there is nothing to show or a change set is out of date. For a
// change set this is the step that makes applying possible; for a placement plan it only informs,
// except that missing rooms switch apply off.
void PlanningResultsApply::show_preview() {
  if (reading_.settings.change_set_mode()) {
    const PlanningChangeSet* kept = reading_.stored.change_set(reading_.settings.mode());
    if (kept == nullptr || !reading_.currency.change_set_is_current(*kept)) return;
    const std::optional<MaterializedPlanningScope> scope = reading_.stored.scope(reading_.settings.mode());
    if (!scope) return;
    // The page's own copy: whatever the preview's construction triggers, this stays intact.
    const PlanningChangeSet change_set = *kept;
    QStringList deviations;
    for (const PlacementChange& change : change_set.changes) {
      if (is_deviation_reason(change.reason_hu)) deviations.push_back(change.reason_hu);
    }
    const bool optimisation = reading_.settings.mode() == PlanningMode::Optimisation;
    // If the dialog fails to open, the early return leaves previewed_run_id_ untouched, so a
    // change set the person has not seen stays refused by apply_change_set.
    if (!open_timetable_preview(
            change_set.after_placements, *scope,
            optimisation ? QStringLiteral("Javított órarend előnézete") : QStringLiteral("Újratervezett órarend előnézete"),
            QStringLiteral("%1 változtatás a teljes, alkalmazás előtti órarendben.").arg(change_set.changes.size()),
            preferred_preview_profile(session_.grid.view().schedule_profile_id, *scope), deviations,
            reading_.stored.assigns_rooms(reading_.settings.mode()),
            PlanningResultApplier::room_candidate_ids(change_set, *scope))) {
      return;
    }
    // Ties the permission to this run: after a new calculation the stored set has another run id,
    // and its own preview must be opened before it can be applied.
    previewed_run_id_ = change_set.run_id;
    // A single card without a room is enough to hold apply off, since the applier would refuse the
    // whole result for it as well.
    if (preview_.room_assignment_skipped() > 0) {
      emit statusChanged(rooms_missing_text(preview_.room_assignment_skipped()));
      widgets_.apply_button->setEnabled(false);
    } else {
      emit statusChanged(QStringLiteral("Tervelőnézet megnyitva · minden kötelező szabály teljesül"));
      // The busy display holds apply off until the engine's work has ended.
      widgets_.apply_button->setEnabled(!reading_.runs.is_busy());
    }
    return;
  }

  // A plan is shown without a currency check; apply_placement_plan makes that check before
  // anything is written.
  if (!reading_.stored.placement_plan) return;
  const std::optional<MaterializedPlanningScope> scope = reading_.stored.scope(reading_.settings.mode());
  if (!scope) return;
  // Copied for the same reason as the change set above: opening the preview must not pull the plan
  // away while its items are still being read.
  const BatchPlacementPlan plan = *reading_.stored.placement_plan;
  QStringList deviations;
  for (const BatchPlacementItem& item : plan.items) {
    if (is_emergency(item.message)) deviations.push_back(item.message);
  }
  if (!open_timetable_preview(plan.after_placements, *scope, QStringLiteral("Elhelyezési terv előnézete"),
                              QStringLiteral("%1 új elhelyezés a teljes, alkalmazás előtti órarendben.")
                                  .arg(plan.items.size()),
                              preferred_preview_profile(session_.grid.view().schedule_profile_id, *scope), deviations,
            reading_.stored.assigns_rooms(reading_.settings.mode()),
                              PlanningResultApplier::room_candidate_ids(plan, *scope))) {
    return;
  }
  // Only the failing case touches the button. If apply was already off, for example after a
  // refusal, a good preview does not switch it back on.
  if (preview_.room_assignment_skipped() > 0) {
    emit statusChanged(rooms_missing_text(preview_.room_assignment_skipped()));
    widgets_.apply_button->setEnabled(false);
  } else {
    // A placement plan needs no preview to be applied, so the preview leaves apply as it was.
    emit statusChanged(QStringLiteral("Tervelőnézet megnyitva"));
  }
}

}  // namespace zorvek
