// The manual move of a card of a linked unit: the whole unit is laid out again around the
// dropped card on a detached copy of the project, the best layout without a blocking issue is
// applied there, and the live project receives the result as one placement snapshot. When no
// layout works the person may override: the unit then takes the first layout that only
// honours its relations, or the dropped card alone is forced into the cell.

#include "editing_session/manual_placement.h"

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/layout_principle_cost.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/planning/workspace/planning_workspace.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/ids.h"
#include "domain/time_text.h"
#include "editing_session/compound_blocking_message.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/placement_previews.h"
#include "editing_session/placement_snapshot_command.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

#include <algorithm>
#include <tuple>

namespace zorvek {
namespace {

// Both suffixes begin with a blank because they are appended directly to a finished sentence. This
// one follows the first issue of a component that is not ready, where an override can only move
// the dropped card.
const QString OVERRIDE_MOVES_ONE_CARD = QStringLiteral(
    " Az „Elhelyezés ennek ellenére” csak ezt a kártyát mozgatja; a kapcsolat hibás marad, amíg a "
    "Kapcsolatok oldalon nem javítod vagy kapcsolod ki.");
// Added only when no layout at all puts the dropped card into the target cell. If such layouts
// exist but are blocked, an override still moves the whole unit and this text would be wrong.
const QString NO_JOINT_LAYOUT = QStringLiteral(
    " Nincs fizikailag végrehajtható közös elrendezés. Az „Elhelyezés ennek ellenére” csak ezt a "
    "kártyát mozgatja; a kapcsolat hibája megmarad.");

// (sum of severe deviations, sum of student penalties, soft penalty, warnings, the layout).
using LayoutScore = std::tuple<int, int, int, int, BatchCompoundLayout>;

// A refused layout, reduced to what the refusal needs: its blocking findings for the message, and
// their check types in the same order as a key for comparing it with other refused layouts.
struct BlockedLayout {
  std::vector<CheckIssue> blocking;
  QStringList blocking_types;
};

// The findings of a layout that keep it from being applied: every error, unless the errors
// are only the provisional source dependency, and every generator-blocking travel finding.
std::vector<CheckIssue> blocking_issues(const std::vector<CheckIssue>& issues) {
  // Two passes are needed because the exemption depends on the set of error types as a whole, so
  // no single error can be judged before all of them are collected.
  QStringList error_types;
  for (const CheckIssue& issue : issues) {
    if (issue.severity == u"error") error_types << issue.check_type;
  }
  const bool errors_block = !is_provisional_source_dependency(error_types);
  std::vector<CheckIssue> blocking;
  for (const CheckIssue& issue : issues) {
    // The travel test stands apart from severity: such a finding blocks even when it is not an
    // error, and even when the errors themselves are exempt.
    if ((issue.severity == u"error" && errors_block) || is_generator_blocking_travel_check(issue.check_type)) {
      blocking.push_back(issue);
    }
  }
  return blocking;
}

// The order in which an override picks among the anchored layouts.
std::vector<std::tuple<QString, QString, QString, int, int>> override_order(const BatchCompoundLayout& layout) {
  // The vectors compare element by element in assignment order, so the first differing card
  // decides. If two layouts agree up to a card that sits in row 2, column 0 in one and row 2,
  // column 1 in the other, the first comes earlier. A missing teaching period counts as an empty
  // string.
  std::vector<std::tuple<QString, QString, QString, int, int>> order;
  for (const BatchCompoundAssignment& assignment : layout) {
    order.emplace_back(assignment.lesson_id, assignment.profile_id, assignment.teaching_period_id.value_or(QString()),
                       assignment.target.row, assignment.target.column);
  }
  return order;
}

}  // namespace

PlacementPreview ManualPlacement::compound_manual_override_preview(const QString& lesson_id,
                                                                    const CompoundPlanningComponent& component,
                                                                    const QString& message) const {
  // Packs the message into a preview with a single error, so that the override question takes the
  // same form as one about an ordinary overlap. The error names every card of the unit, although
  // the override may move only the dropped one.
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

// Consent is either given in advance through force_manual, which skips the question, or asked for
// through the selector. With no selector set there is nobody to ask, and the answer is no.
bool ManualPlacement::compound_manual_override_accepted(const QString& lesson_id,
                                                         const CompoundPlanningComponent& component,
                                                         const QString& message, bool force_manual) {
  if (force_manual) return true;
  if (!placement_overlap_override_selector) return false;
  return placement_overlap_override_selector(lesson_id,
                                             compound_manual_override_preview(lesson_id, component, message));
}

// Returns true only after a snapshot has been pushed; false covers both a refusal and a move that
// changes nothing. All trial work happens on copies, so an early return leaves the live placements
// as they were.
bool ManualPlacement::move_compound_lesson(const QString& lesson_id, GridTarget target,
                                            const CompoundPlanningComponent& component, bool force_manual) {
  const ProjectAggregate& current = commands_.project();
  // A component that is not ready never reaches the layout search. Its first issue supplies the
  // reason, so this branch relies on such a component carrying at least one issue.
  if (!component.ready()) {
    const QString message = component.issues.first().message_hu + OVERRIDE_MOVES_ONE_CARD;
    // An empty target means taking the unit back, which offers no cell to force the card into, so
    // that case goes straight to the refusal.
    if (target && compound_manual_override_accepted(lesson_id, component, message, force_manual)) {
      return force_single_manual_placement(lesson_id, *target, message);
    }
    refuse_placement(message);
    return false;
  }
  // The locks are tested before the target is looked at, so one locked member stops the taking
  // back of the unit as well as its move. Ids without a card are passed over.
  for (const QString& member : component.card_ids) {
    const LessonCard* card = current.lesson_cards.find(member);
    if (card != nullptr && card->is_locked) {
      refuse_placement(
          QStringLiteral("Az összekapcsolt órák között zárolt kártya van. A közös mozgatás előtt oldd fel."));
      return false;
    }
  }
  // A loop of its own, after the locks, so that a locked card is reported first even when a card
  // with a pending week precedes it in the unit.
  for (const QString& member : component.card_ids) {
    const LessonCard* card = current.lesson_cards.find(member);
    if (card != nullptr && card->week_mode == u"pending") {
      refuse_placement(
          QStringLiteral("Az összekapcsolt órák egyikénél még nincs kiválasztva az A vagy B hét. Előbb "
                         "állítsd be a hetet."));
      return false;
    }
  }

  // Serves twice: as the state to compare with, so that a move without effect pushes nothing, and
  // as the old side of the snapshot.
  const std::vector<Placement> before = ordered_placements(current);
  ProjectAggregate copy = current;
  // The whole unit is lifted out, not just the dropped card, so the layouts are tried on a project
  // in which no member still holds its former place.
  for (const QString& member : component.card_ids) copy.placements.erase(member);
  const int unit_size = static_cast<int>(component.card_ids.size());
  // Without a target the unit stays lifted out. If none of its cards was placed, both lists are
  // equal and nothing is pushed.
  if (!target) {
    std::vector<Placement> after = ordered_placements(copy);
    if (after == before) return false;
    return push_placement_snapshot(commands_, QStringLiteral("%1 összekapcsolt óra visszavétele").arg(unit_size),
                                   before, std::move(after));
  }
  // The target is a cell of the grid on view, so the dropped card must belong to that profile. The
  // other members are not tested, since a layout may span profiles. Taking back has already
  // returned by now and works from any profile.
  if (card_profile_id(current, current.lesson_cards.at(lesson_id)) != grid_.view().schedule_profile_id) {
    refuse_placement(
        QStringLiteral("Az órakártya másik órarendi profilhoz tartozik. Nyisd meg annak a profilnak az "
                       "órarendjét."));
    return false;
  }

  // The copy is moved into the workspace; from here on it must be reached through detached.
  PlanningWorkspace detached(std::move(copy), PlanningView{.profile_id = grid_.view().schedule_profile_id,
                                                           .teaching_period_id = grid_.view().teaching_period_id,
                                                           .week_start = grid_.view().week_start});
  // The unit is derived again from the detached project and matched with the component by
  // identifier. If it is gone or carries an issue code, the move ends here without an override
  // question.
  const auto [units, claimed] =
      linked_planning_units(detached.project(), detached.active_rules(), component.card_ids, std::nullopt);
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
  // One pass fills three results: every layout that honours the drop, the best one without
  // blocking findings, and the nearest miss, which is kept for the refusal message.
  std::vector<BatchCompoundLayout> anchored;
  std::optional<std::pair<LayoutScore, std::vector<CheckIssue>>> best;
  std::optional<BlockedLayout> least_blocked;
  for (const BatchCompoundLayout& layout : batch_cross_profile_layouts(detached.project(), *unit)) {
    const auto dropped = std::find_if(layout.begin(), layout.end(), [&lesson_id](const BatchCompoundAssignment& a) {
      return a.lesson_id == lesson_id;
    });
    // A layout counts only if it puts the dropped card exactly into the target cell. An assignment
    // without a teaching period fits any view; one that names a period must match the viewed one,
    // and fails when no period is viewed.
    if (dropped == layout.end() || dropped->target != *target ||
        (dropped->teaching_period_id && dropped->teaching_period_id != viewed_period)) {
      continue;
    }
    // Recorded before the cost and the findings are known, because an override may also pick a
    // layout that has no cost or is blocked.
    anchored.push_back(layout);
    const std::optional<LayoutPrincipleCost> cost = layout_principle_cost(principles, layout);
    if (!cost) continue;
    // Candidates with blocking issues are requested too, because they are judged here by
    // blocking_issues and the nearest miss explains the refusal.
    const std::optional<CompoundCandidateResult> result =
        batch_compound_candidate(detached, layout, grid_.view().schedule_profile_id,
                                 {.include_blocking_issues = true, .existing_facts = &detached.placement_facts()});
    if (!result) continue;
    std::vector<CheckIssue> blocking = blocking_issues(result->issues);
    if (!blocking.empty()) {
      QStringList types;
      for (const CheckIssue& issue : blocking) types << issue.check_type;
      // Fewer findings win: two beat three whatever their types. With equal numbers the lists of
      // types are compared, and on a full tie the earlier layout stays.
      const bool fewer =
          !least_blocked || std::make_tuple(blocking.size(), types) <
                                std::make_tuple(least_blocked->blocking.size(), least_blocked->blocking_types);
      if (fewer) least_blocked = BlockedLayout{std::move(blocking), std::move(types)};
      continue;
    }
    // Compared from left to right, lower being better, so (0, 9, 50, 3) beats (1, 0, 0, 0): a
    // severe deviation outweighs everything behind it. The layout itself comes last to settle
    // equal scores independently of the order of the search.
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
    // The list is empty when no anchored layout got as far as being checked, so the message must
    // not count on a finding.
    QString message = compound_manual_blocking_message(
        detached.project(), least_blocked ? least_blocked->blocking : std::vector<CheckIssue>{});
    if (anchored.empty()) message += NO_JOINT_LAYOUT;
    if (!compound_manual_override_accepted(lesson_id, component, message, force_manual)) {
      refuse_placement(message);
      return false;
    }
    if (anchored.empty()) return force_single_manual_placement(lesson_id, *target, message);
    // Costs and findings play no part here. The smallest order of ids and cells makes the same
    // override give the same layout each time, however the layouts were listed.
    chosen = *std::min_element(anchored.begin(), anchored.end(), [](const auto& first, const auto& second) {
      return override_order(first) < override_order(second);
    });
  }

  // Still on the detached workspace: if applying fails, the live project has not been touched.
  if (!apply_batch_compound_unit(detached, chosen, grid_.view().schedule_profile_id)) {
    refuse_placement(QStringLiteral("Az összekapcsolt órák közös elhelyezése nem sikerült."));
    return false;
  }
  std::vector<Placement> after = detached.ordered_placements();
  if (after == before) return false;
  if (!push_placement_snapshot(commands_, QStringLiteral("%1 összekapcsolt óra közös mozgatása").arg(unit_size), before,
                               std::move(after))) {
    return false;
  }
  // Only the first warning or suggestion is reported. After an override kept_issues is empty, so
  // no advisory follows from here.
  const auto advisory = std::find_if(kept_issues.begin(), kept_issues.end(), [](const CheckIssue& issue) {
    return issue.severity == u"warning" || issue.severity == u"suggestion";
  });
  if (advisory != kept_issues.end()) {
    last_placement_feedback = advisory->description;
    emit events_.placementAdvisory(last_placement_feedback);
  }
  return true;
}

bool ManualPlacement::force_single_manual_placement(const QString& lesson_id, GridCell target, const QString& reason) {
  const QString& profile_id = grid_.view().schedule_profile_id;
  const std::optional<QString> period = grid_.viewed_teaching_period();
  // Consent does not reach this far: a cell that cannot hold the card is refused even when the
  // placement is forced. Conflicts with other cards are not examined here.
  if (!commands_.timetable_service().can_place_lesson(lesson_id, target, profile_id, period)) {
    refuse_placement(QStringLiteral("Ez a cella fizikailag nem használható ehhez az órához. Válassz tanítási "
                                    "időpontot, ahol a kártya teljes hossza elfér."));
    return false;
  }
  const ProjectAggregate& current = commands_.project();
  std::vector<Placement> before = ordered_placements(current);
  Placement placement = commands_.timetable_service().preview_placement(lesson_id, target, profile_id, period);
  // Starts at -1 so that an empty slot gives stack order 0. If the slot holds cards with orders 0
  // and 1, the forced card gets 2 and lies on top.
  int highest = -1;
  for (const auto& [card_id, other] : current.placements) {
    if (other.teaching_day_id == placement.teaching_day_id && other.bell_period_id == placement.bell_period_id) {
      highest = std::max(highest, other.stack_order);
    }
  }
  placement.stack_order = highest + 1;
  // A card placed for the first time needs an identity and a creation time of its own; for one
  // already placed, those of the previewed placement are left alone.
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
  // Set only after the push has succeeded, so a failed push does not announce a placement that
  // never happened.
  last_placement_feedback =
      QStringLiteral("Kézi elhelyezés engedélyezve; az eltérés az Ellenőrzések között megmarad. %1").arg(reason);
  emit events_.placementAdvisory(last_placement_feedback);
  return true;
}

}  // namespace zorvek
