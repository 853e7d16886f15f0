/*
 * Works out which cards a run may move, must place or must keep, and can widen a hand-picked
 * selection with cards that may trade places with it. Linked cards are handled as atomic units:
 * the units are compiled from the project once per snapshot memo, then used to find the closure of
 * the selection and to spread protection. The widening starts from a finished scope, ranks related
 * placed cards and adds them unit by unit up to a limit. Both paths go through the same partition
 * step, which rebuilds the card lists from a set of ids. The sets have no order of their own, so
 * the lists are sorted before they are stored or fingerprinted.
 */
#include "application/planning/services/movable_scope.h"
#include "application/checks/placement_fact.h"

#include "application/checks/compound_planning_graph.h"
#include "application/planning/workspace/id_overlap.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "fingerprints/stable_fingerprint.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <mutex>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

using CardSet = QSet<QString>;

CardSet set_of(const QStringList& ids) { return CardSet(ids.begin(), ids.end()); }

// QSet iterates in no fixed order; without the sort equal scopes could give different lists and
// fingerprints.
QStringList sorted_list(const CardSet& ids) { return sorted_distinct(QStringList(ids.begin(), ids.end())); }

// Orders by first member, then by size, then member by member: {a, c} comes before {a, b, c}
// because it is shorter, although b sorts before c. Both units must have a member, as front() is
// read unchecked.
bool units_less(const QStringList& first, const QStringList& second) {
  if (first.front() != second.front()) return code_point_less(first.front(), second.front());
  if (first.size() != second.size()) return first.size() < second.size();
  return std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end(), code_point_less);
}

// The members of each unit that lie in the scope, for the units that touch it, in unit order.
AtomicUnits units_within(const AtomicUnits& units, const CardSet& scope) {
  AtomicUnits within;
  for (const QStringList& unit : units) {
    QStringList members;
    for (const QString& id : unit) {
      if (scope.contains(id)) members.push_back(id);
    }
    if (!members.isEmpty()) within.push_back(std::move(members));
  }
  return within;
}

// The map points into the given units, so they must outlive it and stay unchanged while it is
// used.
QHash<QString, const QStringList*> unit_of_card(const AtomicUnits& units) {
  QHash<QString, const QStringList*> unit_of;
  for (const QStringList& unit : units) {
    for (const QString& id : unit) unit_of.insert(id, &unit);
  }
  return unit_of;
}

// Replaces the scope's card lists by those of a new effective scope; the protected cards
// stay as they are.
void partition(const ProjectAggregate& project, const AtomicUnits& units, const CardSet& effective,
               const CardSet& protected_cards, MaterializedMovableScope& scope) {
  QStringList placed;
  QStringList outside;
  QStringList movable;
  // A protected card with a placement is listed as placed but not as movable, and a protected one
  // without a placement is left out of the unplaced list below. With a placed, b placed and locked
  // and c unplaced, placed is a, b, movable is a and unplaced is c.
  for (const auto& [id, placement] : project.placements) {
    if (effective.contains(id)) {
      placed.push_back(id);
      if (!protected_cards.contains(id)) movable.push_back(id);
    } else {
      outside.push_back(id);
    }
  }
  QStringList unplaced;
  for (const QString& id : effective) {
    if (!project.placements.contains(id) && !protected_cards.contains(id)) unplaced.push_back(id);
  }
  scope.scope_card_ids = sorted_list(effective);
  scope.placed_card_ids = sorted_distinct(placed);
  scope.unplaced_card_ids = sorted_distinct(unplaced);
  scope.movable_card_ids = sorted_distinct(movable);
  scope.outside_fixed_card_ids = sorted_distinct(outside);
  scope.atomic_units = units_within(units, effective);
}

// What the requested cards of a neighbourhood use, taken together.
struct SeedResources {
  CardSet groups;
  CardSet classes;
  CardSet teachers;
  CardSet rooms;
  // Profiles and week modes only filter candidates; sharing one of them does not make a card a
  // swap partner, which takes a common group, class, teacher or room.
  CardSet profiles;
  CardSet week_modes;
};

