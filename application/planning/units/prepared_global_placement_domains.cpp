/*
 * Reduces preferred placements to a comparable signature and uses it, with the project
 * fingerprint, the card set and the limit, to decide whether prebuilt domains can stand in for a
 * fresh build.
 */
#include "application/planning/units/prepared_global_placement_domains.h"

#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "fingerprints/semantic_project_fingerprint.h"

#include <algorithm>
#include <utility>

namespace zorvek {

PreferredPlacementsSignature preferred_placements_signature(const std::map<QString, Placement>& preferred) {
  std::vector<std::pair<QString, const Placement*>> entries;
  for (const auto& [card_id, placement] : preferred) entries.emplace_back(card_id, &placement);
  // The map iterates in QString's UTF-16 order; sorting again fixes the entry order on which
  // comparing two signatures depends.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return code_point_less(a.first, b.first); });
  PreferredPlacementsSignature signature;
  for (const auto& [card_id, placement] : entries) {
    signature.push_back({card_id, placement->teaching_day_id, placement->bell_period_id,
                         placement->teaching_period_id.value_or(QString())});
  }
  return signature;
}

bool PreparedGlobalPlacementDomains::matches(const ProjectAggregate& project, const QStringList& ids, int limit,
                                             const std::map<QString, Placement>& preferred) const {
  // A stored limit of 20 serves a request for 12 but not for 30. The zorvek:: prefix is needed
  // because the member of the same name hides the function.
  return project_fingerprint == semantic_project_fingerprint(project) && lesson_ids == sorted_distinct(ids) &&
         candidate_limit >= limit && preferred_placements_signature == zorvek::preferred_placements_signature(preferred);
}

}  // namespace zorvek
