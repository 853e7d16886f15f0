/*
 * Drives an import from review to commit as one dialog, for two kinds of source: master data and
 * teaching assignments. The hosted pages record decisions in the session held by transaction_.
 * Leaving the review turns that session into a plan, the confirmation page shows the plan, and
 * commit() writes it and moves on to a result page. Both kinds share one page stack and the same
 * next, back, primary and commit methods, but number their steps differently on it. What may
 * happen at a given moment depends on current_step_, result_visible_, commit_in_progress_ and
 * transaction_.completed(), which the handlers check before acting. A changed review drops the
 * plan, so a plan has to be built again before a commit.
 */
#include "ui/import/import_wizard_dialog.h"

#include "application/project/project_service.h"
#include "domain/errors.h"
#include "editing_session/import_wizard_texts.h"
#include "importing/import_errors.h"
#include "importing/services/master_data_commit.h"
#include "local_logging/library_log.h"
#include "ui/import/import_wizard_confirmation_page.h"
#include "ui/import/import_wizard_error_line.h"
#include "ui/import/import_wizard_live_summary.h"
#include "ui/import/import_wizard_page_parts.h"
#include "ui/import/import_wizard_program_pages.h"
#include "ui/import/import_wizard_result_page.h"
#include "ui/import/import_wizard_result_step.h"
#include "ui/import/teaching_assignment_scope_names.h"
#include "ui/import/teaching_assignment_scope_page.h"
#include "ui/import/teaching_assignment_step_actions.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/page_or_modal_dialog.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/wizard_bars.h"
#include "ui_system/components/wizard_steps.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace zorvek {

namespace {

// Widths and heights in pixels, compared in apply_width_mode(). A width equal to a limit already
// counts as wide enough: at 1300 px the rail and four metrics in a row fit, while the sidebar and
// the full plan table do not.
constexpr int RAIL_MIN_WIDTH = 1200;
constexpr int FOUR_METRICS_MIN_WIDTH = 1100;
constexpr int SIDEBAR_MIN_WIDTH = 1440;
constexpr int FULL_PLAN_TABLE_MIN_WIDTH = 1400;
constexpr int NORMAL_SUMMARY_MIN_HEIGHT = 650;

}  // namespace

// The transaction takes over the review session before any widget is built, because build_ui()
// asks it which kind of import this is.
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
  // The program's own pages step in when neither factory was given. With one factory given the
  // other stays empty, and build_pages() throws if that empty one is needed.
  if (!pages.master_data && !pages.teaching_assignments) pages = import_wizard_program_pages(projects_);
  build_ui(pages);
  // Comes last: showing a step touches the rail, stack, footer, live summary and confirmation
  // page, which exist once build_ui() has returned.
  show_step(1);
}

ImportWizardDialog::~ImportWizardDialog() = default;

void ImportWizardDialog::set_source_title(const QString& title) {
  header->title->setText(title);
  setWindowTitle(QStringLiteral("%1 – ZORVEK Ridevuz").arg(title));
  setAccessibleName(QStringLiteral("Háromlépéses importvarázsló: %1").arg(title));
}

// Has no effect when the result step holds no master page.
void ImportWizardDialog::set_next_step(const QString& text) {
  if (result_step->master_page != nullptr) result_step->master_page->set_next_step(text);
}

