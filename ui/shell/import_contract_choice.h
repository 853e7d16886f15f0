#pragma once

#include "importing/import_contracts.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"

#include <QString>

#include <optional>

namespace zorvek {

// The master-data contract with that id; none for the teaching-assignment contract or an
// unknown one.
std::optional<MasterDataSourceContract> master_data_contract(const SourceContractId& contract);
bool is_teaching_assignments_contract(const SourceContractId& contract);
// "Tanárok" … "Termek", "KRÉTA tantárgyfelosztás"; empty for an unknown contract.
QString contract_display_name(const SourceContractId& contract);
// A choice item of a contract: its name and version, "Tanárok / 1".
QString contract_choice_label(const SourceContractId& contract);
// The data-center section of a master-data contract ("teachers" for "kreta_master_teachers");
// empty for any other contract.
QString master_data_section(const SourceContractId& contract);

}  // namespace zorvek
