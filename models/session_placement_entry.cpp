// The session's entry point for a card moved by hand, in its conservative form: the order
// of refusals, the pending week, the preview and the approval warnings, with the decision
// callbacks consulted only where declining cannot do harm. A conflict is never resolved
// here: without an explicit override flag a preview with errors is refused.

#include "models/move_commands.h"
#include "models/placement_classifiers.h"
#include "models/prototype_session.h"

namespace zorvek {
namespace {

const QString LOCKED_MESSAGE = QStringLiteral("A zárolt órakártya csak feloldás után mozgatható.");
const QString UNUSABLE_TARGET_MESSAGE =
    QStringLiteral("A célcella vagy a kártya teljes idősávja nem használható ebben az órarendi profilban.");

}  // namespace

bool PrototypeSession::move_lesson(const QString& lesson_id, GridTarget target, bool ignore_room_conflict,
                                   bool ignore_placement_overlap, bool force_manual) {
  if (!lessons().contains(lesson_id)) return false;
  last_placement_feedback.clear();
  last_placement_cancelled = false;
  const ProjectAggregate& current = project();
  const LessonCard& card = current.lesson_cards.at(lesson_id);
  const auto blocked = [this](const QString& message) {
    last_placement_feedback = message;
    emit placementBlocked(message);
    return false;
  };
  const auto cancelled = [this](const QString& message) {
    last_placement_feedback = message;
    last_placement_cancelled = true;
    return false;
  };
  if (card.is_locked) return blocked(LOCKED_MESSAGE);
  const QString& profile_id = view_.schedule_profile_id;
  const std::optional<QString> period_id = viewed_teaching_period();
  if (target && !timetable_service_.can_place_lesson(lesson_id, *target, profile_id, period_id)) {
    return blocked(UNUSABLE_TARGET_MESSAGE);
  }
  const GridTarget source = location_of(lesson_id);
  const Placement* placement = current.placements.find(lesson_id);
  // A placement of another teaching period has no cell here; returning it to the shelf
  // still removes it.
  const bool hidden_in_other_period = placement && placement->teaching_period_id &&
                                      *placement->teaching_period_id != view_.teaching_period_id;
  if (source == target && !(hidden_in_other_period && !target)) return false;
  if (!target) {
    undo_stack_.push(new MoveLessonCommand(*this, lesson_id, target));
    return true;
  }
  std::optional<QString> chosen_week;
  if (card.week_mode == u"pending") {
    const QString answer = pending_week_selector ? pending_week_selector(lessons().at(lesson_id)) : QString();
    if (answer != u"A" && answer != u"B") return cancelled({});
    chosen_week = answer;
  }
  const PlacementPreview preview = validated_placement_preview_for_target(lesson_id, *target, chosen_week);
  bool overridden = false;
  if (!preview.allowed()) {
    const bool provisional = manual_provisional_dependency_only(preview);
    const bool overlap_only = placement_overlap_can_be_ignored(preview);
    const bool accepted = provisional || force_manual || (overlap_only && ignore_placement_overlap) ||
                          (overlap_only && ignore_room_conflict && room_conflict_can_be_ignored(preview));
    if (!accepted) return blocked(preview.message());
    overridden = !provisional;
  }
  const std::vector<CheckIssue> approval = approval_warnings(preview);
  if (!approval.empty()) {
    const PlacementPreview asked{.warnings = approval};
    if (!placement_warning_acceptance_selector || !placement_warning_acceptance_selector(lesson_id, asked)) {
      return cancelled(preview.message());
    }
  }
  if (chosen_week) {
    undo_stack_.push(new ResolvePendingPlacementCommand(*this, lesson_id, *target, *chosen_week));
  } else {
    undo_stack_.push(new MoveLessonCommand(*this, lesson_id, target));
  }
  if (overridden) {
    last_placement_feedback = placement_overlap_override_feedback(preview);
  } else if (!preview.warnings.empty()) {
    last_placement_feedback = preview.message();
  } else {
    return true;
  }
  emit placementAdvisory(last_placement_feedback);
  return true;
}

}  // namespace zorvek
