/*
 * Carries one parsed workbook from its inspection through the reviewer's choices to a lesson card
 * plan. Choices about names and groups are stored under the comparison key of the source value, so
 * one choice covers the cells that share the value, while skips and weekly counts belong to single
 * cells. A change ends in refresh(), which rebuilds the same-plan targets, collects the evidence
 * and replaces outcome_; the readers then report on that last state. build_card_plan() refuses
 * until a scope and a batch are settled and nothing blocks. After close() further changes throw.
 */
#include "importing/services/teaching_assignment_review_session.h"

#include "domain/errors.h"
#include "domain/folded_text.h"
#include "importing/class_identity.h"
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

// Counted in half hours: 1 stands for 0.5 hours a week and 80 for 40, the bounds named in the
// refusal of set_weekly_half_units().
constexpr qint64 MAX_WEEKLY_HALF_UNITS = 80;

// A structure chosen by the caller wins over whatever the discovery found. Otherwise an ambiguous
// workbook is refused together with summaries of its candidates, so that the caller can ask and
// try again with one of them, and a workbook without a match is refused plainly.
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

// Each step feeds the next: the structure comes from the stored inspection, the parsing needs the
// structure, and the batch needs the fingerprint of the parsed cells. The members must therefore
// be initialised in this order, which their declaration order in the class decides. same_plan_
// starts from the bare project and is replaced by the refresh() at the end.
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
  // A single available scope is taken without asking. With none or several the review opens
  // without a scope: the cells are still resolved, but build_card_plan() refuses until set_scope()
  // has been called.
  if (!chosen) {
    const std::vector<TeachingAssignmentImportScope> scopes = available_scopes();
    if (scopes.size() == 1) chosen = scopes.front();
  }
  if (chosen) {
    // Checked before the batch receives it, because a scope given by the caller may name a branch,
    // site or profile that is no longer active.
    validate_scope(*chosen);
    batch_.set_scope(*chosen);
  }
  refresh();
  poll();
}

// Passes an empty cancellation predicate, so the caller cannot interrupt this route. A workbook
// without any teaching-assignment structure is already refused by the inspection, before a session
// exists.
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
  // The comparison covers all three ids: a scope with the right branch and site but an outdated
  // schedule profile is refused too.
  if (std::find(scopes.begin(), scopes.end(), scope) == scopes.end()) {
    throw ValidationError(QStringLiteral("Az importálási hatókör nem aktív vagy nem kompatibilis."));
  }
}

void TeachingAssignmentReviewSession::require_open() const {
  if (closed_) throw std::logic_error("Import review session is closed");
}

// The reference points into parse_result_.assignments, so it must not be kept across close(),
// which clears that vector. An unknown id throws, and several setters rely on this as their check
// of the id.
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
  // The profile is taken from the branch and not from the caller, so the scope can match an
  // available one.
  const TeachingAssignmentImportScope scope{
      .education_branch_id = education_branch_id, .site_id = site_id, .schedule_profile_id = branch->schedule_profile_id};
  validate_scope(scope);
  // Choosing the current scope again must not cost the reviewer the decisions already made, so it
  // ends before they are cleared.
  if (batch_.scope() == scope) return;
  batch_.set_scope(scope);
  // Targets chosen under the previous scope need not fit the new one, so the choices start afresh.
  // Corrected weekly counts survive, because set_weekly_half_units() writes them into the parsed
  // cells.
  decisions_.clear();
  group_class_decisions_.clear();
  logical_classes_.clear();
  skipped_.clear();
  refresh();
}

void TeachingAssignmentReviewSession::select_reimport_batch(const QString& batch_identity) {
  require_open();
  // An identity that the scope lacks throws here, before the refresh, so the last outcome stays in
  // place. A successful choice needs the refresh because the same-plan targets are built from the
  // batch.
  batch_.select_earlier_batch(batch_identity);
  refresh();
}

void TeachingAssignmentReviewSession::start_new_import_batch() {
  require_open();
  batch_.start_new_batch();
  refresh();
}

// Returns the cells that are not skipped, in workbook order, as pointers into
// parse_result_.assignments. They are good for immediate use only; callers take a new list each
// time.
std::vector<const TeachingAssignmentCell*> TeachingAssignmentReviewSession::active_cells() const {
  std::vector<const TeachingAssignmentCell*> cells;
  cells.reserve(parse_result_.assignments.size());
  for (const TeachingAssignmentCell& parsed : parse_result_.assignments) {
    if (!skipped_.contains(parsed.source_cell_id)) cells.push_back(&parsed);
  }
  return cells;
}

