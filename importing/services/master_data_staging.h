#pragma once

// The staging of a master data review: the planned operation of each decided row, and the
// staged import of the chosen rows that both the review's preview and its plan are made of.

#include "importing/identity.h"
#include "importing/import_contracts.h"
#include "importing/import_limits.h"
#include "importing/services/master_data_mapping_decision.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "importing/sources/kreta_master_data/master_data_parser.h"
#include "importing/staging.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace zorvek {

// Reads a text value of a record's payload; empty when the field is absent.
QString payload_text(const ParsedRecord& record, const QString& field);

// What the import does with the row: the values of a created row, the approved fields of an
// updated one, nothing of a linked or skipped one.
PlannedOperation master_data_planned_operation(const MasterDataSourceContract& contract, const ParsedRecord& record,
                                               const MasterDataMappingDecision& decision);

// The rows at the positions, with their identities (one per parsed record) and operations,
// staged over the parsed sheet alone.
StagedImport stage_master_data_rows(const MasterDataParseResult& parse_result,
                                    const std::vector<IdentityResolution>& identities_by_record,
                                    const std::vector<std::size_t>& positions,
                                    const std::vector<PlannedOperation>& operations, const ImportLimits& limits);

}  // namespace zorvek
