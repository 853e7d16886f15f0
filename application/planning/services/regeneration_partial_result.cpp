/*
 * Turns the plan of an unfinished regeneration into a checked one and lists the targets that stay
 * without a place. The steps build on each other through the working workspace: starting cells are
 * restored first, then final validation takes back what conflicts, then the free cell sweep tries
 * the new cards still out. The skips are put together last, from the placements that all of these
 * leave behind.
 */
#include "application/planning/services/regeneration_partial_result.h"

#include "application/planning/services/final_validation_recovery.h"
#include "application/planning/services/free_cell_sweep.h"
#include "application/timetable/card_profile_lookup.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace zorvek {

using namespace Qt::StringLiterals;

RegenerationPartialResult best_valid_partial_regeneration(PlanningWorkspace& working,
                                                          const OrderedMap<QString, Placement>& before,
                                                          const QStringList& targets, const AtomicUnits& units,
                                                          const std::vector<CheckIssue>& baseline_errors,
                                                          const std::vector<PlanningDeferral>& deferrals,
                                                          const std::function<bool()>& should_stop) {
  RegenerationPartialResult result;
  // Later lookups through this name must see the workspace's current placements, since the
  // restore, the recovery and the sweep each change them.
  const ProjectAggregate& project = working.project();

  // Back to the start for what the search left out; the rest is the search's plan.
  OrderedMap<QString, Placement> placements = working.placements();
  std::map<QString, Placement> starts;
  for (const QString& id : targets) {
    const Placement* start = before.find(id);
    if (start == nullptr) continue;
    starts.emplace(id, *start);
    // A target that the search placed keeps its new cell; only a missing one gets its start back.
    if (!placements.contains(id)) placements.insert_or_assign(id, *start);
  }
  working.restore_placements(placements);

  std::vector<BatchPlacementItem> items;
  QStringList new_ids;
  for (const QString& id : targets) {
    const Placement* now = project.placements.find(id);
    const auto start = starts.find(id);
    if (start == starts.end()) new_ids.push_back(id);
    // Only targets that stand on a new cell are handed over as planned items: a card moved from
    // its start, or a new card with a place. One back on its starting cell is left out, and so is
    // a new card without a place, which is listed in `new_ids` alone.
    if (now == nullptr || (start != starts.end() && *now == start->second)) continue;
    items.push_back({.lesson_id = id, .profile_id = card_profile_id_or_empty(project, id)});
  }
  CompoundPlanningGraph graph;
  for (const QStringList& unit : units) {
    if (unit.size() > 1) graph.components.push_back({.card_ids = unit});
  }
  const FinalValidationOutcome validation =
      recover_final_validation_conflicts(working, baseline_errors, starts, items, new_ids, graph);

  // A new card that the search or the check left out gets every free legal cell.
  QHash<QString, const PlanningDeferral*> deferral_of;
  // The pointers refer to the caller's vector. If a card has several deferrals, the last one
  // counts.
  for (const PlanningDeferral& deferral : deferrals) deferral_of.insert(deferral.lesson_id, &deferral);
  std::vector<FreeCellSweepCard> homeless;
  QSet<QString> linked;
  for (const CompoundPlanningComponent& component : graph.components) {
    for (const QString& id : component.card_ids) linked.insert(id);
  }
  for (const QString& id : new_ids) {
    const QString profile = card_profile_id_or_empty(project, id);
    // Linked cards stay out of the sweep, which takes cards one by one and could place part of a
    // unit without the rest.
    if (!project.placements.contains(id) && !linked.contains(id) && !profile.isEmpty()) {
      homeless.push_back({.lesson_id = id, .profile_id = profile});
    }
  }
  if (!homeless.empty()) place_on_free_legal_cells(working, homeless, baseline_errors, should_stop);

  // Validation skips go in first, so their reason wins over a search deferral for the same card. A
  // target with neither gets the general search limit text.
  std::map<QString, BatchPlacementSkip> skips;
  for (const BatchPlacementSkip& skip : validation.validation_skips) skips.emplace(skip.lesson_id, skip);
  for (const QString& id : targets) {
    if (project.placements.contains(id) || skips.contains(id)) continue;
    const PlanningDeferral* deferral = deferral_of.value(id, nullptr);
    skips.emplace(id, deferral ? skip_of_deferral(*deferral)
                               : BatchPlacementSkip{.lesson_id = id,
                                                    .profile_id = card_profile_id_or_empty(project, id),
                                                    .reason = u"A választott tervezési keretben még nem készült "
                                                              u"szabályos elhelyezés."_s,
                                                    .reason_code = u"search_limit"_s,
                                                    .title = u"További keresés szükséges"_s,
                                                    .guidance = u"Próbáld meg az Alapos tervezési módot."_s});
  }
  for (auto& [id, skip] : skips) {
    // A card that validation skipped can still hold a place by now, such as one found by the
    // sweep, and is then not reported.
    if (!project.placements.contains(id)) result.skips.push_back(std::move(skip));
  }
  return result;
}

}  // namespace zorvek
