#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// The reviewer's choice for one source row.
enum class ImportAction { Create, Update, Link, Skip };
QString import_action_text(ImportAction action);

enum class MappingDecisionOrigin { Auto, Ledger, User };
QString decision_origin_text(MappingDecisionOrigin origin);

// The decision for one source row. A new entity's id is fixed when the decision is made, so
// that a plan and its commit name the same id. Build it with mapping_decision.
struct MasterDataMappingDecision {
  QString source_row_id{};
  ImportAction action = ImportAction::Skip;
  std::optional<QString> target_id{};
  QString name_override{};
  QString code{};
  QString education_branch_id{};
  QString site_id{};
  QString schedule_profile_id{};
  QStringList source_class_ids{};
  QString group_type{};
  QStringList approved_fields{};  // "name", "code", "grade_label", "group_type", "relationships", "room_type"
  bool explicitly_confirmed = false;
  MappingDecisionOrigin origin = MappingDecisionOrigin::User;
  bool generated_code = false;
  friend bool operator==(const MasterDataMappingDecision&, const MasterDataMappingDecision&) = default;
};
// The decision with its class ids unique (first kept) and its approved fields unique and
// sorted. Refuses (std::logic_error) an update or link without a target,
// "Existing-record actions require target_id", and a create without one,
// "CREATE target_id must be allocated in the plan".
MasterDataMappingDecision mapping_decision(MasterDataMappingDecision fields);

}  // namespace zorvek
