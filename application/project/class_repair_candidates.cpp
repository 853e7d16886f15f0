#include "application/project/class_repair_candidates.h"

#include "sorting/hungarian_natural_key.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace zorvek {

namespace {

using CandidateKey = std::tuple<QString, QString, QString>;

CandidateKey key_of(const ProjectRepairCandidate& candidate) {
  return {candidate.education_branch_id, candidate.site_id, candidate.schedule_profile_id};
}

bool is_class_repair(const ProjectIntegrityIssue& error) {
  return error.entity_type == u"class" && error.repair_kind == RepairKind::ClassStructure;
}

}  // namespace

int classes_to_repair(const ProjectIntegrityReport& report) {
  QSet<QString> classes;
  for (const ProjectIntegrityIssue& error : report.errors()) {
    if (error.entity_type == u"class") classes.insert(error.entity_id);
  }
  return static_cast<int>(classes.size());
}

std::vector<ProjectRepairCandidate> common_repair_candidates(const ProjectIntegrityReport& report) {
  std::vector<ProjectRepairCandidate> merged;  // in first-seen order
  // What each class may be moved to: any target one of its issues offers (a class whose
  // profile is invalid is offered other branches, while its site issue only lists its own).
  std::map<QString, std::set<CandidateKey>> offered_by_class;
  for (const ProjectIntegrityIssue& error : report.errors()) {
    if (!is_class_repair(error)) continue;
    std::set<CandidateKey>& offered = offered_by_class[error.entity_id];
    for (const ProjectRepairCandidate& candidate : error.repair_candidates) {
      const CandidateKey key = key_of(candidate);
      const auto same = std::find_if(merged.begin(), merged.end(),
                                     [&](const ProjectRepairCandidate& kept) { return key_of(kept) == key; });
      // A later offer of the same target carries the newer names but keeps the first place.
      if (same == merged.end()) {
        merged.push_back(candidate);
      } else {
        *same = candidate;
      }
      offered.insert(key);
    }
  }
  std::erase_if(merged, [&](const ProjectRepairCandidate& candidate) {
    return std::any_of(offered_by_class.begin(), offered_by_class.end(),
                       [&](const auto& entry) { return !entry.second.contains(key_of(candidate)); });
  });
  std::stable_sort(merged.begin(), merged.end(), [](const auto& a, const auto& b) {
    return std::make_tuple(hungarian_natural_key(a.branch_name), hungarian_natural_key(a.site_name)) <
           std::make_tuple(hungarian_natural_key(b.branch_name), hungarian_natural_key(b.site_name));
  });
  return merged;
}

QStringList unrepaired_problem_titles(const ProjectIntegrityReport& report) {
  QStringList titles;
  for (const ProjectIntegrityIssue& error : report.errors()) {
    if (error.repair_kind != RepairKind::ClassStructure && !titles.contains(error.title)) titles << error.title;
  }
  return titles;
}

}  // namespace zorvek
