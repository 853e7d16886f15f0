#include "application/planning/engine/compiled_frontier.h"

#include "application/checks/check_service.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/checks/placement_fact.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/engine/card_period_ids.h"
#include "application/planning/engine/compilation_inputs.h"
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
  return rule.requirement_level == u"mandatory" && types.contains(rule.rule_type);
}

// The ids a rule names that a card can share, prefixed like the resource keys.
QStringList rule_entity_keys(const TimetableRule& rule) {
  QStringList keys;
  for (const QString& id : rule.targets.teachers) keys.push_back(u"t:"_s + id);
  for (const QString& id : rule.targets.rooms) keys.push_back(u"r:"_s + id);
  for (const QString& id : rule.targets.classes) keys.push_back(u"c:"_s + id);
  for (const QString& id : rule.targets.groups) keys.push_back(u"g:"_s + id);
  for (const QString& id : rule.targets.subjects) keys.push_back(u"s:"_s + id);
  return keys;
}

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
  bool refused = false;
  int student_penalty = 0;  // of a regular lesson; 0 for another kind
  // Set once any member's start in this cell is refused; null when some member cannot start
  // in the cell at all. Either way the unit cannot start there, whatever else a rule says.
  char* cell_refused = nullptr;
  int judged_by = -1;  // the last rule that was given the start
};

struct UnitDraft {
  CompiledUnit unit;
  std::vector<std::vector<MemberStart>> members;  // per member, per allowed cell
  std::vector<char> cell_refused{};               // per cell every member may start in
};

std::optional<GridCell> cell_of(const ProfileGrid& grid, const Placement& placement) {
  std::optional<int> column;
  for (std::size_t c = 0; c < grid.days().size(); ++c) {
    if (grid.days()[c]->id == placement.teaching_day_id) column = static_cast<int>(c);
  }
  if (!column) return std::nullopt;
  for (const int row : grid.lesson_rows()) {
    const std::optional<QString>& period = grid.rows()[static_cast<std::size_t>(row)].period_id;
    if (period && *period == placement.bell_period_id) return GridCell{.row = row, .column = *column};
  }
  return std::nullopt;
}

// Where the workspace holds the unit now: the index of the start every member stands at, -1
// when none is placed, or none when it is placed in a way the compiled form cannot
// reproduce (a member missing, members apart, another teaching period, a cell without a
// start).
std::optional<int> standing_start(const CompiledUnit& unit, const PlanningWorkspace& session) {
  const ProfileGrid& grid = session.grid(unit.profile_id);
  std::optional<GridCell> current;
  int placed_members = 0;
  bool consistent = true;
  for (qsizetype k = 0; k < unit.lesson_ids.size(); ++k) {
    const Placement* placement = session.project().placements.find(unit.lesson_ids[k]);
    if (placement == nullptr) continue;
    ++placed_members;
    const std::optional<GridCell> cell = cell_of(grid, *placement);
    consistent = consistent && cell && (!current || *current == *cell) &&
                 placement->teaching_period_id == unit.teaching_period_ids[static_cast<std::size_t>(k)];
    current = cell;
  }
  if (placed_members == 0) return -1;
  const auto start = std::find_if(unit.starts.begin(), unit.starts.end(),
                                  [&](const CompiledStart& s) { return current && s.cell == *current; });
  if (!consistent || placed_members != static_cast<int>(unit.lesson_ids.size()) || start == unit.starts.end()) {
    return std::nullopt;
  }
  return static_cast<int>(start - unit.starts.begin());
}

std::vector<std::optional<int>> standing_starts(const CompiledFrontier& frontier, const PlanningWorkspace& session) {
  std::vector<std::optional<int>> standing;
  standing.reserve(frontier.units.size());
  for (const CompiledUnit& unit : frontier.units) standing.push_back(standing_start(unit, session));
  return standing;
}

