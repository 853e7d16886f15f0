#pragma once

#include "importing/services/master_data_review_session.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "ui_system/components/cards.h"

#include <QGridLayout>
#include <QObject>
#include <QPushButton>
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
  // The buttons of a page that carries its own action bar.
  void continueRequested();
  void backRequested();
  void cancelRequested();
};

// One review page in the wizard's stack. The page works on the session that the wizard owns,
// never commits and never closes the wizard.
struct ImportWizardHostedPage {
  QWidget* widget = nullptr;
  ImportWizardPageRelay* relay = nullptr;
  std::function<bool()> can_continue{};
  std::function<void()> refresh{};
  // Puts the keyboard focus into the page's search field (Ctrl+F); empty when it has none.
  std::function<void()> focus_search{};
  // Lays the page's metric cards out in this many columns; empty when it has none.
  std::function<void(int columns)> arrange_metrics{};
  // The page shows its refusals itself, so the wizard does not repeat them.
  bool shows_own_failures = false;
  // The buttons of the page's own action bar; all null when the wizard gives it one.
  QPushButton* continue_button = nullptr;
  QPushButton* back_button = nullptr;
  QPushButton* cancel_button = nullptr;
};

// Hosts any page that follows the review-page contract: the signals `reviewChanged()` and
// `requestFailed(QString)`, `can_continue()` and `refresh()`; a page may also offer its
// search field (`focus_search()` or the member `mapping_search`), show its refusals itself
// (`mapping_error`), carry its own action bar (`continueRequested()`, `backRequested()`,
// `cancelRequested()` with `continue_button`, `back_button`, `cancel_button`) and have metric
// cards that the wizard lays out by its width (`set_metric_columns(int)`, or `metric_cards` in
// `metric_grid`). What a page lacks is left out.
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
  if constexpr (requires(Page& p) { p.focus_search(); }) {
    hosted.focus_search = [page] { page->focus_search(); };
  } else if constexpr (requires(Page& p) { static_cast<QWidget*>(p.mapping_search); }) {
    hosted.focus_search = [page] { page->mapping_search->setFocus(Qt::ShortcutFocusReason); };
  }
  if constexpr (requires(Page& p) { p.set_metric_columns(2); }) {
    hosted.arrange_metrics = [page](int columns) { page->set_metric_columns(columns); };
  } else if constexpr (requires(Page& p) {
                         static_cast<QGridLayout*>(p.metric_grid);
                         p.metric_cards.size();
                       }) {
    hosted.arrange_metrics = [page](int columns) {
      for (qsizetype i = 0; i < page->metric_cards.size(); ++i) {
        page->metric_grid->removeWidget(page->metric_cards[i]);
        page->metric_grid->addWidget(page->metric_cards[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns);
      }
    };
  }
  if constexpr (requires(Page& p) { static_cast<QWidget*>(p.mapping_error); }) hosted.shows_own_failures = true;
  if constexpr (requires { &Page::continueRequested; }) {
    QObject::connect(page, &Page::continueRequested, hosted.relay, &ImportWizardPageRelay::continueRequested);
    if constexpr (requires(Page& p) { static_cast<QPushButton*>(p.continue_button); }) {
      hosted.continue_button = page->continue_button;
    }
  }
  if constexpr (requires { &Page::backRequested; }) {
    QObject::connect(page, &Page::backRequested, hosted.relay, &ImportWizardPageRelay::backRequested);
    if constexpr (requires(Page& p) { static_cast<QPushButton*>(p.back_button); }) hosted.back_button = page->back_button;
  }
  if constexpr (requires { &Page::cancelRequested; }) {
    QObject::connect(page, &Page::cancelRequested, hosted.relay, &ImportWizardPageRelay::cancelRequested);
    if constexpr (requires(Page& p) { static_cast<QPushButton*>(p.cancel_button); }) {
      hosted.cancel_button = page->cancel_button;
    }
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
