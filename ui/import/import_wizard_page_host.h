#pragma once

#include "importing/services/master_data_review_session.h"
#include "importing/services/teaching_assignment_review_session.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <concepts>
#include <functional>
#include <utility>

namespace zorvek {

// Carries a hosted page's review signals to the wizard, whatever the page's own class is.
class ImportWizardPageRelay : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  // A decision was recorded: the wizard drops its plan and refreshes its counters.
  void reviewChanged();
  // A request of the page was refused; the page stays usable.
  void requestFailed(const QString& message);
};

// One review page in the wizard's stack. The page works on the session that the wizard owns,
// never commits and never closes the wizard.
struct ImportWizardHostedPage {
  QWidget* widget = nullptr;
  ImportWizardPageRelay* relay = nullptr;
  std::function<bool()> can_continue{};
  std::function<void()> refresh{};
  // The page's search field, which Ctrl+F focuses; null when it has none.
  std::function<QWidget*()> search_field{};
  // Lays the page's metric cards out in this many columns; empty when it has none.
  std::function<void(int columns)> arrange_metrics{};
};

// Hosts any page that follows the review-page contract: the signals `reviewChanged()` and
// `requestFailed(QString)`, `can_continue()` and `refresh()`; a page may also offer its
// search field as the member `mapping_search` and lay its metric cards out in columns with
// `set_metric_columns(int)`. What a page lacks is left out.
template <typename Page>
ImportWizardHostedPage host_import_wizard_page(Page* page) {
  ImportWizardHostedPage hosted{.widget = page, .relay = new ImportWizardPageRelay(page)};
  if constexpr (requires { &Page::reviewChanged; }) {
    QObject::connect(page, &Page::reviewChanged, hosted.relay, &ImportWizardPageRelay::reviewChanged);
  }
  if constexpr (requires { &Page::requestFailed; }) {
    QObject::connect(page, &Page::requestFailed, hosted.relay, &ImportWizardPageRelay::requestFailed);
  }
  if constexpr (requires(const Page& p) {
                  { p.can_continue() } -> std::convertible_to<bool>;
                }) {
    hosted.can_continue = [page] { return page->can_continue(); };
  } else {
    hosted.can_continue = [] { return true; };
  }
  if constexpr (requires(Page& p) { p.refresh(); }) {
    hosted.refresh = [page] { page->refresh(); };
  } else {
    hosted.refresh = [] {};
  }
  if constexpr (requires(Page& p) { static_cast<QWidget*>(p.mapping_search); }) {
    hosted.search_field = [page]() -> QWidget* { return page->mapping_search; };
  } else {
    hosted.search_field = []() -> QWidget* { return nullptr; };
  }
  if constexpr (requires(Page& p) { p.set_metric_columns(2); }) {
    hosted.arrange_metrics = [page](int columns) { page->set_metric_columns(columns); };
  }
  return hosted;
}

// The pages of the wizard's first steps, built over the session: for master data the file
// page (built first, never shown) and the review page; for teaching assignments the scope page
// and the relationship page.
using ImportWizardPagePair = std::pair<ImportWizardHostedPage, ImportWizardHostedPage>;
struct ImportWizardPages {
  std::function<ImportWizardPagePair(ImportReviewSession&, QWidget* parent)> master_data{};
  std::function<ImportWizardPagePair(TeachingAssignmentReviewSession&, QWidget* parent)> teaching_assignments{};
};

}  // namespace zorvek
