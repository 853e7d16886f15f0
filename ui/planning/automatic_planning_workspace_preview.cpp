// The planning page's previews: the cards of the current scope and protection listed in the
// result table, and the read-only timetable preview of a proposed result, the step that makes
// a change set applicable.

#include "application/timetable/timetable_view_state.h"
#include "models/detached_planning_session.h"
#include "models/editing_session.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_timetable_preview_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::Literals::StringLiterals;

// The changes and plan items the preview lists as deviations from the timetable principles.
bool is_emergency(const QString& text) { return text.startsWith(u"Kényszermegoldás"_s); }
// The emergency wording must open the text and match its case, while ellentmond counts anywhere
// and in any case. Used for change sets; placement plans are checked with is_emergency alone.
bool is_deviation_reason(const QString& text) {
  return is_emergency(text) || text.contains(u"ellentmond"_s, Qt::CaseInsensitive);
}

QString rooms_missing_text(int skipped) {
  return QStringLiteral("A terv nem alkalmazható · %1 órához nincs teljes teremkiosztás").arg(skipped);
}

}  // namespace

// Each handler runs inside run_guarded under its own name. Call this once per page, since a second
// call would connect every button again and run each click twice.
void AutomaticPlanningWorkspace::connect_preview_controls() {
  connect(scope_preview, &QPushButton::clicked, this,
          [this] { run_guarded("AutomaticPlanningWorkspace::scope_preview", [this] { show_scope_preview(); }); });
  connect(protection_preview, &QPushButton::clicked, this, [this] {
    run_guarded("AutomaticPlanningWorkspace::protection_preview", [this] { show_protection_preview(); });
  });
  connect(preview_button, &QPushButton::clicked, this,
          [this] { run_guarded("AutomaticPlanningWorkspace::preview_button", [this] { show_preview(); }); });
  connect(apply_button, &QPushButton::clicked, this,
          [this] { run_guarded("AutomaticPlanningWorkspace::apply_button", [this] { apply_plan(); }); });
}

// --- Scope and protection previews ----------------------------------------------------

void AutomaticPlanningWorkspace::show_card_preview(const QStringList& card_ids,
                                                   const std::function<QString(const QString&)>& status_of,
                                                   const QString& note, const QString& title) {
  // Every row is listed: a search or filter left from the result would hide some of them.
  search->clear();
  result_filter->setCurrentIndex(0);
  table->setRowCount(0);
  if (selected_result_target_) {
    // A row target of the replaced rows no longer names a listed row.
    selected_result_target_.reset();
    // Called after the reset, so the advisor side is refreshed without the old target.
    advisor_selection_changed(active_advisor_list()->currentRow());
  }
  const ProjectAggregate& project = session.project();
  for (const QString& id : card_ids) {
    // An id without a card is still passed to add_row, with an empty profile and week mode, so no
    // id of the scope is silently left out.
    const LessonCard* card = project.lesson_cards.find(id);
    add_row(id, card ? card_profile_id(project, *card) : QString(), std::nullopt, card ? card->week_mode : QString(),
            status_of(id), QStringLiteral("—"), note);
  }
  results_title->setText(title);
  if (table->rowCount() > 0) {
    filter_rows();
  } else {
    show_empty_results(QStringLiteral("Nincs érintett óra"),
                       QStringLiteral("A jelenlegi hatókörben nincs megjeleníthető órakártya."));
  }
}

// Shows each card of the snapshot's scope as placed or unplaced, judged by the project as it is
// now. Without a snapshot the table stays as it is.
void AutomaticPlanningWorkspace::show_scope_preview() {
  if (!snapshot_) return;
  const ProjectAggregate& project = session.project();
  // The lambda holds a reference to a local, which is enough because show_card_preview calls it
  // only while it fills the table.
  show_card_preview(
      snapshot_->scope.card_ids,
      [&project](const QString& id) {
        return project.placements.contains(id) ? QStringLiteral("Rögzített") : QStringLiteral("Elhelyezetlen");
      },
      QStringLiteral("Az érintett órák előnézete"), QStringLiteral("Érintett órák előnézete"));
  status_label->setText(QStringLiteral("Az érintett órák előnézete"));
}