// Everything placed outside the units that move is fixed occupancy, numbered on from the
// frontier's resources and subjects.
void fill_fixed_occupancy(const CompiledFrontier& frontier, const PlanningWorkspace& session,
                          const std::vector<std::optional<int>>& standing, CompiledPlanningProblem& problem) {
  const ProjectAggregate& project = session.project();
  QSet<QString> movable;
  for (std::size_t u = 0; u < frontier.units.size(); ++u) {
    if (!standing[u]) continue;
    for (const QString& id : frontier.units[u].lesson_ids) movable.insert(id);
  }
  ResourceIndex resources = frontier.resources;
  SpreadIndex spreads = frontier.spreads;
  std::vector<std::pair<std::vector<int>, SlotMask>> fixed;
  std::vector<std::pair<int, int>> fixed_spread;  // (spread key, day)
  for (const PlacementFact& fact : session.placement_facts()) {
    if (fact.card == nullptr || movable.contains(fact.card->id)) continue;
    fixed.emplace_back(resources.of(project, fact), frontier.segments.mask_of(fact));
    for (const int key : spreads.of(project, fact)) fixed_spread.emplace_back(key, frontier.segments.day_of(fact));
  }
  problem.day_count = frontier.segments.day_count();
  problem.fixed_spread.assign(static_cast<std::size_t>(spreads.count() * problem.day_count), 0);
  for (const auto& [key, day] : fixed_spread)
    ++problem.fixed_spread[static_cast<std::size_t>(key * problem.day_count + day)];
  problem.fixed.assign(static_cast<std::size_t>(resources.count()), SlotMask{});
  for (const auto& [indexes, mask] : fixed) {
    for (const int resource : indexes) problem.fixed[static_cast<std::size_t>(resource)] |= mask;
  }
}

// What every step of a compilation reads: the run, its workspace and the project there.
struct Compilation {
  CompilationInputs& inputs;
  PlanningWorkspace& session;
  const ProjectAggregate& project;
  const TimetablePrinciplesEvaluator& principles;
};

// Whether the members of a link start in the same cell: a parallel link without a finding
// and with every offset 0. A single card (no link) does.
bool starts_together(const LinkedPlanningUnit* link) {
  return !link ||
         (link->issue_code.isEmpty() && link->kind == u"parallel" &&
          std::all_of(link->start_offsets.begin(), link->start_offsets.end(), [](int offset) { return offset == 0; }));
}

// The one profile the members share, or none when one of them is locked, an end-of-day
// activity, missing, of a profile the project lacks, or of another profile than the rest.
std::optional<QString> shared_movable_profile(const ProjectAggregate& project, const QStringList& members) {
  QString profile;
  for (const QString& member : members) {
    const LessonCard* card = project.lesson_cards.find(member);
    if (card == nullptr || card->is_locked || card_is_terminal_activity(project, card)) return std::nullopt;
    const QString own = card_profile_id(project, *card);
    if (!project.schedule_profiles.contains(own) || (!profile.isEmpty() && profile != own)) return std::nullopt;
    profile = own;
  }
  return profile;
}

// The frontier's units: parallel links of one profile whose members start together, and
// single cards; every other kind stays where it is.
std::vector<UnitDraft> unit_drafts(const Compilation& compilation, const QStringList& frontier_ids) {
  const ProjectAggregate& project = compilation.project;
  QHash<QString, const LinkedPlanningUnit*> unit_of;
  const std::vector<LinkedPlanningUnit> linked =
      linked_planning_units(project, compilation.session.active_rules(), frontier_ids, std::nullopt).first;
  for (const LinkedPlanningUnit& unit : linked) {
    for (const QString& id : unit.lesson_ids) unit_of.insert(id, &unit);
  }
  std::vector<UnitDraft> drafts;
  QSet<QString> seen;
  for (const QString& id : frontier_ids) {
    if (seen.contains(id)) continue;
    const LinkedPlanningUnit* link = unit_of.value(id);
    QStringList members = link ? link->lesson_ids : QStringList{id};
    for (const QString& member : members) seen.insert(member);
    if (!starts_together(link)) continue;
    const std::optional<QString> profile = shared_movable_profile(project, members);
    if (!profile) continue;
    UnitDraft draft;
    draft.unit.lesson_ids = members;
    draft.unit.profile_id = *profile;
    draft.unit.once_a_day = std::any_of(members.begin(), members.end(), [&](const QString& member) {
      return compilation.principles.subject_is_physical_education(project.lesson_cards.at(member).subject_id);
    });
    if (link && members.size() > 1) {
      draft.unit.identifier = link->identifier;
      draft.unit.connection_label = link->label();
    }
    drafts.push_back(std::move(draft));
  }
  return drafts;
}

QSet<QString> moving_cards(const std::vector<UnitDraft>& drafts) {
  QSet<QString> moving;
  for (const UnitDraft& draft : drafts) {
    for (const QString& id : draft.unit.lesson_ids) moving.insert(id);
  }
  return moving;
}

