#include "ui/import/import_wizard_dialog.h"

#include "application/project/project_service.h"
#include "editing_session/import_wizard_texts.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"
#include "ui/import/import_wizard_confirmation_page.h"
#include "ui/import/import_wizard_live_summary.h"
#include "ui/import/import_wizard_page_parts.h"
#include "ui/import/import_wizard_program_pages.h"
#include "ui/import/import_wizard_result_page.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/embedded_dialog.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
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

bool is_teaching_assignment_contract(const std::optional<SourceContractId>& contract) {
  return contract && *contract == KRETA_TEACHING_ASSIGNMENTS_V1.contract_id;
}

}  // namespace

template <typename Sender, typename Signal>
void ImportWizardDialog::request_on(Sender* sender, Signal signal, const char* where,
                                    void (ImportWizardDialog::*action)()) {
  connect(sender, signal, this, [this, where, action] { guarded(where, [this, action] { (this->*action)(); }); });
}

ImportWizardDialog::ImportWizardDialog(ProjectService& projects, const QString& path,
                                       std::optional<SourceContractId> selected_contract, ReviewSession review_session,
                                       QWidget* parent, bool interactive_prompts, bool guided_flow, bool embedded,
                                       ImportWizardPages pages)
    : QDialog(parent),
      projects_(projects),
      path_(path),
      interactive_prompts_(interactive_prompts),
      guided_flow_(guided_flow),
      embedded_(embedded) {
  if (auto* master = std::get_if<ImportReviewSession>(&review_session)) {
    if (is_teaching_assignment_contract(selected_contract)) {
      throw std::logic_error("a teaching-assignment import needs a teaching-assignment review session");
    }
    master_session_ = std::make_unique<ImportReviewSession>(std::move(*master));
  } else {
    teaching_assignments_ = true;
    ttf_session_ = std::make_unique<TeachingAssignmentReviewSession>(
        std::move(std::get<TeachingAssignmentReviewSession>(review_session)));
    initial_manual_group_count_ = ttf_session_->outcome().unique_manual_decision_count();
  }

  setObjectName(QStringLiteral("ImportWizardDialog"));
  setWindowTitle(QStringLiteral("KRÉTA-import – ZORVEK Ridevuz"));
  if (embedded_) {
    embed_dialog_as_page(*this);
  } else {
    setModal(true);
    resize(1240, 740);
    setMinimumSize(980, 620);
  }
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
  header->title->setText(teaching_assignments_ ? QStringLiteral("KRÉTA tantárgyfelosztás-import")
                                               : QStringLiteral("KRÉTA törzsadat-import"));
  request_on(header, &WizardHeader::closeRequested, "import wizard close", &ImportWizardDialog::reject);
  header->setVisible(!embedded_ && !teaching_assignments_);
  outer->addWidget(header);

  top_stepper =
      named_label(QStringLiteral("1. Hatókör és feldolgozás  →  2. Csoportkapcsolatok  →  3. Import összegzése"),
                  QStringLiteral("ImportTopStepper"), this);
  top_stepper->setAlignment(Qt::AlignCenter);
  top_stepper->setAccessibleName(QStringLiteral("Importvarázsló felső lépéssora"));
  top_stepper->hide();
  outer->addWidget(top_stepper);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(14, 12, 14, teaching_assignments_ ? 0 : 12);
  body->setSpacing(14);
  rail = new WizardStepRail(teaching_assignments_ ? TTF_STEPS : STEPS, this);
  rail->setAccessibleName(QStringLiteral("Importvarázsló lépései"));
  if (teaching_assignments_) {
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
  mapping_error = new ErrorBanner(QString(), this);
  mapping_error->setFocusPolicy(Qt::StrongFocus);
  mapping_error->hide();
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
  request_on(footer, &WizardFooterBar::cancelRequested, "import wizard cancel", &ImportWizardDialog::reject);
  request_on(footer, &WizardFooterBar::backRequested, "import wizard back", &ImportWizardDialog::back);
  request_on(footer, &WizardFooterBar::nextRequested, "import wizard next", &ImportWizardDialog::next);
  request_on(footer, &WizardFooterBar::createRequested, "import wizard primary", &ImportWizardDialog::primary);
  footer->setVisible(!teaching_assignments_);
  outer->addWidget(footer);

  auto shortcut = [this](const QKeySequence& keys, const char* where, void (ImportWizardDialog::*action)()) {
    auto* item = new QShortcut(keys, this);
    item->setContext(Qt::WidgetWithChildrenShortcut);
    request_on(item, &QShortcut::activated, where, action);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), "import wizard search", &ImportWizardDialog::focus_mapping_search);
  shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), "import wizard back", &ImportWizardDialog::back);
  shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), "import wizard next", &ImportWizardDialog::next);
}