void AutomaticPlanningWorkspace::show_protection_preview() {
  if (!snapshot_) return;
  const MaterializedMovableScope movable = current_movable_scope();
  show_card_preview(
      movable.scope_card_ids,
      [&movable](const QString& id) {
        // Protection is tested first, so a card found in both sets is shown as protected; a card
        // in neither is shown as unplaced.
        if (movable.protected_card_ids.contains(id)) return QStringLiteral("Védett");
        if (movable.movable_card_ids.contains(id)) return QStringLiteral("Mozgatható");
        return QStringLiteral("Elhelyezetlen");
      },
      QStringLiteral("Ez az óra a kiválasztott védelem szerint kezelhető."), QStringLiteral("Védelem előnézete"));
  // Counts scope cards and not the size of the protected set, so ids outside the listed scope do
  // not raise the number. With scope A, B, C and protected B and X the text says 1.
  const auto protected_count = std::count_if(movable.scope_card_ids.begin(), movable.scope_card_ids.end(),
                                             [&movable](const QString& id) {
                                               return movable.protected_card_ids.contains(id);
                                             });
  status_label->setText(QStringLiteral("Védelem előnézete · %1 védett").arg(protected_count));
}

// --- The timetable preview dialog ---------------------------------------------------------

PlanningTimetablePreviewDialog* AutomaticPlanningWorkspace::preview_dialog() const { return preview_dialog_.data(); }

// The member is cleared before close(), because closing emits finished, which leads back to
// preview_dialog_finished. The local QPointer turns null if the dialog is already destroyed, so
// close() is not called on a dead object.
void AutomaticPlanningWorkspace::close_preview_dialog() {
  const QPointer<PlanningTimetablePreviewDialog> dialog = preview_dialog_;
  preview_dialog_.clear();
  if (dialog) dialog->close();
}

void AutomaticPlanningWorkspace::preview_dialog_finished(PlanningTimetablePreviewDialog* dialog) {
  // A dialog that finishes late must not clear the pointer to a newer one.
  if (preview_dialog_ == dialog) preview_dialog_.clear();
}

// Leaves 48 pixels of width and 72 of height free, then keeps the size between 760 x 480 and 1180
// x 720. An area of 1024 x 768 gives 976 x 696; 1920 x 1080 gives the upper limit.
QSize AutomaticPlanningWorkspace::timetable_preview_size(const QSize& available) {
  return {std::clamp(available.width() - 48, 760, 1180), std::clamp(available.height() - 72, 480, 720)};
}

// Builds the proposal in a detached session and hands that to the dialog. Returns true once the
// dialog is shown, without waiting for it to be closed, and false if building failed; show_preview
// records a preview only after true.
bool AutomaticPlanningWorkspace::open_timetable_preview(const std::vector<Placement>& placements,
                                                        const MaterializedPlanningScope& resolved_scope,
                                                        const QString& title, const QString& summary,
                                                        const QString& preferred_profile_id,
                                                        const QStringList& deviations, bool assign_rooms,
                                                        const std::optional<QStringList>& room_card_ids) {
  // The page tracks one preview at a time. Closing first also means that a failed build leaves no
  // dialog of an earlier result behind.
  close_preview_dialog();
  PlanningTimetablePreviewDialog* dialog = nullptr;
  try {
    PlanningViewContext preview_context = context();
    // The preview opens on the preferred profile; the context's profile is the one it views.
    if (!preferred_profile_id.isEmpty()) preview_context.profile_id = preferred_profile_id;
    std::unique_ptr<DetachedPlanningSession> preview =
        build_planning_preview_session(session.project(), placements, preview_context, assign_rooms, room_card_ids);
    // Read here because the next statement moves the session into the dialog. show_preview uses
    // the number to decide whether apply stays possible.
    preview_room_assignment_skipped_ = static_cast<int>(preview->planning_room_assignment_skips.size());
    dialog = new PlanningTimetablePreviewDialog(
        std::move(preview),
        PlanningPreviewContents{
            .resolved_scope = resolved_scope, .title = title, .summary = summary, .deviations = deviations},
        this);
  } catch (const std::exception& error) {
    qWarning().noquote() << "AutomaticPlanningWorkspace::open_timetable_preview" << QString::fromUtf8(error.what());
    status_label->setText(QStringLiteral("Az előnézet most nem nyitható meg"));
    set_advisor_summary(QStringLiteral("Az előnézet nem nyitható meg"),
                        QStringLiteral("A javaslat megmaradt. Indítsd újra a tervezést, majd próbáld meg ismét az "
                                       "előnézetet."),
                        {}, QStringLiteral("warning"));
    // The number of skipped cards may still be that of an earlier preview here, so callers must
    // not read it after false.
    return false;
  }
  preview_dialog_ = dialog;
  // The raw pointer is captured only to be compared in preview_dialog_finished, not to be
  // followed.
  connect(dialog, &QDialog::finished, this, [this, dialog] {
    run_guarded("AutomaticPlanningWorkspace::preview_finished", [this, dialog] { preview_dialog_finished(dialog); });
  });
  if (const QScreen* screen = window()->screen()) {
    dialog->resize(timetable_preview_size(screen->availableGeometry().size()));
  }
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return true;
}

