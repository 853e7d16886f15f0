/*
 * Turns a list of lesson cards into units that can be moved as one, each with the cells where it
 * may start and the slots it would fill there per resource. The work runs in passes: cards are
 * grouped into drafts, each member's starts are built as hypothetical placement facts, the
 * card-local rules strike some of them out, and what all members of a unit still share becomes its
 * compiled starts. The rule pass holds raw pointers into the drafts, so the drafts must stay put
 * between indexing and compiling. The planner's session is borrowed: its view is switched from
 * profile to profile and put back at the end.
 */
#include "tests/application/planning/engine/straightforward_compiled_frontier.h"

#include "application/checks/check_service.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/placement_fact.h"
#include "application/planning/engine/card_period_ids.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/timetable/timetable_view_state.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// The rule types judged on a card's own placement alone: a start they refuse is refused
// whatever else the timetable holds.
bool card_local_rule(const TimetableRule& rule) {
  static const QSet<QString> types{u"teacher_unavailable_time"_s, u"room_unavailable_time"_s,
                                   u"subject_time_window"_s,      u"target_latest_period"_s,
                                   u"block_start_window"_s,       u"block_forbidden_break"_s};
  // A rule that is not mandatory may be broken, so it never removes a start here, whatever its
  // type.
  return rule.requirement_level == u"mandatory" && types.contains(rule.rule_type);
}

// The ids a rule names that a card can share, prefixed like the resource keys.
QStringList rule_entity_keys(const TimetableRule& rule) {
  // The prefixes keep a teacher and a room with the same id apart. A rule without targets gives an
  // empty list, which the caller takes as concerning every start.
  QStringList keys;
  for (const QString& id : rule.targets.teachers) keys.push_back(u"t:"_s + id);
  for (const QString& id : rule.targets.rooms) keys.push_back(u"r:"_s + id);
  for (const QString& id : rule.targets.classes) keys.push_back(u"c:"_s + id);
  for (const QString& id : rule.targets.groups) keys.push_back(u"g:"_s + id);
  for (const QString& id : rule.targets.subjects) keys.push_back(u"s:"_s + id);
  return keys;
}

// The prefixes must match those of rule_entity_keys, since the two lists meet in one index; a kind
// left out here would keep rules naming it from reaching the card's starts. The group key is there
// only for a card with a group.
QStringList card_entity_keys(const ProjectAggregate& project, const PlacementFact& fact) {
  QStringList keys;
  for (const QString& id : fact.card->all_teacher_ids()) keys.push_back(u"t:"_s + id);
  for (const QString& id : fact.card->all_room_ids()) keys.push_back(u"r:"_s + id);
  for (const QString& id : fact_class_ids(project, fact)) keys.push_back(u"c:"_s + id);
  if (fact.card->group_id) keys.push_back(u"g:"_s + *fact.card->group_id);
  keys.push_back(u"s:"_s + fact.card->subject_id);
  return keys;
}

// A member's possible start: where it would lie, as the checks see it.
struct MemberStart {
  GridCell cell;
  PlacementFact fact;
  // Set by the rule pass through a pointer to this start; a refused start stays in its list but is
  // skipped when cells are gathered.
  bool refused = false;
  int student_penalty = 0;  // of a regular lesson; 0 for another kind
};

// The lists in members follow the order of unit.lesson_ids. No lists at all marks a draft to be
// dropped, while a member with an empty list is kept and leaves the unit without starts.
struct UnitDraft {
  CompiledUnit unit;
  std::vector<std::vector<MemberStart>> members;  // per member, per allowed cell
};

}  // namespace