// A start's fact depends on the card only through its duration and teaching periods: one
// resolved fact per such shape and cell serves every card of that shape (none: the span
// does not fit there).
using ShapeFacts = std::map<GridCell, std::optional<PlacementFact>, GridCellLess>;

QString shape_key(const QString& profile_id, const LessonCard& card, const std::optional<QString>& period) {
  return u"%1|%2|%3|%4|%5"_s.arg(profile_id, QString::number(card.duration_units), period.value_or(QString()),
                                 card.period_scope_kind, card.teaching_period_id.value_or(QString()));
}

const std::optional<PlacementFact>& shape_fact(const Compilation& compilation, ShapeFacts& shape, const QString& member,
                                               const LessonCard& card, GridCell cell, const QString& profile_id,
                                               const std::optional<QString>& period) {
  auto known = shape.find(cell);
  if (known != shape.end()) return known->second;
  std::optional<PlacementFact> resolved;
  PlanningWorkspace& session = compilation.session;
  if (session.timetable().can_place_lesson(member, cell, profile_id, period)) {
    PlacementFact fact = placement_fact(compilation.project, member,
                                        session.timetable().preview_placement(member, cell, profile_id, period));
    if (!fact.invalid_span && static_cast<int>(fact.occupied_slots.size()) == card.duration_units) {
      resolved = std::move(fact);
    }
  }
  return shape.emplace(cell, std::move(resolved)).first->second;
}

// A member's starts among the cells its policy allows and the principles take, as
// hypothetical facts.
std::vector<MemberStart> member_starts(const Compilation& compilation, const QString& member, const LessonCard& card,
                                       const QString& profile_id, const std::optional<QString>& period,
                                       const std::vector<GridCell>& cells, const QSet<QString>& moving,
                                       ShapeFacts& shape) {
  const std::vector<GridCell> allowed = compilation.inputs.policy_cells(member, cells);
  std::vector<MemberStart> starts;
  // The card's classes, as every start's fact would work them out again.
  PlacementFact own{.card = &card};
  const QStringList class_ids = fact_class_ids(compilation.project, own);
  const QString placement_prefix = u"compiled:"_s + member + u':';
  for (const auto& [cell, verdict] : compilation.principles.classify_candidates(member, allowed, profile_id, moving)) {
    if (!verdict.allowed) continue;
    const std::optional<PlacementFact>& known = shape_fact(compilation, shape, member, card, cell, profile_id, period);
    if (!known) continue;
    PlacementFact fact = *known;
    fact.card = &card;
    fact.week_mode = card.week_mode;
    fact.placement.lesson_card_id = member;
    fact.placement.id = placement_prefix + QString::number(cell.row) + u':' + QString::number(cell.column);
    fact.resolved_class_ids = class_ids;
    fact.class_resources.reset();
    const int penalty = compilation.principles.is_regular_lesson(member) ? verdict.student_penalty : 0;
    starts.push_back({.cell = cell, .fact = std::move(fact), .student_penalty = penalty});
  }
  return starts;
}

// Each member's starts as hypothetical facts, profile by profile. The principles judge a
// start beside the lessons the search never moves: those of the units move with it (the
// occupancy keeps a once-a-day subject apart), so a day they fill now is no day lost. A unit
// with a member of other than one teaching period is left out.
void draft_starts(const Compilation& compilation, const QSet<QString>& moving, std::vector<UnitDraft>& drafts) {
  QHash<QString, ShapeFacts> shapes;
  for (UnitDraft& draft : drafts) {
    const QString& profile_id = draft.unit.profile_id;
    compilation.inputs.activate_profile(profile_id);
    const std::vector<GridCell> cells = compilation.inputs.profile_cells(profile_id);
    for (const QString& member : draft.unit.lesson_ids) {
      const LessonCard& card = compilation.project.lesson_cards.at(member);
      const std::vector<std::optional<QString>> periods = card_period_ids(
          compilation.project, card, profile_id, compilation.session.view().teaching_period_id);
      if (periods.size() != 1) {
        draft.members.clear();
        break;
      }
      const std::optional<QString>& period = periods.front();
      draft.unit.teaching_period_ids.push_back(period);
      draft.members.push_back(member_starts(compilation, member, card, profile_id, period, cells, moving,
                                            shapes[shape_key(profile_id, card, period)]));
    }
  }
  std::erase_if(drafts, [](const UnitDraft& draft) { return draft.members.empty(); });
}

