/*
 * Gives the two decision enums their lower-case texts and brings a decision into the one form that
 * the review session stores. A skip passes mapping_decision without a target.
 */
#include "importing/services/master_data_mapping_decision.h"

#include <stdexcept>

namespace zorvek {

using namespace Qt::StringLiterals;

QString import_action_text(ImportAction action) {
  switch (action) {
    case ImportAction::Create: return u"create"_s;
    case ImportAction::Update: return u"update"_s;
    case ImportAction::Link: return u"link"_s;
    case ImportAction::Skip: return u"skip"_s;
  }
  return QString();
}

QString decision_origin_text(MappingDecisionOrigin origin) {
  switch (origin) {
    case MappingDecisionOrigin::Auto: return u"auto"_s;
    case MappingDecisionOrigin::Ledger: return u"ledger"_s;
    case MappingDecisionOrigin::User: return u"user"_s;
  }
  return QString();
}

MasterDataMappingDecision mapping_decision(MasterDataMappingDecision fields) {
  // A target_id that is set but holds an empty string counts as no target, so both checks below
  // refuse it.
  const bool has_target = fields.target_id && !fields.target_id->isEmpty();
  if ((fields.action == ImportAction::Update || fields.action == ImportAction::Link) && !has_target) {
    throw std::logic_error("Existing-record actions require target_id");
  }
  if (fields.action == ImportAction::Create && !has_target) {
    throw std::logic_error("CREATE target_id must be allocated in the plan");
  }
  // Class ids keep their given order, while the approved fields are sorted, so the same fields
  // ticked in another order compare equal.
  fields.source_class_ids.removeDuplicates();
  fields.approved_fields.removeDuplicates();
  fields.approved_fields.sort();
  return fields;
}

}  // namespace zorvek
