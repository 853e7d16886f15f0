#pragma once

#include "domain/project_aggregate.h"
#include "ui/import/manual_import_journey.h"

#include <QString>

#include <vector>

namespace zorvek {

// The entries of one data-center section ("teachers", "classes", "groups", "rooms",
// "subjects") as the guided manual entry lists them: in Hungarian order of their names, then by
// sort order and id; the detail names the specialty or the code, a group's linked classes, and an
// inactive entity. An unknown section has no entries.
std::vector<ManualEntry> guided_entry_rows(const ProjectAggregate& project, const QString& section);

}  // namespace zorvek
