/*
 * Turns one master-data workbook into reviewed decisions and, at the end, an import plan.
 * inspect_master_data_file reads and recognises the workbook; the constructor parses it, compares
 * its rows with the project and calls rebuild, which derives decisions, row statuses, class
 * suggestions and preview together. The editing methods check their input, change decisions_ or
 * defaults_ and call rebuild again, so that the derived state agrees with them. build_plan just
 * reads that state and refuses while a row needs review. forms_, identities_ and rows_ run in step
 * with the parsed records by index. After close, the methods guarded by require_open throw.
 */
#include "importing/services/master_data_review_session.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/class_identity.h"
#include "importing/code_suggestions.h"
#include "importing/import_errors.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/normalization.h"
#include "importing/services/master_data_review_support.h"
#include "importing/services/master_data_staging.h"
#include "importing/sources/kreta_master_data/master_data_recognizer.h"

#include <algorithm>
#include <set>

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

// The constructor asks for cancellation at records 0, 32, 64 and so on, so a sheet of 100 records
// asks four times.
constexpr std::size_t CANCEL_POLL_RECORDS = 32;

QString comparison(const QString& text) { return normalize_text(text).comparison; }

void append_unique(QStringList& list, const QString& value) {
  if (!list.contains(value)) list.append(value);
}

// Fills in defaults only where the project leaves one choice; with none or several the fields stay
// unset and the rows ask for them. Teachers get no defaults here.
MasterDataPlanDefaults derived_defaults(const ProjectAggregate& project, const QString& kind) {
  MasterDataPlanDefaults defaults;
  if (kind == u"class") {
    // Pairs of branch and site that a class could use: the branch, its profile and the site must
    // all be active. The set folds repeated links into one, while one branch linked to two active
    // sites makes two pairs and so gives no default.
    std::set<std::pair<QString, QString>> pairs;
    for (const auto& [id, branch] : project.education_branches) {
      if (!branch.active) continue;
      const ScheduleProfile* profile = project.schedule_profiles.find(branch.schedule_profile_id);
      if (!profile || !profile->active) continue;
      for (const EducationBranchSite& link : project.education_branch_sites) {
        const Site* site = project.sites.find(link.site_id);
        if (link.education_branch_id == id && site && site->active) pairs.insert({id, link.site_id});
      }
    }
    if (pairs.size() == 1) {
      defaults.education_branch_id = pairs.begin()->first;
      defaults.site_id = pairs.begin()->second;
      defaults.schedule_profile_id = project.education_branches.at(defaults.education_branch_id).schedule_profile_id;
    }
  } else if (kind == u"room") {
    QStringList active;
    for (const auto& [id, site] : project.sites) {
      if (site.active) active.append(id);
    }
    if (active.size() == 1) defaults.site_id = active.front();
  } else if (kind == u"group") {
    QStringList active;
    for (const auto& [id, school_class] : project.classes) {
      if (school_class.active) active.append(id);
    }
    if (active.size() == 1) defaults.source_class_ids = active;
  }
  return defaults;
}

// A row whose name names exactly one entity of the project, which no identifier matched either
// way (the project's entities carry none of KRÉTA's), and which no other row of the sheet shares.
bool confident_name_match(const IdentityResolution& resolution, int rows_with_the_name) {
  // A blank name is not counted, so it arrives here as 0 and fails. If two rows share the name,
  // neither is linked: both become creates that wait for review.
  return resolution.status != IdentityStatus::Exact && resolution.candidate_ids.size() == 1 && rows_with_the_name == 1;
}

}  // namespace

QString review_row_status_text(ReviewRowStatus status) {
  switch (status) {
    case ReviewRowStatus::Ready: return u"ready"_s;
    case ReviewRowStatus::AutoCreate: return u"auto_create"_s;
    case ReviewRowStatus::LedgerMatch: return u"ledger_match"_s;
    case ReviewRowStatus::PossibleMatch: return u"possible_match"_s;
    case ReviewRowStatus::Incomplete: return u"incomplete"_s;
    case ReviewRowStatus::Skipped: return u"skipped"_s;
    case ReviewRowStatus::Blocked: return u"blocked"_s;
  }
  return QString();
}

// The message is fixed and names no row; the key is held apart from it in key_.
ReviewKeyError::ReviewKeyError(const QString& key)
    : ValidationError(QStringLiteral("Ez a sor vagy javaslat már nem szerepel az import áttekintésében.")),
      key_(key) {}

// Each step reads what the step before it stored, with a cancellation check in between. The
// detection is not judged here: an unknown or ambiguous result is returned as it is, because the
// caller may still choose the contract when making the session.
MasterDataInspection inspect_master_data_file(const QString& path, const ImportLimits& limits,
                                              const CancelPredicate& cancelled) {
  const auto poll = [&] { poll_cancellation(cancelled); };
  MasterDataInspection inspection;
  inspection.evidence = preflight_xlsx(path, limits, XlsxSecurityPolicy{}, cancelled);
  poll();
  inspection.descriptor = describe_xlsx_workbook(inspection.evidence, limits, DEFAULT_MAX_HEADER_ROWS, cancelled);
  poll();
  inspection.detection = build_master_data_registry().detect(inspection.descriptor);
  return inspection;
}

