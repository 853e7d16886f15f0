#pragma once

#include "application/wizard/wizard_draft.h"

namespace zorvek::testing {

// The default draft of the 2028/2029 school year with the names every valid draft needs.
inline WizardDraftState named_draft() {
  WizardDraftState draft = WizardDraftState::create_default(QStringLiteral("2028/2029"));
  draft.institution_name = QStringLiteral("Példa Általános Iskola");
  draft.project_name = QStringLiteral("2028/2029 Órarend");
  return draft;
}

}  // namespace zorvek::testing