void ImportWizardDialog::build_pages(const ImportWizardPages& pages) {
  // The order matters: the first page of each kind prepares what the second one shows.
  ImportWizardPagePair hosted;
  if (teaching_assignments_) {
    if (!pages.teaching_assignments) throw std::logic_error("the import wizard has no teaching-assignment pages");
    hosted = pages.teaching_assignments(*ttf_session_, stack);
  } else {
    if (!pages.master_data) throw std::logic_error("the import wizard has no master-data pages");
    hosted = pages.master_data(*master_session_, stack);
  }
  first_page = hosted.first;
  second_page = hosted.second;
  connect_page(first_page);
  connect_page(second_page);
  if (teaching_assignments_) {
    stack->addWidget(hosted_step(first_page, true));
    stack->addWidget(hosted_step(second_page, false));
  } else {
    stack->addWidget(first_page.widget);
    stack->addWidget(second_page.widget);
  }

  confirmation = new ImportWizardConfirmationPage(teaching_assignments_, stack);
  stack->addWidget(confirmation);
  if (teaching_assignments_) {
    request_on(confirmation->cancel_button, &QPushButton::clicked, "import wizard cancel", &ImportWizardDialog::reject);
    request_on(confirmation->back_button, &QPushButton::clicked, "import wizard back", &ImportWizardDialog::back);
    request_on(confirmation->import_button, &QPushButton::clicked,
               "import wizard import", &ImportWizardDialog::primary);
    connect(confirmation->remove_missing, &QCheckBox::toggled, this, [this](bool checked) {
      guarded("import wizard removal", [this, checked] { remove_missing_changed(checked); });
    });
  }
  request_on(confirmation->retry_button, &QPushButton::clicked, "import wizard retry", &ImportWizardDialog::commit);

  if (teaching_assignments_) {
    ttf_result_page = new ImportWizardTeachingAssignmentResultPage(guided_flow_, can_add_another_ttf(), stack);
    stack->addWidget(ttf_result_page);
    request_on(ttf_result_page->new_import, &QPushButton::clicked,
               "import wizard another", &ImportWizardDialog::request_another_ttf);
    request_on(ttf_result_page->open_data, &QPushButton::clicked,
               "import wizard open cards", &ImportWizardDialog::open_data);
    request_on(ttf_result_page->close_result, &QPushButton::clicked,
               "import wizard close", &ImportWizardDialog::accept);
  } else {
    result_page = new ImportWizardResultPage(guided_flow_, stack);
    stack->addWidget(result_page);
    request_on(result_page->open_data, &QPushButton::clicked,
               "import wizard open data", &ImportWizardDialog::open_data);
    request_on(result_page->retry_button, &QPushButton::clicked, "import wizard retry", &ImportWizardDialog::commit);
    request_on(result_page->new_import, &QPushButton::clicked, "import wizard new import", &ImportWizardDialog::accept);
    // After a refusal nothing was imported: closing is a cancel, with its question.
    request_on(result_page->close_result, &QPushButton::clicked,
               "import wizard close", &ImportWizardDialog::close_result);
  }
}