// Refuses an unusable source before the costly parsing, then fixes what later calls rely on: the
// entity kind, the project revision, the defaults and one identity per record. The project is
// taken by value, and the review works on that.
ImportReviewSession::ImportReviewSession(MasterDataInspection inspection, ProjectAggregate project,
                                         std::optional<SourceContractId> selected_contract, const ImportLimits& limits,
                                         const CancelPredicate& cancelled)
    : inspection_(std::move(inspection)), project_(std::move(project)), limits_(checked_limits(limits)) {
  const DetectionResult& detection = inspection_.detection;
  if (!selected_contract) {
    // An ambiguous detection matches nothing either; it is told as what it is, so that the
    // user knows to choose the source.
    if (detection.status == DetectionStatus::Ambiguous) {
      throw ImportCoreError(u"source_ambiguous"_s, u"import.source.ambiguous"_s);
    }
    if (detection.status == DetectionStatus::Unknown || !detection.matched) {
      throw ImportCoreError(u"source_unknown"_s, u"import.source.unknown"_s);
    }
    selected_contract = detection.matched->source_contract;
  }
  // A contract chosen by the caller must also be among the detection's candidates, so the choice
  // settles an ambiguity but cannot force a contract that the workbook did not suggest.
  const bool eligible = std::any_of(detection.candidates.begin(), detection.candidates.end(),
                                    [&](const RecognitionCandidate& c) { return c.source_contract == *selected_contract; });
  if (!eligible) throw ImportCoreError(u"source_unknown"_s, u"import.source.not_eligible"_s);
  const auto contract = std::find_if(ALL_MASTER_DATA_CONTRACTS.begin(), ALL_MASTER_DATA_CONTRACTS.end(),
                                     [&](const MasterDataSourceContract& c) { return c.contract_id == *selected_contract; });
  if (contract == ALL_MASTER_DATA_CONTRACTS.end()) throw ImportCoreError(u"source_unknown"_s, u"import.source.unknown"_s);

  parse_result_ = parse_master_data(inspection_.evidence, *contract, limits_, cancelled);
  // The order matters from here on: the defaults, the target check, the candidates and rebuild all
  // depend on entity_kind_.
  entity_kind_ = master_data_entity_kind(contract->contract_id);
  // Taken before the review starts, so that the plan carries the state of the project against
  // which its rows were compared.
  expected_revision_ = project_revision(project_);
  defaults_ = derived_defaults(project_, entity_kind_);
  target_check_ = MasterDataTargetCheck(project_, entity_kind_);

  std::vector<EntityIdentity> candidates;
  for (const EntityFacts& entity : entity_facts(project_, entity_kind_)) {
    candidates.push_back({.target_id = entity.id, .display_name = entity.name});
  }
  // A class is matched by the imports' one rule of class identity: "9/A", "9. A" and "9.a"
  // offer the project's 9.A and repeat a row that names it, as they do in the other imports.
  const IdentityResolver::NameKey name_key = entity_kind_ == u"class" ? &class_identity_key : nullptr;
  const IdentityResolver resolver(std::move(candidates), name_key);
  const std::vector<ParsedRecord>& records = parse_result_.records;
  identities_.reserve(records.size());
  for (std::size_t index = 0; index < records.size(); ++index) {
    if (index % CANCEL_POLL_RECORDS == 0 && cancelled && cancelled()) throw ImportCancelledError();
    const ParsedRecord& record = records[index];
    row_positions_.insert(record.source_row_id, index);
    const QString name = source_name(record);
    std::optional<std::pair<QString, QString>> evidence = usable_identity_evidence(record.payload, contract->identity_fields);
    // Rows are counted by the same key by which classes are matched, so "9/A" in one row and "9.a"
    // in another count as two rows of one name. The other kinds use the normalised comparison
    // form.
    RecordForms forms{.name = name_key != nullptr ? name_key(name) : comparison(name)};
    // The separator keeps field and value apart; without it, a field "ab" with value "c" and a
    // field "a" with value "bc" would give the same key.
    if (evidence) forms.evidence_key = evidence->first + QChar(0x1F) + comparison(evidence->second);
    if (const auto short_name = usable_identity_evidence(record.payload, {u"short_name"_s})) {
      forms.short_name = comparison(short_name->second);
    }
    forms_.push_back(std::move(forms));
    // The name stands in as evidence for the ledger lookup alone. evidence_key has been formed
    // already, so two rows that merely share a name are not counted as one repeated source
    // identity.
    if (!evidence && !name.isEmpty()) evidence = std::make_pair(u"approved_name"_s, name);
    std::optional<QString> approved;
    if (evidence) {
      if (const auto found = lookup_project_mapping(project_, contract->contract_id, evidence->first, evidence->second,
                                                    entity_kind_)) {
        approved = found->target_id;
      }
    }
    // Turns a blank cell into an absent value, so the resolver is not handed an empty identifier
    // to match on.
    const auto optional_text = [&](const char16_t* field) -> std::optional<QString> {
      const QString text = payload_text(record, QString::fromUtf16(field));
      return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    };
    identities_.push_back(resolver.resolve({.source_row_id = record.source_row_id,
                                            .education_identifier = optional_text(u"education_identifier"),
                                            .external_identifier = optional_text(u"external_identifier"),
                                            .institution_scope = project_.metadata.id,
                                            .school_year_scope = project_.metadata.school_year,
                                            .display_name = name,
                                            .approved_mapping_target_id = approved}));
  }
  // decisions_ is still empty at this point, so every row gets a derived decision.
  rebuild(false);
}

