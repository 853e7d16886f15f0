#pragma once

#include "fingerprints/canonical_data.h"

namespace zorvek {

// The semantic form of a project's canonical form: every record at any depth loses its
// `updated_at` and `last_used_at` members, and the record at the top loses `check_state`,
// so that saving, touching an import mapping or running the checks does not make plans
// built for the project stale. Map entries are never dropped, whatever their key.
CanonicalData semantic_project_data(CanonicalData value);

}  // namespace zorvek