std::optional<CompiledFrontier> straightforward_compiled_frontier(IncrementalPlacementPlanner& planner,
                                                                  const QStringList& frontier_ids) {
  PlanningWorkspace& session = planner.session();
  const ProjectAggregate& project = session.project();
  const WeekSegments segments(project);
  // This return comes before any profile is activated, so there is no view to restore.
  if (!segments.fits()) return std::nullopt;
  const PlanningView remembered = session.view();

  // The frontier's units: parallel links of one profile whose members start together, and
  // single cards; every other kind stays where it is.
  QHash<QString, const LinkedPlanningUnit*> unit_of;
  // unit_of keeps pointers to the elements of this vector, so it has to stay alive and unchanged
  // while the drafts are made.
  const std::vector<LinkedPlanningUnit> linked =
      linked_planning_units(project, session.active_rules(), frontier_ids, std::nullopt).first;
  for (const LinkedPlanningUnit& unit : linked) {
    for (const QString& id : unit.lesson_ids) unit_of.insert(id, &unit);
  }
  std::vector<UnitDraft> drafts;
  QSet<QString> seen;
  for (const QString& id : frontier_ids) {
    if (seen.contains(id)) continue;
    const LinkedPlanningUnit* link = unit_of.value(id);
    // A link is drafted whole when the first of its members comes up; seen then skips the others,
    // so no card lands in two drafts by being listed again.
    QStringList members = link ? link->lesson_ids : QStringList{id};
    for (const QString& member : members) seen.insert(member);
    // Offsets of 0 and 0 pass, 0 and 1 do not: a compiled start has one cell for the whole unit
    // and cannot express a shift between members.
    const bool same_start = !link || (link->issue_code.isEmpty() && link->kind == u"parallel" &&
                                      std::all_of(link->start_offsets.begin(), link->start_offsets.end(),
                                                  [](int offset) { return offset == 0; }));
    if (!same_start) continue;
    QString profile;
    bool usable = true;
    for (const QString& member : members) {
      const LessonCard* card = project.lesson_cards.find(member);
      // One missing, locked or terminal card rules out the whole unit, because its members can
      // only move together.
      if (card == nullptr || card->is_locked || card_is_terminal_activity(project, card)) {
        usable = false;
        break;
      }
      const QString own = card_profile_id(project, *card);
      // The first member meets an empty profile and sets it; later ones must match. Once false,
      // usable stays false, so profiles A, B, A are refused although the last comparison is with
      // B.
      usable = usable && project.schedule_profiles.contains(own) && (profile.isEmpty() || profile == own);
      profile = own;
    }
    if (!usable) continue;
    UnitDraft draft;
    draft.unit.lesson_ids = members;
    draft.unit.profile_id = profile;
    // One physical education member is enough to hold the whole unit to once a day.
    draft.unit.once_a_day = std::any_of(members.begin(), members.end(), [&](const QString& member) {
      return planner.principles().subject_is_physical_education(project.lesson_cards.at(member).subject_id);
    });
    if (link && members.size() > 1) {
      draft.unit.identifier = link->identifier;
      draft.unit.connection_label = link->label();
    }
    drafts.push_back(std::move(draft));
  }

  // Each member's starts as hypothetical facts, profile by profile. The principles judge a
  // start beside the lessons the search never moves: those of the units move with it (the
  // occupancy keeps a once-a-day subject apart), so a day they fill now is no day lost.
  const TimetablePrinciplesEvaluator& principles = planner.principles();
  QSet<QString> moving;
  for (const UnitDraft& draft : drafts) {
    for (const QString& id : draft.unit.lesson_ids) moving.insert(id);
  }
  // A start's fact depends on the card only through its duration and teaching periods: one
  // resolved fact per such shape and cell serves every card of that shape (none: the span
  // does not fit there).
  QHash<QString, std::optional<PlacementFact>> shapes;
  for (UnitDraft& draft : drafts) {
    // Activation comes first because the teaching period read from the session's view below has to
    // belong to this profile.
    planner.activate_profile(draft.unit.profile_id);
    const std::vector<GridCell> cells = planner.profile_cells(draft.unit.profile_id);
    bool usable = true;
    for (const QString& member : draft.unit.lesson_ids) {
      const LessonCard& card = project.lesson_cards.at(member);
      const std::vector<std::optional<QString>> periods = card_period_ids(
          project, card, draft.unit.profile_id, session.view().teaching_period_id);
      // A unit is compiled with exactly one teaching period per member. A single entry holding no
      // period still counts as one and passes.
      if (periods.size() != 1) {
        usable = false;
        break;
      }
      const std::optional<QString>& period = periods.front();
      draft.unit.teaching_period_ids.push_back(period);
      const std::vector<GridCell> allowed = planner.policy_cells(member, cells);
      std::vector<MemberStart> starts;
      const QString shape = u"%1|%2|%3|%4|%5"_s.arg(draft.unit.profile_id, QString::number(card.duration_units),
                                                    period.value_or(QString()), card.period_scope_kind,
                                                    card.teaching_period_id.value_or(QString()));
      for (const auto& [cell, verdict] :
           principles.classify_candidates(member, allowed, draft.unit.profile_id, moving)) {
        if (!verdict.allowed) continue;
        const QString key = u"%1|%2|%3"_s.arg(shape, QString::number(cell.row), QString::number(cell.column));
        auto known = shapes.find(key);
        if (known == shapes.end()) {
          // An unset result is stored too, so a cell where the shape does not fit is not tried
          // again for the next card.
          std::optional<PlacementFact> resolved;
          if (session.timetable().can_place_lesson(member, cell, draft.unit.profile_id, period)) {
            PlacementFact fact = placement_fact(
                project, member, session.timetable().preview_placement(member, cell, draft.unit.profile_id, period));
            // A card of two units that would occupy only one slot is turned away here, so masks
            // are never made from a shortened span.
            if (!fact.invalid_span && static_cast<int>(fact.occupied_slots.size()) == card.duration_units) {
              resolved = std::move(fact);
            }
          }
          known = shapes.insert(key, std::move(resolved));
        }
        if (!*known) continue;
        // The shared fact was resolved for whichever card came first, so a copy is taken and
        // everything tied to that card is replaced. The class ids and resources are reset because
        // they would otherwise still be the first card's. The placement id joins member and cell,
        // which lets a rule's issue be traced back to this one start.
        PlacementFact fact = **known;
        fact.card = &card;
        fact.week_mode = card.week_mode;
        fact.placement.lesson_card_id = member;
        fact.placement.id = u"compiled:%1:%2:%3"_s.arg(member, QString::number(cell.row), QString::number(cell.column));
        fact.resolved_class_ids.reset();
        fact.class_resources.reset();
        const int penalty = principles.is_regular_lesson(member) ? verdict.student_penalty : 0;
        starts.push_back({.cell = cell, .fact = std::move(fact), .student_penalty = penalty});
      }
      draft.members.push_back(std::move(starts));
    }
    // Leaving the loop early can leave lists for the first members only; clearing them lets the
    // erase below drop the draft.
    if (!usable) draft.members.clear();
  }
  std::erase_if(drafts, [](const UnitDraft& draft) { return draft.members.empty(); });
  // The pointers gathered from here on aim into the drafts, so this must follow the erase, and no
  // draft or start list may be resized while they are in use.
  QHash<QString, MemberStart*> by_placement_id;
  QHash<QString, std::vector<const PlacementFact*>> facts_by_key;
  std::vector<const PlacementFact*> all_facts;
  for (UnitDraft& draft : drafts) {
    for (std::vector<MemberStart>& starts : draft.members) {
      for (MemberStart& start : starts) {
        by_placement_id.insert(start.fact.placement.id, &start);
        all_facts.push_back(&start.fact);
        for (const QString& key : card_entity_keys(project, start.fact)) facts_by_key[key].push_back(&start.fact);
      }
    }
  }
  // The mandatory card-local rules judge every start at once, each only on the starts of the
  // cards it can concern.
  for (const TimetableRule& rule : session.active_rules()) {
    if (!card_local_rule(rule)) continue;
    const QStringList keys = rule_entity_keys(rule);
    std::vector<const PlacementFact*> concerned;
    if (keys.isEmpty()) {
      concerned = all_facts;
    } else {
      // A start can be reached by several keys, such as a rule naming both its teacher and its
      // subject; the set hands it to the rule once, while the vector keeps the order of discovery.
      QSet<const PlacementFact*> chosen;
      for (const QString& key : keys) {
        for (const PlacementFact* fact : facts_by_key.value(key)) {
          if (!chosen.contains(fact)) {
            chosen.insert(fact);
            concerned.push_back(fact);
          }
        }
      }
    }
    if (concerned.empty()) continue;
    for (const CheckIssue& issue : session.checks().rule_checks().evaluate_rule(project, concerned, rule)) {
      for (const QString& placement_id : issue.placement_ids) {
        // Ids that belong to none of the starts give a null pointer and are passed over.
        if (MemberStart* start = by_placement_id.value(placement_id)) start->refused = true;
      }
    }
  }

  CompiledFrontier frontier{.frontier_ids = frontier_ids, .week_start = remembered.week_start, .segments = segments};
  for (UnitDraft& draft : drafts) {
    CompiledUnit& unit = draft.unit;
    // The cells every member may start in, with the unit's occupancy per resource.
    std::map<GridCell, std::vector<const MemberStart*>, GridCellLess> by_cell;
    for (const std::vector<MemberStart>& starts : draft.members) {
      for (const MemberStart& start : starts) {
        if (!start.refused) by_cell[start.cell].push_back(&start);
      }
    }
    std::vector<int> unit_resources;
    for (const auto& [cell, members] : by_cell) {
      // A cell counts only when every member brought a start to it: with two members, a cell
      // reached by one of them, or refused for the other, is left out.
      if (static_cast<qsizetype>(members.size()) != unit.lesson_ids.size()) continue;
      std::map<int, SlotMask> masks;
      for (const MemberStart* start : members) {
        const SlotMask mask = segments.mask_of(start->fact);
        // Members sharing a resource are joined in one mask, so the unit does not clash with
        // itself over it.
        for (const int resource : frontier.resources.of(project, start->fact)) masks[resource] |= mask;
      }
      // The first cell kept fixes the resource list, in the map's ascending order. The masks of
      // every start are then written in that order, so masks[i] belongs to resources[i].
      if (unit_resources.empty()) {
        for (const auto& [resource, mask] : masks) unit_resources.push_back(resource);
      }
      if (unit.spread_keys.empty()) {
        for (const MemberStart* start : members) {
          for (const int key : frontier.spreads.of(project, start->fact)) unit.spread_keys.push_back(key);
        }
        // Members may share a spread key: 4, 2, 4 becomes 2, 4. Sorting has to come first, as
        // unique removes only neighbours.
        std::sort(unit.spread_keys.begin(), unit.spread_keys.end());
        unit.spread_keys.erase(std::unique(unit.spread_keys.begin(), unit.spread_keys.end()), unit.spread_keys.end());
      }
      int penalty = 0;
      for (const MemberStart* start : members) penalty += start->student_penalty;
      // The first member's day stands for the unit, since all members start in the same cell of
      // the same profile. Penalties add up, so members with 2 and 3 give 5.
      CompiledStart compiled{
          .cell = cell, .masks = {}, .day = segments.day_of(members.front()->fact), .student_penalty = penalty};
      for (const int resource : unit_resources) compiled.masks.push_back(masks[resource]);
      unit.starts.push_back(std::move(compiled));
    }
    unit.resources = std::move(unit_resources);
    // A unit whose starts were all refused is still added, with empty starts and resources, so
    // users of the frontier must allow for that.
    frontier.units.push_back(std::move(unit));
  }
  // This reads moving, so it has to run before the next line moves the set away.
  frontier.judged_beside = standing_placements(project, moving);
  frontier.moving = std::move(moving);
  session.set_view(remembered);
  return frontier;
}

}  // namespace zorvek