// Creation order matters here. The error line must exist before build_pages(), which routes the
// pages' signals through it, while the live summary and footer come after the pages. A page must
// therefore not report a changed review while it is being built, since that handler writes to the
// live summary.
void ImportWizardDialog::build_ui(const ImportWizardPages& pages) {
  auto* outer = vertical_box(this, {0, 0, 0, 0}, 0);

  header = new WizardHeader(this);
  header->title->setText(transaction_.is_teaching_assignments() ? QStringLiteral("KRÉTA tantárgyfelosztás-import")
                                               : QStringLiteral("KRÉTA törzsadat-import"));
  // Hidden for an embedded wizard and for teaching assignments, yet still created:
  // set_source_title() writes to its title in either case.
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
  // The teaching-assignment kind gets no bottom margin; its footer is hidden and its buttons sit
  // inside the pages, down to the lower edge.
  body->setContentsMargins(14, 12, 14, transaction_.is_teaching_assignments() ? 0 : 12);
  body->setSpacing(14);
  rail = new WizardStepRail(transaction_.is_teaching_assignments() ? TTF_STEPS : STEPS, this);
  rail->setAccessibleName(QStringLiteral("Importvarázsló lépései"));
  if (transaction_.is_teaching_assignments()) {
    rail->setProperty("importRail", true);
    ttf_rail_progress = named_label(QStringLiteral("1 / 3 · Hatókör és feldolgozás"),
                                    QStringLiteral("TeachingAssignmentRailProgress"), rail);
    ttf_rail_progress->setAccessibleName(QStringLiteral("Importfolyamat aktuális lépése"));
    // Index 0 puts the progress text above the step items. If the rail's layout is not a box
    // layout, the label is left outside it.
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
  // The stretch of 1 gives the spare height to the pages, so the error line above takes just what
  // its text needs.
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
  // Teaching assignments are steered by the buttons of ttf_actions and of the confirmation page
  // instead.
  footer->setVisible(!transaction_.is_teaching_assignments());
  outer->addWidget(footer);

  auto shortcut = [this](const QKeySequence& keys, const char* where, void (ImportWizardDialog::*action)()) {
    auto* item = new QShortcut(keys, this);
    // The keys work while the focus is on the wizard or one of its children. This matters when it
    // is embedded, where a window-wide shortcut would also fire for widgets outside it.
    item->setContext(Qt::WidgetWithChildrenShortcut);
    mapping_error->run_on(item, &QShortcut::activated, this, where, action);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), "import wizard search", &ImportWizardDialog::focus_mapping_search);
  shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), "import wizard back", &ImportWizardDialog::back);
  shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), "import wizard next", &ImportWizardDialog::next);
}

// Fills the stack in the order that the step methods rely on: 0 and 1 are the hosted pages, 2 is
// the confirmation, and 3 is the index selected for a result. Adding a page in between shifts
// every index used in show_ttf_step(), show_master_step() and show_ttf_result().
void ImportWizardDialog::build_pages(const ImportWizardPages& pages) {
  // The order matters: the first page of each kind prepares what the second one shows.
  ImportWizardPagePair hosted;
  if (transaction_.is_teaching_assignments()) {
    // A missing factory is a programming fault, so it ends the construction of the dialog instead
    // of showing an empty wizard.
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
    // The stack receives the host widget that carries the step's action buttons, not the page's
    // own widget; second_page.widget still refers to the page itself.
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
    // The toggled signal also fires when code calls setChecked(), so each place that sets this box
    // from code blocks its signals first.
    connect(confirmation->remove_missing, &QCheckBox::toggled, this, [this](bool checked) {
      mapping_error->run_request("import wizard removal", [this, checked] { remove_missing_changed(checked); });
    });
  }
  // Goes straight to commit() without the step check in primary(); commit() has its own guards
  // against a missing plan and a second run.
  mapping_error->run_on(confirmation->retry_button, &QPushButton::clicked, this,
                        "import wizard retry", &ImportWizardDialog::commit);

  result_step = new ImportWizardResultStep(transaction_, projects_, guided_flow_, *mapping_error, stack, this);
  // These four requests are passed on as the dialog's own signals; the wizard neither closes nor
  // changes step for them here.
  connect(result_step, &ImportWizardResultStep::openDataRequested, this, &ImportWizardDialog::openDataRequested);
  connect(result_step, &ImportWizardResultStep::openCardsRequested, this, &ImportWizardDialog::openCardsRequested);
  connect(result_step, &ImportWizardResultStep::addTtfRequested, this, &ImportWizardDialog::addTtfRequested);
  connect(result_step, &ImportWizardResultStep::newImportRequested, this, &ImportWizardDialog::newImportRequested);
  mapping_error->run_on(result_step, &ImportWizardResultStep::finishRequested, this,
                        "import wizard close", &ImportWizardDialog::accept);
  mapping_error->run_on(result_step, &ImportWizardResultStep::cancelRequested, this,
                        "import wizard close", &ImportWizardDialog::reject);
  mapping_error->run_on(result_step, &ImportWizardResultStep::retryRequested, this,
                        "import wizard retry", &ImportWizardDialog::commit);
}

