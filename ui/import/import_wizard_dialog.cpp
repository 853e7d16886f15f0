#include "ui/import/import_wizard_dialog.h"

#include "application/project/project_service.h"
#include "editing_session/import_wizard_texts.h"
#include "ui/import/import_wizard_confirmation_page.h"
#include "ui/import/import_wizard_error_line.h"
#include "ui/import/import_wizard_live_summary.h"
#include "ui/import/import_wizard_page_parts.h"
#include "ui/import/import_wizard_program_pages.h"
#include "ui/import/import_wizard_result_step.h"
#include "ui/import/teaching_assignment_step_actions.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/page_or_modal_dialog.h"
#include "ui_system/components/wizard_bars.h"
#include "ui_system/components/wizard_steps.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace zorvek {

namespace {

constexpr int RAIL_MIN_WIDTH = 1200;
constexpr int FOUR_METRICS_MIN_WIDTH = 1100;
constexpr int SIDEBAR_MIN_WIDTH = 1440;
constexpr int FULL_PLAN_TABLE_MIN_WIDTH = 1400;
constexpr int NORMAL_SUMMARY_MIN_HEIGHT = 650;

}  // namespace

ImportWizardDialog::ImportWizardDialog(ProjectService& projects, const QString& path,
                                       std::optional<SourceContractId> selected_contract, ReviewSession review_session,
                                       QWidget* parent, bool interactive_prompts, bool guided_flow, bool embedded,
                                       ImportWizardPages pages)
    : QDialog(parent),
      projects_(projects),
      path_(path),
      interactive_prompts_(interactive_prompts),
      guided_flow_(guided_flow),
      embedded_(embedded),
      transaction_(projects, std::move(review_session), selected_contract) {
  setObjectName(QStringLiteral("ImportWizardDialog"));
  setWindowTitle(QStringLiteral("KRÉTA-import – ZORVEK Ridevuz"));
  set_up_as_page_or_modal(*this, embedded_, QSize(1240, 740), QSize(980, 620));
  setAccessibleName(QStringLiteral("Háromlépéses KRÉTA importvarázsló"));
  if (!pages.master_data && !pages.teaching_assignments) pages = import_wizard_program_pages(projects_);
  build_ui(pages);
  show_step(1);
}

ImportWizardDialog::~ImportWizardDialog() = default;

void ImportWizardDialog::set_source_title(const QString& title) {
  header->title->setText(title);
  setWindowTitle(QStringLiteral("%1 – ZORVEK Ridevuz").arg(title));
  setAccessibleName(QStringLiteral("Háromlépéses importvarázsló: %1").arg(title));
}