// The starts the card-local rules are asked about, by the placement id of their facts and by
// the entity keys of their cards.
struct StartIndex {
  QHash<QString, MemberStart*> by_placement_id{};
  QHash<QString, std::vector<MemberStart*>> by_key{};
  std::vector<MemberStart*> all{};
};

// The cells where every member of the unit may start, numbered in cell order.
std::map<GridCell, std::size_t, GridCellLess> shared_cells(const UnitDraft& draft) {
  std::map<GridCell, int, GridCellLess> members_in_cell;
  for (const std::vector<MemberStart>& starts : draft.members) {
    for (const MemberStart& start : starts) ++members_in_cell[start.cell];
  }
  std::map<GridCell, std::size_t, GridCellLess> shared;
  for (const auto& [cell, count] : members_in_cell) {
    if (count == static_cast<int>(draft.members.size())) shared.emplace(cell, shared.size());
  }
  return shared;
}

// Only the starts in the cells where every member may start can make a start of the unit,
// so the rules are asked about those alone. The index points into the drafts, which stay put.
StartIndex index_shared_starts(const ProjectAggregate& project, std::vector<UnitDraft>& drafts) {
  StartIndex index;
  for (UnitDraft& draft : drafts) {
    const std::map<GridCell, std::size_t, GridCellLess> cells = shared_cells(draft);
    draft.cell_refused.assign(cells.size(), 0);
    for (std::vector<MemberStart>& starts : draft.members) {
      QStringList keys;
      for (MemberStart& start : starts) {
        const auto shared = cells.find(start.cell);
        if (shared == cells.end()) continue;
        start.cell_refused = &draft.cell_refused[shared->second];
        index.by_placement_id.insert(start.fact.placement.id, &start);
        index.all.push_back(&start);
        if (keys.isEmpty()) keys = card_entity_keys(project, start.fact);
        for (const QString& key : keys) index.by_key[key].push_back(&start);
      }
    }
  }
  return index;
}

// The mandatory card-local rules judge every start at once, each only on the starts of the
// cards it can concern. A rule's verdict on a start is its own: a start in a cell that an
// earlier rule took from the unit needs no further verdict.
void refuse_by_card_local_rules(PlanningWorkspace& session, const StartIndex& index) {
  int rule_number = 0;
  for (const TimetableRule& rule : session.active_rules()) {
    if (!card_local_rule(rule)) continue;
    ++rule_number;
    const QStringList keys = rule_entity_keys(rule);
    std::vector<const PlacementFact*> concerned;
    const auto consider = [&](MemberStart* start) {
      if (*start->cell_refused != 0 || start->judged_by == rule_number) return;
      start->judged_by = rule_number;
      concerned.push_back(&start->fact);
    };
    if (keys.isEmpty()) {
      for (MemberStart* start : index.all) consider(start);
    } else {
      for (const QString& key : keys) {
        const auto found = index.by_key.constFind(key);
        if (found == index.by_key.constEnd()) continue;
        for (MemberStart* start : *found) consider(start);
      }
    }
    if (concerned.empty()) continue;
    for (const PlacementFact* fact : session.checks().rule_checks().refused_facts(session.project(), concerned, rule)) {
      if (MemberStart* start = index.by_placement_id.value(fact->placement.id)) {
        start->refused = true;
        *start->cell_refused = 1;
      }
    }
  }
}

// The unit with its starts: the cells where no member's start is refused, with the unit's
// occupancy per resource. The resources and subjects are numbered on in the frontier's
// indexes.
CompiledUnit compiled_unit(const ProjectAggregate& project, const WeekSegments& segments, UnitDraft& draft,
                           ResourceIndex& resources, SpreadIndex& spreads) {
  CompiledUnit& unit = draft.unit;
  std::map<GridCell, std::vector<const MemberStart*>, GridCellLess> by_cell;
  for (const std::vector<MemberStart>& starts : draft.members) {
    for (const MemberStart& start : starts) {
      if (!start.refused) by_cell[start.cell].push_back(&start);
    }
  }
  std::vector<int> unit_resources;
  // A member's resources are those of its card, the same at every start.
  std::vector<std::optional<std::vector<int>>> member_resources(draft.members.size());
  for (const auto& [cell, members] : by_cell) {
    if (static_cast<qsizetype>(members.size()) != unit.lesson_ids.size()) continue;
    std::map<int, SlotMask> masks;
    for (std::size_t k = 0; k < members.size(); ++k) {
      const SlotMask mask = segments.mask_of(members[k]->fact);
      if (!member_resources[k]) member_resources[k] = resources.of(project, members[k]->fact);
      for (const int resource : *member_resources[k]) masks[resource] |= mask;
    }
    if (unit_resources.empty()) {
      for (const auto& [resource, mask] : masks) unit_resources.push_back(resource);
    }
    if (unit.spread_keys.empty()) {
      for (const MemberStart* start : members) {
        for (const int key : spreads.of(project, start->fact)) unit.spread_keys.push_back(key);
      }
      std::sort(unit.spread_keys.begin(), unit.spread_keys.end());
      unit.spread_keys.erase(std::unique(unit.spread_keys.begin(), unit.spread_keys.end()), unit.spread_keys.end());
    }
    int penalty = 0;
    for (const MemberStart* start : members) penalty += start->student_penalty;
    CompiledStart compiled{
        .cell = cell, .masks = {}, .day = segments.day_of(members.front()->fact), .student_penalty = penalty};
    for (const int resource : unit_resources) compiled.masks.push_back(masks[resource]);
    unit.starts.push_back(std::move(compiled));
  }
  unit.resources = std::move(unit_resources);
  return std::move(unit);
}

}  // namespace

