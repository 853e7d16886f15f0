#include "importing/services/teaching_assignment_review_session.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "importing/import_errors.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/services/master_data_review_session.h"
#include "importing/services/teaching_assignment_review_support.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace zorvek {

namespace {

using Type = AssignmentEntityType;

const QString BATCH_PREFIX = QString::fromLatin1(TEACHING_ASSIGNMENT_CONTRACT_KIND) + u'@';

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
      project_(project) {
  const auto poll = [&] {
    if (cancelled && cancelled()) throw ImportCancelledError();
  };
  poll();
  std::optional<TeachingAssignmentImportScope> chosen = scope;
  if (!chosen) {
    const std::vector<TeachingAssignmentImportScope> scopes = available_scopes();
    if (scopes.size() == 1) chosen = scopes.front();
  }
  if (chosen) {
    validate_scope(*chosen);
    scope_ = chosen;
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

QString TeachingAssignmentReviewSession::key_of(const QString& value) const {
  const auto known = value_keys_.constFind(value);
  if (known != value_keys_.cend()) return *known;
  return *value_keys_.insert(value, review_value_key(value));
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
  if (scope_ == scope) return;
  scope_ = scope;
  source_identity_override_.reset();
  batch_choice_confirmed_ = false;
  decisions_.clear();
  group_class_decisions_.clear();
  logical_classes_.clear();
  skipped_.clear();
  refresh();
}

QString TeachingAssignmentReviewSession::scope_hash() const {
  if (!scope_) return {};
  // Every ledger look-up of a class or group names it: computed once per scope.
  if (!scope_hash_cache_ || scope_hash_cache_->first != *scope_) {
    scope_hash_cache_.emplace(*scope_, keyed_text_digest(base_project_.import_mapping_state.project_secret,
                                                         {QStringLiteral("zorvek.ttf.scope"), scope_->education_branch_id,
                                                          scope_->site_id, scope_->schedule_profile_id}));
  }
  return scope_hash_cache_->second;
}

QString TeachingAssignmentReviewSession::source_identity_hmac() const {
  if (!scope_) return {};
  if (source_identity_override_) return *source_identity_override_;
  return keyed_text_digest(base_project_.import_mapping_state.project_secret,
                           {QStringLiteral("zorvek.ttf.batch"), inspection_.evidence.sha256, scope_->education_branch_id,
                            scope_->site_id, scope_->schedule_profile_id});
}

QString TeachingAssignmentReviewSession::identity_kind(AssignmentEntityType type) const {
  const QString base = TTF_IDENTITY_KIND_BY_TARGET_TYPE[static_cast<std::size_t>(type)].second;
  if (type == Type::Teacher || type == Type::Subject) return base;
  return base + QStringLiteral(":scope:") + scope_hash();
}

QStringList TeachingAssignmentReviewSession::existing_scope_batch_kinds() const {
  if (!scope_) return {};
  std::set<QString> kinds;
  for (const auto& [id, card] : base_project_.lesson_cards) {
    if (!card.import_contract_kind) continue;
    if (base_project_.class_branch_id(card.class_id) != scope_->education_branch_id) continue;
    const NamedEntity* school_class = base_project_.classes.find(card.class_id);
    if (school_class == nullptr || school_class->site_id != scope_->site_id) continue;
    kinds.insert(*card.import_contract_kind);
  }
  return QStringList(kinds.begin(), kinds.end());
}

QStringList TeachingAssignmentReviewSession::existing_scope_batch_hmacs() const {
  static const QRegularExpression HEX(QStringLiteral("^[0-9a-f]{64}$"));
  QStringList hmacs;
  for (const QString& kind : existing_scope_batch_kinds()) {
    if (!kind.startsWith(BATCH_PREFIX)) continue;
    const QString rest = kind.mid(BATCH_PREFIX.size());
    if (HEX.match(rest).hasMatch()) hmacs.append(rest);
  }
  return hmacs;
}

bool TeachingAssignmentReviewSession::reimport_selection_required() const {
  // The same content (the file again, or a byte-identical copy) updates its own earlier
  // import; only a file whose content no earlier import of the scope came from must choose.
  if (batch_choice_confirmed_) return false;
  const QStringList earlier = existing_scope_batch_hmacs();
  return !earlier.isEmpty() && !earlier.contains(source_identity_hmac());
}

void TeachingAssignmentReviewSession::select_reimport_batch(const QString& batch_identity) {
  require_open();
  const QString identity = case_folded(batch_identity.trimmed());
  if (!existing_scope_batch_hmacs().contains(identity)) {
    throw ValidationError(QStringLiteral("A kiválasztott korábbi TTF-import nem található."));
  }
  source_identity_override_ = identity;
  batch_choice_confirmed_ = true;
  refresh();
}

void TeachingAssignmentReviewSession::start_new_import_batch() {
  require_open();
  if (!scope_) throw ValidationError(QStringLiteral("Előbb válaszd ki az import intézményegységét."));
  source_identity_override_ = keyed_text_digest(
      base_project_.import_mapping_state.project_secret,
      {QStringLiteral("zorvek.ttf.batch.explicit-new"), inspection_.evidence.sha256, scope_->education_branch_id, scope_->site_id,
       scope_->schedule_profile_id, new_id().remove(u'-')});
  batch_choice_confirmed_ = true;
  refresh();
}

bool TeachingAssignmentReviewSession::different_source_already_imported_in_scope() const {
  const QStringList kinds = existing_scope_batch_kinds();
  return !kinds.isEmpty() && !kinds.contains(BATCH_PREFIX + source_identity_hmac());
}

MasterCreateCounts TeachingAssignmentReviewSession::master_create_counts() const {
  MasterCreateCounts counts;
  for (const PlannedOperation& operation : auto_operations_) {
    if (operation.entity_kind.endsWith(QStringLiteral("teachers"))) ++counts.teacher;
    if (operation.entity_kind.endsWith(QStringLiteral("subjects"))) ++counts.subject;
    if (operation.entity_kind.endsWith(QStringLiteral("classes"))) ++counts.school_class;
    if (operation.entity_kind.endsWith(QStringLiteral("groups"))) ++counts.group;
  }
  return counts;
}

std::vector<AssignmentEntity> TeachingAssignmentReviewSession::entity_candidates(const ProjectAggregate& project) const {
  std::vector<AssignmentEntity> entities;
  for (const auto& [id, teacher] : project.teachers) {
    entities.push_back({.entity_type = Type::Teacher, .target_id = id, .display_name = teacher.name, .active = teacher.active});
  }
  for (const auto& [id, subject] : project.subjects) {
    entities.push_back({.entity_type = Type::Subject, .target_id = id, .display_name = subject.name, .active = subject.active});
  }
  const QString branch_id = scope_ ? scope_->education_branch_id : QString();
  if (branch_id.isEmpty()) return entities;
  QSet<QString> branch_classes;
  for (const auto& [id, school_class] : project.classes) {
    if (project.class_branch_id(id) != branch_id) continue;
    branch_classes.insert(id);
    const EducationBranch* branch = project.education_branches.find(branch_id);
    entities.push_back({.entity_type = Type::Class,
                        .target_id = id,
                        .display_name = school_class.name,
                        .active = school_class.active,
                        .schedule_profile_id = branch != nullptr ? branch->schedule_profile_id : QString()});
  }
  for (const auto& [id, group] : project.groups) {
    const QStringList sources = group.source_class_ids.isEmpty() ? QStringList{group.class_id} : group.source_class_ids;
    const bool inside = std::all_of(sources.begin(), sources.end(), [&](const QString& class_id) { return branch_classes.contains(class_id); });
    if (!inside) continue;
    entities.push_back(
        {.entity_type = Type::Group, .target_id = id, .display_name = group.name, .active = group.active, .source_class_ids = sources});
  }
  return entities;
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
  rebuild_same_plan_entities();
  const std::vector<const TeachingAssignmentCell*> cells = active_cells();
  // Ledger evidence, looked up once per distinct value: the ledger compares comparison forms.
  std::map<std::tuple<QString, QString, QString>, AssignmentExactEvidence> ledger;
  std::set<ValueKey> looked_up;
  const SourceContractId contract_id = contract_.contract_id;
  for (const TeachingAssignmentCell* parsed : cells) {
    for (const auto& [type, value] : cell_source_values(*parsed)) {
      const QString key = key_of(value);
      if (!looked_up.insert({type, key}).second) continue;
      const auto found = lookup_project_mapping(project_, contract_id, identity_kind(type), value, assignment_entity_type_text(type));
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
  for (const auto& [key, target] : auto_targets_) {
    const auto kind = auto_evidence_kinds_.find(key);
    same_plan.push_back({{assignment_entity_type_text(key.first), key.second},
                         {.entity_type = key.first,
                          .source_value = target.source_value,
                          .target_id = target.target_id,
                          .evidence_kind = kind != auto_evidence_kinds_.end() ? kind->second : AssignmentEvidenceKind::SamePlan}});
  }
  std::stable_sort(same_plan.begin(), same_plan.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
  for (auto& [key, item] : same_plan) evidence.push_back(std::move(item));
  std::vector<std::pair<std::pair<QString, QString>, AssignmentExplicitDecision>> ordered;
  for (const auto& [key, decision] : decisions_) ordered.push_back({{assignment_entity_type_text(key.first), key.second}, decision});
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
  std::vector<AssignmentExplicitDecision> decisions;
  for (auto& [key, decision] : ordered) decisions.push_back(std::move(decision));
  if (skipped_.isEmpty()) {
    resolution_ = resolve_teaching_assignments(parse_result_.assignments, entities_, evidence, decisions);
  } else {
    std::vector<TeachingAssignmentCell> kept;
    kept.reserve(cells.size());
    for (const TeachingAssignmentCell* parsed : cells) kept.push_back(*parsed);
    resolution_ = resolve_teaching_assignments(kept, entities_, evidence, decisions);
  }
  aggregation_ = aggregation::aggregate_teaching_assignments(resolution_.assignments);
}

}  // namespace zorvek
