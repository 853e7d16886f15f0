/*
 * Builds the record of a proposed timetable change from the judged states before and after it. The
 * builder first refuses, by throwing ValidationError, a proposal that loses a placed card, has
 * errors or touches a fixed card; only then does it describe each changed card, derive the run id
 * and assemble the metrics. Placements are put in card order before they are hashed or stored, so
 * the order of the maps does not affect the result.
 */
#include "application/planning/services/planning_change_set.h"

#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "fingerprints/project_canonical_data.h"
#include "fingerprints/stable_fingerprint.h"

#include <QSet>

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Two missing placements count as the same, while one missing and one present count as different;
// only when both exist are their values compared.
bool same_placement(const OrderedMap<QString, Placement>& before, const OrderedMap<QString, Placement>& after,
                    const QString& id) {
  const Placement* old_placement = before.find(id);
  const Placement* new_placement = after.find(id);
  if (old_placement == nullptr || new_placement == nullptr) return old_placement == new_placement;
  return *old_placement == *new_placement;
}

std::optional<Placement> placement_of(const OrderedMap<QString, Placement>& placements, const QString& id) {
  const Placement* found = placements.find(id);
  return found ? std::optional<Placement>(*found) : std::nullopt;
}

}  // namespace

// The before and after placement lists take no part in the comparison. The after list still counts
// indirectly, because the run id built below is derived from it. Elapsed time is compared, so two
// runs with the same outcome but different durations are not equal.
bool PlanningChangeSet::operator==(const PlanningChangeSet& other) const {
  return run_id == other.run_id && mode == other.mode &&
         source_snapshot_fingerprint == other.source_snapshot_fingerprint &&
         scope_fingerprint == other.scope_fingerprint && protection_fingerprint == other.protection_fingerprint &&
         settings_fingerprint == other.settings_fingerprint && changes == other.changes &&
         changed_card_ids == other.changed_card_ids && changed_atomic_unit_ids == other.changed_atomic_unit_ids &&
         protected_card_ids == other.protected_card_ids && outside_fixed_card_ids == other.outside_fixed_card_ids &&
         before_metrics == other.before_metrics && after_metrics == other.after_metrics &&
         explored_states == other.explored_states && elapsed_ms == other.elapsed_ms &&
         resolved_scope == other.resolved_scope;
}

// Sorts by the card id stored in the placement, not by the map key, and returns copies that stay
// valid after the map is gone.
std::vector<Placement> placements_by_card(const OrderedMap<QString, Placement>& placements) {
  std::vector<Placement> ordered;
  ordered.reserve(placements.size());
  for (const auto& [card_id, placement] : placements) ordered.push_back(placement);
  std::sort(ordered.begin(), ordered.end(), [](const Placement& first, const Placement& second) {
    return code_point_less(first.lesson_card_id, second.lesson_card_id);
  });
  return ordered;
}

PlanningChangeSet build_planning_change_set(PlanningMode mode, const PlanningSnapshot& snapshot,
                                            const MaterializedMovableScope& scope,
                                            const OptimisationSettings& settings, const ObjectiveFrame& frame,
                                            const JudgedTimetable& before, const JudgedTimetable& after,
                                            int explored_states, double elapsed_ms) {
  const QStringList changed = changed_placement_ids(before.placements, after.placements);
  // Each card placed before must still be placed after, wherever it went. Hence a changed card
  // that had a placement also has one afterwards, and no change below describes a removal.
  for (const auto& [id, placement] : before.placements) {
    if (!after.placements.contains(id)) {
      throw ValidationError(QStringLiteral("Korábban elhelyezett kártya nem maradhat elhelyezetlenül."));
    }
  }
  if (!after.check.errors.empty()) throw ValidationError(QStringLiteral("A javaslat kötelező szabálysértést tartalmaz."));
  // Covers unplaced cards too: a protected or outside card without a placement at the start must
  // still have none, so newly placing it is refused just like moving it.
  for (const QStringList* fixed : {&scope.protected_card_ids, &scope.outside_fixed_card_ids}) {
    for (const QString& id : *fixed) {
      if (!same_placement(before.placements, after.placements, id)) {
        throw ValidationError(QStringLiteral("Védett vagy az érintett órák körén kívüli elhelyezés változott."));
      }
    }
  }

  // A set for the lookup in the loop; membership decides which of the two reasons the change
  // carries.
  const QSet<QString> emergency(after.quality.emergency_card_ids.begin(), after.quality.emergency_card_ids.end());
  std::vector<PlacementChange> changes;
  QStringList unit_ids;
  for (const QString& id : changed) {
    const std::optional<Placement> old_placement = placement_of(before.placements, id);
    changes.push_back(
        {.card_id = id,
         .atomic_unit_id = frame.unit_id(id),
         .change_type = old_placement ? u"Move"_s : u"Place"_s,
         .before = old_placement,
         .after = placement_of(after.placements, id),
         .reason_hu = emergency.contains(id)
                          ? u"Kényszermegoldás: a választott idő alatt nem találtunk megfelelő normál időpontot."_s
                          : u"A változtatás magasabb prioritású órarendi mutatót nem ront."_s});
    // Cards of one unit repeat the same id here; sorted_distinct reduces them later. Three changed
    // cards, two of them in one unit, give three changes but two unit ids.
    unit_ids.push_back(changes.back().atomic_unit_id);
  }

  std::vector<Placement> after_list = placements_by_card(after.placements);
  CanonicalData::List after_data;
  for (const Placement& placement : after_list) after_data.push_back(canonical_data(placement));
  // The id is derived from the inputs and the resulting placements. Explored states and elapsed
  // time are left out, so a repeated run that reaches the same result gets the same id, however
  // long it took. The after data needs the sorted list above; in map order, equal timetables could
  // hash differently. The first 24 characters of the fingerprint are kept.
  const QString run_id = stable_fingerprint(CanonicalData::record({{u"mode"_s, planning_mode_key(mode)},
                                                                   {u"source"_s, snapshot.fingerprint},
                                                                   {u"scope"_s, scope.scope_fingerprint},
                                                                   {u"protection"_s, scope.protection_fingerprint},
                                                                   {u"settings"_s, settings.fingerprint()},
                                                                   {u"changed"_s, changed},
                                                                   {u"after"_s, std::move(after_data)}}))
                             .left(24);

  const int protected_count = static_cast<int>(scope.protected_card_ids.size());
  const int changed_count = static_cast<int>(changed.size());
  // The after list and the changes are moved into the result, so nothing may read them afterwards;
  // the canonical data was taken from the list earlier for that reason. The changed ids come from
  // their own list, not from the moved changes.
  return {.run_id = run_id,
          .mode = mode,
          .source_snapshot_fingerprint = snapshot.fingerprint,
          .scope_fingerprint = scope.scope_fingerprint,
          .protection_fingerprint = scope.protection_fingerprint,
          .settings_fingerprint = settings.fingerprint(),
          .before_placements = placements_by_card(before.placements),
          .after_placements = std::move(after_list),
          .changes = std::move(changes),
          .changed_card_ids = changed,
          .changed_atomic_unit_ids = sorted_distinct(unit_ids),
          .protected_card_ids = scope.protected_card_ids,
          .outside_fixed_card_ids = scope.outside_fixed_card_ids,
          .before_metrics = comparison_metrics(before, 0, protected_count),
          .after_metrics = comparison_metrics(after, changed_count, protected_count),
          .explored_states = explored_states,
          .elapsed_ms = elapsed_ms,
          .resolved_scope = scope.source_scope.value_or(MaterializedPlanningScope{})};
}

}  // namespace zorvek