ImportReviewSession ImportReviewSession::from_file(const QString& path, ProjectAggregate project,
                                                   std::optional<SourceContractId> selected_contract,
                                                   const ImportLimits& limits) {
  return ImportReviewSession(inspect_master_data_file(path, limits), std::move(project), selected_contract, limits);
}

QString ImportReviewSession::source_name(const ParsedRecord& record) const { return payload_text(record, u"name"_s); }

// The order is that of the map's keys, not of the sheet: as text, a row id ending in 10 sorts
// before the same id ending in 2.
std::vector<MasterDataMappingDecision> ImportReviewSession::decisions() const {
  std::vector<MasterDataMappingDecision> sorted;
  sorted.reserve(decisions_.size());
  for (const auto& [row, decision] : decisions_) sorted.push_back(decision);
  return sorted;
}

qint64 ImportReviewSession::review_required_count() const {
  return std::count_if(rows_.begin(), rows_.end(), [](const MasterDataReviewRow& row) { return row.requires_review; });
}

// rebuild sets the blocking and requires_review flags together, so at present this count equals
// review_required_count.
qint64 ImportReviewSession::blocking_count() const {
  return std::count_if(rows_.begin(), rows_.end(), [](const MasterDataReviewRow& row) { return row.blocking; });
}

// Skipped rows count as ready, since they ask for no further review: 10 rows with 2 in review and
// 1 skipped give 8.
qint64 ImportReviewSession::ready_count() const {
  return static_cast<qint64>(rows_.size()) - review_required_count();
}

std::optional<MasterDataMappingDecision> ImportReviewSession::decision_for(const QString& source_row_id) const {
  const auto found = decisions_.find(source_row_id);
  if (found == decisions_.end()) return std::nullopt;
  return found->second;
}

// Answers an unknown row with nullopt, where record_position throws. The bound check covers
// positions that have no row yet, as rows_ is filled later than row_positions_.
std::optional<MasterDataReviewRow> ImportReviewSession::row_plan_for(const QString& source_row_id) const {
  const auto found = row_positions_.constFind(source_row_id);
  if (found == row_positions_.cend() || *found >= rows_.size()) return std::nullopt;
  return rows_[*found];
}

// Drops the parsed rows and what was derived from them. The counts then give 0 and the lookups
// nullopt, as those have no guard of their own. A second call does nothing more.
void ImportReviewSession::close() {
  decisions_.clear();
  parse_result_.records.clear();
  parse_result_.diagnostics.clear();
  identities_.clear();
  effective_identities_.clear();
  rows_.clear();
  row_positions_.clear();
  suggestions_.clear();
  forms_.clear();
  closed_ = true;
}

void ImportReviewSession::require_open() const {
  if (closed_) throw std::logic_error("Import review session is closed");
}

// Several callers drop the result and use this just as the check that the row exists.
std::size_t ImportReviewSession::record_position(const QString& source_row_id) const {
  const auto found = row_positions_.constFind(source_row_id);
  if (found == row_positions_.cend()) throw ReviewKeyError(source_row_id);
  return *found;
}

