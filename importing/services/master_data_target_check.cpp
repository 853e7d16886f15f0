/*
 * Lists the reason codes that keep a decision from being committed to a project. The constructor
 * gathers the folded codes of one entity kind and an index of the classes; the check combines
 * these with look-ups in the project it is given, so both should see the same project state. The
 * action is settled first, because the row's own fields are checked only on creation.
 */
#include "importing/services/master_data_target_check.h"

#include "domain/text_rules.h"
#include "importing/mapping/import_mapping_ledger.h"
#include "importing/services/master_data_mapping_decision.h"
#include "importing/services/master_data_review_support.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

MasterDataTargetCheck::MasterDataTargetCheck(const ProjectAggregate& project, const QString& entity_kind)
    : entity_kind_(entity_kind), class_index_(build_project_class_index(project)) {
  // Inactive entities are not filtered out, so their codes stay reserved as well.
  for (const EntityFacts& entity : entity_facts(project, entity_kind_)) {
    if (!entity.code.isEmpty()) project_codes_.insert(case_folded(entity.code));
  }
}

QStringList MasterDataTargetCheck::missing_data_codes(const ProjectAggregate& project,
                                                      const MasterDataMappingDecision& decision) const {
  QStringList codes;
  switch (decision.action) {
    case ImportAction::Skip: return codes;
    case ImportAction::Update:
    case ImportAction::Link:
      // The empty test comes first because the target id is dereferenced right after it.
      if (!decision.target_id || !entity_exists(project, entity_kind_, *decision.target_id)) codes.append(u"target_missing"_s);
      return codes;
    case ImportAction::Create: break;
  }
  if (entity_kind_ != u"teacher") {
    // Trimmed and folded like the reserved codes, so " 9a " conflicts with an existing "9A".
    const QString code = decision.code.trimmed();
    if (code.isEmpty()) {
      codes.append(u"code_required"_s);
    } else if (project_codes_.contains(case_folded(code))) {
      codes.append(u"code_conflict"_s);
    }
  }
  if (entity_kind_ == u"class") {
    if (decision.education_branch_id.isEmpty() || decision.site_id.isEmpty() || decision.schedule_profile_id.isEmpty()) {
      codes.append(u"class_defaults_required"_s);
    } else if (!branch_site_linked(project, decision.education_branch_id, decision.site_id)) {
      codes.append(u"class_site_not_linked"_s);
    }
  } else if (entity_kind_ == u"group") {
    if (!is_supported_group_type(decision.group_type)) codes.append(u"group_type_invalid"_s);
    // The chain reports just the first problem of the class list: compatibility is examined once
    // every id is known to the index. The group type is judged separately, so both kinds of code
    // can appear together.
    if (decision.source_class_ids.isEmpty()) {
      codes.append(u"group_classes_required"_s);
    } else if (std::any_of(decision.source_class_ids.begin(), decision.source_class_ids.end(),
                           [&](const QString& id) { return class_index_.find(id) == nullptr; })) {
      codes.append(u"group_classes_invalid"_s);
    } else if (!are_group_classes_compatible(decision.source_class_ids, class_index_)) {
      codes.append(u"group_classes_incompatible"_s);
    }
  } else if (entity_kind_ == u"room") {
    if (decision.site_id.isEmpty()) codes.append(u"room_site_required"_s);
  }
  return codes;
}

}  // namespace zorvek