SeedResources seed_resources(const ProjectAggregate& project, const QStringList& seeds) {
  SeedResources seed;
  for (const QString& id : seeds) {
    // Needs ids of existing cards; the caller filters its seeds for this.
    const LessonCard& card = project.lesson_cards.at(id);
    if (card.group_id && !card.group_id->isEmpty()) seed.groups.insert(*card.group_id);
    for (const QString& class_id : planning_card_class_ids(project, card)) seed.classes.insert(class_id);
    for (const QString& teacher : card.all_teacher_ids()) seed.teachers.insert(teacher);
    for (const QString& room : card.all_room_ids()) seed.rooms.insert(room);
    seed.profiles.insert(card_profile_id(project, card));
    seed.week_modes.insert(card.week_mode);
  }
  return seed;
}

// How well a placed card suits as a swap partner, smaller first: it shares the group, else a
// class, else a teacher, else only a room; it is taught every week; it shares a teacher.
struct PartnerRank {
  // The defaults are the worst value of each part; smaller numbers are set for what a card shares.
  int resource = 3;
  int week = 1;
  int teacher = 1;
  QString card_id{};

  // The parts are compared in turn: a card sharing a class but no teacher, taught every week,
  // ranks (1, 0, 1) and comes before one sharing only a teacher, (2, 0, 0). The card id settles
  // ties, so the choice of partners does not depend on the order in which they were found.
  bool operator<(const PartnerRank& other) const {
    if (std::tie(resource, week, teacher) != std::tie(other.resource, other.week, other.teacher)) {
      return std::tie(resource, week, teacher) < std::tie(other.resource, other.week, other.teacher);
    }
    return code_point_less(card_id, other.card_id);
  }
};

}  // namespace

// Each component of the compound graph becomes a unit, and a card in none of them becomes a unit
// of its own, so every lesson card of the project can be found in a unit.
AtomicUnits planning_atomic_units(const ProjectAggregate& project) {
  const CompoundPlanningGraph graph = compile_compound_planning_graph(project);
  AtomicUnits units;
  CardSet linked;
  for (const CompoundPlanningComponent& component : graph.components) {
    QStringList members = sorted_distinct(component.card_ids);
    // An empty unit must not get in, because the sort below reads the first member of each.
    if (members.isEmpty()) continue;
    for (const QString& id : members) linked.insert(id);
    units.push_back(std::move(members));
  }
  for (const auto& [id, card] : project.lesson_cards) {
    if (!linked.contains(id)) units.push_back({id});
  }
  std::sort(units.begin(), units.end(), units_less);
  return units;
}

namespace {

// The atomic units of the snapshot's project copy: those of its memo, computed there once,
// or, for a snapshot without one, computed into `fallback`.
const AtomicUnits& snapshot_atomic_units(const PlanningSnapshot& snapshot, AtomicUnits& fallback) {
  // The returned reference is to the caller's own object here, so the caller has to keep it alive
  // for as long as it uses the units.
  if (!snapshot.memo) return fallback = planning_atomic_units(snapshot.project);
  PlanningSnapshotMemo& memo = *snapshot.memo;
  // call_once lets several threads share a memo: one computes the units, and the others wait and
  // then read the finished result.
  std::call_once(memo.atomic_units_once, [&] { memo.atomic_units = planning_atomic_units(snapshot.project); });
  return memo.atomic_units;
}

}  // namespace

