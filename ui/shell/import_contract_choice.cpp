/*
 * Answers questions about an import contract from its id alone, by looking it up in the
 * master-data table or comparing it with the one teaching-assignment contract. Names and
 * data-center sections build on those two tests, and an id that fits neither gives an empty result
 * instead of an error.
 */
#include "ui/shell/import_contract_choice.h"

#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"

namespace zorvek {

namespace {

const QString MASTER_KIND_PREFIX = QStringLiteral("kreta_master_");

}  // namespace

std::optional<MasterDataSourceContract> master_data_contract(const SourceContractId& contract) {
  for (const MasterDataSourceContract& candidate : ALL_MASTER_DATA_CONTRACTS) {
    if (candidate.contract_id == contract) return candidate;
  }
  return std::nullopt;
}

bool is_teaching_assignments_contract(const SourceContractId& contract) {
  return contract == KRETA_TEACHING_ASSIGNMENTS_V1.contract_id;
}

QString contract_display_name(const SourceContractId& contract) {
  if (is_teaching_assignments_contract(contract)) return KRETA_TEACHING_ASSIGNMENTS_V1.display_name_hu;
  const std::optional<MasterDataSourceContract> master = master_data_contract(contract);
  return master ? master->display_name_hu : QString();
}

QString contract_choice_label(const SourceContractId& contract) {
  // Both values go in through one arg call, so a "%2" inside a name would not be taken for the
  // version's place.
  return QStringLiteral("%1 / %2").arg(contract_display_name(contract), contract.contract_version);
}

QString master_data_section(const SourceContractId& contract) {
  // The table decides first: a contract outside it has no section, even if its kind began with the
  // prefix.
  if (!master_data_contract(contract)) return {};
  const QString kind = source_kind_text(contract.source_kind);
  return kind.startsWith(MASTER_KIND_PREFIX) ? kind.mid(MASTER_KIND_PREFIX.size()) : QString();
}

}  // namespace zorvek
