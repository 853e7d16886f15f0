/*
 * Chains three steps: the project becomes canonical data, loses its volatile members, and is then
 * hashed as JSON text.
 */
#include "importing/fingerprints/semantic_project_fingerprint.h"

#include "importing/fingerprints/project_canonical_data.h"
#include "importing/fingerprints/semantic_project_data.h"
#include "importing/fingerprints/stable_fingerprint.h"

namespace zorvek {

QString semantic_project_fingerprint(const ProjectAggregate& project) {
  return stable_fingerprint(semantic_project_data(canonical_data(project)));
}

}  // namespace zorvek