// Every page reports changed decisions. Its failures are put on the wizard's error line unless the
// page shows them itself, which would otherwise display the same message twice.
void ImportWizardDialog::connect_page(const ImportWizardHostedPage& page) {
  mapping_error->run_on(page.relay, &ImportWizardPageRelay::reviewChanged, this,
             "import wizard review changed", &ImportWizardDialog::review_changed);
  if (page.shows_own_failures) return;
  connect(page.relay, &ImportWizardPageRelay::requestFailed, this, [this](const QString& message) {
    run_guarded("import wizard request failed", [this, &message] { mapping_error->show_failure(message); });
  });
}

// An embedded wizard is not run modally by QDialog, so a local event loop keeps the caller
// waiting. The loop ends on finished, which QDialog emits from accept() and reject(); hiding the
// widget in some other way would leave the caller waiting.
int ImportWizardDialog::exec() {
  if (!embedded_) return QDialog::exec();
  // Starts from Rejected so that a result left from an earlier run cannot be returned.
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

// Runs on every resize and whenever a teaching-assignment step is shown, since visibility depends
// on the step as well as the width. For example, at 1440 px in step 3 the live sidebar replaces
// the inline summary; at 1439 px it is the other way round. Master data keeps one arrangement at
// any width.
void ImportWizardDialog::apply_width_mode(int width_px) {
  if (!transaction_.is_teaching_assignments()) return;
  const bool rail_fits = width_px >= RAIL_MIN_WIDTH;
  rail->setVisible(!transaction_.completed() && rail_fits && !result_visible_);
  top_stepper->setVisible(!transaction_.completed() && !rail_fits && !result_visible_);
  if (first_page.arrange_metrics) first_page.arrange_metrics(width_px >= FOUR_METRICS_MIN_WIDTH ? 4 : 2);
  const bool sidebar = width_px >= SIDEBAR_MIN_WIDTH;
  // Once the result is showing, a resize must not bring back the sidebar that show_ttf_result()
  // hid.
  if (!result_visible_) {
    confirmation->inline_summary->setVisible(!sidebar);
    live->setVisible(sidebar && current_step_ == 3);
  }
  const bool full_table = width_px >= FULL_PLAN_TABLE_MIN_WIDTH;
  // Columns 3, 5 and 7 come back from 1400 px upwards, whereas 6 and 9 stay hidden at every width.
  for (int column : {3, 5, 7}) confirmation->plan_table->setColumnHidden(column, !full_table);
  for (int column : {6, 9}) confirmation->plan_table->setColumnHidden(column, true);
  confirmation->fit_plan_columns();
  confirmation->apply_height_mode(height() < NORMAL_SUMMARY_MIN_HEIGHT);
}

// The wizard's step machine: showing a step, the plan at the step boundary, the one commit,
// and closing.
namespace {

// The Hungarian words of the refusal behind an import's failure (a name that the project already
// holds, a case twin), when the project's own checks gave it; the import's own codes are not
// shown to a person.
QString refusal_reason(const ImportCoreError& error) {
  // Rethrowing a null exception pointer is undefined, so an error without a cause ends here with
  // an empty reason.
  if (!error.cause()) return {};
  try {
    // The cause is held as an exception pointer, and throwing it again is the way to learn its
    // type. The first handler turns a nested import error into an empty string before the
    // ZorvekError handler could return its message.
    std::rethrow_exception(error.cause());
  } catch (const ImportCoreError&) {
    return {};
  } catch (const ZorvekError& refusal) {
    return refusal.message();
  } catch (...) {
    return {};
  }
}


// build_ui() gives top_stepper this same wording as its first text, so a change has to be made in
// both places.
const QString TTF_STEPPER_FULL =
    QStringLiteral("1. Hatókör és feldolgozás  →  2. Csoportkapcsolatok  →  3. Import összegzése");
const QString PLAN_REFUSED = QStringLiteral("A folytatáshoz javítsd a jelzett bizonytalan, hiányos vagy blokkolt sorokat.");

// Takes steps 1 to 3, counted from one, while the list counts from zero: step 2 gives "2 / 3 · "
// and the name in TTF_STEPS[1]. Any other step would read outside the expected entries.
QString step_progress(int step) {
  return QStringLiteral("%1 / 3 · %2").arg(QString::number(step), TTF_STEPS[step - 1].first);
}

// Finds the title by its object name at any depth in the page. Without such a label the focus
// stays where it was.
void focus_page_title(QWidget* page) {
  if (!page) return;
  if (auto* title = page->findChild<QLabel*>(QStringLiteral("WizardPageTitle"))) title->setFocus(Qt::OtherFocusReason);
}

}  // namespace

// The single way into a numbered step. A step outside the range is pulled in, so 0 becomes 1 and 5
// becomes 3. The error line is cleared here, which means a message meant to stay visible has to be
// shown after this call or without it.
void ImportWizardDialog::show_step(int step) {
  current_step_ = std::clamp(step, 1, 3);
  mapping_error->hide();
  if (transaction_.is_teaching_assignments()) {
    show_ttf_step();
  } else {
    show_master_step();
  }
  // Reads the stack's current page, so it has to follow the branch above that selects it.
  focus_page_title(stack->currentWidget());
}

void ImportWizardDialog::show_ttf_step() {
  // Cleared before apply_width_mode() runs below, which keeps the rail and stepper hidden as long
  // as a result is marked visible.
  result_visible_ = false;
  stack->setCurrentIndex(current_step_ - 1);
  rail->mark_current(current_step_ - 1);
  top_stepper->setText(width() < 1200 ? step_progress(current_step_) : TTF_STEPPER_FULL);
  ttf_rail_progress->setText(step_progress(current_step_));
  footer->hide();
  apply_width_mode(width());
  if (transaction_.is_teaching_assignments()) {
    ttf_actions->follow_review(first_page, second_page, *transaction_.teaching_assignment_session(),
                               transaction_.initial_manual_group_count());
  }
  update_live();
  ttf_actions->mark_default(current_step_);
  // Makes the import button the dialog's default in step 3 alone, so that Enter in an earlier step
  // does not reach it.
  confirmation->import_button->setDefault(current_step_ == 3);
}

// Master data starts at stack index 1, so its steps 1, 2 and 3 show the second hosted page, the
// confirmation and the result. The hosted page at index 0 is not shown by any step. The rail still
// counts from zero, hence the different arithmetic on the next line.
void ImportWizardDialog::show_master_step() {
  stack->setCurrentIndex(current_step_);
  rail->mark_current(current_step_ - 1);
  // Step 3 without a completed transaction means the commit was refused. Back and cancel then
  // remain available, while after a success only the primary button is left in the footer.
  const bool failed_result = current_step_ == 3 && !transaction_.completed();
  footer->back_button->setVisible(current_step_ == 2 || failed_result);
  footer->next_button->setVisible(current_step_ == 1);
  footer->cancel_button->setVisible(current_step_ < 3 || failed_result);
  // After a refusal the result page offers its own retry; the footer's primary button
  // stays for what its text says.
  footer->create_button->setVisible(current_step_ == 2 || (current_step_ == 3 && transaction_.completed()));
  // A blocked plan disables the button in step 2. The other steps enable it again, otherwise it
  // could stay grey when it serves as the closing button.
  footer->create_button->setEnabled(current_step_ != 2 || !transaction_.master_blocked());
  if (current_step_ == 2) {
    footer->create_button->setText(QStringLiteral("Importálás"));
  } else if (current_step_ == 3) {
    footer->create_button->setText(guided_flow_ ? QStringLiteral("Tovább a következő adattípushoz")
                                                : QStringLiteral("Bezárás"));
  }
  // After an import the footer's primary button closes the wizard; a second "Bezárás" on the
  // page beside it would only make the person wonder which one to press.
  if (result_step != nullptr && result_step->master_page != nullptr) {
    result_step->master_page->close_result->setVisible(!(current_step_ == 3 && transaction_.completed() && !guided_flow_));
  }
  footer->show();
  live->setVisible(current_step_ >= 2 && transaction_.groups_contract());
  update_live();
}

// Shows the result outside the numbered steps: current_step_ stays as it was, and result_visible_
// is what makes next(), back() and the search shortcut do nothing from now on.
void ImportWizardDialog::show_ttf_result() {
  result_visible_ = true;
  stack->setCurrentIndex(3);
  rail->hide();
  top_stepper->hide();
  live->hide();
  footer->hide();
  mapping_error->hide();
  result_step->teaching_assignment_page->title->setFocus(Qt::OtherFocusReason);
}

// Teaching assignments may skip a step: with 0 rows needing review, step 1 builds the plan and
// goes to step 3, while with 4 such rows it opens step 2 first. Master data has one move, from
// step 1 to its confirmation in step 2. The wizard stays on its step whenever a check or the plan
// is refused.
void ImportWizardDialog::next() {
  if (transaction_.completed() || result_visible_) return;
  if (transaction_.is_teaching_assignments()) {
    if (current_step_ == 3) return;
    if (current_step_ == 1) {
      // A scope that is not chosen and a scope with errors in its outcome get the same message,
      // and both stop here before any class or review check.
      if (!transaction_.teaching_assignment_session()->scope() || transaction_.teaching_assignment_session()->outcome().error_count() > 0) {
        mapping_error->show_failure(QStringLiteral("Válassz érvényes intézményegységet és feladatellátási helyet."));
        return;
      }
      if (const std::optional<QString> refusal =
              classes_outside_site_refusal(*transaction_.teaching_assignment_session())) {
        mapping_error->show_failure(*refusal);
        return;
      }
      if (transaction_.teaching_assignment_session()->outcome().review_required_count() > 0) {
        show_step(2);
        return;
      }
    }
    if (build_plan()) show_step(3);
    return;
  }
  // Alt+Right also ends up here, so on the confirmation step it must do nothing; importing goes
  // through primary().
  if (current_step_ != 1) return;
  if (build_plan()) show_step(2);
}

// Returns true when a new plan is in force and on the confirmation page, and false when a refusal
// has been shown. The caller changes the step afterwards, because show_step() would clear that
// refusal.
bool ImportWizardDialog::build_plan() {
  try {
    if (transaction_.is_teaching_assignments()) {
      // A class resolved on the relations page may belong to another site as well.
      if (const std::optional<QString> refusal =
              classes_outside_site_refusal(*transaction_.teaching_assignment_session())) {
        mapping_error->show_failure(*refusal);
        return false;
      }
      // Each new plan starts without removals, so the box below is cleared to match it, even if it
      // was ticked before the user went back.
      transaction_.plan_cards(false);
      {
        const QSignalBlocker blocker(confirmation->remove_missing);
        confirmation->remove_missing->setChecked(false);
      }
      confirmation->show_card_plan(transaction_.teaching_assignment_session()->planning_project(), *transaction_.card_plan(),
                                 commit_in_progress_, transaction_.teaching_assignment_session()->joined_class_spellings_warning(),
                               transaction_.teaching_assignment_session()->row_total_warnings());
    } else {
      const std::vector<ImportCommitProblem>& problems = transaction_.plan_master();
      confirmation->show_master_plan(*transaction_.master_plan(), problems,
                                     transaction_.master_session()->preview().warning_rows);
    }
  } catch (const ImportCoreError&) {
    // Covers refusals of the import engine; any other exception leaves this method and next()
    // unhandled.
    mapping_error->show_failure(PLAN_REFUSED);
    return false;
  }
  // The retry button belongs to a failed commit of the previous plan.
  confirmation->retry_button->hide();
  return true;
}

// Plans again with the new choice and redraws the confirmation page from it. The guards keep a
// plan from being exchanged while it is being committed, or outside the step that shows it.
void ImportWizardDialog::remove_missing_changed(bool checked) {
  if (!transaction_.is_teaching_assignments() || current_step_ != 3 || result_visible_ || commit_in_progress_) return;
  try {
    transaction_.plan_cards(checked);
  } catch (const ImportCoreError&) {
    // The plan in force stays, and so does the box that matches it.
    {
      const QSignalBlocker blocker(confirmation->remove_missing);
      // With no plan at all the box ends up unchecked. Without the blocker this correction would
      // emit toggled and ask for yet another plan.
      confirmation->remove_missing->setChecked(transaction_.card_plan() && transaction_.card_plan()->remove_missing_assignments);
    }
    mapping_error->show_failure(
        QStringLiteral("A reimport változáslistája már nem aktuális. Lépj vissza, és ellenőrizd újra a kapcsolatokat."));
    return;
  }
  confirmation->show_card_plan(transaction_.teaching_assignment_session()->planning_project(), *transaction_.card_plan(),
                               commit_in_progress_, transaction_.teaching_assignment_session()->joined_class_spellings_warning(),
                               transaction_.teaching_assignment_session()->row_total_warnings());
}

// Goes back one step at a time, so from step 3 a teaching-assignment import lands on step 2 even
// when next() had skipped it.
void ImportWizardDialog::back() {
  if (result_visible_ || transaction_.completed()) return;
  if (current_step_ >= 2) show_step(current_step_ - 1);
}

// Serves buttons whose meaning changes: it closes the wizard once there is a successful result and
// starts the commit on the confirmation step, which is 3 for teaching assignments and 2 for master
// data. On other steps it does nothing.
void ImportWizardDialog::primary() {
  if (result_visible_) {
    accept();
    return;
  }
  if (transaction_.completed()) {
    if (current_step_ == 3) accept();
    return;
  }
  const int confirmation_step = transaction_.is_teaching_assignments() ? 3 : 2;
  if (current_step_ != confirmation_step) return;
  commit();
}

// Runs the plan in force once. commit_in_progress_ turns away a second call while the first is
// running, and both failure paths clear it so that a retry can get through. A commit that returns
// normally leaves it set.
void ImportWizardDialog::commit() {
  if (transaction_.completed() || commit_in_progress_) return;
  // The kind in use has one of these two plans; both are absent before the first planning and
  // after review_changed() dropped the plan.
  if (!transaction_.master_plan() && !transaction_.card_plan()) {
    mapping_error->show_failure(QStringLiteral("Az importterv még nem készült el."));
    return;
  }
  if (!transaction_.is_teaching_assignments() && transaction_.master_blocked()) return;
  commit_in_progress_ = true;
  if (transaction_.is_teaching_assignments()) {
    confirmation->import_button->setEnabled(false);
    confirmation->import_button->setText(QStringLiteral("Importálás folyamatban…"));
  }
  try {
    if (transaction_.is_teaching_assignments()) {
      commit_ttf();
    } else {
      commit_master();
    }
  } catch (const ImportCoreError& error) {
    log_failure(library_log(), QtWarningMsg, QStringLiteral("Import commit refused"),
                std::current_exception());
    commit_failed(error.code(), refusal_reason(error));
  } catch (...) {
    // Not a refusal of the import engine: the wizard says so and stays usable.
    commit_in_progress_ = false;
    // The button is usable again only if a plan is still there and can be committed. Master data
    // has nothing to restore, since its button was not changed above.
    if (transaction_.is_teaching_assignments()) {
      confirmation->import_button->setEnabled(transaction_.card_plan() && transaction_.card_plan()->can_commit());
      confirmation->import_button->setText(QStringLiteral("Importálás"));
    }
    // Passes the same exception on, so the caller that guards the action can report it.
    throw;
  }
}

// The order counts: an exception from the transaction leaves the step untouched, and show_step()
// comes last because it reads completed() to choose the footer's buttons.
void ImportWizardDialog::commit_master() {
  transaction_.commit_master();
  result_step->show_master_success();
  show_step(3);
}

// The summary is filled before its page appears. The step number is not changed, as the result is
// not one of the three steps.
void ImportWizardDialog::commit_ttf() {
  transaction_.commit_cards();
  result_step->fill_teaching_assignment_summary();
  show_ttf_result();
}

// The two kinds differ in where a refusal appears. Teaching assignments stay on the confirmation
// page with a red banner and a retry button, while master data moves to step 3, whose page then
// shows the failure.
void ImportWizardDialog::commit_failed(const QString& code, const QString& reason) {
  commit_in_progress_ = false;
  if (transaction_.is_teaching_assignments()) {
    confirmation->import_button->setEnabled(transaction_.card_plan() && transaction_.card_plan()->can_commit());
    confirmation->import_button->setText(QStringLiteral("Importálás"));
    confirmation->set_banner(QStringLiteral("danger"), teaching_assignment_import_failure_text(code, reason));
    confirmation->retry_button->show();
    // A widget that does not accept focus would be passed over by the keyboard; with this policy
    // the banner can hold the focus given to it next.
    confirmation->banner->setFocusPolicy(Qt::StrongFocus);
    confirmation->banner->setFocus(Qt::OtherFocusReason);
    return;
  }
  result_step->show_master_failure(code, reason);
  show_step(3);
}

// The plan was made from the earlier decisions, so it is dropped here, and commit() refuses until
// next() has built another. After a completed import, late signals from the pages are ignored.
void ImportWizardDialog::review_changed() {
  if (transaction_.completed()) return;
  // A decision the page could record answers the refusal shown before it.
  mapping_error->hide();
  transaction_.drop_plan();
  update_live();
  if (transaction_.is_teaching_assignments()) {
    ttf_actions->follow_review(first_page, second_page, *transaction_.teaching_assignment_session(),
                               transaction_.initial_manual_group_count());
  }
}

// Refreshes the sidebar and, for teaching assignments, the inline summary that stands in for it in
// narrow windows. Both get the same scope text. A closed session is not read, and the texts then
// stay as they were last set.
void ImportWizardDialog::update_live() {
  const QString project_name = projects_.project().metadata.display_name;
  if (!transaction_.is_teaching_assignments()) {
    if (transaction_.master_session()->closed()) return;
    live->source->setText(transaction_.master_session()->contract().display_name_hu);
    live->rows->setText(QStringLiteral("%1 forrástétel").arg(transaction_.master_session()->preview().total_rows));
    live->decisions->setText(QStringLiteral("%1 kész · %2 ellenőrzést igényel")
                                 .arg(QString::number(transaction_.master_session()->ready_count()),
                                      QString::number(transaction_.master_session()->review_required_count())));
    live->revision->setText(QStringLiteral("Projekt: ") + project_name);
    return;
  }
  if (transaction_.teaching_assignment_session()->closed()) return;
  const TeachingAssignmentScopeNames names =
      teaching_assignment_scope_names(projects_.project(), transaction_.teaching_assignment_session()->scope());
  const QString scope_text = QStringList{names.branch, names.site, names.profile}.join(QStringLiteral(" · "));
  const qint64 review = transaction_.teaching_assignment_session()->outcome().review_required_count();
  live->source->setText(QStringLiteral("KRÉTA tantárgyfelosztás"));
  live->rows->setText(QStringLiteral("%1 forrástétel").arg(transaction_.teaching_assignment_session()->total_count()));
  // The second number is how many manual groups have been settled: 5 at the start and 2 still open
  // gives 3. A changed scope can raise the open count above the first one, for example to 6, and
  // the lower bound then shows 0 instead of -1.
  live->decisions->setText(QStringLiteral("%1 automatikusan rendezve · %2 kézi döntés után kész")
                               .arg(QString::number(transaction_.teaching_assignment_session()->ready_count()),
                                    QString::number(std::max<qint64>(0, transaction_.initial_manual_group_count() - review))));
  live->revision->setText(QStringLiteral("Projekt: ") + project_name + QLatin1Char('\n') + scope_text);
  confirmation->inline_scope->setText(scope_text);
  confirmation->inline_project->setText(
      QStringLiteral("%1 forrástétel · Projekt: %2").arg(QString::number(transaction_.teaching_assignment_session()->total_count()), project_name));
}

void ImportWizardDialog::focus_mapping_search() {
  if (transaction_.completed() || result_visible_) return;
  // Steps 2 and 1 both stand for stack index 1, the second hosted page. The search field gets the
  // focus after show_step(), which would otherwise move it to the page title.
  show_step(transaction_.is_teaching_assignments() ? 2 : 1);
  if (second_page.focus_search) second_page.focus_search();
}

// Common end for cancel, the close request and the window's close event. Declining the question
// returns with the session and the dialog untouched, and closeEvent() relies on that.
void ImportWizardDialog::reject() {
  // After a successful commit the import is in the project whichever way the wizard is
  // closed, so it ends accepted and the main window reports it.
  if (transaction_.completed()) {
    accept();
    return;
  }
  if (interactive_prompts_ && transaction_.has_decisions()) {
    if (!confirm_with_yes(this, QStringLiteral("Import megszakítása"),
                          QStringLiteral("Eldobja a csak memóriában lévő importdöntéseket?"))) return;
  }
  // The session is closed before QDialog announces the result, so code reacting to finished
  // already finds it closed.
  transaction_.close_session();
  QDialog::reject();
}

void ImportWizardDialog::accept() {
  transaction_.close_session();
  QDialog::accept();
}

void ImportWizardDialog::closeEvent(QCloseEvent* event) {
  run_guarded("import wizard close event", [this] { reject(); });
  // Visibility tells how reject() ended: a finished dialog is hidden, while a declined question or
  // a failure leaves it on screen, and the close event is then refused.
  if (isVisible()) {
    event->ignore();
  } else {
    event->accept();
  }
}

// On the relations step, Left and Right switch between the two segments while one of their buttons
// has the focus. Everything else goes to QDialog, which handles Escape and Enter.
void ImportWizardDialog::keyPressEvent(QKeyEvent* event) {
  bool handled = false;
  run_guarded("import wizard keys", [this, event, &handled] {
    const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (!transaction_.is_teaching_assignments() || current_step_ != 2 || result_visible_ || !arrow) return;
    QWidget* focused = focusWidget();
    // The focus sits on a button inside the control, so the control is looked for as its parent.
    // Tabs that are not on the second page are left alone.
    auto* tabs = focused ? qobject_cast<SegmentedControl*>(focused->parentWidget()) : nullptr;
    if (!tabs || !second_page.widget->isAncestorOf(tabs)) return;
    QPushButton* target = tabs->button(event->key() == Qt::Key_Left ? QStringLiteral("required")
                                                                     : QStringLiteral("suggestions"));
    if (!target) return;
    target->click();
    target->setFocus(Qt::TabFocusReason);
    handled = true;
  });
  // The flag carries the outcome out of the guarded lambda, whose returns leave just the lambda.
  // If it ended early, the key still gets its default handling.
  if (handled) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace zorvek