// Prefers the profile now viewed if the scope contains it, then the first one of the scope. An
// empty result makes open_timetable_preview keep the profile of the context.
QString AutomaticPlanningWorkspace::preferred_preview_profile(const MaterializedPlanningScope& resolved_scope) const {
  const QString& viewed = session.view().schedule_profile_id;
  if (resolved_scope.profile_ids.contains(viewed)) return viewed;
  return resolved_scope.profile_ids.isEmpty() ? QString() : resolved_scope.profile_ids.front();
}

// Points into the stored result, so the pointer must not be kept after that result is replaced or
// reset. Null in placement mode and when the run gave no change set.
const PlanningChangeSet* AutomaticPlanningWorkspace::stored_change_set() const {
  if (mode_ == u"optimisation") {
    return optimization_result && optimization_result->change_set ? &*optimization_result->change_set : nullptr;
  }
  if (mode_ == u"regeneration") {
    return regeneration_result && regeneration_result->change_set ? &*regeneration_result->change_set : nullptr;
  }
  return nullptr;
}

// A change set becomes applicable by being opened here, while a placement plan may be applied
// without it. Cards left without a room disable apply for both.
void AutomaticPlanningWorkspace::show_preview() {
  if (change_set_mode()) {
    const PlanningChangeSet* stored = stored_change_set();
    // An outdated change set is not shown, since opening its preview would also mark it as seen
    // for apply_change_set.
    if (stored == nullptr || !change_set_is_current(*stored)) return;
    const std::optional<MaterializedPlanningScope> scope = result_scope();
    if (!scope) return;
    // The page's own copy: whatever the preview's construction triggers, this stays intact.
    const PlanningChangeSet change_set = *stored;
    QStringList deviations;
    for (const PlacementChange& change : change_set.changes) {
      if (is_deviation_reason(change.reason_hu)) deviations.push_back(change.reason_hu);
    }
    const bool optimisation = mode_ == u"optimisation";
    if (!open_timetable_preview(
            change_set.after_placements, *scope,
            optimisation ? QStringLiteral("Javított órarend előnézete") : QStringLiteral("Újratervezett órarend előnézete"),
            QStringLiteral("%1 változtatás a teljes, alkalmazás előtti órarendben.").arg(change_set.changes.size()),
            preferred_preview_profile(*scope), deviations, result_assigns_rooms(mode_),
            room_candidate_ids(change_set, *scope))) {
      return;
    }
    // Set only after the dialog has opened. apply_change_set compares it with the stored run_id,
    // so the result of a later run needs its own preview.
    previewed_run_id_ = change_set.run_id;
    // One card without a room is enough to block apply, because run_apply refuses a plan whose
    // room assignment skipped any card.
    if (preview_room_assignment_skipped_ > 0) {
      status_label->setText(rooms_missing_text(preview_room_assignment_skipped_));
      apply_button->setEnabled(false);
    } else {
      status_label->setText(QStringLiteral("Tervelőnézet megnyitva · minden kötelező szabály teljesül"));
      // The busy display holds apply off until the engine's work has ended.
      apply_button->setEnabled(!is_busy());
    }
    return;
  }

  if (!placement_plan) return;
  const std::optional<MaterializedPlanningScope> scope = result_scope();
  if (!scope) return;
  const BatchPlacementPlan plan = *placement_plan;
  QStringList deviations;
  for (const BatchPlacementItem& item : plan.items) {
    if (is_emergency(item.message)) deviations.push_back(item.message);
  }
  if (!open_timetable_preview(plan.after_placements, *scope, QStringLiteral("Elhelyezési terv előnézete"),
                              QStringLiteral("%1 új elhelyezés a teljes, alkalmazás előtti órarendben.")
                                  .arg(plan.items.size()),
                              preferred_preview_profile(*scope), deviations, result_assigns_rooms(mode_),
                              room_candidate_ids(plan, *scope))) {
    return;
  }
  if (preview_room_assignment_skipped_ > 0) {
    status_label->setText(rooms_missing_text(preview_room_assignment_skipped_));
    apply_button->setEnabled(false);
  } else {
    // A placement plan needs no preview to be applied, so the preview leaves apply as it was.
    status_label->setText(QStringLiteral("Tervelőnézet megnyitva"));
  }
}

}  // namespace zorvek