// Derives all row state anew from the records, the kept decisions and defaults_. With keep_all the
// automatic decisions keep their ids and codes; without it only those of User origin survive, and
// the rest are made again with the present defaults. Rows and decisions are gathered in locals and
// replace the members after the loops.
void ImportReviewSession::rebuild(bool keep_all) {
  const std::vector<ParsedRecord>& records = parse_result_.records;
  std::map<QString, MasterDataMappingDecision> kept;
  for (const auto& [row, decision] : decisions_) {
    if (keep_all || decision.origin == MappingDecisionOrigin::User) kept.insert({row, decision});
  }
  // Starts with the codes that the project has taken and grows with each code given below, so that
  // two fresh rows do not get the same one.
  QSet<QString> reserved = target_check_.reserved_codes();

  // Counted over the whole sheet before the first row is judged, because a row must know of twins
  // that come after it. Blank forms are left out, so two rows without a name are not twins.
  QHash<QString, int> name_counts;
  QHash<QString, int> evidence_counts;
  QHash<QString, int> short_name_counts;
  for (const RecordForms& forms : forms_) {
    if (!forms.name.isEmpty()) ++name_counts[forms.name];
    if (!forms.evidence_key.isEmpty()) ++evidence_counts[forms.evidence_key];
    if (!forms.short_name.isEmpty()) ++short_name_counts[forms.short_name];
  }
  std::map<QString, MasterDataMappingDecision> decisions;
  std::vector<MasterDataReviewRow> rows;
  rows.reserve(records.size());
  // Works on a copy, so that identities_ keeps the resolver's own findings and the next rebuild
  // can judge them again.
  effective_identities_ = identities_;
  for (std::size_t index = 0; index < records.size(); ++index) {
    const ParsedRecord& record = records[index];
    const IdentityResolution& resolution = identities_[index];
    QStringList errors;
    // Warnings and notes do not hold a row back; just diagnostics of Error severity are gathered.
    for (const ImportDiagnostic& item : record.diagnostics) {
      if (item.severity == DiagnosticSeverity::Error) errors.append(item.code);
    }
    MasterDataMappingDecision decision;
    // A kept decision wins over what would be derived. It is taken as it stands, without going
    // through mapping_decision again.
    if (const auto found = kept.find(record.source_row_id); found != kept.end()) {
      decision = found->second;
    } else if (confident_name_match(resolution, name_counts.value(forms_[index].name))) {
      // One entity of the project bears the row's name and no other row does: most likely the
      // same one, so linking to it is offered first. The row still asks for a look, since a
      // name alone does not prove it.
      decision = mapping_decision({.source_row_id = record.source_row_id,
                                   .action = ImportAction::Link,
                                   .target_id = resolution.candidate_ids.front(),
                                   .origin = MappingDecisionOrigin::Auto});
    } else if (resolution.status == IdentityStatus::Exact && resolution.target_id) {
      // A match remembered in the ledger gets its own origin, which ends as LedgerMatch below; a
      // match by another identifier counts as Auto.
      const bool remembered = resolution.matched_by == u"approved_mapping";
      decision = mapping_decision({.source_row_id = record.source_row_id,
                                   .action = ImportAction::Link,
                                   .target_id = resolution.target_id,
                                   .origin = remembered ? MappingDecisionOrigin::Ledger : MappingDecisionOrigin::Auto});
    } else {
      QString code;
      if (entity_kind_ != u"teacher") {
        const QString short_name = payload_text(record, u"short_name"_s).trimmed();
        const QString& usable = forms_[index].short_name;
        // The sheet's short name becomes the code if it is usable, stands in one row only and is
        // not taken. If two rows both bring "Fiz", neither is preferred: the count is 2 and both
        // get a suggested code.
        bool take = !short_name.isEmpty() && !usable.isEmpty() && short_name_counts.value(usable) == 1 &&
                    !reserved.contains(case_folded(short_name));
        if (take) {
          // The validation serves as a test here. Its exception turns into the fallback to a
          // suggested code, so a bad short name does not stop the rebuild.
          try {
            validate_code_override(short_name);
          } catch (const ValidationError&) {
            take = false;
          }
        }
        code = take ? short_name : suggest_code_folded(entity_kind_, source_name(record), reserved).code;
        // Reserved at once and case-folded, so that a later row cannot take the same code in other
        // letter case.
        reserved.insert(case_folded(code));
      }
      // The id is allocated together with the decision, so an automatic create that is derived
      // again gets a new one. generated_code is also true for a short name taken from the sheet,
      // and false for teachers, who have no code.
      MasterDataMappingDecision fresh{.source_row_id = record.source_row_id,
                                      .action = ImportAction::Create,
                                      .target_id = new_id(),
                                      .code = code,
                                      .origin = MappingDecisionOrigin::Auto,
                                      .generated_code = !code.isEmpty()};
      if (entity_kind_ == u"class") {
        fresh.education_branch_id = defaults_.education_branch_id;
        fresh.site_id = defaults_.site_id;
        fresh.schedule_profile_id = defaults_.schedule_profile_id;
      } else if (entity_kind_ == u"group") {
        fresh.source_class_ids = defaults_.source_class_ids;
        fresh.group_type = normalize_import_group_type(payload_text(record, u"group_type"_s)).value;
      } else if (entity_kind_ == u"room") {
        fresh.site_id = defaults_.site_id;
        if (defaults_.import_room_type) fresh.approved_fields = {u"room_type"_s};
      }
      decision = mapping_decision(std::move(fresh));
    }

    // Source errors come first, then the data that the target check misses; a code found twice is
    // listed once.
    QStringList reasons;
    for (const QString& code : errors) append_unique(reasons, code);
    for (const QString& code : target_check_.missing_data_codes(project_, decision)) append_unique(reasons, code);
    const QString& evidence_key = forms_[index].evidence_key;
    const bool duplicate_identity = !evidence_key.isEmpty() && evidence_counts.value(evidence_key) > 1;
    const bool possible_match = !resolution.candidate_ids.isEmpty();
    const QString& name_form = forms_[index].name;
    const bool duplicate_name = !name_form.isEmpty() && name_counts.value(name_form) > 1;
    // Both parts are needed. A code typed by the reviewer sets the origin without confirming the
    // row, which is not enough to settle a doubt about its identity.
    const bool user_resolved = decision.origin == MappingDecisionOrigin::User && decision.explicitly_confirmed;

    ReviewRowStatus status = ReviewRowStatus::Ready;
    // The order of the cases decides. A confirmed skip wins even over source errors. Any other
    // decision leaves a row with errors blocked, confirmed or not, while confirmation lifts the
    // two duplicate cases and the name match. Missing data still makes a confirmed row incomplete.
    if (decision.action == ImportAction::Skip && user_resolved) {
      status = ReviewRowStatus::Skipped;
    } else if (!errors.isEmpty()) {
      status = ReviewRowStatus::Blocked;
    } else if (duplicate_identity && !user_resolved) {
      append_unique(reasons, u"duplicate_source_identity"_s);
      status = ReviewRowStatus::Blocked;
    } else if ((possible_match || duplicate_name) && !user_resolved) {
      // A row that both resembles an entity of the project and shares its name with another row
      // gets the first reason only.
      append_unique(reasons, possible_match ? u"name_suggestion_only"_s : u"duplicate_source_name"_s);
      status = ReviewRowStatus::PossibleMatch;
    } else if (!reasons.isEmpty()) {
      status = ReviewRowStatus::Incomplete;
    } else if (decision.origin == MappingDecisionOrigin::Ledger) {
      status = ReviewRowStatus::LedgerMatch;
    } else if (decision.origin == MappingDecisionOrigin::Auto) {
      status = ReviewRowStatus::AutoCreate;
    }
    const bool review = status == ReviewRowStatus::Blocked || status == ReviewRowStatus::PossibleMatch ||
                        status == ReviewRowStatus::Incomplete;
    // The resolver leaves a row without identifiers unresolved. Once it is a create that needs no
    // review and has no candidate in the project, it is passed on as new, so that staging does not
    // see the open question any more.
    if ((status == ReviewRowStatus::AutoCreate || status == ReviewRowStatus::Ready) &&
        decision.action == ImportAction::Create && resolution.status == IdentityStatus::Unresolved &&
        resolution.candidate_ids.isEmpty()) {
      IdentityResolution& effective = effective_identities_[index];
      effective.status = IdentityStatus::New;
      effective.matched_by = u"safe_new_no_name_collision"_s;
      effective.diagnostics.clear();
    }
    rows.push_back({.source_row_id = record.source_row_id,
                    .status = status,
                    .decision = decision,
                    .requires_review = review,
                    .blocking = review,
                    .reason_codes = reasons});
    // Moved only after the row above has taken its copy.
    decisions.insert({record.source_row_id, std::move(decision)});
  }

  // Codes are compared again over the finished rows, since kept decisions bring codes that were
  // not checked against `reserved`. If one row has "MAT" and another "mat", the folded count is 2
  // and both rows become incomplete, whatever status they had.
  QHash<QString, int> batch_codes;
  for (const MasterDataReviewRow& row : rows) {
    if (row.decision.action == ImportAction::Create && !row.decision.code.isEmpty()) {
      ++batch_codes[case_folded(row.decision.code)];
    }
  }
  for (MasterDataReviewRow& row : rows) {
    if (row.decision.action != ImportAction::Create || row.decision.code.isEmpty() ||
        batch_codes.value(case_folded(row.decision.code)) < 2) {
      continue;
    }
    row.status = ReviewRowStatus::Incomplete;
    row.requires_review = true;
    row.blocking = true;
    append_unique(row.reason_codes, u"code_conflict"_s);
  }
  rows_ = std::move(rows);
  decisions_ = std::move(decisions);

  // Suggestions belong to the rows just replaced, so they are dropped for every kind and built
  // again for groups.
  suggestions_.clear();
  if (entity_kind_ == u"group") {
    // Just the rows that still lack classes are offered suggestions. Filtering comes before the
    // bucketing, so a settled row does not turn up in a bucket's row list.
    QSet<QString> pending;
    for (const MasterDataReviewRow& row : rows_) {
      if (row.reason_codes.contains(u"group_classes_required"_s)) pending.insert(row.source_row_id);
    }
    std::vector<GroupClassSuggestion> kept_suggestions;
    for (GroupClassSuggestion& suggestion : build_group_class_suggestions(records, project_, &target_check_.class_index())) {
      if (pending.contains(suggestion.source_group_row_id)) kept_suggestions.push_back(std::move(suggestion));
    }
    suggestions_ = build_group_class_suggestion_buckets(kept_suggestions);
  }

  // The preview holds the rows that need no review. positions gives each operation's record index:
  // with row 1 of 0 to 2 in review, it is 0 and 2.
  std::vector<std::size_t> positions;
  std::vector<PlannedOperation> operations;
  for (std::size_t index = 0; index < rows_.size(); ++index) {
    if (rows_[index].requires_review) continue;
    positions.push_back(index);
    operations.push_back(master_data_planned_operation(contract(), records[index], rows_[index].decision));
  }
  preview_ = stage_master_data_rows(parse_result_, effective_identities_, positions, operations, limits_).preview;
}

