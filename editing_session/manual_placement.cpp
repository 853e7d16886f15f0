// The manual move of one lesson card (the fixed order of refusals, the decisions asked of the
// person, and the one undo command that writes the move), then the move of a whole linked
// unit, and last the help for a manual placement: conflict resolutions, swap partners, ranked
// suggestions and the clearing of placements.

#include "editing_session/manual_placement.h"

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/layout_principle_cost.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/planning/units/placement_suggestions.h"
#include "application/planning/workspace/planning_workspace.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"
#include "editing_session/card_commands.h"
#include "editing_session/compound_blocking_message.h"
#include "editing_session/move_commands.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/placement_previews.h"
#include "editing_session/placement_snapshot_command.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace zorvek {
namespace {

const QString LOCKED_MESSAGE = QStringLiteral("A zárolt órakártya csak feloldás után mozgatható.");
const QString UNUSABLE_CELL_MESSAGE =
    QStringLiteral("A célcella vagy a kártya teljes idősávja nem használható ebben az órarendi profilban.");

}  // namespace

// Only the pending-week callback is passed in here. Each callback this class uses is tested before
// it is called, and an unset one counts as no answer or no consent.
ManualPlacement::ManualPlacement(SessionCommands& commands, const SessionGrid& grid, PlacementPreviews& previews,
                                 SessionEvents& events, PendingWeekSelector pending_week)
    : pending_week_selector(std::move(pending_week)),
      commands_(commands),
      grid_(grid),
      previews_(previews),
      events_(events) {}

// A refusal is told to the person at once through placementBlocked. cancel_placement below emits
// nothing and sets a flag instead, so a caller can tell a move the person gave up from one that a
// rule stopped.
void ManualPlacement::refuse_placement(const QString& message) {
  last_placement_feedback = message;
  emit events_.placementBlocked(message);
}

void ManualPlacement::cancel_placement(const QString& message) {
  last_placement_feedback = message;
  last_placement_cancelled = true;
}

