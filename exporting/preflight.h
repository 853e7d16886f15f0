#pragma once

#include "exporting/contracts.h"
#include "exporting/preflight_result.h"
#include "exporting/snapshots.h"

#include <QString>

namespace zorvek {

// Judges one planned output against one snapshot before anything is written: the plan's
// freshness, the project's structure, the target file, references, unplaced and pending
// cards, spans, hard conflicts, the re-checked rules and, for KRÉTA, how every card lands
// in a row. Reads the snapshot, the plan and whether the target and its folder exist; never
// raises for bad data. `current_fingerprint`, when given, is the fingerprint of a snapshot
// just taken of the live project: a different one means the project changed meanwhile.
ExportPreflightResult run_export_preflight(const ExportSnapshot& snapshot, const ExportPlan& plan,
                                           const QString& current_fingerprint = {});

}  // namespace zorvek
