#pragma once

#include "application/checks/placement_fact_set.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/project/project_change_listeners.h"
#include "domain/project_aggregate.h"

#include <memory>
#include <vector>

namespace zorvek {

// The facts of every placement of the open project and the feasibility index over them:
// the baseline that every placement preview of the session hands to the check service.
// Facts point into the project's cards, days and slots; the baseline holds those
// collections, so their storage can never be freed or changed in place under the facts.
class PlacementCheckBaseline {
 public:
  // Every fact anew and a new index at the revision.
  void rebuild(const ProjectAggregate& project, int revision);
  // After a placement batch of the revision: only the changed cards' facts are made anew and
  // the index is updated in place. A batch that also changed cards, or a project whose
  // cards, days or slots are no longer the held ones, is rebuilt whole.
  void patch(const ProjectAggregate& project, int revision, const std::vector<PlacementDiff>& changes);

  const std::vector<PlacementFact>& facts() const noexcept { return facts_.facts(); }
  // Built when first asked for; null before the first rebuild.
  PlacementFeasibilityIndex* index() const { return facts_.index(); }

 private:
  bool holds_records_of(const ProjectAggregate& project) const;

  PlacementFactSet facts_;
  OrderedMap<QString, LessonCard> cards_;
  OrderedMap<QString, TeachingDay> days_;
  OrderedMap<QString, BellPeriod> periods_;
};

// What the preview worker reads: a copy of the project, an index bound to that copy, the
// index's facts and the revision the copy reflects. It is shared with a running worker task
// and then never changed; the session patches it only while no task holds it.
struct PreviewWorkerSnapshot {
  ProjectAggregate project{};
  std::unique_ptr<PlacementFeasibilityIndex> index{};
  std::vector<PlacementFact> facts{};
  int revision = -1;

  // A copy of the project with a clone of the live index bound to it.
  static std::shared_ptr<PreviewWorkerSnapshot> take(const ProjectAggregate& project,
                                                     const PlacementFeasibilityIndex& live_index, int revision);
  // Brings the copy to the batch of the revision: the changed placements copied in and
  // their facts replaced. False, with nothing changed, when the batch also changed cards
  // (the snapshot must then be taken anew).
  bool patch(const ProjectAggregate& live, int revision, const std::vector<PlacementDiff>& changes);
};

}  // namespace zorvek
