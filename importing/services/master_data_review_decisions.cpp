// The operations through which the reviewer changes decisions, and the building of the plan.
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "importing/code_suggestions.h"
#include "importing/import_errors.h"
#include "importing/normalization.h"
#include "importing/services/master_data_review_session.h"
#include "importing/services/master_data_review_support.h"

#include <set>

namespace zorvek {

namespace {

using namespace Qt::StringLiterals;

const char* const NOT_CREATE = "Row has no editable CREATE plan";

// The decision of a row that the import creates; any other row has nothing of its own to edit.
MasterDataMappingDecision& created_decision(std::map<QString, MasterDataMappingDecision>& decisions,
                                            const QString& source_row_id) {
  // The reference points into the map handed in. rebuild replaces decisions_ with a new map, so
  // the callers finish their edits through it before they call rebuild.
  const auto found = decisions.find(source_row_id);
  if (found == decisions.end() || found->second.action != ImportAction::Create) throw std::logic_error(NOT_CREATE);
  return found->second;
}

}  // namespace

// Stores the reviewer's whole decision for one row. The checks come before the write, so a refusal
// leaves decisions_ untouched: an unknown row raises ReviewKeyError, an unconfirmed decision or
// one without its needed target raises std::logic_error.
void ImportReviewSession::set_decision(const MasterDataMappingDecision& decision) {
  require_open();
  record_position(decision.source_row_id);
  if (!decision.explicitly_confirmed) throw std::logic_error("Mapping decision must be explicitly confirmed");
  MasterDataMappingDecision stored = mapping_decision(decision);
  stored.origin = MappingDecisionOrigin::User;
  stored.generated_code = false;
  decisions_[stored.source_row_id] = std::move(stored);
  rebuild(false);
}

// Stores nothing: it hands back a confirmed create that the caller can pass on to set_decision.
// Each call allocates another id, so two calls for one row name two different new entities. The
// row id is not checked here.
MasterDataMappingDecision ImportReviewSession::allocate_create_decision(const QString& source_row_id,
                                                                        MasterDataMappingDecision fields) const {
  fields.source_row_id = source_row_id;
  fields.action = ImportAction::Create;
  fields.target_id = new_id();
  fields.explicitly_confirmed = true;
  fields.origin = MappingDecisionOrigin::User;
  return mapping_decision(std::move(fields));
}

// Works on `next` and replaces defaults_ after the last check, so a refused choice leaves the old
// defaults and rows standing. Empty ids are accepted and mean no default. The rebuild that follows
// gives the new defaults to the rows derived automatically; decisions of User origin keep what
// they hold.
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
    if (!site_id.isEmpty() && !branch_site_linked(project_, education_branch_id, site_id)) {
      throw ValidationError(
          u"Az intézményegység nem működik a választott feladatellátási helyen. Válassz másik helyet."_s);
    }
    // The profile is not the caller's to choose: it follows from the branch, and without a branch
    // none is set here.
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

// Changes branch and site and passes the other two defaults back in. set_defaults copies the class
// list into its own `next` before it replaces defaults_, so handing it a reference to the list
// inside defaults_ works.
void ImportReviewSession::apply_common_defaults(const QString& education_branch_id, const QString& site_id) {
  set_defaults(education_branch_id, site_id, defaults_.source_class_ids, defaults_.import_room_type);
}

// Without a list every record is selected; an empty list selects none. An unknown id raises
// ReviewKeyError before a code has changed.
void ImportReviewSession::regenerate_codes(const std::optional<QStringList>& source_row_ids) {
  require_open();
  std::vector<std::size_t> selection;
  if (source_row_ids) {
    for (const QString& id : *source_row_ids) selection.push_back(record_position(id));
  } else {
    for (std::size_t index = 0; index < parse_result_.records.size(); ++index) selection.push_back(index);
  }
  // The set drops repeated rows and puts them in sheet order, so the result does not depend on the
  // caller's order. With rows 3 and 1 selected out of 0 to 3, the created rows among 0 and 2
  // reserve their codes first, then row 1 gets a code, then row 3.
  std::set<std::size_t> selected(selection.begin(), selection.end());
  QSet<QString> reserved = target_check_.reserved_codes();
  for (std::size_t index = 0; index < parse_result_.records.size(); ++index) {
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
    found->second.generated_code = true;
    reserved.insert(case_folded(code));
  }
  rebuild(true);
}

// Puts the reviewer's own code on a created row. This marks the decision as the user's but does
// not confirm it, so a row held back for a shared or matching name still asks for review until it
// is confirmed.
void ImportReviewSession::update_generated_code(const QString& source_row_id, const QString& code) {
  require_open();
  record_position(source_row_id);
  MasterDataMappingDecision& decision = created_decision(decisions_, source_row_id);
  decision.code = validate_code_override(code);
  decision.origin = MappingDecisionOrigin::User;
  decision.generated_code = false;
  rebuild(true);
}

// Sets the name under which a created row will be added. Naming it also confirms the create, which
// lifts a hold for duplicates or a name match in rebuild; source errors and missing data still
// hold the row back.
void ImportReviewSession::update_preview_name(const QString& source_row_id, const QString& name) {
  require_open();
  record_position(source_row_id);
  MasterDataMappingDecision& decision = created_decision(decisions_, source_row_id);
  const QString display = normalize_text(name).display;
  if (display.isEmpty()) throw ValidationError(u"Az új adathoz megnevezés kell."_s);
  decision.name_override = display;
  decision.origin = MappingDecisionOrigin::User;
  decision.explicitly_confirmed = true;
  rebuild(true);
}

// Gives the same classes to several group rows, all or none: the loops before the last one just
// check, so a bad row at the end of the list cannot leave the earlier ones changed.
void ImportReviewSession::approve_group_class_rows(const QStringList& source_row_ids, const QStringList& class_ids) {
  require_open();
  QStringList classes = class_ids;
  classes.removeDuplicates();
  if (classes.isEmpty() || std::any_of(classes.begin(), classes.end(),
                                       [&](const QString& id) { return target_check_.class_index().find(id) == nullptr; })) {
    throw std::logic_error("Unknown, inactive or invalid source class");
  }
  if (!are_group_classes_compatible(classes, target_check_.class_index())) {
    throw ValidationError(
        u"A kiválasztott osztályok más-más órarendi beállítást használnak, ezért nem kerülhetnek egy csoporthoz."_s);
  }
  if (source_row_ids.isEmpty()) throw ReviewKeyError(QString());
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
    // For an update the class change must also be an approved field. The list is sorted again
    // because rebuild takes a kept decision as it stands and does not pass it through
    // mapping_decision.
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

void ImportReviewSession::approve_group_class_bucket(const QString& bucket_id) {
  require_open();
  const auto found = std::find_if(suggestions_.begin(), suggestions_.end(),
                                  [&](const GroupClassSuggestionBucket& bucket) { return bucket.bucket_id() == bucket_id; });
  if (found == suggestions_.end()) throw ReviewKeyError(bucket_id);
  // The copy is needed: approve_group_class_rows takes its lists by reference and ends in rebuild,
  // which clears suggestions_ and with it the bucket found.
  const GroupClassSuggestionBucket bucket = *found;
  approve_group_class_rows(bucket.source_row_ids, bucket.candidate_class_ids);
}

namespace {

bool bulk_eligible(const GroupClassSuggestionBucket& bucket) {
  return bucket.accept_all_eligible && !bucket.candidate_class_ids.isEmpty() && !bucket.has_competing_alternative;
}

}  // namespace

// Approves the named buckets together and returns the number of rows given classes, not of
// buckets: buckets of 3 and 2 rows that share one row with equal classes give 4. One bucket that
// is not eligible refuses the whole call before a decision changes.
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
    chosen.push_back(&*found);
  }
  std::map<QString, QStringList> classes_by_row;
  for (const GroupClassSuggestionBucket* bucket : chosen) {
    if (!bulk_eligible(*bucket)) {
      throw std::logic_error("Only unambiguous group-class suggestions can be approved in bulk");
    }
    for (const QString& row : bucket->source_row_ids) {
      // insert leaves an existing entry alone and returns its slot. The lists are compared in
      // order, so the same classes in another order count as competing too.
      const auto [slot, inserted] = classes_by_row.insert({row, bucket->candidate_class_ids});
      if (!inserted && slot->second != bucket->candidate_class_ids) {
        throw std::logic_error("A group row has competing class suggestions");
      }
    }
  }
  apply_group_classes(classes_by_row);
  return static_cast<qint64>(classes_by_row.size());
}

