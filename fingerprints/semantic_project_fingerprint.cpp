#include "fingerprints/semantic_project_fingerprint.h"

#include "domain/project_normal_form.h"
#include "fingerprints/project_canonical_data.h"
#include "fingerprints/semantic_project_data.h"
#include "fingerprints/stable_fingerprint.h"

namespace zorvek {

QString semantic_project_fingerprint(const ProjectAggregate& project) {
  // Taken over the normal form, so that a project and its saved and reopened copy agree.
  return stable_fingerprint(semantic_project_data(canonical_data(normal_form(project))));
}

}  // namespace zorvek