// The operations through which the reviewer changes decisions, and the building of the plan.

namespace {

const char* const NOT_CREATE = "Row has no editable CREATE plan";

// The decision of a row that the import creates; any other row has nothing of its own to edit.
MasterDataMappingDecision& created_decision(std::map<QString, MasterDataMappingDecision>& decisions,
                                            const QString& source_row_id) {
  // A missing row and a row with another action are refused alike. The result is the stored
  // decision itself, so assignments through it take effect in place.
  const auto found = decisions.find(source_row_id);
  if (found == decisions.end() || found->second.action != ImportAction::Create) throw std::logic_error(NOT_CREATE);
  return found->second;
}

}  // namespace

// Replaces whatever the row had decided before, including a code or name edited earlier, by the
// decision given.
void ImportReviewSession::set_decision(const MasterDataMappingDecision& decision) {
  require_open();
  record_position(decision.source_row_id);
  if (!decision.explicitly_confirmed) throw std::logic_error("Mapping decision must be explicitly confirmed");
  MasterDataMappingDecision stored = mapping_decision(decision);
  // The origin is forced because rebuild(false) keeps User decisions alone; one passed in as Auto
  // or Ledger would otherwise be derived anew and lost.
  stored.origin = MappingDecisionOrigin::User;
  stored.generated_code = false;
  decisions_[stored.source_row_id] = std::move(stored);
  // The other rows' automatic decisions are made again too: such a create gets another id and
  // perhaps another code.
  rebuild(false);
}

