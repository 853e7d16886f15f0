#include "ui/planning/planning_check_counts.h"

#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "domain/project_aggregate.h"
#include "exporting/kreta_readiness.h"

namespace zorvek {

int check_error_count(const CheckService& project_check, const std::vector<Placement>& placements) {
  ProjectAggregate candidate = project_check.projects().project();
  OrderedMap<QString, Placement> by_card;
  for (const Placement& placement : placements) by_card.insert_or_assign(placement.lesson_card_id, placement);
  candidate.placements = std::move(by_card);
  // A detached check over the candidate: the open project's own last result stays as it is.
  DetachedProjectOwner owner(std::move(candidate), project_check.projects().domain_revision());
  CheckService check(owner);
  // The same findings as the project's own full check, the KRÉTA readiness included.
  check.set_export_readiness_probe(kreta_readiness_findings);
  int errors = 0;
  for (const CheckIssue& issue : check.run()) errors += issue.severity == u"error";
  return errors;
}

}  // namespace zorvek