QWidget* ImportWizardDialog::hosted_step(const ImportWizardHostedPage& page, bool scope_step) {
  if (page.continue_button) {
    // The page carries its own action bar; its requests reach the step machine.
    request_on(page.relay, &ImportWizardPageRelay::continueRequested, "import wizard next", &ImportWizardDialog::next);
    request_on(page.relay, &ImportWizardPageRelay::backRequested, "import wizard back", &ImportWizardDialog::back);
    request_on(page.relay, &ImportWizardPageRelay::cancelRequested,
               "import wizard cancel", &ImportWizardDialog::reject);
    if (scope_step) {
      ttf_continue_scope = page.continue_button;
      ttf_cancel = page.cancel_button;
    } else {
      ttf_continue = page.continue_button;
      ttf_back = page.back_button;
    }
    return page.widget;
  }
  auto* host = new QWidget(stack);
  auto* layout = vertical_box(host, {0, 0, 0, 0}, 0);
  page.widget->setParent(host);
  layout->addWidget(page.widget, 1);
  const ImportWizardActionBar bar = make_import_wizard_action_bar(host);
  if (scope_step) {
    ttf_cancel = new SecondaryButton(QStringLiteral("Mégse"), bar.frame);
    ttf_continue_scope = new PrimaryButton(QStringLiteral("Tovább a kapcsolatokhoz"), bar.frame);
    bar.layout->addWidget(ttf_cancel);
    bar.layout->addStretch(1);
    bar.layout->addWidget(ttf_continue_scope);
    request_on(ttf_cancel, &QPushButton::clicked, "import wizard cancel", &ImportWizardDialog::reject);
    request_on(ttf_continue_scope, &QPushButton::clicked, "import wizard next", &ImportWizardDialog::next);
  } else {
    ttf_back = new SecondaryButton(QStringLiteral("Vissza"), bar.frame);
    ttf_relation_progress = named(new QLabel(bar.frame), QStringLiteral("TeachingAssignmentRelationProgress"));
    ttf_continue = new PrimaryButton(QStringLiteral("Tovább az összegzéshez"), bar.frame);
    bar.layout->addWidget(ttf_back);
    bar.layout->addStretch(1);
    bar.layout->addWidget(ttf_relation_progress);
    bar.layout->addWidget(ttf_continue);
    request_on(ttf_back, &QPushButton::clicked, "import wizard back", &ImportWizardDialog::back);
    request_on(ttf_continue, &QPushButton::clicked, "import wizard next", &ImportWizardDialog::next);
  }
  layout->addWidget(bar.frame);
  return host;
}

void ImportWizardDialog::connect_page(const ImportWizardHostedPage& page) {
  request_on(page.relay, &ImportWizardPageRelay::reviewChanged,
             "import wizard review changed", &ImportWizardDialog::review_changed);
  if (page.shows_own_failures) return;
  connect(page.relay, &ImportWizardPageRelay::requestFailed, this, [this](const QString& message) {
    run_guarded("import wizard request failed", [this, &message] { mapping_failure(message); });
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
  if (!teaching_assignments_) return;
  const bool rail_fits = width_px >= RAIL_MIN_WIDTH;
  rail->setVisible(!completed_ && rail_fits && !result_visible_);
  top_stepper->setVisible(!completed_ && !rail_fits && !result_visible_);
  if (first_page.arrange_metrics) first_page.arrange_metrics(width_px >= FOUR_METRICS_MIN_WIDTH ? 4 : 2);
  const bool sidebar = width_px >= SIDEBAR_MIN_WIDTH;
  if (!result_visible_) {
    confirmation->inline_summary->setVisible(!sidebar);
    live->setVisible(sidebar && current_step_ == 3);
  }
  const bool full_table = width_px >= FULL_PLAN_TABLE_MIN_WIDTH;
  for (int column : {3, 5, 7}) confirmation->plan_table->setColumnHidden(column, !full_table);
  for (int column : {6, 9}) confirmation->plan_table->setColumnHidden(column, true);
  apply_ttf_confirmation_height_mode(height());
}

void ImportWizardDialog::apply_ttf_confirmation_height_mode(int height_px) {
  if (!confirmation || !confirmation->teaching_assignments) return;
  confirmation->apply_height_mode(height_px < NORMAL_SUMMARY_MIN_HEIGHT);
}

}  // namespace zorvek
