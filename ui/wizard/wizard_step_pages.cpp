/*
 * Creates the pages and carries messages between them. A signal from one page arrives here and
 * becomes calls on the others, which refresh from the shared draft, while draftEdited and
 * editRequested are passed on to the wizard unchanged. Construction does not load the draft's
 * values into the project and structure pages; load() does that.
 */
#include "ui/wizard/wizard_step_pages.h"

#include "application/wizard/wizard_draft.h"
#include "ui/wizard/wizard_days_page.h"
#include "ui/wizard/wizard_profiles_page.h"
#include "ui/wizard/wizard_project_page.h"
#include "ui/wizard/wizard_structure_page.h"
#include "ui/wizard/wizard_summary_page.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/vertical_scroll.h"

#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorvek {

// The order of these calls is the step order, since page() looks up a step number by its position
// in `pages_`. Connecting comes last because it needs the finished pages.
WizardStepPages::WizardStepPages(WizardDraftState& draft, QStackedWidget* stack)
    : QObject(stack), draft_(draft), stack_(stack) {
  project_page_ = add_page<WizardProjectPage>();
  structure_page_ = add_page<WizardStructurePage>();
  days_page_ = add_page<WizardDaysPage>();
  profiles_page_ = add_page<WizardProfilesPage>();
  summary_page_ = add_page<WizardSummaryPage>();
  connect_pages();
}

// Page, scroll area and wrapper are owned through their Qt parents up to the stack, so the
// pointers in `pages_` own nothing.
template <typename Page>
Page* WizardStepPages::add_page() {
  auto* wrapper = named(new QWidget(stack_), QStringLiteral("WizardContentCard"));
  auto* wrapper_layout = new QVBoxLayout(wrapper);
  wrapper_layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = named(new QScrollArea(wrapper), QStringLiteral("WizardPageScroll"));
  make_vertical_scroll(*scroll);
  auto* page = new Page(draft_, scroll);
  scroll->setWidget(page);
  wrapper_layout->addWidget(scroll);
  stack_->addWidget(wrapper);
  pages_.push_back(page);
  return page;
}

void WizardStepPages::connect_pages() {
  for (WizardStepPage* step_page : pages_) {
    connect(step_page, &WizardStepPage::draftEdited, this, &WizardStepPages::draftEdited);
  }
  connect(project_page_, &WizardProjectPage::schoolYearChanged, this,
          guarded("wizard school year", [this] { days_page_->refresh_period_table(); }));
  connect(structure_page_, &WizardStructurePage::profilesChanged, this,
          guarded("wizard profiles changed", [this] { refresh_profile_selectors(); }));
  connect(profiles_page_, &WizardProfilesPage::profileRenamed, this, [this](const QString& id, const QString& name) {
    run_guarded("wizard profile renamed", [&] {
      days_page_->rename_profile(id, name);
      structure_page_->refresh_tables();
    });
  });
  connect(profiles_page_, &WizardProfilesPage::profileAdded, this,
          [this](const QString& id) { run_guarded("wizard profile added", [&] { profile_added(id); }); });
  connect(summary_page_, &WizardSummaryPage::editRequested, this, &WizardStepPages::editRequested);
}

void WizardStepPages::load() {
  project_page_->load();
  structure_page_->load();
  // The days and profiles pages have no load step here; they take the draft's profiles through
  // their choosers.
  refresh_profile_selectors();
}

void WizardStepPages::sync() {
  for (WizardStepPage* step_page : pages_) step_page->sync();
}

void WizardStepPages::refresh_profile_selectors() {
  days_page_->refresh_profiles();
  profiles_page_->refresh_profiles();
}

void WizardStepPages::profile_added(const QString& profile_id) {
  // The rows are rebuilt before the mode is switched, because the switch runs the structure page's
  // sync, which writes the rows' choosers into the draft. Stale rows would overwrite newer
  // assignments.
  structure_page_->refresh_tables();
  // The choice of one profile per branch rebuilds the tables and the choosers as well.
  structure_page_->choose_separate_profiles();
  // If separate profiles were already chosen, the call above changes nothing, so the choosers are
  // refreshed here in any case. The new profile has to be listed before it can be selected.
  refresh_profile_selectors();
  profiles_page_->select_slot_profile(profile_id);
  structure_page_->refresh_tables();
  structure_page_->set_profile_mode_status();
}

}  // namespace zorvek
