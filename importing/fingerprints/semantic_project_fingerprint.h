#pragma once

#include "domain/project_aggregate.h"

#include <QString>

namespace zorvek {

// The revision of a project's meaning: SHA-256 of the canonical JSON text of its semantic
// form (no change times, no import-mapping use times, no check state). Plans made for a
// project carry it, and applying a plan to a project whose fingerprint changed is refused.
QString semantic_project_fingerprint(const ProjectAggregate& project);

}  // namespace zorvek
