/*
 * Sets cards on the grid one at a time and holds the small steps by which assignments are moved,
 * lifted, put back and described. streaming_order() decides the sequence in which
 * place_large_singleton_cards() tries the cards; a card goes to the target candidate() finds for
 * it, and the load index is brought up to date before the next. The moves go through the session's
 * move_lesson(), where no target means removal, while the methods that return assignments build
 * records and leave the moving to their callers.
 */
#include "application/planning/engine/card_period_ids.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/resource_pressure.h"

#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

const QString STREAMING_STAGE = QStringLiteral("Az órák helyének összeállítása");

// The group of a group card, else its class, else the card itself: the students whose day
// the card fills.
QString student_key(const ProjectAggregate& project, const QString& lesson_id) {
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (card == nullptr) return lesson_id;
  if (card->group_id) return *card->group_id;
  if (!card->class_id.isEmpty()) return card->class_id;
  return lesson_id;
}

}  // namespace

// Builds one queue per student key and deals the cards out in turns, so that no class or group
// gets its whole load before the others have had a card. Repeated ids are dropped first; an id
// without a card is queued under the id itself.
QStringList IncrementalPlacementPlanner::streaming_order(const QStringList& lesson_ids) const {
  const QStringList ids = sorted_distinct(lesson_ids);
  if (ids.isEmpty()) return {};
  const ProjectAggregate& project = session_.project();
  const QHash<QString, int> pressure = resource_pressure(session_.project(), ids);
  std::map<QString, QStringList, decltype(&code_point_less)> queues(&code_point_less);
  for (const QString& id : ids) queues[student_key(project, id)].push_back(id);
  const auto duration = [&](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    return card == nullptr ? 0 : card->duration_units;
  };
  for (auto& [key, queue] : queues) {
    std::stable_sort(queue.begin(), queue.end(), [&](const QString& a, const QString& b) {
      // Negated so that the highest pressure comes first, then the longest card: pressure 6 with 1
      // unit goes before pressure 4 with 2. Ties fall back to the id, which keeps the order
      // repeatable.
      const auto key_of = [&](const QString& id) { return std::make_tuple(-pressure.value(id), -duration(id)); };
      if (key_of(a) != key_of(b)) return key_of(a) < key_of(b);
      return code_point_less(a, b);
    });
  }
  // The pointers stay valid because the map is not changed from here on.
  std::vector<const QStringList*> active;
  for (const auto& [key, queue] : queues) active.push_back(&queue);
  QStringList order;
  // Queues A and C of two cards and B of one give A1 B1 C1 in turn 0; B then drops out, and turn 1
  // starts one queue later, giving C2 A2. The shift passes the lead around.
  for (std::size_t turn = 0; !active.empty(); ++turn) {
    std::vector<const QStringList*> rotated = active;
    std::rotate(rotated.begin(), rotated.begin() + static_cast<std::ptrdiff_t>(turn % rotated.size()), rotated.end());
    for (const QStringList* queue : rotated) order.push_back(queue->at(static_cast<qsizetype>(turn)));
    // Queues with no card for the next turn leave here, which keeps at(turn) within bounds.
    std::erase_if(active, [&](const QStringList* queue) { return queue->size() <= static_cast<qsizetype>(turn + 1); });
  }
  return order;
}

// Returns the cards left off the grid, in the order they were tried; state gets an assignment for
// each card placed.
QStringList IncrementalPlacementPlanner::place_large_singleton_cards(const QString& profile_id,
                                                                     const QStringList& lesson_ids,
                                                                     ConstructionState& state) {
  const QStringList order = streaming_order(lesson_ids);
  if (order.isEmpty()) return {};
  const std::vector<GridCell> cells = profile_cells(profile_id);
  // Built once for the whole run and extended by loads.add() after a placement, whereas
  // candidate_assignment() builds it anew per call.
  ProfileLoadIndex loads = ProfileLoadIndex::build(session_.project(), profile_id, session_.all_grid_starts(),
                                                   principles_.student_core_card_ids());
  QStringList failed;
  const auto progress = [&] {
    report(std::min(state.total, static_cast<int>(state.completed.size())), state.total, STREAMING_STAGE);
  };
  for (qsizetype position = 0; position < order.size(); ++position) {
    const QString& id = order[position];
    if (stop_requested()) {
      // On a stop the current card and the rest count as failed but not as completed, so the
      // progress does not claim they were tried.
      failed.append(order.mid(position));
      break;
    }
    const std::optional<PlannerCandidate> found = candidate(id, cells, loads);
    if (!found || !session_.move_lesson(id, found->target, profile_id, found->teaching_period_id)) {
      failed.push_back(id);
      // A failed card has been dealt with too; without this the progress would stand still on it.
      state.completed.insert(id);
      progress();
      continue;
    }
    // Read after the move, so the assignment carries the teaching period that was stored.
    const Placement& stored = session_.project().placements.at(id);
    const auto [status, message] = assignment_presentation(id, profile_id, found->target, found->preview);
    state.assignments.push_back({.lesson_id = id,
                                 .profile_id = profile_id,
                                 .target = found->target,
                                 .status = status,
                                 .message = message,
                                 .teaching_period_id = stored.teaching_period_id});
    state.completed.insert(id);
    loads.add(session_.project().lesson_cards.at(id), found->target);
    progress();
  }
  return failed;
}