std::optional<CompiledFrontier> compile_frontier(CompilationInputs& inputs,
                                                 const QStringList& frontier_ids) {
  PlanningWorkspace& session = inputs.session();
  const ProjectAggregate& project = session.project();
  const WeekSegments segments(project);
  if (!segments.fits()) return std::nullopt;
  const PlanningView remembered = session.view();
  const Compilation compilation{
      .inputs = inputs, .session = session, .project = project, .principles = inputs.principles()};

  std::vector<UnitDraft> drafts = unit_drafts(compilation, frontier_ids);
  QSet<QString> moving = moving_cards(drafts);
  draft_starts(compilation, moving, drafts);
  refuse_by_card_local_rules(session, index_shared_starts(project, drafts));

  CompiledFrontier frontier{.frontier_ids = frontier_ids, .week_start = remembered.week_start, .segments = segments};
  for (UnitDraft& draft : drafts) {
    frontier.units.push_back(compiled_unit(project, segments, draft, frontier.resources, frontier.spreads));
  }
  frontier.judged_beside = standing_placements(project, moving);
  frontier.moving = std::move(moving);
  session.set_view(remembered);
  return frontier;
}

std::vector<StandingPlacement> standing_placements(const ProjectAggregate& project, const QSet<QString>& except) {
  std::vector<StandingPlacement> standing;
  for (const auto& [id, placement] : project.placements) {
    if (except.contains(id)) continue;
    standing.push_back({.card_id = id,
                        .teaching_day_id = placement.teaching_day_id,
                        .bell_period_id = placement.bell_period_id,
                        .teaching_period_id = placement.teaching_period_id});
  }
  return standing;
}

bool frontier_is_current(const CompiledFrontier& frontier, const PlanningWorkspace& session,
                         const QStringList& frontier_ids) {
  return frontier.frontier_ids == frontier_ids && frontier.week_start == session.view().week_start &&
         standing_placements(session.project(), frontier.moving) == frontier.judged_beside;
}

CompiledPlanningProblem place_frontier(const CompiledFrontier& frontier, const PlanningWorkspace& session) {
  const std::vector<std::optional<int>> standing = standing_starts(frontier, session);
  CompiledPlanningProblem problem;
  for (std::size_t u = 0; u < frontier.units.size(); ++u) {
    if (!standing[u]) continue;
    problem.units.push_back(frontier.units[u]);
    problem.units.back().placed_start = *standing[u];
  }
  fill_fixed_occupancy(frontier, session, standing, problem);
  return problem;
}

bool follow_placements(const CompiledFrontier& frontier, const PlanningWorkspace& session,
                       CompiledPlanningProblem& problem) {
  const std::vector<std::optional<int>> standing = standing_starts(frontier, session);
  std::vector<int> starts;
  for (std::size_t u = 0; u < frontier.units.size(); ++u) {
    if (!standing[u]) continue;
    if (starts.size() >= problem.units.size() ||
        problem.units[starts.size()].lesson_ids.front() != frontier.units[u].lesson_ids.front()) {
      return false;
    }
    starts.push_back(*standing[u]);
  }
  if (starts.size() != problem.units.size()) return false;
  for (std::size_t u = 0; u < starts.size(); ++u) problem.units[u].placed_start = starts[u];
  fill_fixed_occupancy(frontier, session, standing, problem);
  return true;
}

}  // namespace zorvek