MaterializedMovableScope materialize_movable_scope(const PlanningSnapshot& snapshot,
                                                   const PlanningProtection& protection,
                                                   bool accept_scope_closure) {
  const ProjectAggregate& project = snapshot.project;
  AtomicUnits fallback_units;
  const AtomicUnits& units = snapshot_atomic_units(snapshot, fallback_units);
  const CardSet selected = set_of(snapshot.scope.card_ids);

  CardSet closure;
  for (const QStringList& unit : units) {
    // Each unit that touches the selection adds its unselected members. With a selected and a, b
    // linked, the closure is b; unaccepted, the scope stays at a and closure_required is set,
    // while accepted it grows to a, b.
    if (!shares_any(unit, selected)) continue;
    for (const QString& id : unit) {
      if (!selected.contains(id)) closure.insert(id);
    }
  }
  CardSet effective = selected;
  if (accept_scope_closure) effective.unite(closure);

  CardSet run_local;
  for (const QString& id : protection.protected_card_ids) {
    if (effective.contains(id)) run_local.insert(id);
  }
  CardSet locked;
  // Only locks inside the effective scope are gathered; placed cards outside it stay fixed anyway,
  // through the outside list.
  for (const QString& id : effective) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card && card->is_locked) locked.insert(id);
  }
  // A unit moves whole or not at all: one kept member keeps every member of the scope.
  CardSet protected_cards = run_local | locked;
  // With a, b, c linked, a and b in the scope and a locked, b becomes protected too, while c is
  // left out because it lies outside the scope. This has to run before the partition, which takes
  // the movable cards from the finished set.
  for (const QStringList& unit : units) {
    if (!shares_any(unit, protected_cards)) continue;
    for (const QString& id : unit) {
      if (effective.contains(id)) protected_cards.insert(id);
    }
  }

  MaterializedMovableScope scope;
  partition(project, units, effective, protected_cards, scope);
  const QStringList effective_ids = sorted_list(effective);
  const QStringList closure_ids = sorted_list(closure);
  scope.protected_card_ids = sorted_list(protected_cards);
  scope.closure_added_card_ids = closure_ids;
  scope.closure_required = !closure.isEmpty() && !accept_scope_closure;
  // The acceptance itself is part of the record, so accepting a closure that turns out empty is
  // told apart from not accepting, even though the card lists are the same.
  scope.scope_fingerprint = stable_fingerprint(CanonicalData::record({{u"source_scope"_s, canonical_data(snapshot.scope)},
                                                                      {u"effective_card_ids"_s, effective_ids},
                                                                      {u"closure_added_card_ids"_s, closure_ids},
                                                                      {u"closure_accepted"_s, accept_scope_closure}}));
  // Run-local protection and locks go in separately as well as combined, so a card that changes
  // from one kind to the other alters the record even when the protected set stays the same.
  scope.protection_fingerprint =
      stable_fingerprint(CanonicalData::record({{u"run_local_explicit"_s, sorted_list(run_local)},
                                                {u"persistent_locked"_s, sorted_list(locked)},
                                                {u"effective_protected"_s, scope.protected_card_ids},
                                                {u"outside_fixed"_s, scope.outside_fixed_card_ids}}));
  scope.source_scope = snapshot.scope;
  // At this point the requested cards are the whole effective scope, an accepted closure included;
  // the two differ only once swap partners widen the scope.
  scope.requested_card_ids = effective_ids;
  return scope;
}

// A budget of 2 gives 6, raised to 8; 10 gives 30; 40 gives 120, cut to 96.
int swap_partner_limit(int change_budget) { return std::min(96, std::max(8, 3 * change_budget)); }

