#pragma once

#include "domain/project_aggregate.h"

#include <QString>

namespace zorvek {

// The revision of a project's meaning: SHA-256 of the canonical JSON text of the semantic
// form (no change times, no import-mapping use times, no check state) of its normal form
// (domain/project_normal_form.h), so that saving and reopening does not change it. Plans made for a
// project carry it, and applying a plan to a project whose fingerprint changed is refused.
QString semantic_project_fingerprint(const ProjectAggregate& project);

}  // namespace zorvek
