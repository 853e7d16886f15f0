#pragma once

#include "importing/services/teaching_assignment_review_session.h"
#include "ui/import/import_wizard_page_host.h"

class QWidget;

namespace zorvek {

// The scope page and the relationship page of a teaching-assignment import, hosted for the
// wizard's stack (the scope page first, as it may set the session's scope). Each page follows
// the decisions recorded on the other: a new scope restarts the relationship review, and
// every settled relation renews the scope page's counters.
ImportWizardPagePair make_teaching_assignment_wizard_pages(TeachingAssignmentReviewSession& session, QWidget* parent);

}  // namespace zorvek
