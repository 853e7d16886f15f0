#include "importing/services/teaching_assignment_review_session.h"

#include "domain/errors.h"
#include "importing/import_errors.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/services/master_data_review_session.h"
#include "importing/services/teaching_assignment_review_support.h"


#include <algorithm>
#include <set>
#include <stdexcept>

namespace zorvek {

namespace {

using Type = AssignmentEntityType;

TeachingAssignmentsStructureCandidate structure_of(const TeachingAssignmentsInspection& inspection,
                                                   const std::optional<TeachingAssignmentsStructureCandidate>& selected) {
  if (selected) return *selected;
  const TeachingAssignmentsStructureDiscovery& discovery = inspection.structure_discovery;
  if (discovery.status == StructureDiscoveryStatus::Ambiguous) {
    throw AssignmentStructureInvalidError(true, candidate_summaries(discovery.candidates));
  }
  if (!discovery.matched) throw AssignmentStructureInvalidError();
  return *discovery.matched;
}

}  // namespace

TeachingAssignmentReviewSession::TeachingAssignmentReviewSession(
    TeachingAssignmentsInspection inspection, const ProjectAggregate& project, const ImportLimits& limits,
    const std::optional<TeachingAssignmentsStructureCandidate>& selected_structure, const CancelPredicate& cancelled,
    const std::optional<TeachingAssignmentImportScope>& scope)
    : inspection_(std::move(inspection)),
      contract_(KRETA_TEACHING_ASSIGNMENTS_V1),
      structure_(structure_of(inspection_, selected_structure)),
      parse_result_(parse_teaching_assignments(inspection_.evidence, contract_, limits, structure_, cancelled)),
      expected_revision_(project_revision(project)),
      base_project_(project),
      batch_(project, teaching_assignment_content_fingerprint(parse_result_.assignments), inspection_.evidence.sha256),
      same_plan_(project) {
  const auto poll = [&] { poll_cancellation(cancelled); };
  poll();
  std::optional<TeachingAssignmentImportScope> chosen = scope;
  if (!chosen) {
    const std::vector<TeachingAssignmentImportScope> scopes = available_scopes();
    if (scopes.size() == 1) chosen = scopes.front();
  }
  if (chosen) {
    validate_scope(*chosen);
    batch_.set_scope(*chosen);
  }
  refresh();
  poll();
}

TeachingAssignmentReviewSession TeachingAssignmentReviewSession::from_file(
    const QString& path, const ProjectAggregate& project, const ImportLimits& limits,
    const std::optional<TeachingAssignmentsStructureCandidate>& selected_structure,
    const std::optional<TeachingAssignmentImportScope>& scope) {
  return TeachingAssignmentReviewSession(inspect_teaching_assignments_file(path, limits), project, limits, selected_structure, {},
                                         scope);
}

std::vector<TeachingAssignmentImportScope> TeachingAssignmentReviewSession::available_scopes() const {
  return available_teaching_assignment_scopes(base_project_);
}

void TeachingAssignmentReviewSession::validate_scope(const TeachingAssignmentImportScope& scope) const {
  const std::vector<TeachingAssignmentImportScope> scopes = available_scopes();
  if (std::find(scopes.begin(), scopes.end(), scope) == scopes.end()) {
    throw ValidationError(QStringLiteral("Az importálási hatókör nem aktív vagy nem kompatibilis."));
  }
}

void TeachingAssignmentReviewSession::require_open() const {
  if (closed_) throw std::logic_error("Import review session is closed");
}

const TeachingAssignmentCell& TeachingAssignmentReviewSession::cell(const QString& source_cell_id) const {
  for (const TeachingAssignmentCell& parsed : parse_result_.assignments) {
    if (parsed.source_cell_id == source_cell_id) return parsed;
  }
  throw ReviewKeyError(source_cell_id);
}

void TeachingAssignmentReviewSession::set_scope(const QString& education_branch_id, const QString& site_id) {
  require_open();
  const EducationBranch* branch = base_project_.education_branches.find(education_branch_id);
  if (branch == nullptr) throw ValidationError(QStringLiteral("Válassz intézményegységet az importhoz."));
  const TeachingAssignmentImportScope scope{
      .education_branch_id = education_branch_id, .site_id = site_id, .schedule_profile_id = branch->schedule_profile_id};
  validate_scope(scope);
  if (batch_.scope() == scope) return;
  batch_.set_scope(scope);
  decisions_.clear();
  group_class_decisions_.clear();
  logical_classes_.clear();
  skipped_.clear();
  refresh();
}

void TeachingAssignmentReviewSession::select_reimport_batch(const QString& batch_identity) {
  require_open();
  batch_.select_earlier_batch(batch_identity);
  refresh();
}

void TeachingAssignmentReviewSession::start_new_import_batch() {
  require_open();
  batch_.start_new_batch();
  refresh();
}

std::vector<const TeachingAssignmentCell*> TeachingAssignmentReviewSession::active_cells() const {
  std::vector<const TeachingAssignmentCell*> cells;
  cells.reserve(parse_result_.assignments.size());
  for (const TeachingAssignmentCell& parsed : parse_result_.assignments) {
    if (!skipped_.contains(parsed.source_cell_id)) cells.push_back(&parsed);
  }
  return cells;
}

void TeachingAssignmentReviewSession::refresh() {
  const std::vector<const TeachingAssignmentCell*> cells = active_cells();
  same_plan_ = TeachingAssignmentSamePlan({.base_project = base_project_,
                                           .contract_id = contract_.contract_id,
                                           .file_sha256 = inspection_.evidence.sha256,
                                           .batch = batch_,
                                           .keys = keys_,
                                           .cells = cells,
                                           .decisions = decisions_,
                                           .group_class_decisions = group_class_decisions_,
                                           .logical_classes = logical_classes_});
  // Ledger evidence, looked up once per distinct value: the ledger compares comparison forms.
  std::map<std::tuple<QString, QString, QString>, AssignmentExactEvidence> ledger;
  std::set<ValueKey> looked_up;
  const SourceContractId contract_id = contract_.contract_id;
  for (const TeachingAssignmentCell* parsed : cells) {
    for (const auto& [type, value] : cell_source_values(*parsed)) {
      const QString key = keys_.of(value);
      if (!looked_up.insert({type, key}).second) continue;
      const auto found = lookup_project_mapping(planning_project(), contract_id, batch_.identity_kind(type), value,
                                                assignment_entity_type_text(type));
      if (!found) continue;
      ledger.insert_or_assign({assignment_entity_type_text(type), key, found->target_id},
                              AssignmentExactEvidence{.entity_type = type,
                                                      .source_value = value,
                                                      .target_id = found->target_id,
                                                      .evidence_kind = AssignmentEvidenceKind::Ledger});
    }
  }
  std::vector<AssignmentExactEvidence> evidence;
  for (const auto& [key, item] : ledger) evidence.push_back(item);
  std::vector<std::pair<std::pair<QString, QString>, AssignmentExactEvidence>> same_plan;
  for (const auto& [key, target] : same_plan_.targets()) {
    const auto kind = same_plan_.evidence_kinds().find(key);
    same_plan.push_back({{assignment_entity_type_text(key.first), key.second},
                         {.entity_type = key.first,
                          .source_value = target.source_value,
                          .target_id = target.target_id,
                          .evidence_kind = kind != same_plan_.evidence_kinds().end() ? kind->second : AssignmentEvidenceKind::SamePlan}});
  }
  std::stable_sort(same_plan.begin(), same_plan.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
  for (auto& [key, item] : same_plan) evidence.push_back(std::move(item));
  std::vector<std::pair<std::pair<QString, QString>, AssignmentExplicitDecision>> ordered;
  for (const auto& [key, decision] : decisions_) ordered.push_back({{assignment_entity_type_text(key.first), key.second}, decision});
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
  std::vector<AssignmentExplicitDecision> decisions;
  for (auto& [key, decision] : ordered) decisions.push_back(std::move(decision));
  if (skipped_.isEmpty()) {
    outcome_ = TeachingAssignmentReviewOutcome(
        resolve_teaching_assignments(parse_result_.assignments, same_plan_.entities(), evidence, decisions), cells, keys_);
  } else {
    std::vector<TeachingAssignmentCell> kept;
    kept.reserve(cells.size());
    for (const TeachingAssignmentCell* parsed : cells) kept.push_back(*parsed);
    outcome_ = TeachingAssignmentReviewOutcome(resolve_teaching_assignments(kept, same_plan_.entities(), evidence, decisions),
                                               cells, keys_);
  }
}

}  // namespace zorvek
