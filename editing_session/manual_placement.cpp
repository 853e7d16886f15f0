// The manual move of one lesson card: the fixed order of refusals, the decisions asked of
// the person, and the one undo command that writes the move.

#include "editing_session/manual_placement.h"

#include "application/planning/services/batch_plan_currency.h"
#include "editing_session/card_commands.h"
#include "editing_session/move_commands.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/placement_previews.h"
#include "editing_session/placement_snapshot_command.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

#include <utility>

namespace zorvek {
namespace {

const QString LOCKED_MESSAGE = QStringLiteral("A zárolt órakártya csak feloldás után mozgatható.");
const QString UNUSABLE_CELL_MESSAGE =
    QStringLiteral("A célcella vagy a kártya teljes idősávja nem használható ebben az órarendi profilban.");

}  // namespace

ManualPlacement::ManualPlacement(SessionCommands& commands, const SessionGrid& grid, PlacementPreviews& previews,
                                 SessionEvents& events, PendingWeekSelector pending_week)
    : pending_week_selector(std::move(pending_week)),
      commands_(commands),
      grid_(grid),
      previews_(previews),
      events_(events) {}

void ManualPlacement::refuse_placement(const QString& message) {
  last_placement_feedback = message;
  emit events_.placementBlocked(message);
}

void ManualPlacement::cancel_placement(const QString& message) {
  last_placement_feedback = message;
  last_placement_cancelled = true;
}

bool ManualPlacement::move_lesson(const QString& lesson_id, GridTarget target, MoveOverrides overrides) {
  const LessonDisplay* display = grid_.lessons().find(lesson_id);
  const LessonCard* card = commands_.project().lesson_cards.find(lesson_id);
  if (display == nullptr || card == nullptr) return false;
  last_placement_feedback.clear();
  last_placement_cancelled = false;
  if (card->is_locked) {
    refuse_placement(LOCKED_MESSAGE);
    return false;
  }
  if (std::optional<CompoundPlanningComponent> component = previews_.compound_component_for_lesson(lesson_id)) {
    return move_compound_lesson(lesson_id, target, *component, overrides.force_manual);
  }
  const QString& profile_id = grid_.view().schedule_profile_id;
  if (target &&
      !commands_.timetable_service().can_place_lesson(lesson_id, *target, profile_id, grid_.viewed_teaching_period())) {
    refuse_placement(UNUSABLE_CELL_MESSAGE);
    return false;
  }

  // A placement of another teaching period has no cell here: only its return to the shelf
  // goes on from the same location.
  const Placement* placement = commands_.project().placements.find(lesson_id);
  const bool placed_in_other_period = placement != nullptr && placement->teaching_period_id &&
                                      !placement->teaching_period_id->isEmpty() &&
                                      *placement->teaching_period_id != grid_.view().teaching_period_id;
  if (grid_.location_of(lesson_id) == target && !placed_in_other_period) return false;

  std::optional<QString> week;
  if (target && card->week_mode == u"pending") {
    const QString answer = pending_week_selector ? pending_week_selector(*display) : QString();
    if (answer != u"A" && answer != u"B") {
      cancel_placement(QString());
      return false;
    }
    week = answer;
  }

  PlacementPreview preview;
  bool overridden = false;
  if (target) {
    preview = previews_.validated_placement_preview_for_target(lesson_id, *target, week);
    if (!preview.errors.empty()) {
      MoveOverrides chosen = overrides;
      const bool explicit_override =
          overrides.ignore_room_conflict || overrides.ignore_placement_overlap || overrides.force_manual;
      if (placement_conflict_resolution_selector && !explicit_override &&
          placement_resolution_options(lesson_id, *target, preview).contains(QStringLiteral("swap"))) {
        const QString answer = placement_conflict_resolution_selector(lesson_id, *target, preview);
        if (answer == u"swap" || answer == u"return_conflicts") {
          return resolve_placement_conflict(lesson_id, *target, answer, preview);
        }
        if (answer == u"ignore_placement_overlap") {
          chosen.ignore_placement_overlap = true;
        } else if (answer == u"force_manual") {
          chosen.force_manual = true;
        } else {
          cancel_placement(preview.message());
          return false;
        }
      }
      const bool overlap_only = placement_overlap_can_be_ignored(preview);
      const bool room_only = room_conflict_can_be_ignored(preview);
      const bool provisional = manual_provisional_dependency_only(preview);
      const PlacementOverrideSelector& ask =
          placement_overlap_override_selector || !room_only ? placement_overlap_override_selector
                                                            : room_conflict_override_selector;
      // Tested in this order, so that the callback is asked only when nothing before holds.
      const bool accepted = provisional || chosen.force_manual || (overlap_only && chosen.ignore_placement_overlap) ||
                            (overlap_only && chosen.ignore_room_conflict && room_only) ||
                            (ask && ask(lesson_id, preview));
      if (!accepted) {
        refuse_placement(preview.message());
        return false;
      }
      overridden = !provisional;
    }
    const std::vector<CheckIssue> approval = approval_warnings(preview);
    if (!approval.empty() &&
        !(placement_warning_acceptance_selector &&
          placement_warning_acceptance_selector(lesson_id, PlacementPreview{.warnings = approval}))) {
      cancel_placement(preview.message());
      return false;
    }
  }

  bool written = true;
  if (target && week) {
    written = commands_.push_command(new ResolvePendingPlacementCommand(commands_, grid_, lesson_id, *target, *week));
  } else if (!target && placed_in_other_period) {
    // The card has no cell to come back to in this view: the undo restores its placement.
    std::vector<Placement> before = ordered_placements(commands_.project());
    std::vector<Placement> after;
    for (const Placement& kept : before) {
      if (kept.lesson_card_id != lesson_id) after.push_back(kept);
    }
    written = push_placement_snapshot(commands_, QStringLiteral("%1 áthelyezése").arg(display->subject),
                                      std::move(before), std::move(after));
  } else {
    written = commands_.push_command(new MoveLessonCommand(commands_, grid_, lesson_id, target));
  }
  if (!written) return false;

  if (target) {
    if (overridden) {
      last_placement_feedback = placement_overlap_override_feedback(preview);
      emit events_.placementAdvisory(last_placement_feedback);
    } else if (!preview.warnings.empty()) {
      last_placement_feedback = preview.message();
      emit events_.placementAdvisory(last_placement_feedback);
    }
  }
  return true;
}

bool ManualPlacement::change_stack_order(const QString& lesson_id, int new_order) {
  if (!grid_.lessons().contains(lesson_id)) return false;
  if (commands_.project().lesson_cards.at(lesson_id).is_locked) {
    refuse_placement(LOCKED_MESSAGE);
    return false;
  }
  const StackOrderPlan plan = commands_.timetable_service().plan_stack_order(lesson_id, new_order);
  if (!plan.changed()) return false;
  return commands_.push_command(new ReorderStackCommand(commands_, grid_, plan));
}

}  // namespace zorvek
