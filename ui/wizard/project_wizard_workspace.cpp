// The step wizard's frame: the route of steps, the rail, Next, Back and Create with their
// checks, the page banners, cancelling with its question, the keys and the width modes, and
// the wiring of the pages over the shared draft.
#include "ui/wizard/project_wizard_workspace.h"

#include "application/wizard/project_wizard_service.h"
#include "domain/errors.h"
#include "ui/wizard/embedded_run.h"
#include "ui/wizard/wizard_days_page.h"
#include "ui/wizard/wizard_profiles_page.h"
#include "ui/wizard/wizard_project_page.h"
#include "ui/wizard/wizard_structure_page.h"
#include "ui/wizard/wizard_summary_page.h"
#include "ui/wizard/wizard_summary_texts.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box.h"
#include "ui_system/components/page_or_modal_dialog.h"
#include "ui_system/components/wizard_bars.h"
#include "ui_system/components/wizard_cards.h"
#include "ui_system/components/wizard_steps.h"
#include "ui_system/components/wizard_summary.h"
#include "ui_system/responsive.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

QString bullet_lines(const StepMessages& messages) {
  QStringList lines;
  for (const auto& [key, message] : messages) lines << QStringLiteral("• ") + message;
  return lines.join(u'\n');
}

bool ask_to_discard(QWidget* parent) {
  return confirm_with_yes(parent, QStringLiteral("Új projekt megszakítása"),
                          QStringLiteral("A megadott adatok elvesznek. Bezárod a varázslót?"), QMessageBox::No);
}

}  // namespace

ProjectWizardWorkspace::ProjectWizardWorkspace(QWidget* parent, ProjectWizardOptions options)
    : QDialog(parent),
      draft(options.draft ? std::move(*options.draft) : WizardDraftState::create_default()),
      confirm_cancel(ask_to_discard),
      route_(options.active_steps),
      setup_options_(options.setup_options),
      embedded_(options.embedded),
      opening_copy_(draft) {
  setObjectName(QStringLiteral("ProjectWizardDialog"));
  setWindowTitle(QStringLiteral("Új órarend – ZORVEK Ridevuz"));
  setAccessibleName(QStringLiteral("Ötlépéses új ZORVEK-órarendprojekt varázsló"));
  // Over a main window it takes most of the window's room, within bounds.
  const QSize size = parent ? QSize(std::min(1500, std::max(1080, parent->width() - 24)),
                                    std::min(790, std::max(580, parent->height() - 110)))
                            : QSize(1460, 790);
  set_up_as_page_or_modal(*this, embedded_, size, QSize(800, 450));
  build_frame();
  load_draft();
  configure_route_presentation();
  built_ = true;
  show_step(route_.contains(options.start_step) ? options.start_step : route_.steps().front());
  apply_width_mode(width());
}

ProjectWizardWorkspace::~ProjectWizardWorkspace() = default;

int ProjectWizardWorkspace::exec() { return embedded_ ? run_embedded(*this) : QDialog::exec(); }

void ProjectWizardWorkspace::build_frame() {
  auto* outer = vertical_box(this, {0, 0, 0, 0}, 0);
  header_ = new WizardHeader(this);
  overview_toggle_ = named(new QToolButton(header_), QStringLiteral("WizardOverviewToggle"));
  overview_toggle_->setText(QStringLiteral("Projekt áttekintése"));
  overview_toggle_->setCheckable(true);
  overview_toggle_->setFocusPolicy(Qt::TabFocus);
  overview_toggle_->setAccessibleName(QStringLiteral("Projekt áttekintése panel megjelenítése"));
  if (auto* row = qobject_cast<QHBoxLayout*>(header_->layout())) {
    row->insertWidget(row->indexOf(header_->close_button), overview_toggle_);
  }
  header_->setVisible(!route_.is_main_road());
  outer->addWidget(header_);

  auto* body = named(new QWidget(this), QStringLiteral("WizardBody"));
  body_ = horizontal_box(body, {16, 12, 16, 12}, 14);
  QList<std::pair<QString, QString>> steps;
  for (int index : route_.steps()) {
    const auto& [title, subtitle] = STEP_TITLES[static_cast<std::size_t>(index)];
    steps.append({QString::fromUtf8(title), QString::fromUtf8(subtitle)});
  }
  rail_ = new WizardStepRail(steps, body);
  body_->addWidget(rail_);
  stack_ = named(new QStackedWidget(body), QStringLiteral("WizardPageStack"));
  body_->addWidget(stack_, 1);
  live_summary_ = new WizardSummaryPanel(body);
  body_->addWidget(live_summary_);
  outer->addWidget(body, 1);
  footer_ = new WizardFooterBar(this);
  outer->addWidget(footer_);

  pages_ = new WizardStepPages(draft, stack_);
  connect(pages_, &WizardStepPages::draftEdited, this, guarded("wizard draft edited", [this] { update_summary(); }));
  connect(pages_, &WizardStepPages::editRequested, this,
          [this](int step) { run_guarded("wizard summary edit", [&] { show_step(step); }); });

  connect(footer_, &WizardFooterBar::cancelRequested, this, guarded("wizard cancel", [this] { cancel(); }));
  connect(footer_, &WizardFooterBar::backRequested, this, guarded("wizard back", [this] { back(); }));
  connect(footer_, &WizardFooterBar::nextRequested, this, guarded("wizard next", [this] { next(); }));
  connect(footer_, &WizardFooterBar::createRequested, this, guarded("wizard create", [this] { create(); }));
  connect(header_, &WizardHeader::closeRequested, this, guarded("wizard close", [this] { cancel(); }));
  connect(rail_, &WizardStepRail::stepRequested, this,
          [this](int position) { run_guarded("wizard rail", [&] { step_requested(position); }); });
  connect(overview_toggle_, &QToolButton::toggled, this,
          guarded("wizard overview", [this] { apply_width_mode(width()); }));
  auto* back_key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
  connect(back_key, &QShortcut::activated, this, guarded("wizard back key", [this] { back(); }));
  auto* next_key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
  connect(next_key, &QShortcut::activated, this, guarded("wizard next key", [this] { next(); }));
}

