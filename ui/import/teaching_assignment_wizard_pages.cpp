/*
 * Builds the two review pages over one shared session and ties them together, so that a change
 * reported by either page makes the other reload.
 */
#include "ui/import/teaching_assignment_wizard_pages.h"

#include "ui/import/teaching_assignment_relations_page.h"
#include "ui/import/teaching_assignment_scope_page.h"
#include "ui_system/components/event_guard.h"

namespace zorvek {

ImportWizardPagePair make_teaching_assignment_wizard_pages(TeachingAssignmentReviewSession& session, QWidget* parent) {
  auto* scope = new TeachingAssignmentScopePage(session, parent);
  auto* relations = new TeachingAssignmentRelationsPage(session, parent);
  // The receiving page is the connection's context, so the link ends with it. The two links form a
  // circle: if both refresh() calls emitted reviewChanged, they would call each other without end.
  QObject::connect(scope, &TeachingAssignmentScopePage::reviewChanged, relations,
                   [relations] { run_guarded("TeachingAssignmentWizardPages::scope", [&] { relations->refresh(); }); });
  QObject::connect(relations, &TeachingAssignmentRelationsPage::reviewChanged, scope,
                   [scope] { run_guarded("TeachingAssignmentWizardPages::relations", [&] { scope->refresh(); }); });
  return {host_import_wizard_page(scope), host_import_wizard_page(relations)};
}

}  // namespace zorvek
