/*
 * Ties the last wizard step to the outcome of the import: it builds one of two result pages, fills
 * it from the transaction and turns button clicks into signals. The kind of import, asked once in
 * the constructor, decides which page exists, so show_master_success() and show_master_failure()
 * belong to a master-data run and fill_teaching_assignment_summary() to the other kind. Clicks are
 * routed through `requests_` to the small methods at the end, which carry out nothing themselves
 * but emit what the wizard should do next.
 */
#include "ui/import/import_wizard_result_step.h"

#include "application/project/project_service.h"
#include "editing_session/import_wizard_texts.h"
#include "ui/import/import_wizard_error_line.h"
#include "ui/import/import_wizard_result_page.h"
#include "ui/import/import_wizard_transaction.h"
#include "ui/import/teaching_assignment_scope_names.h"
#include "ui_system/components/buttons.h"

#include <QDateTime>
#include <QStackedWidget>

namespace zorvek {

// Only the page that fits the transaction is created, and the stacked widget becomes its owner.
// The teaching-assignment page has no retry button, and its close button goes straight to
// finish(), since that page has no refusal to close.
ImportWizardResultStep::ImportWizardResultStep(const ImportWizardTransaction& transaction,
                                               const ProjectService& projects, bool guided_flow,
                                               ImportWizardErrorLine& requests, QStackedWidget* stack,
                                               QObject* parent)
    : QObject(parent), transaction_(transaction), projects_(projects), requests_(requests) {
  if (transaction_.is_teaching_assignments()) {
    teaching_assignment_page =
        new ImportWizardTeachingAssignmentResultPage(guided_flow, transaction_.can_add_another_ttf(), stack);
    stack->addWidget(teaching_assignment_page);
    requests_.run_on(teaching_assignment_page->new_import, &QPushButton::clicked, this,
                     "import wizard another", &ImportWizardResultStep::add_another);
    requests_.run_on(teaching_assignment_page->open_data, &QPushButton::clicked, this,
                     "import wizard open cards", &ImportWizardResultStep::open_data);
    requests_.run_on(teaching_assignment_page->close_result, &QPushButton::clicked, this,
                     "import wizard close", &ImportWizardResultStep::finish);
  } else {
    master_page = new ImportWizardResultPage(guided_flow, stack);
    stack->addWidget(master_page);
    requests_.run_on(master_page->open_data, &QPushButton::clicked, this,
                     "import wizard open data", &ImportWizardResultStep::open_data);
    requests_.run_on(master_page->retry_button, &QPushButton::clicked, this,
                     "import wizard retry", &ImportWizardResultStep::retry);
    requests_.run_on(master_page->new_import, &QPushButton::clicked, this,
                     "import wizard new import", &ImportWizardResultStep::new_import);
    // After a refusal nothing was imported: closing is a cancel, with its question.
    requests_.run_on(master_page->close_result, &QPushButton::clicked, this,
                     "import wizard close", &ImportWizardResultStep::close_result);
  }
}

// The summary is dereferenced without a test, so the transaction must already hold one: call this
// only after a successful commit of master data.
void ImportWizardResultStep::show_master_success() {
  master_page->show_success(master_import_result_text(*transaction_.master_summary()));
}

void ImportWizardResultStep::show_master_failure(const QString& code, const QString& reason) {
  master_page->show_failure(master_import_failure_text(code, reason));
}

// Without a commit summary it returns at once and the page keeps its "0" and dash placeholders.
// With one, the session must exist too, as it supplies the scope and the skipped count.
void ImportWizardResultStep::fill_teaching_assignment_summary() {
  if (!transaction_.teaching_assignment_summary()) return;
  const TeachingAssignmentCommitSummary& summary = *transaction_.teaching_assignment_summary();
  const TeachingAssignmentReviewSession& session = *transaction_.teaching_assignment_session();
  teaching_assignment_page->set_metric(QStringLiteral("master"), summary.master_created);
  teaching_assignment_page->set_metric(QStringLiteral("cards"), summary.cards_created);
  teaching_assignment_page->set_metric(QStringLiteral("updated"), summary.cards_updated);
  // The skipped count comes from the review session, whereas the other three figures come from the
  // commit summary.
  teaching_assignment_page->set_metric(QStringLiteral("skipped"), session.skipped_count());
  const ProjectAggregate& project = projects_.project();
  const TeachingAssignmentScopeNames names = teaching_assignment_scope_names(project, session.scope());
  teaching_assignment_page->set_detail(QStringLiteral("branch"), names.branch);
  teaching_assignment_page->set_detail(QStringLiteral("site"), names.site);
  teaching_assignment_page->set_detail(QStringLiteral("profile"), names.profile);
  // If the transaction has no completion time, the current time stands in. In the format below MM
  // is the month and mm the minutes, and the hour has two digits: five past nine reads 09:05.
  const QDateTime at = transaction_.completed_at().value_or(QDateTime::currentDateTime());
  teaching_assignment_page->set_detail(QStringLiteral("completed_at"),
                                       at.toString(QStringLiteral("yyyy.MM.dd. HH:mm")));
  teaching_assignment_page->set_detail(QStringLiteral("project"), project.metadata.display_name);
}

void ImportWizardResultStep::open_data() {
  if (transaction_.is_teaching_assignments()) {
    emit openCardsRequested();
  } else {
    // section() with -1 keeps what follows the last underscore: "a_b_c" gives "c", and a text
    // without an underscore passes unchanged.
    const QString kind = source_kind_text(transaction_.master_session()->contract().contract_id.source_kind);
    emit openDataRequested(kind.section(QLatin1Char('_'), -1));
  }
  // Sent last, so that with direct connections the receivers of the opening request have run
  // before the wizard is told to finish. add_another() and new_import() keep the same order.
  emit finishRequested();
}

void ImportWizardResultStep::add_another() {
  emit addTtfRequested();
  emit finishRequested();
}

void ImportWizardResultStep::new_import() {
  emit newImportRequested();
  emit finishRequested();
}

void ImportWizardResultStep::finish() { emit finishRequested(); }

// Emits no finishRequested(), because the result page is still needed for the outcome of the new
// attempt.
void ImportWizardResultStep::retry() { emit retryRequested(); }

// Asks the transaction at the moment of the click, not when the page was built: a refusal followed
// by a successful retry therefore closes as a finish, not as a cancel.
void ImportWizardResultStep::close_result() {
  if (transaction_.completed()) {
    emit finishRequested();
  } else {
    emit cancelRequested();
  }
}

}  // namespace zorvek