MaterializedMovableScope selected_card_swap_neighbourhood(const PlanningSnapshot& snapshot,
                                                          const MaterializedMovableScope& scope,
                                                          const OptimisationSettings& settings) {
  if (!scope.source_scope || !scope.source_scope->explicit_card_scope || scope.unplaced_card_ids.isEmpty() ||
      settings.change_budget == 0) {
    return scope;
  }
  const ProjectAggregate& project = snapshot.project;
  const CardSet requested = set_of(scope.scope_card_ids);
  const CardSet protected_cards = set_of(scope.protected_card_ids);
  AtomicUnits fallback_units;
  const AtomicUnits& units = snapshot_atomic_units(snapshot, fallback_units);
  const QHash<QString, const QStringList*> unit_of = unit_of_card(units);
  const auto locked = [&](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    return card && card->is_locked;
  };

  QStringList seeds;
  // Seed resources are looked up by card, so ids that the project has no lesson card for must be
  // dropped first.
  for (const QString& id : scope.scope_card_ids) {
    if (project.lesson_cards.contains(id)) seeds.push_back(id);
  }
  const SeedResources seed = seed_resources(project, seeds);

  std::vector<PartnerRank> candidates;
  for (const auto& [id, placement] : project.placements) {
    if (requested.contains(id) || protected_cards.contains(id)) continue;
    const LessonCard* card = project.lesson_cards.find(id);
    // A partner has to belong to a profile of the seeds, and by the test below it must be taught
    // in a week that overlaps with at least one of theirs.
    if (card == nullptr || card->is_locked || !seed.profiles.contains(card_profile_id(project, *card))) continue;
    const bool week_compatible =
        std::any_of(seed.week_modes.begin(), seed.week_modes.end(),
                    [&](const QString& week_mode) { return weeks_overlap(week_mode, card->week_mode); });
    if (!week_compatible) continue;
    const bool group = card->group_id && seed.groups.contains(*card->group_id);
    const bool shares_class = shares_any(planning_card_class_ids(project, *card), seed.classes);
    const bool teacher = shares_any(card->all_teacher_ids(), seed.teachers);
    const bool room = shares_any(card->all_room_ids(), seed.rooms);
    if (!(group || shares_class || teacher || room)) continue;
    // The resource part takes the strongest link only, so a shared teacher is also kept apart to
    // rank cards with the same link: of two cards taught every week that share a class, the one
    // that also shares a teacher gets (1, 0, 0) and goes before (1, 0, 1).
    candidates.push_back({.resource = group ? 0 : shares_class ? 1 : teacher ? 2 : 3,
                          .week = card->week_mode == u"every" ? 0 : 1,
                          .teacher = teacher ? 0 : 1,
                          .card_id = id});
  }
  std::sort(candidates.begin(), candidates.end());

  // The limit counts cards, not units.
  const qsizetype limit = swap_partner_limit(settings.change_budget);
  CardSet partners;
  for (const PartnerRank& candidate : candidates) {
    const QString& id = candidate.card_id;
    // The card already came in with its unit, through a member that ranked better.
    if (partners.contains(id)) continue;
    const QStringList* unit = unit_of.value(id);
    const QStringList members = unit ? *unit : QStringList{id};
    // One protected or locked member rules out the whole unit, since it could not move as one.
    if (std::any_of(members.begin(), members.end(),
                    [&](const QString& member) { return protected_cards.contains(member) || locked(member); })) {
      continue;
    }
    QStringList additions;
    // The other members come in for the sake of the unit alone, without the profile, week and
    // resource tests. They may even be unplaced, and then the partition adds them to the cards to
    // be placed.
    for (const QString& member : members) {
      if (!requested.contains(member) && !partners.contains(member)) additions.push_back(member);
    }
    // A unit too large for what is left is passed over; a smaller one further down may fit.
    if (additions.isEmpty() || partners.size() + additions.size() > limit) continue;
    for (const QString& member : additions) partners.insert(member);
    if (partners.size() >= limit) break;
  }
  if (partners.isEmpty()) return scope;

  // Starting from a copy keeps the fingerprints, the protection and the closure, because the
  // partition rewrites only the card lists and the units.
  MaterializedMovableScope widened = scope;
  // No partner is in the protected set, so the placed ones all end up movable.
  partition(project, units, requested | partners, protected_cards, widened);
  widened.requested_card_ids = scope.scope_card_ids;
  widened.swap_partner_card_ids = sorted_list(partners);
  return widened;
}

}  // namespace zorvek
