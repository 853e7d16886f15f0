#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <vector>

class QStackedWidget;

namespace zorvek {

class WizardDaysPage;
class WizardProfilesPage;
class WizardProjectPage;
class WizardStepPage;
class WizardStructurePage;
class WizardSummaryPage;
struct WizardDraftState;

// The five step pages of the new-project wizard over one shared draft, each in a scroll area
// of its own in the page stack, and what an edit on one page means for the others (a new
// school year, added or renamed profiles). The wizard keeps the navigation between them.
class WizardStepPages : public QObject {
  Q_OBJECT

 public:
  WizardStepPages(WizardDraftState& draft, QStackedWidget* stack);

  // Fills the pages from the draft as it is now.
  void load();
  // Writes every page's controls into the draft.
  void sync();

  // The page of a step number, 1 to 5.
  WizardStepPage* page(int step_number) const { return pages_.at(static_cast<std::size_t>(step_number - 1)); }
  // In step order.
  const std::vector<WizardStepPage*>& all() const { return pages_; }
  WizardProjectPage* project_page() const { return project_page_; }
  WizardStructurePage* structure_page() const { return structure_page_; }
  WizardDaysPage* days_page() const { return days_page_; }
  WizardProfilesPage* profiles_page() const { return profiles_page_; }
  WizardSummaryPage* summary_page() const { return summary_page_; }

 signals:
  // A page changed the draft.
  void draftEdited();
  // The summary page asks for the step of this index (0 to 4).
  void editRequested(int step);

 private:
  template <typename Page>
  Page* add_page();
  void connect_pages();
  // The profile choosers of the days and profiles pages anew from the draft.
  void refresh_profile_selectors();
  void profile_added(const QString& profile_id);

  WizardDraftState& draft_;
  QStackedWidget* const stack_;
  std::vector<WizardStepPage*> pages_;
  WizardProjectPage* project_page_ = nullptr;
  WizardStructurePage* structure_page_ = nullptr;
  WizardDaysPage* days_page_ = nullptr;
  WizardProfilesPage* profiles_page_ = nullptr;
  WizardSummaryPage* summary_page_ = nullptr;
};

}  // namespace zorvek
