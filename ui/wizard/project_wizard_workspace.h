#pragma once

#include "application/wizard/wizard_draft.h"
#include "domain/project_aggregate.h"
#include "ui/wizard/wizard_route.h"
#include "ui/wizard/wizard_step_page.h"
#include "ui/wizard/wizard_step_pages.h"

#include <QDialog>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace zorvek {

class WizardDaysPage;
class WizardFooterBar;
class WizardHeader;
class WizardProfilesPage;
class WizardProjectPage;
class WizardStepRail;
class WizardStructurePage;
class WizardSummaryPage;
class WizardSummaryPanel;
class WizardValidationBanner;

// What the caller hands the wizard; every member may stay empty.
struct ProjectWizardOptions {
  std::optional<WizardDraftState> draft{};
  bool embedded = false;
  int start_step = 0;
  // Step indexes 0 to 4 in the order shown; none: all five. Given at all (also empty), the
  // route-specific titles and texts apply.
  std::optional<std::vector<int>> active_steps{};
  QSet<QString> setup_options{};
};

// The step wizard of a new project: it edits one detached draft over up to five steps and,
// on Create, turns it into a new project in memory that the caller activates. It touches no
// database and writes no file. Each step is a page of its own over the shared draft; the
// wizard keeps the route and the navigation between them, the live summary, and what one
// page's edit means for another.
class ProjectWizardWorkspace : public QDialog {
  Q_OBJECT

 public:
  explicit ProjectWizardWorkspace(QWidget* parent = nullptr, ProjectWizardOptions options = {});
  ~ProjectWizardWorkspace() override;

  // Accepted only after a successful Create. Embedded: a local event loop until the wizard
  // finishes.
  int exec() override;
  // Drops any result and finishes as rejected, without a question.
  void reject() override;
  void apply_width_mode(int width);

  WizardDraftState draft;
  std::optional<ProjectAggregate> result_project{};
  int current_step = 0;
  const std::vector<int>& route() const { return route_.steps(); }
  bool changed() const { return !(draft == opening_copy_); }
  // Whether cancelling a changed draft asks; the default asks the user in a message box.
  std::function<bool(QWidget*)> confirm_cancel;

  // Navigation, as the footer, the rail and the keys use it.
  void show_step(int index);
  void next();
  void back();
  void create();
  void cancel();
  void step_requested(int position);

  // The parts that tests and the stylesheet reach.
  WizardHeader* header() const { return header_; }
  WizardStepRail* rail() const { return rail_; }
  WizardFooterBar* footer() const { return footer_; }
  WizardSummaryPanel* live_summary() const { return live_summary_; }
  QToolButton* overview_toggle() const { return overview_toggle_; }
  QStackedWidget* page_stack() const { return stack_; }
  WizardValidationBanner* banner(int step_number) const { return page(step_number)->banner(); }
  QLabel* page_title(int step_number) const { return page(step_number)->title_label(); }
  WizardProjectPage* project_page() const { return pages_->project_page(); }
  WizardStructurePage* structure_page() const { return pages_->structure_page(); }
  WizardDaysPage* days_page() const { return pages_->days_page(); }
  WizardProfilesPage* profiles_page() const { return pages_->profiles_page(); }
  WizardSummaryPage* summary_page() const { return pages_->summary_page(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Frame.
  void build_frame();
  WizardStepPage* page(int step_number) const { return pages_->page(step_number); }
  void load_draft();
  void configure_route_presentation();
  void show_inline_error(int step_number, const QString& text);
  void clear_inline_error(int step_number);
  void show_messages(int step_number, const StepMessages& messages);
  bool interactive_prompts() const;
  bool may_discard();
  void sync_current();
  // The live summary beside every page, and the summary page while it is shown.
  void update_summary();

  WizardRoute route_;
  QSet<QString> setup_options_;
  bool embedded_ = false;
  bool built_ = false;
  std::optional<int> last_mode_{};
  WizardDraftState opening_copy_;

  WizardHeader* header_ = nullptr;
  QToolButton* overview_toggle_ = nullptr;
  QHBoxLayout* body_ = nullptr;
  WizardStepRail* rail_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  WizardSummaryPanel* live_summary_ = nullptr;
  WizardFooterBar* footer_ = nullptr;
  WizardStepPages* pages_ = nullptr;
};

using ProjectWizardDialog = ProjectWizardWorkspace;
using NewProjectDialog = ProjectWizardWorkspace;

}  // namespace zorvek
