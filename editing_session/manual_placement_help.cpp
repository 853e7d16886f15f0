// Conflict resolutions, swap partners, ranked suggestions and the clearing of placements:
// the help for a manual placement. Nothing here writes the project except the two operations
// that push one placement snapshot.

#include "editing_session/manual_placement.h"

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/units/placement_suggestions.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/placement_previews.h"
#include "editing_session/placement_snapshot_command.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

#include <algorithm>
#include <map>
#include <set>

namespace zorvek {
namespace {

// The action names that placement_resolution_options hands out and resolve_placement_conflict
// takes back; the latter returns false for any other string.
const QString SWAP = QStringLiteral("swap");
const QString RETURN_CONFLICTS = QStringLiteral("return_conflicts");

// The map is already sorted by the code points of its card ids, so walking it gives a stable
// order. It is taken by value, which allows the placements to be moved out.
std::vector<Placement> by_card_order(std::map<QString, Placement, decltype(&code_point_less)> placements) {
  std::vector<Placement> ordered;
  ordered.reserve(placements.size());
  for (auto& [card_id, placement] : placements) ordered.push_back(std::move(placement));
  return ordered;
}

// An id without a card counts as not locked.
bool locked(const ProjectAggregate& project, const QString& card_id) {
  const LessonCard* card = project.lesson_cards.find(card_id);
  return card != nullptr && card->is_locked;
}

}  // namespace

// --- Conflict resolution ----------------------------------------------------------------

std::vector<Placement> ManualPlacement::placement_resolution_snapshot(const QString& lesson_id, GridCell target,
                                                                       const QString& action,
                                                                       const QStringList& conflict_ids) {
  // Builds the complete list of placements as it would be after the resolution, without touching
  // the project. Both the trial of an option and its execution use it, so what was checked is
  // built the same way as what is applied.
  const ProjectAggregate& current = commands_.project();
  std::map<QString, Placement, decltype(&code_point_less)> placements(&code_point_less);
  for (const auto& [card_id, placement] : current.placements) placements.emplace(card_id, placement);
  const Placement* former = current.placements.find(lesson_id);
  Placement moved = commands_.timetable_service().preview_placement(lesson_id, target, grid_.view().schedule_profile_id,
                                                                    grid_.viewed_teaching_period());
  // A card not placed before has no identity to carry on, so it gets a new id and creation time.
  if (former == nullptr) {
    moved.id = new_id();
    moved.created_at = utc_now();
  }
  // For return_conflicts this is the whole treatment of the other cards: they are left out and so
  // become unplaced. A swap puts its one partner back below.
  for (const QString& id : conflict_ids) placements.erase(id);
  if (action == SWAP) {
    // A swap needs a place to give away and exactly one card to receive it. With two conflicts it
    // would be undecided which of them takes the former cell.
    if (former == nullptr || conflict_ids.size() != 1) {
      throw ValidationError(QStringLiteral("A csere csak egy elhelyezett órával hajtható végre."));
    }
    const Placement* partner = current.placements.find(conflict_ids.first());
    if (partner == nullptr) throw ValidationError(QStringLiteral("Az ütköző óra már nincs elhelyezve."));
    // Copied from the project because the map no longer holds the partner. It keeps its own id and
    // takes over the former slot: if the moved card goes from Monday's first period to Tuesday's
    // third, the partner gets Monday's first with the same teaching period and stack order.
    Placement exchanged = *partner;
    exchanged.teaching_day_id = former->teaching_day_id;
    exchanged.bell_period_id = former->bell_period_id;
    exchanged.teaching_period_id = former->teaching_period_id;
    exchanged.stack_order = former->stack_order;
    exchanged.updated_at = utc_now();
    placements.insert_or_assign(exchanged.lesson_card_id, exchanged);
  }
  // Replaces the card's former entry, so it does not stay in its old cell as well.
  placements.insert_or_assign(lesson_id, moved);
  return by_card_order(std::move(placements));
}

QStringList ManualPlacement::placement_resolution_options(const QString& lesson_id, GridCell target,
                                                           const PlacementPreview& preview) {
  const QStringList conflicts = placement_conflict_ids(lesson_id, preview);
  if (conflicts.isEmpty()) return {};
  const ProjectAggregate& current = commands_.project();
  // Both resolutions move the conflicting cards: a locked one must stay where it is.
  if (locked(current, lesson_id) ||
      std::any_of(conflicts.begin(), conflicts.end(), [&current](const QString& id) { return locked(current, id); })) {
    return {};
  }
  QStringList tried;
  // A swap is tried only with one conflict and a card already placed, the conditions whose absence
  // makes placement_resolution_snapshot throw.
  if (conflicts.size() == 1 && current.placements.contains(lesson_id)) tried << SWAP;
  tried << RETURN_CONFLICTS;
  QStringList offered;
  for (const QString& action : tried) {
    // Each option is played through on the whole timetable and offered only if no error is left. A
    // swap can fail because the partner does not fit the former cell, while returning the
    // conflicts still works. Warnings do not prevent an offer.
    const std::vector<Placement> after = placement_resolution_snapshot(lesson_id, target, action, conflicts);
    if (commands_.check_service().preview_placement_snapshot(after).errors.empty()) offered << action;
  }
  return offered;
}

bool ManualPlacement::resolve_placement_conflict(const QString& lesson_id, GridCell target, const QString& action,
                                                  const PlacementPreview& preview) {
  // Nothing is taken over from an earlier offer: conflicts, locks and remaining errors are
  // examined again against the current project. An unknown action or a lack of conflicts gives
  // false, while a resolution that may not be carried out throws with the reason.
  if (action != SWAP && action != RETURN_CONFLICTS) return false;
  const QStringList conflicts = placement_conflict_ids(lesson_id, preview);
  if (conflicts.isEmpty()) return false;
  const ProjectAggregate& current = commands_.project();
  if (locked(current, lesson_id) ||
      std::any_of(conflicts.begin(), conflicts.end(), [&current](const QString& id) { return locked(current, id); })) {
    throw ValidationError(QStringLiteral("Zárolt órakártya nem mozdítható el az ütközés feloldásához."));
  }
  std::vector<Placement> before = ordered_placements(current);
  std::vector<Placement> after = placement_resolution_snapshot(lesson_id, target, action, conflicts);
  if (!commands_.check_service().preview_placement_snapshot(after).errors.empty()) {
    throw ValidationError(QStringLiteral("A választott feloldás után is maradna blokkoló ütközés."));
  }
  // The lesson may be absent from the grid; the title then goes without a subject rather than the
  // resolution failing.
  const LessonDisplay* display = grid_.lessons().find(lesson_id);
  const QString subject = display ? display->subject : QString();
  const QString title = action == SWAP ? QStringLiteral("%1 cseréje").arg(subject)
                                       : QStringLiteral("%1 elhelyezése és ütköző órák visszahelyezése").arg(subject);
  return push_placement_snapshot(commands_, title, std::move(before), std::move(after));
}

QStringList ManualPlacement::placement_swap_candidates(const QString& lesson_id, const QStringList& candidate_ids) {
  const ProjectAggregate& current = commands_.project();
  const LessonCard* card = current.lesson_cards.find(lesson_id);
  // A card that is not placed has no cell to exchange, and a locked one may not leave its cell.
  if (card == nullptr || card->is_locked || !current.placements.contains(lesson_id)) return {};
  // The set removes duplicates and fixes the order, so the ids B, A, B are examined as A, B
  // whatever order the caller used.
  std::set<QString, decltype(&code_point_less)> ordered(candidate_ids.begin(), candidate_ids.end(), &code_point_less);
  QStringList partners;
  for (const QString& candidate : ordered) {
    const LessonCard* other = current.lesson_cards.find(candidate);
    if (candidate == lesson_id || other == nullptr || other->is_locked) continue;
    // A candidate without a cell in the grid has no place to offer.
    const GridTarget cell = grid_.location_of(candidate);
    if (!cell) continue;
    const PlacementPreview preview = previews_.validated_placement_preview_for_target(lesson_id, *cell);
    // The candidate must be the only conflict in its own cell. With none there is nothing to swap,
    // and with a second card in the way the exchange would not free the cell.
    if (placement_conflict_ids(lesson_id, preview) != QStringList{candidate}) continue;
    // Comes last because it plays through whole snapshots, which is wasted on candidates the
    // simpler tests already exclude.
    if (placement_resolution_options(lesson_id, *cell, preview).contains(SWAP)) partners << candidate;
  }
  return partners;
}

// --- Suggestions ------------------------------------------------------------------------

std::vector<PlacementSuggestion> ManualPlacement::placement_suggestions(
    const QString& lesson_id, const TimetablePrinciplesEvaluator* principles) {
  const ProjectAggregate& current = commands_.project();
  if (!current.lesson_cards.contains(lesson_id)) return {};
  // Declared outside the condition so that an evaluator built here lives until the suggestions are
  // finished. A caller asking for several lessons can pass its own and save building one each
  // time.
  std::optional<TimetablePrinciplesEvaluator> own_principles;
  if (principles == nullptr) principles = &own_principles.emplace(current);
  const ProfileGrid grid(current, grid_.view().schedule_profile_id);
  const SuggestionInputs inputs{.project = current,
                                .timetable = commands_.timetable_service(),
                                .checks = commands_.check_service(),
                                .facts = &previews_.placement_facts(),
                                .index = previews_.feasibility_index(),
                                .grid = grid,
                                .teaching_period_id = grid_.view().teaching_period_id,
                                .starts = grid_.projection().all_grid_starts};
  // The qualification is needed: without it the name would find this member function instead of
  // the free function in the namespace.
  return zorvek::placement_suggestions(inputs, lesson_id, *principles);
}

// --- Clearing ----------------------------------------------------------------------------

int ManualPlacement::clear_placements(const QStringList& lesson_ids, const QString& title) {
  const ProjectAggregate& current = commands_.project();
  // Only cards that are placed are collected, each once. For the ids A, A, X with X unplaced the
  // result is 1, not 3.
  QSet<QString> removed;
  for (const QString& id : lesson_ids) {
    if (current.placements.contains(id)) removed.insert(id);
  }
  if (removed.isEmpty()) return 0;
  std::vector<Placement> before = ordered_placements(current);
  std::vector<Placement> after;
  for (const Placement& placement : before) {
    if (!removed.contains(placement.lesson_card_id)) after.push_back(placement);
  }
  // A failed push gives 0, so the returned number always tells how many placements were really
  // taken away.
  if (!push_placement_snapshot(commands_, title, std::move(before), std::move(after))) return 0;
  return static_cast<int>(removed.size());
}

}  // namespace zorvek