MasterDataMappingDecision ImportReviewSession::allocate_create_decision(const QString& source_row_id,
                                                                        MasterDataMappingDecision fields) const {
  // Row, action, target, confirmation and origin given by the caller are overwritten; the name,
  // code and relationships pass through.
  fields.source_row_id = source_row_id;
  fields.action = ImportAction::Create;
  fields.target_id = new_id();
  fields.explicitly_confirmed = true;
  fields.origin = MappingDecisionOrigin::User;
  return mapping_decision(std::move(fields));
}

// Sets what automatically derived rows start from. All checks run against the session's project_,
// and a failed one throws before defaults_ is assigned.
void ImportReviewSession::set_defaults(const QString& education_branch_id, const QString& site_id,
                                       const QStringList& source_class_ids, std::optional<bool> import_room_type) {
  require_open();
  MasterDataPlanDefaults next{.education_branch_id = education_branch_id,
                              .site_id = site_id,
                              .source_class_ids = source_class_ids,
                              .import_room_type = import_room_type.value_or(defaults_.import_room_type)};
  if (!education_branch_id.isEmpty()) {
    const EducationBranch* branch = project_.education_branches.find(education_branch_id);
    if (!branch || !branch->active) {
      throw ValidationError(u"A kiválasztott intézményegység már nincs a projektben. Válassz másikat."_s);
    }
    const ScheduleProfile* profile = project_.schedule_profiles.find(branch->schedule_profile_id);
    if (!profile || !profile->active) {
      throw ValidationError(
          u"Az intézményegység órarendi profilja már nincs a projektben. Ellenőrizd az alapadatokat."_s);
    }
    // The link is tested when both ids are given. A site alone is accepted, since created rooms
    // take just the site from the defaults.
    if (!site_id.isEmpty() && !branch_site_linked(project_, education_branch_id, site_id)) {
      throw ValidationError(
          u"Az intézményegység nem működik a választott feladatellátási helyen. Válassz másik helyet."_s);
    }
    next.schedule_profile_id = branch->schedule_profile_id;
  }
  if (!site_id.isEmpty()) {
    const Site* site = project_.sites.find(site_id);
    if (!site || !site->active) {
      throw ValidationError(u"A kiválasztott feladatellátási hely már nincs a projektben. Válassz másikat."_s);
    }
  }
  for (const QString& id : source_class_ids) {
    if (!project_.classes.contains(id)) {
      throw ValidationError(u"A kiválasztott osztály már nincs a projektben. Válassz másikat."_s);
    }
  }
  next.source_class_ids.removeDuplicates();
  defaults_ = std::move(next);
  rebuild(false);
}

void ImportReviewSession::apply_common_defaults(const QString& education_branch_id, const QString& site_id) {
  set_defaults(education_branch_id, site_id, defaults_.source_class_ids, defaults_.import_room_type);
}

// Gives created rows freshly suggested codes, replacing codes typed by the reviewer as well if
// their rows are selected.
void ImportReviewSession::regenerate_codes(const std::optional<QStringList>& source_row_ids) {
  require_open();
  std::vector<std::size_t> selection;
  if (source_row_ids) {
    for (const QString& id : *source_row_ids) selection.push_back(record_position(id));
  } else {
    for (std::size_t index = 0; index < parse_result_.records.size(); ++index) selection.push_back(index);
  }
  std::set<std::size_t> selected(selection.begin(), selection.end());
  QSet<QString> reserved = target_check_.reserved_codes();
  for (std::size_t index = 0; index < parse_result_.records.size(); ++index) {
    // The selected rows' old codes are not reserved, so a row may get back the code that it
    // already had.
    if (selected.contains(index)) continue;
    const auto found = decisions_.find(parse_result_.records[index].source_row_id);
    if (found != decisions_.end() && found->second.action == ImportAction::Create && !found->second.code.isEmpty()) {
      reserved.insert(case_folded(found->second.code));
    }
  }
  for (const std::size_t index : selected) {
    const ParsedRecord& record = parse_result_.records[index];
    const auto found = decisions_.find(record.source_row_id);
    if (found == decisions_.end() || found->second.action != ImportAction::Create) continue;
    const QString code = suggest_code_folded(entity_kind_, source_name(record), reserved).code;
    found->second.code = code;
    // The origin is left alone, so an automatic decision stays automatic and a later
    // rebuild(false) derives its code again.
    found->second.generated_code = true;
    reserved.insert(case_folded(code));
  }
  // Keeps all decisions, since rebuild(false) would drop the automatic ones along with the codes
  // just handed out.
  rebuild(true);
}

void ImportReviewSession::update_generated_code(const QString& source_row_id, const QString& code) {
  require_open();
  record_position(source_row_id);
  MasterDataMappingDecision& decision = created_decision(decisions_, source_row_id);
  // The validation throws before the assignment, so a refused code leaves the old one and its
  // flags in place.
  decision.code = validate_code_override(code);
  decision.origin = MappingDecisionOrigin::User;
  decision.generated_code = false;
  rebuild(true);
}

void ImportReviewSession::update_preview_name(const QString& source_row_id, const QString& name) {
  require_open();
  record_position(source_row_id);
  MasterDataMappingDecision& decision = created_decision(decisions_, source_row_id);
  const QString display = normalize_text(name).display;
  // Tested before the decision is touched, so an empty name changes nothing.
  if (display.isEmpty()) throw ValidationError(u"Az új adathoz megnevezés kell."_s);
  decision.name_override = display;
  decision.origin = MappingDecisionOrigin::User;
  decision.explicitly_confirmed = true;
  rebuild(true);
}