void ImportWizardDialog::build_ui(const ImportWizardPages& pages) {
  auto* outer = vertical_box(this, {0, 0, 0, 0}, 0);

  header = new WizardHeader(this);
  header->title->setText(transaction_.is_teaching_assignments() ? QStringLiteral("KRÉTA tantárgyfelosztás-import")
                                               : QStringLiteral("KRÉTA törzsadat-import"));
  header->setVisible(!embedded_ && !transaction_.is_teaching_assignments());
  outer->addWidget(header);

  top_stepper =
      named_label(QStringLiteral("1. Hatókör és feldolgozás  →  2. Csoportkapcsolatok  →  3. Import összegzése"),
                  QStringLiteral("ImportTopStepper"), this);
  top_stepper->setAlignment(Qt::AlignCenter);
  top_stepper->setAccessibleName(QStringLiteral("Importvarázsló felső lépéssora"));
  top_stepper->hide();
  outer->addWidget(top_stepper);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(14, 12, 14, transaction_.is_teaching_assignments() ? 0 : 12);
  body->setSpacing(14);
  rail = new WizardStepRail(transaction_.is_teaching_assignments() ? TTF_STEPS : STEPS, this);
  rail->setAccessibleName(QStringLiteral("Importvarázsló lépései"));
  if (transaction_.is_teaching_assignments()) {
    rail->setProperty("importRail", true);
    ttf_rail_progress = named_label(QStringLiteral("1 / 3 · Hatókör és feldolgozás"),
                                    QStringLiteral("TeachingAssignmentRailProgress"), rail);
    ttf_rail_progress->setAccessibleName(QStringLiteral("Importfolyamat aktuális lépése"));
    if (auto* rail_layout = qobject_cast<QBoxLayout*>(rail->layout())) rail_layout->insertWidget(0, ttf_rail_progress);
    for (WizardStepItem* item : rail->items) item->subtitle->hide();
  }
  // The rail only shows progress; its step requests are left unanswered on purpose.
  body->addWidget(rail);

  auto* centre = new QVBoxLayout;
  centre->setSpacing(8);
  mapping_error = new ImportWizardErrorLine(this);
  mapping_error->run_on(header, &WizardHeader::closeRequested, this,
                        "import wizard close", &ImportWizardDialog::reject);
  centre->addWidget(mapping_error);
  stack = new QStackedWidget(this);
  build_pages(pages);
  centre->addWidget(stack, 1);
  body->addLayout(centre, 1);

  live = new ImportWizardLiveSummary(this);
  live->hide();
  body->addWidget(live);
  outer->addLayout(body, 1);

  footer = new WizardFooterBar(this);
  mapping_error->run_on(footer, &WizardFooterBar::cancelRequested, this,
                        "import wizard cancel", &ImportWizardDialog::reject);
  mapping_error->run_on(footer, &WizardFooterBar::backRequested, this, "import wizard back", &ImportWizardDialog::back);
  mapping_error->run_on(footer, &WizardFooterBar::nextRequested, this, "import wizard next", &ImportWizardDialog::next);
  mapping_error->run_on(footer, &WizardFooterBar::createRequested, this,
                        "import wizard primary", &ImportWizardDialog::primary);
  footer->setVisible(!transaction_.is_teaching_assignments());
  outer->addWidget(footer);

  auto shortcut = [this](const QKeySequence& keys, const char* where, void (ImportWizardDialog::*action)()) {
    auto* item = new QShortcut(keys, this);
    item->setContext(Qt::WidgetWithChildrenShortcut);
    mapping_error->run_on(item, &QShortcut::activated, this, where, action);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), "import wizard search", &ImportWizardDialog::focus_mapping_search);
  shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), "import wizard back", &ImportWizardDialog::back);
  shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), "import wizard next", &ImportWizardDialog::next);
}