void ProjectWizardWorkspace::load_draft() {
  pages_->load();
  update_summary();
}

void ProjectWizardWorkspace::update_summary() {
  for (const LiveSummaryRow& row : live_summary_rows(draft)) live_summary_->set_row(row.key, row.value, row.badge);
  if (current_step == 4 && stack_->currentIndex() == 4) pages_->summary_page()->refresh();
}

void ProjectWizardWorkspace::configure_route_presentation() {
  pages_->days_page()->show_teaching_periods(setup_options_.contains(QStringLiteral("multiple_teaching_periods")) ||
                                    draft.has_multiple_teaching_periods());
  if (!route_.given_by_caller()) return;
  for (int position = 0; position < route_.size(); ++position) {
    const int index = route_.at(position);
    pages_->all()[static_cast<std::size_t>(index)]->title_label()->setText(
        QStringLiteral("%1. lépés – %2").arg(QString::number(position + 1),
                                             QString::fromUtf8(PAGE_TITLES[static_cast<std::size_t>(index)])));
  }
  footer_->create_button->setText(QStringLiteral("Projekt létrehozása"));
  footer_->create_button->setAccessibleDescription(
      route_.is_main_road()
          ? QStringLiteral("Befejezi a három beállítási lépést, majd továbbvisz az adatbetöltéshez.")
          : QStringLiteral("Befejezi csak a kiválasztott eltérések beállítását, majd továbbvisz az adatbetöltéshez."));
  const bool structure_options = setup_options_.contains(QStringLiteral("multiple_sites")) ||
                                 setup_options_.contains(QStringLiteral("multiple_branches")) ||
                                 setup_options_.contains(QStringLiteral("different_schedules"));
  if (route_.contains(1) && !route_.is_main_road() && structure_options) {
    const bool branches = setup_options_.contains(QStringLiteral("multiple_branches")) ||
                          setup_options_.contains(QStringLiteral("different_schedules"));
    const bool sites = setup_options_.contains(QStringLiteral("multiple_sites"));
    QTabWidget* tabs = pages_->structure_page()->structure_tabs();
    tabs->setTabVisible(0, branches);
    tabs->setTabVisible(1, sites);
    tabs->setCurrentIndex(sites && !branches ? 1 : 0);
  }
  if (route_.contains(2)) {
    pages_->days_page()->set_period_only(!route_.is_main_road() &&
                                setup_options_.contains(QStringLiteral("multiple_teaching_periods")) &&
                                !setup_options_.contains(QStringLiteral("alternating_weeks")));
  }
}

void ProjectWizardWorkspace::show_step(int index) {
  sync_current();
  const int clamped = std::clamp(index, 0, 4);
  current_step = clamped;
  stack_->setCurrentIndex(clamped);
  const int position = route_.position_of(clamped);
  rail_->mark_current(position);
  live_summary_->set_step(clamped);
  footer_->back_button->setEnabled(position > 0);
  const bool last = position == route_.size() - 1;
  footer_->next_button->setVisible(!last);
  footer_->create_button->setVisible(last);
  if (clamped == 4) pages_->summary_page()->refresh();
  pages_->all()[static_cast<std::size_t>(clamped)]->focus_first_control();
}

void ProjectWizardWorkspace::step_requested(int position) {
  const int current = route_.position_of(current_step);
  if (position < 0 || position > current || position >= route_.size()) return;
  show_step(route_.at(position));
}

void ProjectWizardWorkspace::next() {
  const int position = route_.position_of(current_step);
  if (position >= route_.size() - 1) return;
  sync_current();
  const StepMessages problems = draft.validate_step(current_step + 1);
  if (!problems.empty()) {
    show_messages(current_step + 1, problems);
    return;
  }
  clear_inline_error(current_step + 1);
  show_step(route_.at(position + 1));
}