void ImportReviewSession::approve_group_class_rows(const QStringList& source_row_ids, const QStringList& class_ids) {
  require_open();
  QStringList classes = class_ids;
  classes.removeDuplicates();
  // any_of is false for an empty list, so having no class at all needs its own test.
  if (classes.isEmpty() || std::any_of(classes.begin(), classes.end(),
                                       [&](const QString& id) { return target_check_.class_index().find(id) == nullptr; })) {
    throw std::logic_error("Unknown, inactive or invalid source class");
  }
  if (!are_group_classes_compatible(classes, target_check_.class_index())) {
    throw ValidationError(
        u"A kiválasztott osztályok más-más órarendi beállítást használnak, ezért nem kerülhetnek egy csoporthoz."_s);
  }
  if (source_row_ids.isEmpty()) throw ReviewKeyError(QString());
  // Unknown rows are looked for over the whole list first, so they raise ReviewKeyError even when
  // an earlier row would fail for its action.
  for (const QString& row : source_row_ids) record_position(row);
  for (const QString& row : source_row_ids) {
    const auto found = decisions_.find(row);
    if (found == decisions_.end() ||
        (found->second.action != ImportAction::Create && found->second.action != ImportAction::Update)) {
      throw ValidationError(
          u"Forrásosztályt csak új vagy frissítendő csoport kaphat. Ellenőrizd a kijelölt sorokat."_s);
    }
  }
  for (const QString& row : source_row_ids) {
    MasterDataMappingDecision& decision = decisions_.at(row);
    decision.source_class_ids = classes;
    decision.origin = MappingDecisionOrigin::User;
    decision.explicitly_confirmed = true;
    // build_plan looks at an update's classes just when this field is approved. A list of "name"
    // becomes "name", "relationships" and stays sorted.
    if (decision.action == ImportAction::Update && !decision.approved_fields.contains(u"relationships"_s)) {
      decision.approved_fields.append(u"relationships"_s);
      decision.approved_fields.sort();
    }
  }
  rebuild(true);
}

void ImportReviewSession::set_group_classes_for_rows(const QStringList& source_row_ids, const QStringList& class_ids) {
  approve_group_class_rows(source_row_ids, class_ids);
}

void ImportReviewSession::approve_group_class_suggestion(const QString& suggestion_id) {
  approve_group_class_bucket(suggestion_id);
}

// One bucket is taken on the reviewer's word: bulk_eligible is not asked, so a bucket with a
// competing alternative can be approved here. An id that the last rebuild no longer produced
// raises ReviewKeyError.
void ImportReviewSession::approve_group_class_bucket(const QString& bucket_id) {
  require_open();
  const auto found = std::find_if(suggestions_.begin(), suggestions_.end(),
                                  [&](const GroupClassSuggestionBucket& bucket) { return bucket.bucket_id() == bucket_id; });
  if (found == suggestions_.end()) throw ReviewKeyError(bucket_id);
  const GroupClassSuggestionBucket bucket = *found;
  approve_group_class_rows(bucket.source_row_ids, bucket.candidate_class_ids);
}

namespace {

// An empty class list must be kept out, because apply_group_classes would refuse it and the whole
// batch with it.
bool bulk_eligible(const GroupClassSuggestionBucket& bucket) {
  return bucket.accept_all_eligible && !bucket.candidate_class_ids.isEmpty() && !bucket.has_competing_alternative;
}

}  // namespace

qint64 ImportReviewSession::approve_group_class_suggestions(const QStringList& suggestion_ids) {
  require_open();
  QStringList ids = suggestion_ids;
  ids.removeDuplicates();
  if (ids.isEmpty()) return 0;
  std::vector<const GroupClassSuggestionBucket*> chosen;
  for (const QString& id : ids) {
    const auto found = std::find_if(suggestions_.begin(), suggestions_.end(),
                                    [&](const GroupClassSuggestionBucket& bucket) { return bucket.bucket_id() == id; });
    if (found == suggestions_.end()) throw ReviewKeyError(id);
    // The pointers hold as long as suggestions_ is not rebuilt. Rows and classes are copied into
    // the map before apply_group_classes gets that far.
    chosen.push_back(&*found);
  }
  std::map<QString, QStringList> classes_by_row;
  for (const GroupClassSuggestionBucket* bucket : chosen) {
    if (!bulk_eligible(*bucket)) {
      throw std::logic_error("Only unambiguous group-class suggestions can be approved in bulk");
    }
    for (const QString& row : bucket->source_row_ids) {
      const auto [slot, inserted] = classes_by_row.insert({row, bucket->candidate_class_ids});
      if (!inserted && slot->second != bucket->candidate_class_ids) {
        throw std::logic_error("A group row has competing class suggestions");
      }
    }
  }
  apply_group_classes(classes_by_row);
  return static_cast<qint64>(classes_by_row.size());
}