bool IncrementalPlacementPlanner::move_assignment(const PlannedAssignment& assignment, GridCell target) {
  const LessonCard* card = session_.project().lesson_cards.find(assignment.lesson_id);
  if (card == nullptr) return false;
  // A period recorded in the assignment goes before the one derived from the view, so a card put
  // back returns to the period it was recorded with.
  const std::optional<QString> period =
      assignment.teaching_period_id ? assignment.teaching_period_id
                                    : card_period_id(*card, session_.view().teaching_period_id);
  // A trial move may aim a card at a start its whole length does not fit from (a double
  // lesson swapped into the day's last slot); the service refuses it before changing
  // anything, and for the caller that is a move that did not happen.
  try {
    return session_.move_lesson(assignment.lesson_id, target, assignment.profile_id, period);
  } catch (const ValidationError&) {
    return false;
  }
}

// False for a card that is not on the grid, so a caller can tell that nothing was lifted.
bool IncrementalPlacementPlanner::remove_assignment(const PlannedAssignment& assignment) {
  if (!session_.project().placements.contains(assignment.lesson_id)) return false;
  return session_.move_lesson(assignment.lesson_id, std::nullopt, assignment.profile_id, std::nullopt);
}

std::optional<PlannedAssignment> IncrementalPlacementPlanner::candidate_assignment(const QString& lesson_id,
                                                                                   const QString& profile_id,
                                                                                   const std::vector<GridCell>& cells,
                                                                                   const PlannerStrategy& strategy) {
  const ProfileLoadIndex loads = ProfileLoadIndex::build(session_.project(), profile_id, session_.all_grid_starts(),
                                                         principles_.student_core_card_ids());
  const std::optional<PlannerCandidate> found =
      candidate(lesson_id, cells, loads,
                {.valid_candidate_limit = strategy.valid_candidate_limit,
                 .target_evaluation_limit = strategy.target_evaluation_limit});
  if (!found) return std::nullopt;
  PlannedAssignment assignment = assignment_for(lesson_id, profile_id, found->target, found->preview);
  // assignment_for() leaves the period unset, so it is filled in here.
  assignment.teaching_period_id = found->teaching_period_id;
  return assignment;
}

PlannedAssignment IncrementalPlacementPlanner::assignment_for(const QString& lesson_id, const QString& profile_id,
                                                              GridCell target, const PlacementPreview& preview) const {
  const auto [status, message] = assignment_presentation(lesson_id, profile_id, target, preview);
  return {.lesson_id = lesson_id, .profile_id = profile_id, .target = target, .status = status, .message = message};
}

std::vector<PlannedAssignment> IncrementalPlacementPlanner::compound_assignments(
    const LinkedPlanningUnit& unit, const BatchCompoundOption& option) const {
  QString advisory;
  // The first warning or suggestion speaks for the whole option, and its text, when not empty,
  // gives all members the warning status; issues of other severities are passed over.
  for (const CheckIssue& issue : option.issues) {
    if (issue.severity == u"warning" || issue.severity == u"suggestion") {
      advisory = issue.description;
      break;
    }
  }
  std::vector<PlannedAssignment> assignments;
  for (const BatchCompoundAssignment& member : option.layout) {
    QString message = principles_.classify_candidate(member.lesson_id, member.target, member.profile_id).message_hu();
    // A member's own message goes first, then the shared advisory, then the unit's label.
    if (message.isEmpty()) message = advisory;
    if (message.isEmpty()) message = unit.label();
    assignments.push_back({.lesson_id = member.lesson_id,
                           .profile_id = member.profile_id,
                           .target = member.target,
                           .status = advisory.isEmpty() ? u"allowed"_s : u"warning"_s,
                           .message = message,
                           .connection_label = unit.label(),
                           .connection_id = unit.identifier,
                           .teaching_period_id = member.teaching_period_id});
  }
  return assignments;
}

// Puts the assignments back at their recorded targets in two passes. Lifting them first matters
// when cards have traded places: with A on B's target and B on A's, setting A down first would
// meet B still in its cell.
void IncrementalPlacementPlanner::restore_removed(const std::vector<PlannedAssignment>& assignments) {
  for (const PlannedAssignment& assignment : assignments) {
    if (session_.project().placements.contains(assignment.lesson_id)) remove_assignment(assignment);
  }
  for (const PlannedAssignment& assignment : assignments) move_assignment(assignment, assignment.target);
}

}  // namespace zorvek
