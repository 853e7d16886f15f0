#pragma once

#include "domain/project_aggregate.h"
#include "ui/import/manual_import_journey.h"

#include <QString>

#include <vector>

namespace zorvek {

// The entries of one data-center section ("teachers", "classes", "groups", "rooms",
// "subjects") as the guided manual entry lists them: by sort order, then the case-folded name,
// then the id; the detail names the specialty or the code, a group's linked classes, and an
// inactive entity. An unknown section has no entries.
std::vector<ManualEntry> guided_entry_rows(const ProjectAggregate& project, const QString& section);

}  // namespace zorvek