// Returns the number of rows changed, or 0 without a rebuild when no bucket qualifies.
qint64 ImportReviewSession::approve_all_unambiguous_group_suggestions() {
  require_open();
  std::map<QString, QStringList> classes_by_row;
  for (const GroupClassSuggestionBucket& bucket : suggestions_) {
    if (!bulk_eligible(bucket)) continue;
    for (const QString& row : bucket.source_row_ids) classes_by_row.insert({row, bucket.candidate_class_ids});
  }
  if (classes_by_row.empty()) return 0;
  apply_group_classes(classes_by_row);
  return static_cast<qint64>(classes_by_row.size());
}

void ImportReviewSession::apply_group_classes(const std::map<QString, QStringList>& classes_by_row) {
  if (classes_by_row.empty()) return;
  // A separate pass of checks, so that an error in a later row is found before the first decision
  // is written.
  for (const auto& [row, class_ids] : classes_by_row) {
    record_position(row);
    QStringList classes = class_ids;
    classes.removeDuplicates();
    if (classes.isEmpty() || !are_group_classes_compatible(classes, target_check_.class_index())) {
      throw std::logic_error("Invalid or incompatible source-class set");
    }
    const auto found = decisions_.find(row);
    if (found == decisions_.end() || found->second.action != ImportAction::Create) {
      throw std::logic_error("Only CREATE group rows can receive class suggestions");
    }
  }
  for (const auto& [row, class_ids] : classes_by_row) {
    MasterDataMappingDecision& decision = decisions_.at(row);
    // The check above removed repeats from its own copy, so they are removed here once more.
    decision.source_class_ids = class_ids;
    decision.source_class_ids.removeDuplicates();
    decision.origin = MappingDecisionOrigin::User;
    decision.explicitly_confirmed = true;
  }
  rebuild(true);
}

// Repeats the per-kind requirements on top of the review gate, since the plan must carry complete
// data. The first failure ends the build, and no partial plan is returned.
ImportPlan ImportReviewSession::build_plan(const QDateTime& created_at) const {
  require_open();
  if (review_required_count() > 0) throw ImportCoreError(u"mapping_required"_s, u"import.mapping.incomplete"_s);
  const auto refuse = [](const char16_t* code, const char16_t* key) {
    throw ImportCoreError(QString::fromUtf16(code), QString::fromUtf16(key));
  };
  std::vector<std::size_t> positions;
  std::vector<PlannedOperation> operations;
  std::vector<PlanIdentityDecision> identity_decisions;
  for (std::size_t index = 0; index < parse_result_.records.size(); ++index) {
    const ParsedRecord& record = parse_result_.records[index];
    // at() relies on rebuild having stored a decision for every record.
    const MasterDataMappingDecision& decision = decisions_.at(record.source_row_id);
    if (decision.action == ImportAction::Update && decision.approved_fields.contains(u"relationships"_s)) {
      const bool carried = (entity_kind_ == u"class" && !decision.education_branch_id.isEmpty() &&
                            !decision.site_id.isEmpty() && !decision.schedule_profile_id.isEmpty()) ||
                           (entity_kind_ == u"group" && !decision.source_class_ids.isEmpty()) ||
                           (entity_kind_ == u"room" && !decision.site_id.isEmpty());
      if (!carried) refuse(u"mapping_required", u"import.mapping.relationship_required");
    }
    if (decision.action == ImportAction::Create && entity_kind_ != u"teacher") {
      // A code made of spaces alone counts as missing.
      if (decision.code.trimmed().isEmpty()) refuse(u"mapping_required", u"import.mapping.code_required");
      if (entity_kind_ == u"class" && (decision.education_branch_id.isEmpty() || decision.site_id.isEmpty() ||
                                       decision.schedule_profile_id.isEmpty())) {
        refuse(u"mapping_required", u"import.mapping.class_structure_required");
      }
      if (entity_kind_ == u"group") {
        // refuse throws at the first failure, so a group that lacks both a valid type and classes
        // is told about the type.
        if (!is_supported_group_type(decision.group_type)) refuse(u"group_type_invalid", u"import.mapping.group_type_invalid");
        if (decision.source_class_ids.isEmpty()) refuse(u"mapping_required", u"import.mapping.group_classes_required");
        if (!are_group_classes_compatible(decision.source_class_ids, target_check_.class_index())) {
          refuse(u"mapping_required", u"import.mapping.group_classes_incompatible");
        }
      }
      if (entity_kind_ == u"room" && decision.site_id.isEmpty()) refuse(u"mapping_required", u"import.mapping.room_site_required");
    }
    // Both lists grow together: operations[i] belongs to the record at positions[i].
    positions.push_back(index);
    operations.push_back(master_data_planned_operation(contract(), record, decision));
    const bool existing = decision.action == ImportAction::Update || decision.action == ImportAction::Link;
    // A target is named for updates and links alone. Approval needs User origin and confirmation,
    // so a row whose code alone was edited goes out as not approved.
    identity_decisions.push_back(
        {.source_row_id = record.source_row_id,
         .status = existing ? u"exact"_s : u"new"_s,
         .target_id = existing ? decision.target_id : std::nullopt,
         .explicitly_approved = decision.origin == MappingDecisionOrigin::User && decision.explicitly_confirmed});
  }
  // Stages with the effective identities, so that rows cleared as new in rebuild do not reach the
  // plan as unresolved.
  return plan_import(stage_master_data_rows(parse_result_, effective_identities_, positions, operations, limits_),
                     expected_revision_, created_at, identity_decisions);
}

}  // namespace zorvek