// Recomputes the outcome from the parsed cells and the stored choices, with nothing carried over
// from the previous outcome. The same plan comes first, since it supplies the entities and targets
// that the resolution is given. Ledger evidence, same-plan evidence and explicit decisions are
// then put in a repeatable order and handed to the resolver.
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
      const QString key = keys_.of(type, value);
      // A teacher who appears in 30 cells is looked up once, with the spelling met first. The type
      // is part of the key, so a class and a group with the same name are looked up separately.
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
    // A target without a recorded kind counts as ordinary same-plan evidence.
    same_plan.push_back({{assignment_entity_type_text(key.first), key.second},
                         {.entity_type = key.first,
                          .source_value = target.source_value,
                          .target_id = target.target_id,
                          .evidence_kind = kind != same_plan_.evidence_kinds().end() ? kind->second : AssignmentEvidenceKind::SamePlan}});
  }
  // The targets are keyed by the enum, so they are sorted again by the type's text and then by
  // key. The order handed to the resolver therefore does not depend on how the enum is numbered.
  // The decisions below get the same treatment.
  std::stable_sort(same_plan.begin(), same_plan.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
  for (auto& [key, item] : same_plan) evidence.push_back(std::move(item));
  std::vector<std::pair<std::pair<QString, QString>, AssignmentExplicitDecision>> ordered;
  for (const auto& [key, decision] : decisions_) ordered.push_back({{assignment_entity_type_text(key.first), key.second}, decision});
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
  std::vector<AssignmentExplicitDecision> decisions;
  for (auto& [key, decision] : ordered) decisions.push_back(std::move(decision));
  // Without skipped cells the parsed vector can be passed as it is. Otherwise the resolver needs a
  // vector of its own without them, so the active cells are copied.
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

// The reviewer's side: counts and decision groups of the last refresh, the decisions per
// distinct source value, and the card plan of the current state.

bool TeachingAssignmentReviewSession::has_decisions() const {
  return !decisions_.empty() || !group_class_decisions_.empty() || !skipped_.isEmpty();
}

QStringList TeachingAssignmentReviewSession::row_total_warnings() const {
  QStringList warnings;
  for (const TeachingAssignmentRowTotal& row : parse_result_.row_total_mismatches) warnings.append(row_total_warning(row));
  return warnings;
}

// Skipped cells are left out of the aggregation, so the two numbers do not overlap: 10 resolved
// and 2 skipped cells give 12 ready ones.
qint64 TeachingAssignmentReviewSession::ready_count() const { return outcome_.resolved_cell_count() + skipped_count(); }

std::optional<TeachingAssignmentCell> TeachingAssignmentReviewSession::assignment_for(const QString& source_cell_id) const {
  for (const TeachingAssignmentCell& parsed : parse_result_.assignments) {
    if (parsed.source_cell_id == source_cell_id) return parsed;
  }
  return std::nullopt;
}

// Empty both for a cell without a group and for a group that the reviewer has not linked yet. An
// unknown cell id throws, unlike in assignment_for(), which answers with nothing.
QStringList TeachingAssignmentReviewSession::group_source_class_ids_for(const QString& source_cell_id) const {
  const TeachingAssignmentCell& parsed = cell(source_cell_id);
  if (!parsed.group_name) return {};
  const auto chosen = group_class_decisions_.find(keys_.of(Type::Group, *parsed.group_name));
  return chosen != group_class_decisions_.end() ? chosen->second : QStringList();
}

// Lists the groups whose classes follow from their planned target and not from a reviewer's
// choice. Cells are first gathered by the group's comparison key, so different spellings of one
// group make one link, which shows the first spelling met.
std::vector<TeachingAssignmentAutomaticGroupLink> TeachingAssignmentReviewSession::automatic_group_class_links() const {
  std::map<QString, std::pair<QString, std::set<QString>>> groups;
  for (const TeachingAssignmentCell* parsed : active_cells()) {
    if (!parsed->group_name) continue;
    auto& entry = groups[keys_.of(Type::Group, *parsed->group_name)];
    if (entry.first.isEmpty()) entry.first = *parsed->group_name;
    entry.second.insert(parsed->source_cell_id);
  }
  std::vector<TeachingAssignmentAutomaticGroupLink> links;
  for (const auto& [key, entry] : groups) {
    // A manual choice replaces the automatic link, so the group must not be reported here as well.
    if (group_class_decisions_.contains(key)) continue;
    const auto target = same_plan_.targets().find({Type::Group, key});
    if (target == same_plan_.targets().end()) continue;
    const Group* group = planning_project().groups.find(target->second.target_id);
    if (group == nullptr) continue;
    // A group that names no source classes falls back to its own class. Empty ids are dropped
    // afterwards, and a group left with no class gives no link.
    QStringList classes = group->source_class_ids.isEmpty() ? QStringList{group->class_id} : group->source_class_ids;
    classes.removeDuplicates();
    classes.removeAll(QString());
    if (classes.isEmpty()) continue;
    const QStringList cells(entry.second.begin(), entry.second.end());
    links.push_back({.source_cell_id = cells.front(), .source_cell_ids = cells, .group_name = entry.first, .class_ids = classes});
  }
  return links;
}

// Offers a decision for a source value when its suggestions agree on a single active target. If
// one cell suggests target A and another cell with the same value suggests B, the value is left to
// the reviewer, because a decision would apply to both cells.
std::vector<AssignmentExplicitDecision> TeachingAssignmentReviewSession::unique_name_suggestions() const {
  QSet<QString> active;
  for (const TeachingAssignmentCell* parsed : active_cells()) active.insert(parsed->source_cell_id);
  struct Seen {
    QString cell_id;
    QString value;
    std::set<QString> targets;
  };
  std::map<ValueKey, Seen> seen;
  const std::vector<AssignmentEntity>& entities = same_plan_.entities();
  for (const AssignmentResolutionIssue& issue : outcome_.resolution().issues) {
    if (issue.code != QStringLiteral("assignment_name_suggestion") || issue.suggested_target_ids.size() != 1) continue;
    if (!active.contains(issue.source_cell_id)) continue;
    const QString value = cell_source_value(cell(issue.source_cell_id), issue.entity_type);
    const QString key = keys_.of(issue.entity_type, value);
    if (key.isEmpty()) continue;
    const QString& target = issue.suggested_target_ids.front();
    // The same condition that set_resolution() places on a target, so a bulk approval cannot store
    // one that a single choice would be refused.
    const bool candidate = std::any_of(entities.begin(), entities.end(), [&](const AssignmentEntity& entity) {
      return entity.entity_type == issue.entity_type && entity.target_id == target && entity.active;
    });
    if (!candidate) continue;
    Seen& entry = seen[{issue.entity_type, key}];
    // The first cell with the value supplies the id and the spelling that the decision will carry;
    // later ones add just their targets.
    if (entry.cell_id.isEmpty()) entry = {.cell_id = issue.source_cell_id, .value = value, .targets = {}};
    entry.targets.insert(target);
  }
  std::vector<std::pair<std::tuple<QString, QString, QString>, AssignmentExplicitDecision>> ordered;
  for (const auto& [key, entry] : seen) {
    if (entry.targets.size() != 1) continue;
    const QString target = *entry.targets.begin();
    ordered.push_back({{assignment_entity_type_text(key.first), key.second, target},
                       {.source_cell_id = entry.cell_id, .entity_type = key.first, .target_id = target, .source_value = entry.value}});
  }
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
  std::vector<AssignmentExplicitDecision> decisions;
  for (auto& [key, decision] : ordered) decisions.push_back(std::move(decision));
  return decisions;
}

// The suggestions are collected before anything is stored, and one refresh covers them all. The
// result counts distinct source values and not cells: one teacher suggested in five cells counts
// as 1. With no suggestions nothing is recomputed.
qint64 TeachingAssignmentReviewSession::approve_all_unique_name_suggestions() {
  require_open();
  const std::vector<AssignmentExplicitDecision> suggestions = unique_name_suggestions();
  for (const AssignmentExplicitDecision& decision : suggestions) {
    decisions_.insert_or_assign({decision.entity_type, keys_.of(decision.entity_type, decision.source_value)}, decision);
  }
  if (!suggestions.empty()) refresh();
  return static_cast<qint64>(suggestions.size());
}

void TeachingAssignmentReviewSession::set_weekly_half_units(const QString& source_cell_id, qint64 half_units) {
  require_open();
  if (half_units < 1 || half_units > MAX_WEEKLY_HALF_UNITS) {
    throw ValidationError(QStringLiteral("A heti óraszám 0,5 és 40 óra között lehet."));
  }
  const auto found = std::find_if(parse_result_.assignments.begin(), parse_result_.assignments.end(),
                                  [&](const TeachingAssignmentCell& parsed) { return parsed.source_cell_id == source_cell_id; });
  if (found == parse_result_.assignments.end()) throw ReviewKeyError(source_cell_id);
  // Written into the parsed cell itself, so the new count outlasts later refreshes and a change of
  // scope.
  found->weekly_half_units = half_units;
  // The reviewer's value replaces the one that these diagnostics described, so they no longer
  // apply. Diagnostics on other fields of the cell stay.
  std::erase_if(found->diagnostics, [](const ImportDiagnostic& item) { return item.field_key == QStringLiteral("weekly_hours"); });
  // The overall list holds its own copies, so it is built again from the cells to lose the removed
  // ones too.
  std::vector<ImportDiagnostic> all;
  for (const TeachingAssignmentCell& parsed : parse_result_.assignments) all.insert(all.end(), parsed.diagnostics.begin(), parsed.diagnostics.end());
  parse_result_.diagnostics = sorted_diagnostics(std::move(all));
  refresh();
}

void TeachingAssignmentReviewSession::set_skipped(const QString& source_cell_id, bool skipped) {
  require_open();
  // Called only for its check: an unknown id throws before it can enter the set.
  cell(source_cell_id);
  if (skipped) {
    skipped_.insert(source_cell_id);
  } else {
    // Decisions are kept while a cell is skipped, so taking it back restores its earlier
    // resolution choices.
    skipped_.remove(source_cell_id);
  }
  refresh();
}

// Stores the choice for the source value and not for the one cell: picking a teacher here settles
// the other cells whose teacher has the same comparison key. A later choice for that value
// replaces this one.
void TeachingAssignmentReviewSession::set_resolution(const QString& source_cell_id, AssignmentEntityType entity_type,
                                                     const QString& target_id) {
  require_open();
  const QString value = cell_source_value(cell(source_cell_id), entity_type);
  if (value.isEmpty()) throw ValidationError(QStringLiteral("A forrásérték hiányzik."));
  const std::vector<AssignmentEntity>& entities = same_plan_.entities();
  // The target must be an active entity of the requested type in the current plan, so a subject's
  // id cannot be given to a teacher. Entities are read from the same plan, as in the resolution.
  const bool candidate = std::any_of(entities.begin(), entities.end(), [&](const AssignmentEntity& entity) {
    return entity.entity_type == entity_type && entity.target_id == target_id && entity.active;
  });
  if (!candidate) throw ValidationError(QStringLiteral("A kiválasztott cél nem található."));
  decisions_.insert_or_assign({entity_type, keys_.of(entity_type, value)},
                              AssignmentExplicitDecision{.source_cell_id = source_cell_id,
                                                         .entity_type = entity_type,
                                                         .target_id = target_id,
                                                         .source_value = value});
  refresh();
}

// Links a group to the classes it draws from, for the cells whose group name has the same
// comparison key. The checks come before the choice is stored, so a refused list leaves the
// earlier link unchanged.
void TeachingAssignmentReviewSession::set_group_source_classes(const QString& source_cell_id, const QStringList& class_ids) {
  require_open();
  const TeachingAssignmentCell& parsed = cell(source_cell_id);
  if (!parsed.group_name) throw ValidationError(QStringLiteral("A kijelölt tétel nem csoportos hozzárendelés."));
  // Keeps the caller's order while dropping empty and repeated ids: A, empty, B, A becomes A, B.
  QStringList classes;
  for (const QString& id : class_ids) {
    if (!id.isEmpty() && !classes.contains(id)) classes.append(id);
  }
  if (classes.isEmpty()) throw ValidationError(QStringLiteral("Válassz legalább egy osztályt a csoporthoz."));
  for (const QString& id : classes) {
    const NamedEntity* school_class = planning_project().classes.find(id);
    if (school_class == nullptr || !school_class->active) {
      throw ValidationError(QStringLiteral("A kijelölt osztályok egyike már nem aktív vagy nem található."));
    }
  }
  // Without a scope this is false, so the list is refused. The branch is compared but not the
  // site, so a class at another site of the same branch is accepted.
  const bool in_scope = scope() && std::all_of(classes.begin(), classes.end(), [&](const QString& id) {
    return planning_project().class_branch_id(id) == scope()->education_branch_id;
  });
  if (!in_scope) throw ValidationError(QStringLiteral("A TTF-csoporthoz csak a kiválasztott intézményegység osztályai kapcsolhatók."));
  group_class_decisions_.insert_or_assign(keys_.of(Type::Group, *parsed.group_name), classes);
  refresh();
}

// Returns the id of a class with this name in the scope's branch, planning a new one if there is
// none. The name is trimmed and its inner runs of spaces are reduced to one before it is compared
// or stored.
QString TeachingAssignmentReviewSession::create_logical_class(const QString& display_name) {
  require_open();
  if (!scope()) throw ValidationError(QStringLiteral("Előbb válaszd ki az import intézményegységét."));
  const QString name = display_name.simplified();
  if (name.isEmpty()) throw ValidationError(QStringLiteral("Add meg a hiányzó osztály nevét."));
  const QString key = keys_.of(Type::Class, name);
  // An active class of the branch with the same comparison key is reused, so another spelling of
  // an existing name does not plan a second class. The same name in another branch does not count.
  for (const auto& [id, school_class] : planning_project().classes) {
    if (school_class.active && keys_.of(Type::Class, school_class.name) == key && planning_project().class_branch_id(id) == scope()->education_branch_id) {
      return id;
    }
  }
  logical_classes_.insert_or_assign(key, name);
  refresh();
  // The id is known only after the refresh has rebuilt the same plan with the new name, so the
  // target is looked up afterwards.
  const auto planned = same_plan_.targets().find({Type::Class, key});
  if (planned == same_plan_.targets().end()) throw ValidationError(QStringLiteral("A logikai osztály nem készíthető elő biztonságosan."));
  return planned->second.target_id;
}

// Warns when cells spell a class differently from the name it is matched to, since their lessons
// all go to that class. The result is empty when the spellings agree.
QString TeachingAssignmentReviewSession::joined_class_spellings_warning() const {
  std::map<QString, QString> class_names;  // by key: the name of the class that the review matches
  for (const AssignmentEntity& entity : same_plan_.entities()) {
    if (entity.entity_type != Type::Class || !entity.active) continue;
    // If two active classes share a comparison key, the first one's name is kept for the warning.
    class_names.try_emplace(keys_.of(Type::Class, entity.display_name), entity.display_name);
  }
  std::map<QString, QStringList> others;  // by the class's name: its other spellings, in the cells' order
  for (const TeachingAssignmentCell* parsed : active_cells()) {
    if (parsed->class_name.isEmpty()) continue;
    const auto named = class_names.find(keys_.of(Type::Class, parsed->class_name));
    // Skips names that match no class and cells that already use the class's own spelling, so what
    // remains are true variants.
    if (named == class_names.end() || named->second == parsed->class_name) continue;
    QStringList& spellings = others[named->second];
    if (!spellings.contains(parsed->class_name)) spellings.append(parsed->class_name);
  }
  if (others.empty()) return {};
  QStringList names;
  for (const auto& [name, spellings] : others) names.append(name);
  std::vector<std::pair<QString, QStringList>> joined;
  for (const QString& name : sorted_timetable_names(names)) joined.emplace_back(name, others.at(name));
  return QStringLiteral("%1 osztály a fájlban más írásmóddal is szerepel; mindegyik a zárójel előtti osztályhoz kerül: %2. "
                        "Ha valamelyik külön osztály, javítsd a fájlban, és töltsd be újra.")
      .arg(joined.size())
      .arg(joined_spellings_text(joined));
}

// Collects the mappings to be remembered with the import, one for each source key. Same-plan
// targets go in first and the reviewer's decisions after them, so where both name a target for one
// value the decision replaces the planned one.
std::vector<PlannedImportMapping> TeachingAssignmentReviewSession::mapping_changes() const {
  std::map<ImportMappingKeyIndex::SourceKey, PlannedImportMapping> by_key;
  const std::optional<MappingScopeHashes> scope = mapping_scope_hashes(planning_project());
  const auto add = [&](Type type, const QString& value, const QString& target) {
    PlannedImportMapping mapping = planned_mapping_from_raw_identity(planning_project(), scope, contract_.contract_id, batch_.identity_kind(type),
                                                                     value, assignment_entity_type_text(type), target);
    by_key.insert_or_assign(mapping.source_key(), std::move(mapping));
  };
  for (const auto& [key, target] : same_plan_.targets()) add(key.first, target.source_value, target.target_id);
  // A decision outlives the skipping of its cells, so one whose value occurs in no active cell is
  // left out and nothing is recorded for it.
  std::set<ValueKey> present;
  for (const TeachingAssignmentCell* parsed : active_cells()) {
    for (const auto& [type, value] : cell_source_values(*parsed)) present.insert({type, keys_.of(type, value)});
  }
  for (const auto& [key, decision] : decisions_) {
    if (present.contains(key)) add(key.first, decision.source_value, decision.target_id);
  }
  std::vector<PlannedImportMapping> mappings;
  for (auto& [key, mapping] : by_key) mappings.push_back(std::move(mapping));
  return mappings;
}

// Lists, once each and in the order of the assignments, the classes that are used by the import
// but belong to another site than the scope's. Without a scope there is nothing to compare with,
// and the list is empty.
QStringList TeachingAssignmentReviewSession::class_ids_outside_scope_site() const {
  QStringList outside;
  if (!scope()) return outside;
  for (const aggregation::ResolvedTeachingAssignment& assignment : outcome_.aggregation().assignments) {
    const auto* school_class = planning_project().classes.find(assignment.class_id);
    if (school_class != nullptr && school_class->site_id != scope()->site_id && !outside.contains(assignment.class_id)) {
      outside.append(assignment.class_id);
    }
  }
  return outside;
}

// Builds the plan from the last outcome without changing the session. The checks run in the order
// in which the reviewer can settle them: scope, then batch, then mappings, each with its own error
// code.
LessonCardImportPlan TeachingAssignmentReviewSession::build_card_plan(const std::optional<QDateTime>& created_at,
                                                                      bool remove_missing_assignments) const {
  require_open();
  if (!scope()) throw ImportCoreError(QStringLiteral("import_scope_required"), QStringLiteral("import.ttf.scope_required"));
  if (batch_.reimport_selection_required()) {
    throw ImportCoreError(QStringLiteral("reimport_choice_required"), QStringLiteral("import.ttf.reimport_choice_required"));
  }
  if (outcome_.resolution().blocked() || outcome_.aggregation().blocked()) {
    throw ImportCoreError(QStringLiteral("mapping_required"), QStringLiteral("import.ttf.mapping_required"));
  }
  // The same identity goes to the assignments and to the plan itself, so the two cannot name
  // different batches.
  const QString batch = batch_.source_identity_hmac();
  std::vector<lesson_card_plan::ResolvedTeachingAssignment> assignments;
  assignments.reserve(outcome_.aggregation().assignments.size());
  for (const aggregation::ResolvedTeachingAssignment& assignment : outcome_.aggregation().assignments) {
    assignments.push_back(card_assignment_from_resolved_ttf(planning_project(), assignment, batch, scope()->site_id));
  }
  QDateTime created = created_at.value_or(QDateTime::currentDateTimeUtc());
  created = created.toUTC();
  // Converted to UTC first and then cut to whole seconds: 10:15:30.789 becomes 10:15:30. A time
  // given by the caller is treated the same way.
  created.setTime(QTime(created.time().hour(), created.time().minute(), created.time().second()));
  return build_lesson_card_import_plan(planning_project(), std::move(assignments),
                                       {.artifact_fingerprint = inspection_.evidence.sha256,
                                        .expected_project_revision = expected_revision_,
                                        .created_at = created,
                                        .mapping_changes = mapping_changes(),
                                        .master_operations = same_plan_.operations(),
                                        .source_identity_hmac = batch,
                                        .education_branch_id = scope()->education_branch_id,
                                        .site_id = scope()->site_id,
                                        .schedule_profile_id = scope()->schedule_profile_id,
                                        .remove_missing_assignments = remove_missing_assignments});
}

// Drops the choices, the parsed cells and the outcome, after which require_open() refuses further
// changes. Readers without that check see an empty review, and nothing here opens the session
// again.
void TeachingAssignmentReviewSession::close() {
  decisions_.clear();
  group_class_decisions_.clear();
  logical_classes_.clear();
  skipped_.clear();
  parse_result_.assignments.clear();
  parse_result_.diagnostics.clear();
  outcome_ = {};
  closed_ = true;
}

}  // namespace zorvek
