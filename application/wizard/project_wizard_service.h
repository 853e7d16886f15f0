#pragma once

#include "application/wizard/wizard_draft.h"
#include "domain/project_aggregate.h"

namespace zorvek {

// Turns a valid new-project draft into a new project held in memory only: it writes no file,
// touches no open project and keeps no state. The records keep the draft's ids; the project,
// institution and teaching days get new ones.
class ProjectWizardService {
 public:
  // ValidationError when the draft fails a step check (nothing is built) or the built project
  // breaks a domain invariant. The caller's draft is never changed.
  ProjectAggregate create_project(const WizardDraftState& source) const;
};

}  // namespace zorvek