// Ineligible buckets are passed over here, not refused. A row found in two eligible buckets keeps
// the classes of the first.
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

// Takes creates only, whereas approve_group_class_rows accepts updates too. The first loop checks
// the whole map and the second writes, so a refusal changes nothing.
void ImportReviewSession::apply_group_classes(const std::map<QString, QStringList>& classes_by_row) {
  if (classes_by_row.empty()) return;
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
    decision.source_class_ids = class_ids;
    decision.source_class_ids.removeDuplicates();
    decision.origin = MappingDecisionOrigin::User;
    decision.explicitly_confirmed = true;
  }
  rebuild(true);
}

// Builds the plan from the decisions that the last rebuild left, one operation per record in sheet
// order, skips included. The session itself stays unchanged, and one row that still needs review
// refuses the whole plan.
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
    const MasterDataMappingDecision& decision = decisions_.at(record.source_row_id);
    if (decision.action == ImportAction::Update && decision.approved_fields.contains(u"relationships"_s)) {
      // Each kind has its own relationships. For a teacher none of the three cases holds, so an
      // approved relationships field on a teacher update is refused.
      const bool carried = (entity_kind_ == u"class" && !decision.education_branch_id.isEmpty() &&
                            !decision.site_id.isEmpty() && !decision.schedule_profile_id.isEmpty()) ||
                           (entity_kind_ == u"group" && !decision.source_class_ids.isEmpty()) ||
                           (entity_kind_ == u"room" && !decision.site_id.isEmpty());
      if (!carried) refuse(u"mapping_required", u"import.mapping.relationship_required");
    }
    // rebuild gives teachers no code, so the checks on created rows leave them out.
    if (decision.action == ImportAction::Create && entity_kind_ != u"teacher") {
      if (decision.code.trimmed().isEmpty()) refuse(u"mapping_required", u"import.mapping.code_required");
      if (entity_kind_ == u"class" && (decision.education_branch_id.isEmpty() || decision.site_id.isEmpty() ||
                                       decision.schedule_profile_id.isEmpty())) {
        refuse(u"mapping_required", u"import.mapping.class_structure_required");
      }
      if (entity_kind_ == u"group") {
        if (!is_supported_group_type(decision.group_type)) refuse(u"group_type_invalid", u"import.mapping.group_type_invalid");
        if (decision.source_class_ids.isEmpty()) refuse(u"mapping_required", u"import.mapping.group_classes_required");
        if (!are_group_classes_compatible(decision.source_class_ids, target_check_.class_index())) {
          refuse(u"mapping_required", u"import.mapping.group_classes_incompatible");
        }
      }
      if (entity_kind_ == u"room" && decision.site_id.isEmpty()) refuse(u"mapping_required", u"import.mapping.room_site_required");
    }
    positions.push_back(index);
    operations.push_back(planned_operation(record, decision));
    // Create and Skip both go out as new without a target. A row linked by an identifier and left
    // alone gives exact, its target and false; the same link confirmed by the reviewer gives true.
    const bool existing = decision.action == ImportAction::Update || decision.action == ImportAction::Link;
    identity_decisions.push_back(
        {.source_row_id = record.source_row_id,
         .status = existing ? u"exact"_s : u"new"_s,
         .target_id = existing ? decision.target_id : std::nullopt,
         .explicitly_approved = decision.origin == MappingDecisionOrigin::User && decision.explicitly_confirmed});
  }
  // expected_revision_ belongs to the project as it was when the session was made, which lets a
  // commit notice a project that has changed since.
  return plan_import(staged(positions, operations), expected_revision_, created_at, identity_decisions);
}

}  // namespace zorvek