void ImportWizardDialog::build_pages(const ImportWizardPages& pages) {
  // The order matters: the first page of each kind prepares what the second one shows.
  ImportWizardPagePair hosted;
  if (transaction_.is_teaching_assignments()) {
    if (!pages.teaching_assignments) throw std::logic_error("the import wizard has no teaching-assignment pages");
    hosted = pages.teaching_assignments(*transaction_.teaching_assignment_session(), stack);
  } else {
    if (!pages.master_data) throw std::logic_error("the import wizard has no master-data pages");
    hosted = pages.master_data(*transaction_.master_session(), stack);
  }
  first_page = hosted.first;
  second_page = hosted.second;
  connect_page(first_page);
  connect_page(second_page);
  if (transaction_.is_teaching_assignments()) {
    ttf_actions = new TeachingAssignmentStepActions(this);
    mapping_error->run_on(ttf_actions, &TeachingAssignmentStepActions::continueRequested, this, "import wizard next",
               &ImportWizardDialog::next);
    mapping_error->run_on(ttf_actions, &TeachingAssignmentStepActions::backRequested, this, "import wizard back",
               &ImportWizardDialog::back);
    mapping_error->run_on(ttf_actions, &TeachingAssignmentStepActions::cancelRequested, this, "import wizard cancel",
               &ImportWizardDialog::reject);
    stack->addWidget(ttf_actions->host(first_page, true, stack));
    stack->addWidget(ttf_actions->host(second_page, false, stack));
  } else {
    stack->addWidget(first_page.widget);
    stack->addWidget(second_page.widget);
  }

  confirmation = new ImportWizardConfirmationPage(transaction_.is_teaching_assignments(), stack);
  stack->addWidget(confirmation);
  if (transaction_.is_teaching_assignments()) {
    mapping_error->run_on(confirmation->cancel_button, &QPushButton::clicked, this,
                          "import wizard cancel", &ImportWizardDialog::reject);
    mapping_error->run_on(confirmation->back_button, &QPushButton::clicked, this,
                          "import wizard back", &ImportWizardDialog::back);
    mapping_error->run_on(confirmation->import_button, &QPushButton::clicked, this,
               "import wizard import", &ImportWizardDialog::primary);
    connect(confirmation->remove_missing, &QCheckBox::toggled, this, [this](bool checked) {
      mapping_error->run_request("import wizard removal", [this, checked] { remove_missing_changed(checked); });
    });
  }
  mapping_error->run_on(confirmation->retry_button, &QPushButton::clicked, this,
                        "import wizard retry", &ImportWizardDialog::commit);

  result_step = new ImportWizardResultStep(transaction_, projects_, guided_flow_, *mapping_error, stack, this);
  connect(result_step, &ImportWizardResultStep::openDataRequested, this, &ImportWizardDialog::openDataRequested);
  connect(result_step, &ImportWizardResultStep::openCardsRequested, this, &ImportWizardDialog::openCardsRequested);
  connect(result_step, &ImportWizardResultStep::addTtfRequested, this, &ImportWizardDialog::addTtfRequested);
  mapping_error->run_on(result_step, &ImportWizardResultStep::finishRequested, this,
                        "import wizard close", &ImportWizardDialog::accept);
  mapping_error->run_on(result_step, &ImportWizardResultStep::cancelRequested, this,
                        "import wizard close", &ImportWizardDialog::reject);
  mapping_error->run_on(result_step, &ImportWizardResultStep::retryRequested, this,
                        "import wizard retry", &ImportWizardDialog::commit);
}

void ImportWizardDialog::connect_page(const ImportWizardHostedPage& page) {
  mapping_error->run_on(page.relay, &ImportWizardPageRelay::reviewChanged, this,
             "import wizard review changed", &ImportWizardDialog::review_changed);
  if (page.shows_own_failures) return;
  connect(page.relay, &ImportWizardPageRelay::requestFailed, this, [this](const QString& message) {
    run_guarded("import wizard request failed", [this, &message] { mapping_error->show_failure(message); });
  });
}

int ImportWizardDialog::exec() {
  if (!embedded_) return QDialog::exec();
  setResult(QDialog::Rejected);
  QEventLoop loop(this);
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  show();
  loop.exec();
  return QDialog::result();
}

void ImportWizardDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  run_guarded("import wizard resize", [this, event] { apply_width_mode(event->size().width()); });
}

void ImportWizardDialog::apply_width_mode(int width_px) {
  if (!transaction_.is_teaching_assignments()) return;
  const bool rail_fits = width_px >= RAIL_MIN_WIDTH;
  rail->setVisible(!transaction_.completed() && rail_fits && !result_visible_);
  top_stepper->setVisible(!transaction_.completed() && !rail_fits && !result_visible_);
  if (first_page.arrange_metrics) first_page.arrange_metrics(width_px >= FOUR_METRICS_MIN_WIDTH ? 4 : 2);
  const bool sidebar = width_px >= SIDEBAR_MIN_WIDTH;
  if (!result_visible_) {
    confirmation->inline_summary->setVisible(!sidebar);
    live->setVisible(sidebar && current_step_ == 3);
  }
  const bool full_table = width_px >= FULL_PLAN_TABLE_MIN_WIDTH;
  for (int column : {3, 5, 7}) confirmation->plan_table->setColumnHidden(column, !full_table);
  for (int column : {6, 9}) confirmation->plan_table->setColumnHidden(column, true);
  confirmation->apply_height_mode(height() < NORMAL_SUMMARY_MIN_HEIGHT);
}

}  // namespace zorvek