void ProjectWizardWorkspace::back() {
  const int position = route_.position_of(current_step);
  if (position > 0) show_step(route_.at(position - 1));
}

void ProjectWizardWorkspace::create() {
  sync_current();
  const DraftMessages problems = draft.validate_all();
  if (!problems.empty()) {
    const int step = problems.begin()->first;
    if (route_.contains(step - 1)) {
      show_step(step - 1);
      show_messages(step, problems.begin()->second);
    } else {
      show_messages(current_step + 1, problems.begin()->second);
    }
    return;
  }
  try {
    result_project = ProjectWizardService().create_project(draft);
  } catch (const ValidationError& error) {
    show_inline_error(current_step + 1, error.message());
    return;
  }
  accept();
}

void ProjectWizardWorkspace::show_messages(int step_number, const StepMessages& messages) {
  show_inline_error(step_number, bullet_lines(messages));
}

void ProjectWizardWorkspace::show_inline_error(int step_number, const QString& text) {
  page(step_number)->show_error(text);
}

void ProjectWizardWorkspace::clear_inline_error(int step_number) { page(step_number)->clear_error(); }

bool ProjectWizardWorkspace::interactive_prompts() const {
  for (const QObject* host : {static_cast<const QObject*>(parentWidget()), static_cast<const QObject*>(window())}) {
    if (!host || host == this) continue;
    const QVariant flag = host->property("interactive_prompts");
    if (flag.isValid()) return flag.toBool();
  }
  return true;
}

bool ProjectWizardWorkspace::may_discard() {
  sync_current();
  if (!changed() || !interactive_prompts()) return true;
  return confirm_cancel(this);
}

void ProjectWizardWorkspace::cancel() {
  if (may_discard()) reject();
}

void ProjectWizardWorkspace::reject() {
  result_project.reset();
  QDialog::reject();
}

void ProjectWizardWorkspace::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    run_guarded("wizard escape", [this] { cancel(); });
    return;
  }
  QDialog::keyPressEvent(event);
}

void ProjectWizardWorkspace::closeEvent(QCloseEvent* event) {
  bool discard = true;
  run_guarded("wizard close event", [&] { discard = may_discard(); });
  if (!discard) {
    event->ignore();
    return;
  }
  event->accept();
  // Finishing ends an embedded run too.
  reject();
}

void ProjectWizardWorkspace::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  run_guarded("wizard resize", [&] { apply_width_mode(event->size().width()); });
}

void ProjectWizardWorkspace::apply_width_mode(int width) {
  if (!built_) return;
  const ResponsiveMode mode = responsive_policy.mode_for(width);
  const bool compact = mode == ResponsiveMode::Compact;
  const bool wide = mode == ResponsiveMode::Wide;
  struct Frame {
    int rail_min, rail_max, summary_min, summary_max, row_height, margin_h, margin_v, spacing;
  };
  const Frame frame = compact ? Frame{200, 210, 286, 300, 52, 10, 8, 9}
                      : wide  ? Frame{270, 286, 450, 470, 68, 24, 14, 16}
                              : Frame{220, 232, 300, 320, 56, 16, 10, 12};
  rail_->setMinimumWidth(frame.rail_min);
  rail_->setMaximumWidth(frame.rail_max);
  // Just above the wide threshold the full summary would leave the page too little room for
  // the structure tables: it narrows with the window down to 380 px.
  const int summary_max = wide ? std::clamp(width - 1150, 380, frame.summary_max) : frame.summary_max;
  live_summary_->setMinimumWidth(std::min(frame.summary_min, summary_max));
  live_summary_->setMaximumWidth(summary_max);
  live_summary_->set_row_minimum_height(frame.row_height);
  body_->setContentsMargins(frame.margin_h, frame.margin_v, frame.margin_h, frame.margin_v);
  body_->setSpacing(frame.spacing);
  const bool toggle_available = compact && !header_->isHidden();
  overview_toggle_->setVisible(toggle_available);
  {
    const QSignalBlocker block(overview_toggle_);
    if (!compact) {
      overview_toggle_->setChecked(true);
    } else if (!(last_mode_ == static_cast<int>(ResponsiveMode::Compact) && toggle_available)) {
      overview_toggle_->setChecked(false);
    }
  }
  live_summary_->setVisible(!compact || (toggle_available && overview_toggle_->isChecked()));
  last_mode_ = static_cast<int>(mode);

  for (std::size_t index = 1; index < pages_->all().size(); ++index) {
    QVBoxLayout* layout = pages_->all()[index]->page_layout();
    if (wide) {
      layout->setContentsMargins(30, 24, 30, 20);
      layout->setSpacing(16);
    } else {
      layout->setContentsMargins(22, 16, 22, 12);
      layout->setSpacing(10);
    }
  }
  for (WizardStepPage* step_page : pages_->all()) step_page->apply_width_mode(mode);
}

void ProjectWizardWorkspace::sync_current() {
  if (!built_) return;
  pages_->sync();
}

}  // namespace zorvek
