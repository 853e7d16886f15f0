#pragma once

#include "domain/export_contracts.h"
#include "exporting/snapshots.h"
#include "ui/output/print_context_option.h"

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace zorvek {

// One selectable entry of an output page: (id, name).
using OutputChoice = std::pair<QString, QString>;

// The selectable classes, teachers, rooms and subjects of each printable scope.
using OutputEntityOptions = std::map<TimetableScope, std::vector<OutputChoice>>;

// The branch, site and profile filters, keyed "branch", "site" and "profile".
using OutputFilterOptions = std::map<QString, std::vector<OutputChoice>>;

// The active entities and filters of the snapshot, in the order the output pages list them.
// Reads only the snapshot, so one snapshot always gives the same lists.
std::pair<OutputEntityOptions, OutputFilterOptions> export_options(const ExportSnapshot& snapshot);

// The print contexts of the snapshot: one per active education branch and site of its active
// classes, or one per active schedule profile when no branch is active.
std::vector<PrintContextOption> print_context_options(const ExportSnapshot& snapshot);

}  // namespace zorvek