// Returns true only when a command was written. False covers a refusal, a cancelled question and a
// move that changes nothing, so a caller that needs the reason must read last_placement_feedback
// and last_placement_cancelled. A chosen conflict resolution may also throw ValidationError, which
// passes through to the caller.
bool ManualPlacement::move_lesson(const QString& lesson_id, GridTarget target, MoveOverrides overrides) {
  const LessonDisplay* display = grid_.lessons().find(lesson_id);
  const LessonCard* card = commands_.project().lesson_cards.find(lesson_id);
  if (display == nullptr || card == nullptr) return false;
  // The outcome of the previous move is cleared before the first refusal, so that what is read
  // afterwards belongs to this move. An unknown card returns earlier and leaves the old outcome
  // standing.
  last_placement_feedback.clear();
  last_placement_cancelled = false;
  if (card->is_locked) {
    refuse_placement(LOCKED_MESSAGE);
    return false;
  }
  // A card of a linked unit leaves the single-card path here, before the cell test and the week
  // question; the unit's move has its own checks. Of the overrides only force_manual is passed on.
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
  // Example: the view shows period P2, the card is placed in P1 and is dropped on the shelf. It
  // has no location in this view, which equals the empty target, so without this flag the next
  // test would take the return for no change and the card would stay in P1.
  const bool placed_in_other_period = placement != nullptr && placement->teaching_period_id &&
                                      !placement->teaching_period_id->isEmpty() &&
                                      *placement->teaching_period_id != grid_.view().teaching_period_id;
  // Dropping a card where it already is ends silently, without a message or an undo step.
  if (grid_.location_of(lesson_id) == target && !placed_in_other_period) return false;

  std::optional<QString> week;
  if (target && card->week_mode == u"pending") {
    // The week is asked before the preview because the preview is made for that week. Anything but
    // "A" or "B", including the empty text of an unset callback, cancels the move.
    const QString answer = pending_week_selector ? pending_week_selector(*display) : QString();
    if (answer != u"A" && answer != u"B") {
      cancel_placement(QString());
      return false;
    }
    week = answer;
  }

  // For a return to the shelf the preview stays empty: no check is run and no question is asked.
  PlacementPreview preview;
  bool overridden = false;
  if (target) {
    preview = previews_.validated_placement_preview_for_target(lesson_id, *target, week);
    if (!preview.errors.empty()) {
      MoveOverrides chosen = overrides;
      // A caller that passes an override has already decided, so the choice between swap and
      // return is not offered again.
      const bool explicit_override =
          overrides.ignore_room_conflict || overrides.ignore_placement_overlap || overrides.force_manual;
      // The resolution question is asked only when a swap would work. If returning the conflicting
      // cards is the sole way out, the flow goes straight on to the override question below.
      if (placement_conflict_resolution_selector && !explicit_override &&
          placement_resolution_options(lesson_id, *target, preview).contains(QStringLiteral("swap"))) {
        const QString answer = placement_conflict_resolution_selector(lesson_id, *target, preview);
        if (answer == u"swap" || answer == u"return_conflicts") {
          // The resolution replaces the whole rest of this method: it makes its own checks and
          // writes its own snapshot.
          return resolve_placement_conflict(lesson_id, *target, answer, preview);
        }
        if (answer == u"ignore_placement_overlap") {
          chosen.ignore_placement_overlap = true;
        } else if (answer == u"force_manual") {
          chosen.force_manual = true;
        } else {
          // Any other answer, such as a closed dialog, counts as giving up and not as a refusal.
          cancel_placement(preview.message());
          return false;
        }
      }
      const bool overlap_only = placement_overlap_can_be_ignored(preview);
      const bool room_only = room_conflict_can_be_ignored(preview);
      const bool provisional = manual_provisional_dependency_only(preview);
      // The overlap callback is used whenever it is set. The room callback gets its turn only when
      // the overlap callback is unset and the conflict is about rooms alone; for any other
      // conflict an unset overlap callback means nobody is asked and the move is refused.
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
      // Errors that are only the provisional dependency pass without a question and do not count
      // as an override, so the feedback after the write is then chosen by the warnings.
      overridden = !provisional;
    }
    const std::vector<CheckIssue> approval = approval_warnings(preview);
    // The callback gets a preview that holds just the warnings needing approval. This question
    // comes even after an override was accepted and also under force_manual, and without a
    // callback the move is cancelled.
    if (!approval.empty() &&
        !(placement_warning_acceptance_selector &&
          placement_warning_acceptance_selector(lesson_id, PlacementPreview{.warnings = approval}))) {
      cancel_placement(preview.message());
      return false;
    }
  }

  bool written = true;
  if (target && week) {
    // Week and cell travel in one command, so the card does not get its week without its place,
    // and one undo step covers both.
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
  // Feedback is set only after a successful write, so an advisory does not speak of a move that
  // did not happen.
  if (!written) return false;

  if (target) {
    // After an override the person reads the override text even if the preview also had warnings;
    // the two are not joined.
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

// A locked card keeps its place within the stack too. A plan that changes nothing returns false
// without an undo step. The at() call relies on the cards of the grid also being in the project.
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

// The manual move of a card of a linked unit: the whole unit is laid out again around the
// dropped card on a detached copy of the project, the best layout without a blocking issue is
// applied there, and the live project receives the result as one placement snapshot. When no
// layout works the person may override: the unit then takes the first layout that only
// honours its relations, or the dropped card alone is forced into the cell.
namespace {

// This text and the next start with a blank because they are appended to another sentence.
const QString OVERRIDE_MOVES_ONE_CARD = QStringLiteral(
    " Az „Elhelyezés ennek ellenére” csak ezt a kártyát mozgatja; a kapcsolat hibás marad, amíg a "
    "Kapcsolatok oldalon nem javítod vagy kapcsolod ki.");
const QString NO_JOINT_LAYOUT = QStringLiteral(
    " Nincs fizikailag végrehajtható közös elrendezés. Az „Elhelyezés ennek ellenére” csak ezt a "
    "kártyát mozgatja; a kapcsolat hibája megmarad.");

// (sum of severe deviations, sum of student penalties, soft penalty, warnings, the layout).
using LayoutScore = std::tuple<int, int, int, int, BatchCompoundLayout>;

// What is remembered of a rejected layout: only its blocking findings and their types in the same
// order. They feed the message to the person; the layout itself is kept in the anchored list.
struct BlockedLayout {
  std::vector<CheckIssue> blocking;
  QStringList blocking_types;
};

// The findings of a layout that keep it from being applied: every error, unless the errors
// are only the provisional source dependency, and every generator-blocking travel finding.
std::vector<CheckIssue> blocking_issues(const std::vector<CheckIssue>& issues) {
  QStringList error_types;
  for (const CheckIssue& issue : issues) {
    if (issue.severity == u"error") error_types << issue.check_type;
  }
  // The errors are judged as a set. A provisional dependency alone does not block, but beside an
  // error of another kind both are blocking. The travel test below looks at the type only, so a
  // travel finding blocks even as a warning.
  const bool errors_block = !is_provisional_source_dependency(error_types);
  std::vector<CheckIssue> blocking;
  for (const CheckIssue& issue : issues) {
    if ((issue.severity == u"error" && errors_block) || is_generator_blocking_travel_check(issue.check_type)) {
      blocking.push_back(issue);
    }
  }
  return blocking;
}

// The order in which an override picks among the anchored layouts.
std::vector<std::tuple<QString, QString, QString, int, int>> override_order(const BatchCompoundLayout& layout) {
  // The key holds only ids and positions and no penalties, so the pick does not depend on how bad
  // a layout is, but it is the same on each run. A missing teaching period counts as an empty
  // text.
  std::vector<std::tuple<QString, QString, QString, int, int>> order;
  for (const BatchCompoundAssignment& assignment : layout) {
    order.emplace_back(assignment.lesson_id, assignment.profile_id, assignment.teaching_period_id.value_or(QString()),
                       assignment.target.row, assignment.target.column);
  }
  return order;
}

}  // namespace

// Wraps the message into one made-up error that covers all cards and rules of the unit, so that
// the callback made for ordinary previews can also ask about a linked unit.
PlacementPreview ManualPlacement::compound_manual_override_preview(const QString& lesson_id,
                                                                    const CompoundPlanningComponent& component,
                                                                    const QString& message) const {
  return PlacementPreview{
      .errors = {CheckIssue{
          .fingerprint = QStringLiteral("manual-compound-override:%1:%2").arg(component.identifier, lesson_id),
          .check_type = QStringLiteral("linked_lesson_manual_override"),
          .severity = QStringLiteral("error"),
          .category = QStringLiteral("Órarendi szabály"),
          .description = message,
          .affected_ids = component.card_ids,
          .lesson_card_ids = component.card_ids,
          .related_rule_ids = component.rule_ids}}};
}

// force_manual answers yes without asking, and an unset callback answers no. Only the overlap
// callback is used for linked units.
bool ManualPlacement::compound_manual_override_accepted(const QString& lesson_id,
                                                         const CompoundPlanningComponent& component,
                                                         const QString& message, bool force_manual) {
  if (force_manual) return true;
  if (!placement_overlap_override_selector) return false;
  return placement_overlap_override_selector(lesson_id,
                                             compound_manual_override_preview(lesson_id, component, message));
}

// Refusals come in a fixed order: unit not ready, locked member, undecided week, and, for a drop
// on a cell, foreign profile and unit that cannot be rebuilt. Up to the final snapshot all work is
// done on a copy, so each early return leaves the live project as it was.
bool ManualPlacement::move_compound_lesson(const QString& lesson_id, GridTarget target,
                                            const CompoundPlanningComponent& component, bool force_manual) {
  const ProjectAggregate& current = commands_.project();
  // A unit that is not ready has no common layout. A drop on a cell may still move the one card if
  // the person accepts; a return to the shelf is refused. first() relies on such a unit carrying
  // at least one issue.
  if (!component.ready()) {
    const QString message = component.issues.first().message_hu + OVERRIDE_MOVES_ONE_CARD;
    if (target && compound_manual_override_accepted(lesson_id, component, message, force_manual)) {
      return force_single_manual_placement(lesson_id, *target, message);
    }
    refuse_placement(message);
    return false;
  }
  // One locked member holds the whole unit, also on the way back to the shelf, and force_manual
  // does not lift this.
  for (const QString& member : component.card_ids) {
    const LessonCard* card = current.lesson_cards.find(member);
    if (card != nullptr && card->is_locked) {
      refuse_placement(
          QStringLiteral("Az összekapcsolt órák között zárolt kártya van. A közös mozgatás előtt oldd fel."));
      return false;
    }
  }
  // Unlike for a single card, the week is not asked for here; each member must have it set before
  // the unit moves.
  for (const QString& member : component.card_ids) {
    const LessonCard* card = current.lesson_cards.find(member);
    if (card != nullptr && card->week_mode == u"pending") {
      refuse_placement(
          QStringLiteral("Az összekapcsolt órák egyikénél még nincs kiválasztva az A vagy B hét. Előbb "
                         "állítsd be a hetet."));
      return false;
    }
  }

  const std::vector<Placement> before = ordered_placements(current);
  ProjectAggregate copy = current;
  // The unit's old places are emptied first. Otherwise its own cards would stand in the way of the
  // new layout, for example when the unit shifts by one slot.
  for (const QString& member : component.card_ids) copy.placements.erase(member);
  const int unit_size = static_cast<int>(component.card_ids.size());
  if (!target) {
    std::vector<Placement> after = ordered_placements(copy);
    // When no member was placed, taking them out changes nothing, and no empty undo step is made.
    if (after == before) return false;
    return push_placement_snapshot(commands_, QStringLiteral("%1 összekapcsolt óra visszavétele").arg(unit_size),
                                   before, std::move(after));
  }
  // This comes after the shelf branch because the profile matters only for a target cell: row and
  // column are read in the grid of the viewed profile.
  if (card_profile_id(current, current.lesson_cards.at(lesson_id)) != grid_.view().schedule_profile_id) {
    refuse_placement(
        QStringLiteral("Az órakártya másik órarendi profilhoz tartozik. Nyisd meg annak a profilnak az "
                       "órarendjét."));
    return false;
  }

  // The copy is moved into the workspace and must not be used below this line; the shelf branch
  // above is its last reader.
  PlanningWorkspace detached(std::move(copy), PlanningView{.profile_id = grid_.view().schedule_profile_id,
                                                           .teaching_period_id = grid_.view().teaching_period_id,
                                                           .week_start = grid_.view().week_start});
  const auto [units, claimed] =
      linked_planning_units(detached.project(), detached.active_rules(), component.card_ids, std::nullopt);
  // The units are built again from the detached project and matched by identifier. A unit that is
  // missing or carries an issue code is refused here, and no override is offered.
  const auto unit = std::find_if(units.begin(), units.end(), [&component](const LinkedPlanningUnit& candidate) {
    return candidate.identifier == component.identifier;
  });
  if (unit == units.end() || !unit->issue_code.isEmpty()) {
    const QString message = unit != units.end() && !unit->issue_message.isEmpty()
                                ? unit->issue_message
                                : QStringLiteral("Az összekapcsolt órák együtt nem mozgathatók.");
    refuse_placement(message);
    return false;
  }

  const TimetablePrinciplesEvaluator principles(detached.project());
  const std::optional<QString> viewed_period = grid_.viewed_teaching_period();
  // The loop fills three results: each layout that puts the dropped card on the target, the best
  // one that may be applied, and the findings of the one nearest to it. An override chooses from
  // the first, the message is made from the last.
  std::vector<BatchCompoundLayout> anchored;
  std::optional<std::pair<LayoutScore, std::vector<CheckIssue>>> best;
  std::optional<BlockedLayout> least_blocked;
  for (const BatchCompoundLayout& layout : batch_cross_profile_layouts(detached.project(), *unit)) {
    const auto dropped = std::find_if(layout.begin(), layout.end(), [&lesson_id](const BatchCompoundAssignment& a) {
      return a.lesson_id == lesson_id;
    });
    // The person chose the cell, so a layout counts only if the dropped card lands exactly there.
    // A layout that names a teaching period must name the viewed one; one without a period fits
    // any.
    if (dropped == layout.end() || dropped->target != *target ||
        (dropped->teaching_period_id && dropped->teaching_period_id != viewed_period)) {
      continue;
    }
    anchored.push_back(layout);
    const std::optional<LayoutPrincipleCost> cost = layout_principle_cost(principles, layout);
    // A layout without a cost is not scored, yet it is already in the anchored list and can still
    // be taken by an override.
    if (!cost) continue;
    // Blocking findings are asked for together with the others, because the loop sorts them out
    // itself and needs them for the message.
    const std::optional<CompoundCandidateResult> result =
        batch_compound_candidate(detached, layout, grid_.view().schedule_profile_id,
                                 {.include_blocking_issues = true, .existing_facts = &detached.placement_facts()});
    if (!result) continue;
    std::vector<CheckIssue> blocking = blocking_issues(result->issues);
    if (!blocking.empty()) {
      QStringList types;
      for (const CheckIssue& issue : blocking) types << issue.check_type;
      // Fewer findings win, and equal counts are settled by the list of types: two findings beat
      // three, whatever their types. The message therefore does not hang on the order in which
      // layouts are made, except between equal lists.
      const bool fewer =
          !least_blocked || std::make_tuple(blocking.size(), types) <
                                std::make_tuple(least_blocked->blocking.size(), least_blocked->blocking_types);
      if (fewer) least_blocked = BlockedLayout{std::move(blocking), std::move(types)};
      continue;
    }
    // The tuple is compared from left to right: (0, 5, 9, 9) beats (1, 0, 0, 0), so one severe
    // deviation outweighs any student penalty. The layout as last part settles ties and is also
    // where the winner is read from after the loop.
    LayoutScore score{cost->severe_deviations, cost->student_penalty, result->soft_penalty, result->warning_count,
                      layout};
    if (!best || score < best->first) best.emplace(std::move(score), result->issues);
  }

  BatchCompoundLayout chosen;
  std::vector<CheckIssue> kept_issues;
  if (best) {
    chosen = std::get<BatchCompoundLayout>(best->first);
    kept_issues = std::move(best->second);
  } else {
    // Without a rejected layout to explain the failure, the message is made from an empty list of
    // findings.
    QString message = compound_manual_blocking_message(
        detached.project(), least_blocked ? least_blocked->blocking : std::vector<CheckIssue>{});
    if (anchored.empty()) message += NO_JOINT_LAYOUT;
    if (!compound_manual_override_accepted(lesson_id, component, message, force_manual)) {
      refuse_placement(message);
      return false;
    }
    // With no layout on the target cell, only the dropped card can go there and its partners keep
    // their places. This return also makes sure that the search below has at least one layout to
    // pick from.
    if (anchored.empty()) return force_single_manual_placement(lesson_id, *target, message);
    chosen = *std::min_element(anchored.begin(), anchored.end(), [](const auto& first, const auto& second) {
      return override_order(first) < override_order(second);
    });
  }

  // The layout is applied to the detached project only, so a failure here needs nothing to be
  // undone in the live one.
  if (!apply_batch_compound_unit(detached, chosen, grid_.view().schedule_profile_id)) {
    refuse_placement(QStringLiteral("Az összekapcsolt órák közös elhelyezése nem sikerült."));
    return false;
  }
  std::vector<Placement> after = detached.ordered_placements();
  // If the unit ends up exactly where it was, no undo step is written.
  if (after == before) return false;
  if (!push_placement_snapshot(commands_, QStringLiteral("%1 összekapcsolt óra közös mozgatása").arg(unit_size), before,
                               std::move(after))) {
    return false;
  }
  const auto advisory = std::find_if(kept_issues.begin(), kept_issues.end(), [](const CheckIssue& issue) {
    return issue.severity == u"warning" || issue.severity == u"suggestion";
  });
  // Only the first warning or suggestion is reported. After an override the list is empty, so that
  // path ends without an advisory.
  if (advisory != kept_issues.end()) {
    last_placement_feedback = advisory->description;
    emit events_.placementAdvisory(last_placement_feedback);
  }
  return true;
}

// Puts one card into the cell without asking the rules again; the caller has already obtained
// consent. The one limit left is physical: the card's full length must fit into usable slots.
bool ManualPlacement::force_single_manual_placement(const QString& lesson_id, GridCell target, const QString& reason) {
  const QString& profile_id = grid_.view().schedule_profile_id;
  const std::optional<QString> period = grid_.viewed_teaching_period();
  if (!commands_.timetable_service().can_place_lesson(lesson_id, target, profile_id, period)) {
    refuse_placement(QStringLiteral("Ez a cella fizikailag nem használható ehhez az órához. Válassz tanítási "
                                    "időpontot, ahol a kártya teljes hossza elfér."));
    return false;
  }
  const ProjectAggregate& current = commands_.project();
  std::vector<Placement> before = ordered_placements(current);
  Placement placement = commands_.timetable_service().preview_placement(lesson_id, target, profile_id, period);
  // Starting at -1 gives an empty slot the order 0; a slot holding orders 0 and 2 gives 3. Only
  // placements that start on the same day and in the same slot are counted, not longer cards that
  // reach into it.
  int highest = -1;
  for (const auto& [card_id, other] : current.placements) {
    if (other.teaching_day_id == placement.teaching_day_id && other.bell_period_id == placement.bell_period_id) {
      highest = std::max(highest, other.stack_order);
    }
  }
  placement.stack_order = highest + 1;
  // A card from the shelf gets a fresh id and creation time. One already placed keeps what
  // preview_placement filled in.
  if (!current.placements.contains(lesson_id)) {
    placement.id = new_id();
    placement.created_at = utc_now();
  }
  ProjectAggregate copy = current;
  copy.placements.insert_or_assign(lesson_id, placement);
  std::vector<Placement> after = ordered_placements(copy);
  if (after == before) return false;
  if (!push_placement_snapshot(commands_, QStringLiteral("Óra kézi elhelyezése figyelmeztetéssel"), std::move(before),
                               std::move(after))) {
    return false;
  }
  // The caller's reason is repeated in the feedback, so the person still sees after the move which
  // relation stays broken.
  last_placement_feedback =
      QStringLiteral("Kézi elhelyezés engedélyezve; az eltérés az Ellenőrzések között megmarad. %1").arg(reason);
  emit events_.placementAdvisory(last_placement_feedback);
  return true;
}

// Conflict resolutions, swap partners, ranked suggestions and the clearing of placements:
// the help for a manual placement. Nothing here writes the project except the two operations
// that push one placement snapshot.
namespace {

// These are also the words that the resolution callback answers with. move_lesson compares that
// answer with its own literals, so a change must be made in both places.
const QString SWAP = QStringLiteral("swap");
const QString RETURN_CONFLICTS = QStringLiteral("return_conflicts");

// The map is sorted by card id in code point order, and walking it gives the list that order. The
// values are moved out, so the map is spent afterwards.
std::vector<Placement> by_card_order(std::map<QString, Placement, decltype(&code_point_less)> placements) {
  std::vector<Placement> ordered;
  ordered.reserve(placements.size());
  for (auto& [card_id, placement] : placements) ordered.push_back(std::move(placement));
  return ordered;
}

// A card that the project does not hold counts as not locked.
bool locked(const ProjectAggregate& project, const QString& card_id) {
  const LessonCard* card = project.lesson_cards.find(card_id);
  return card != nullptr && card->is_locked;
}

}  // namespace

// --- Conflict resolution ----------------------------------------------------------------

std::vector<Placement> ManualPlacement::placement_resolution_snapshot(const QString& lesson_id, GridCell target,
                                                                       const QString& action,
                                                                       const QStringList& conflict_ids) {
  // Builds the full list of placements as it would stand after the action and writes nothing. The
  // same result serves to test an option and, later, to carry it out, so both see the same plan.
  const ProjectAggregate& current = commands_.project();
  // The comparator is a function pointer and has to be handed to the constructor; a map made
  // without it would call a null pointer at its first comparison.
  std::map<QString, Placement, decltype(&code_point_less)> placements(&code_point_less);
  for (const auto& [card_id, placement] : current.placements) placements.emplace(card_id, placement);
  const Placement* former = current.placements.find(lesson_id);
  Placement moved = commands_.timetable_service().preview_placement(lesson_id, target, grid_.view().schedule_profile_id,
                                                                    grid_.viewed_teaching_period());
  if (former == nullptr) {
    moved.id = new_id();
    moved.created_at = utc_now();
  }
  // Conflicting cards are taken out first for both actions. For "return_conflicts" that is all
  // that happens to them; a swap puts its one partner back below.
  for (const QString& id : conflict_ids) placements.erase(id);
  if (action == SWAP) {
    // Both conditions follow from what a swap is: the moved card must have a former place to give
    // away, and just one partner can take it.
    if (former == nullptr || conflict_ids.size() != 1) {
      throw ValidationError(QStringLiteral("A csere csak egy elhelyezett órával hajtható végre."));
    }
    const Placement* partner = current.placements.find(conflict_ids.first());
    if (partner == nullptr) throw ValidationError(QStringLiteral("Az ütköző óra már nincs elhelyezve."));
    // The partner's record is copied, so fields not set below, such as its id, survive. Example: X
    // stands in cell 1 and Y in cell 2. Dropping X on cell 2 gives Y the day, slot, period and
    // stack order of X, and X takes cell 2.
    Placement exchanged = *partner;
    exchanged.teaching_day_id = former->teaching_day_id;
    exchanged.bell_period_id = former->bell_period_id;
    exchanged.teaching_period_id = former->teaching_period_id;
    exchanged.stack_order = former->stack_order;
    exchanged.updated_at = utc_now();
    placements.insert_or_assign(exchanged.lesson_card_id, exchanged);
  }
  // The map still holds the card's former placement from the copy above, so it has to be
  // overwritten; emplace would keep the old one.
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
  // A swap is tried only with one conflict and a card that is already placed, the same conditions
  // under which the snapshot would otherwise throw. A card from the shelf, or one that hits two
  // others, can only send the conflicting cards back.
  if (conflicts.size() == 1 && current.placements.contains(lesson_id)) tried << SWAP;
  tried << RETURN_CONFLICTS;
  QStringList offered;
  for (const QString& action : tried) {
    const std::vector<Placement> after = placement_resolution_snapshot(lesson_id, target, action, conflicts);
    // An action is offered only if the timetable it leads to previews without errors, so the
    // person is not given a choice that fails at once.
    if (commands_.check_service().preview_placement_snapshot(after).errors.empty()) offered << action;
  }
  return offered;
}

bool ManualPlacement::resolve_placement_conflict(const QString& lesson_id, GridCell target, const QString& action,
                                                  const PlacementPreview& preview) {
  // Unknown actions and an empty conflict list return false, while a locked card or a remaining
  // conflict throws. For a dropped card move_dropped_lesson catches that and reports it as a
  // blocked placement.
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
  // The tests of placement_resolution_options are made again because this method can be called
  // without it. No blocking result reaches the undo history this way.
  if (!commands_.check_service().preview_placement_snapshot(after).errors.empty()) {
    throw ValidationError(QStringLiteral("A választott feloldás után is maradna blokkoló ütközés."));
  }
  const LessonDisplay* display = grid_.lessons().find(lesson_id);
  const QString subject = display ? display->subject : QString();
  const QString title = action == SWAP ? QStringLiteral("%1 cseréje").arg(subject)
                                       : QStringLiteral("%1 elhelyezése és ütköző órák visszahelyezése").arg(subject);
  return push_placement_snapshot(commands_, title, std::move(before), std::move(after));
}

QStringList ManualPlacement::placement_swap_candidates(const QString& lesson_id, const QStringList& candidate_ids) {
  const ProjectAggregate& current = commands_.project();
  const LessonCard* card = current.lesson_cards.find(lesson_id);
  if (card == nullptr || card->is_locked || !current.placements.contains(lesson_id)) return {};
  // The set drops repeated ids and fixes the order of the answer by code point, whatever order the
  // caller's list had.
  std::set<QString, decltype(&code_point_less)> ordered(candidate_ids.begin(), candidate_ids.end(), &code_point_less);
  QStringList partners;
  for (const QString& candidate : ordered) {
    const LessonCard* other = current.lesson_cards.find(candidate);
    if (candidate == lesson_id || other == nullptr || other->is_locked) continue;
    const GridTarget cell = grid_.location_of(candidate);
    if (!cell) continue;
    const PlacementPreview preview = previews_.validated_placement_preview_for_target(lesson_id, *cell);
    // The candidate must be the only conflict. If its cell also clashes with a third card, for
    // instance through a shared teacher, a swap with the candidate alone would not solve it.
    if (placement_conflict_ids(lesson_id, preview) != QStringList{candidate}) continue;
    // The last test builds the swapped timetable and checks it, which also shows whether the
    // partner fits into the place the card leaves.
    if (placement_resolution_options(lesson_id, *cell, preview).contains(SWAP)) partners << candidate;
  }
  return partners;
}

// --- Suggestions ------------------------------------------------------------------------

std::vector<PlacementSuggestion> ManualPlacement::placement_suggestions(
    const QString& lesson_id, const TimetablePrinciplesEvaluator* principles) {
  const ProjectAggregate& current = commands_.project();
  if (!current.lesson_cards.contains(lesson_id)) return {};
  std::optional<TimetablePrinciplesEvaluator> own_principles;
  // A caller that asks for several cards can pass one evaluator for all of them. Otherwise one is
  // made here; it is declared outside the condition so that it lives until the call below has
  // finished.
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
  // The namespace must be named, since the member function of the same name hides the free one.
  return zorvek::placement_suggestions(inputs, lesson_id, *principles);
}

// --- Clearing ----------------------------------------------------------------------------

int ManualPlacement::clear_placements(const QStringList& lesson_ids, const QString& title) {
  const ProjectAggregate& current = commands_.project();
  // The set counts each card once and leaves out unplaced ones: for the ids a, a and b with only a
  // placed, the result is 1.
  QSet<QString> removed;
  for (const QString& id : lesson_ids) {
    if (current.placements.contains(id)) removed.insert(id);
  }
  if (removed.isEmpty()) return 0;
  // All cards go in one snapshot, so a single undo brings them back together. Zero is returned
  // both when nothing was placed and when the command was not written.
  std::vector<Placement> before = ordered_placements(current);
  std::vector<Placement> after;
  for (const Placement& placement : before) {
    if (!removed.contains(placement.lesson_card_id)) after.push_back(placement);
  }
  if (!push_placement_snapshot(commands_, title, std::move(before), std::move(after))) return 0;
  return static_cast<int>(removed.size());
}

}  // namespace zorvek
