#pragma once

#include "importing/import_contracts.h"
#include "importing/services/lesson_card_import_plan.h"
#include "importing/services/master_data_review_session.h"
#include "importing/services/teaching_assignment_commit.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "ui/import/import_wizard_page_host.h"
#include "ui/import/import_wizard_transaction.h"

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QLabel;
class QStackedWidget;

namespace zorvek {

class ImportWizardConfirmationPage;
class ImportWizardErrorLine;
class ImportWizardLiveSummary;
class ImportWizardResultStep;
class PrimaryButton;
class ProjectService;
class SecondaryButton;
class TeachingAssignmentStepActions;
class WizardFooterBar;
class WizardHeader;
class WizardStepRail;

// The three-step review and commit of one KRÉTA workbook import over a review session that
// the main window has built. A master-data import runs as a modal dialog; a teaching-
// assignment import runs embedded as a page of the main window. Nothing reaches the open
// project before the one commit through the import engine's commit adapter; the wizard owns
// the session and closes it when it ends.
class ImportWizardDialog : public QDialog {
  Q_OBJECT

 public:
  using ReviewSession = ImportWizardTransaction::ReviewSession;

  // `selected_contract` names the contract the user chose, if any; the session decides the
  // kind, and a teaching-assignment contract over a master-data session is a programming fault.
  // Without `pages` the wizard hosts the program's own review pages.
  ImportWizardDialog(ProjectService& projects, const QString& path, std::optional<SourceContractId> selected_contract,
                     ReviewSession review_session, QWidget* parent = nullptr, bool interactive_prompts = true,
                     bool guided_flow = false, bool embedded = false, ImportWizardPages pages = {});
  ~ImportWizardDialog() override;

  // Embedded, a local event loop runs until the wizard is accepted or rejected.
  int exec() override;

  bool embedded() const { return embedded_; }
  const QString& path() const { return path_; }
  int current_step() const { return current_step_; }
  bool result_visible() const { return result_visible_; }
  bool commit_in_progress() const { return commit_in_progress_; }
  // The sessions, the plan and the commit summary of the import under review.
  const ImportWizardTransaction& transaction() const { return transaction_; }

  void apply_width_mode(int width);
  // Titles the wizard for a source that is no KRÉTA export (a table pasted from the clipboard):
  // its header, window title and accessible name say what is imported.
  void set_source_title(const QString& title);
  // What the same run imports next (the workbook's next sheet), said on the result page.
  void set_next_step(const QString& text);

  // The step machine, as the footer, the action bars and the shortcuts reach it.
  void show_step(int step);
  void next();
  void back();
  void primary();
  void focus_mapping_search();

  void reject() override;
  void accept() override;

  WizardHeader* header = nullptr;
  QLabel* top_stepper = nullptr;
  WizardStepRail* rail = nullptr;
  QLabel* ttf_rail_progress = nullptr;
  // Refusals of requests and of the step boundary, on every step.
  ImportWizardErrorLine* mapping_error = nullptr;
  QStackedWidget* stack = nullptr;
  ImportWizardLiveSummary* live = nullptr;
  WizardFooterBar* footer = nullptr;
  ImportWizardHostedPage first_page{};
  ImportWizardHostedPage second_page{};
  ImportWizardConfirmationPage* confirmation = nullptr;
  // The result page of the wizard's kind and what its buttons ask.
  ImportWizardResultStep* result_step = nullptr;
  // The action bars of the teaching-assignment review steps; null in the other kind.
  TeachingAssignmentStepActions* ttf_actions = nullptr;

 signals:
  // The section key of the imported master data ("teachers", "classes", …).
  void openDataRequested(const QString& section);
  void openCardsRequested();
  void addTtfRequested();
  void newImportRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build_ui(const ImportWizardPages& pages);
  void build_pages(const ImportWizardPages& pages);
  void connect_page(const ImportWizardHostedPage& page);
  void show_master_step();
  void show_ttf_step();
  void show_ttf_result();
  bool build_plan();
  void remove_missing_changed(bool checked);
  void commit();
  void commit_master();
  void commit_ttf();
  void commit_failed(const QString& code, const QString& reason);
  void review_changed();
  void update_live();

  ProjectService& projects_;
  QString path_;
  bool interactive_prompts_;
  bool guided_flow_;
  bool embedded_;
  ImportWizardTransaction transaction_;
  int current_step_ = 1;
  bool result_visible_ = false;
  bool commit_in_progress_ = false;
};

}  // namespace zorvek
