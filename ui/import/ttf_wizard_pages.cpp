/*
 * Creates the scope and relations pages on the same session and cross-connects them, so that a
 * change on one reloads the other.
 */
#include "ui/import/ttf_wizard_pages.h"

#include "ui/import/ttf_relations_page.h"
#include "ui/import/ttf_scope_page.h"
#include "ui_system/components/event_guard.h"

namespace zorvek {

ImportWizardPagePair make_ttf_wizard_pages(TeachingAssignmentReviewSession& session, QWidget* parent) {
  auto* scope = new TtfScopePage(session, parent);
  auto* relations = new TtfRelationsPage(session, parent);
  // Using the receiver as context drops the connection when that page is destroyed, so the
  // captured pointer is not used after its page is gone.
  QObject::connect(scope, &TtfScopePage::reviewChanged, relations,
                   [relations] { run_guarded("TtfWizardPages::scope", [&] { relations->refresh(); }); });
  QObject::connect(relations, &TtfRelationsPage::reviewChanged, scope,
                   [scope] { run_guarded("TtfWizardPages::relations", [&] { scope->refresh(); }); });
  return {host_import_wizard_page(scope), host_import_wizard_page(relations)};
}

}  // namespace zorvek
