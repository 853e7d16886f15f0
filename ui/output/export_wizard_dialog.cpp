/*
 * Leads the user through four pages, content, settings, check and result, and asks the owner to
 * produce the output by emitting outputRequested. Each use of the choices goes through request(),
 * which reads them afresh from the first two steps. next() validates a page before leaving it and
 * runs the preflight on the way to the check page; primary() runs it again before the request goes
 * out. The owner reports back through set_processing and set_result, and while processing_ is set
 * the navigation and closing methods do nothing. show_step is where the current page, the footer
 * buttons and the focus are brought into agreement.
 */
#include "ui/output/export_wizard_dialog.h"

#include "ui/output/export_wizard_parts.h"

#include "ui_system/components/badges.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/components/vertical_scroll.h"
#include "ui_system/components/wizard_bars.h"
#include "ui_system/components/wizard_steps.h"
#include "ui_system/icons.h"
#include "ui_system/responsive.h"
#include "ui_system/tokens.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

// The rail shows these in order, and the pages added in the constructor have to follow the same
// order, because one index drives both the rail and the stack.
constexpr std::array<std::pair<const char*, const char*>, ExportWizardDialog::STEP_COUNT> STEPS{{
    {"Tartalom", "Nézet és kijelölés"},
    {"Beállítások", "Formátum és oldal"},
    {"Előnézet és ellenőrzés", "Biztonsági kapu"},
    {"Eredmény", "Elkészült kimenet"},
}};

// These texts are the captions of the summary panel and also the keys of summary_values. Renaming
// one means renaming it in update_live_summary too, or the lookup there finds no label.
const std::array<const char*, 6> SUMMARY_ROWS{"Formátum", "Tartalom", "Kijelölés", "Hét", "Dátum", "Állapot"};

const QString EMPTY_VALUE = QStringLiteral("Nincs megadva");
// Shared by the constructor, show_step and set_processing, so the button gets the same text back
// after showing progress or the close caption.
const QString MAKE_OUTPUT = QStringLiteral("Kimenet készítése");

}  // namespace

// The switch has no default branch, so a compiler that warns about unhandled enumerators points
// here when a kind is added. The last return serves values outside the enum.
QString export_kind_title(ExportKind kind) {
  switch (kind) {
    case ExportKind::PrintPreview:
      return QStringLiteral("Nyomtatási előnézet");
    case ExportKind::Print:
      return QStringLiteral("Nyomtatás");
    case ExportKind::Pdf:
      return QStringLiteral("PDF-kimenet");
    case ExportKind::HumanXlsx:
      return QStringLiteral("Excel-kimenet");
    case ExportKind::KretaTimetableXlsx:
      return QStringLiteral("KRÉTA-nak szánt órarend-XLSX");
  }
  return QString();
}

// The entity options and the two providers are moved out of the options, while the filter options
// and the initial scope are still read from them further down. The order of the body matters: the
// panel, the footer and the four steps must exist before connect_controls, and the first refresh
// comes after that.
ExportWizardDialog::ExportWizardDialog(ExportKind kind, ExportWizardOptions options, QWidget* parent)
    : QDialog(parent),
      kind_(kind),
      entity_options_(std::move(options.entity_options)),
      preflight_provider_(std::move(options.preflight_provider)),
      snapshot_provider_(std::move(options.snapshot_provider)) {
  setObjectName(QStringLiteral("ExportWizardDialog"));
  setWindowTitle(QStringLiteral("%1 – ZORVEK Ridevuz").arg(export_kind_title(kind_)));
  setModal(true);
  resize(1220, 730);
  setMinimumSize(800, 450);
  setAccessibleName(QStringLiteral("Négylépéses ZORVEK kiadási varázsló"));

  auto* outer = vertical_box(this, {0, 0, 0, 0}, 0);
  build_header(outer);

  auto* body_widget = new QWidget(this);
  body = horizontal_box(body_widget, {14, 12, 14, 12}, 12);
  QList<std::pair<QString, QString>> steps;
  for (const auto& [title, subtitle] : STEPS) steps.append({QString::fromUtf8(title), QString::fromUtf8(subtitle)});
  rail = new WizardStepRail(steps, body_widget);
  rail->setAccessibleName(QStringLiteral("Kiadási varázsló lépései"));
  stack = named(new QStackedWidget(body_widget), QStringLiteral("OutputWizardPages"));
  build_summary_panel();
  live->setParent(body_widget);
  body->addWidget(rail);
  body->addWidget(stack, 1);
  body->addWidget(live);
  outer->addWidget(body_widget, 1);

  footer = new WizardFooterBar(this);
  footer->layout()->setContentsMargins(18, 9, 18, 9);
  footer->cancel_button->setAccessibleDescription(QString());
  footer->create_button->setText(MAKE_OUTPUT);
  footer->create_button->setAccessibleName(MAKE_OUTPUT);
  outer->addWidget(footer);

  // The snapshot is asked for once, while the dialog is being built. Without a provider the
  // project counts as saved and the notice stays hidden.
  const bool unsaved = snapshot_provider_ && snapshot_provider_().dirty;
  {
    // The index must equal the position at which the page joins the stack, so these four blocks
    // cannot be reordered freely. The parent of the returned layout is the scrolled content
    // widget, which becomes the parent of the step's own widgets.
    QVBoxLayout* layout = page_shell(0, QStringLiteral("Tartalom"),
                                     QStringLiteral("Válaszd ki, mely órarendi nézetek kerüljenek a kimenetbe."));
    content_step = std::make_unique<ExportWizardContentStep>(kind_, options.filter_options, unsaved,
                                                             layout->parentWidget(), layout);
  }
  {
    QVBoxLayout* layout = page_shell(1, QStringLiteral("Beállítások"),
                                     QStringLiteral("Állítsd be a fájl, az oldal és a megjelenítés részleteit."));
    settings_step = std::make_unique<ExportWizardSettingsStep>(layout->parentWidget(), layout);
  }
  {
    QVBoxLayout* layout = page_shell(
        2, QStringLiteral("Előnézet és ellenőrzés"),
        QStringLiteral("A készítés előtt tekintsd át a pontos tartalmat és a biztonsági kaput."));
    check_step = std::make_unique<ExportWizardCheckStep>(layout->parentWidget(), layout);
  }
  {
    QVBoxLayout* layout = page_shell(3, QStringLiteral("Eredmény"),
                                     QStringLiteral("A ténylegesen elkészült kimenet ellenőrizhető adatai."));
    result_step = std::make_unique<ExportWizardResultStep>(layout->parentWidget(), layout);
  }
  settings_step->show_settings_of(kind_);
  result_step->show_rows_of(kind_);
  // Dereferences the content, settings, check and result steps, so it cannot run before all four
  // have been created.
  connect_controls();

  select_data(content_step->scope_combo, static_cast<int>(options.initial_scope));
  // Only the scope the dialog opens with decides this; scope_changed leaves the sheet settings
  // alone, so a later change of scope does not undo the user's choice.
  if (options.initial_scope == TimetableScope::Classes || options.initial_scope == TimetableScope::Teachers) {
    settings_step->prefer_wide_sheets();
  }
  // A combo box does not signal when its index stays the same, as when the initial scope is
  // already the current entry. The explicit calls make sure that the entity list and the week row
  // are set up in that case too.
  scope_changed();
  week_changed();
  show_step(0);
  // Gives the panels their widths before the first resize event arrives.
  apply_width_mode(width());
}

void ExportWizardDialog::build_header(QVBoxLayout* outer) {
  auto* header = named(new QFrame(this), QStringLiteral("WizardHeader"));
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(20, 11, 14, 11);
  auto* icon = plain_label(QStringLiteral("WizardHeaderIcon"), header);
  icon->setFixedSize(34, 34);
  icon->setAlignment(Qt::AlignCenter);
  const QString icon_kind = kind_ == ExportKind::PrintPreview || kind_ == ExportKind::Print ? QStringLiteral("print")
                                                                                           : QStringLiteral("export");
  icon->setPixmap(ZorvekIconRegistry::pixmap(icon_kind, IconRole::Navigation, QString(COLORS.teal_700), false, 26));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(1);
  auto* title = plain_text_label(QStringLiteral("WizardHeaderTitle"), export_kind_title(kind_), header);
  auto* subtitle = plain_text_label(QStringLiteral("WizardHeaderSubtitle"),
                                    QStringLiteral("Kiadási beállítások és export előtti ellenőrzés"), header);
  texts->addWidget(title);
  texts->addWidget(subtitle);
  auto* close = new IconButton(QStringLiteral("close"), QStringLiteral("Kiadási varázsló bezárása"), header);
  // Goes through cancel() like the footer button, so it does nothing while an output is being made
  // and accepts on the result page.
  connect(close, &QToolButton::clicked, this, guarded("export wizard close", [this] { cancel(); }));
  row->addWidget(icon);
  row->addLayout(texts, 1);
  row->addWidget(close);
  outer->addWidget(header);
}

void ExportWizardDialog::build_summary_panel() {
  live = named(new SummaryCard(this), QStringLiteral("OutputWizardSummary"));
  live->setMinimumWidth(250);
  live->setMaximumWidth(300);
  auto* column = vertical_box(live, {14, 14, 14, 14}, 8);
  auto* title = plain_text_label(QStringLiteral("WizardSummaryTitle"), QStringLiteral("Kimenet összegzése"), live);
  column->addWidget(title);
  for (const char* name : SUMMARY_ROWS) {
    auto* row = named(new QFrame(live), QStringLiteral("WizardSummaryRow"));
    auto* row_layout = vertical_box(row, {8, 6, 8, 6}, 2);
    auto* key = plain_text_label(QStringLiteral("WizardSummaryLabel"), QString::fromUtf8(name), row);
    auto* value = wrapped_plain_label(QStringLiteral("WizardSummaryValue"), EMPTY_VALUE, row);
    row_layout->addWidget(key);
    row_layout->addWidget(value);
    column->addWidget(row);
    // The value label is kept under its caption, which is how set_summary_value finds it again.
    summary_values.insert(QString::fromUtf8(name), value);
  }
  column->addStretch(1);
}

// Builds the frame that the pages share: a scroll area, a numbered heading, a description and a
// hidden error banner. It returns the layout below these, to which the step adds its own widgets.
// Calling it also appends the page to the stack.
QVBoxLayout* ExportWizardDialog::page_shell(int index, const QString& title, const QString& description) {
  auto* page = new QWidget(stack);
  auto* page_layout = new QVBoxLayout(page);
  page_layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = named(new QScrollArea(page), QStringLiteral("OutputWizardPageScroll"));
  make_vertical_scroll(*scroll);
  auto* content = new QWidget(scroll);
  // show_step looks the content up by this name to give it the focus. The number starts at one, so
  // index 0 becomes "OutputWizardStep1"; both places must build the name alike.
  content->setObjectName(QStringLiteral("OutputWizardStep%1").arg(index + 1));
  content->setFocusPolicy(Qt::StrongFocus);
  auto* layout = vertical_box(content, {20, 16, 20, 16}, 12);
  auto* heading = plain_text_label(QStringLiteral("WizardPageTitle"),
                                   QStringLiteral("%1. lépés – %2").arg(QString::number(index + 1), title), content);
  auto* subtitle = wrapped_plain_label(QStringLiteral("WizardPageSubtitle"), description, content);
  auto* banner = named(new ErrorBanner(QString(), content), QStringLiteral("OutputWizardValidation"));
  banner->setFocusPolicy(Qt::StrongFocus);
  banner->hide();
  // Filed under the page index, so validate_step and show_validation can reach the banner of a
  // page directly.
  validation_banners[static_cast<std::size_t>(index)] = banner;
  layout->addWidget(heading);
  layout->addWidget(subtitle);
  layout->addWidget(banner);
  scroll->setWidget(content);
  page_layout->addWidget(scroll);
  stack->addWidget(page);
  return layout;
}

void ExportWizardDialog::connect_controls() {
  connect(footer, &WizardFooterBar::cancelRequested, this, guarded("export wizard cancel", [this] { cancel(); }));
  connect(footer, &WizardFooterBar::backRequested, this, guarded("export wizard back", [this] { back(); }));
  connect(footer, &WizardFooterBar::nextRequested, this, guarded("export wizard next", [this] { next(); }));
  connect(footer, &WizardFooterBar::createRequested, this,
          guarded("export wizard primary", [this] { primary(); }));
  // The handler needs the index from the signal, so the outer lambda takes it and run_guarded is
  // called inside.
  connect(rail, &WizardStepRail::stepRequested, this,
          [this](int index) { run_guarded("export wizard rail", [&] { step_requested(index); }); });
  auto* back_key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
  connect(back_key, &QShortcut::activated, this, guarded("export wizard back key", [this] { back(); }));
  // Uses the same method as the footer button. On the check page next() returns at once, so this
  // key cannot skip the making of the output.
  auto* next_key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
  connect(next_key, &QShortcut::activated, this, guarded("export wizard next key", [this] { next(); }));

  const auto summary = guarded("export wizard summary", [this] { update_live_summary(); });
  const ExportWizardContentStep& content = *content_step;
  connect(content.scope_combo, &QComboBox::currentIndexChanged, this,
          guarded("export wizard scope", [this] { scope_changed(); }));
  connect(content.week_combo, &QComboBox::currentIndexChanged, this,
          guarded("export wizard week", [this] { week_changed(); }));
  connect(content.date_filter, &QCheckBox::toggled, this, [this](bool on) {
    run_guarded("export wizard dates", [&] {
      content_step->enable_dates(on);
      update_live_summary();
    });
  });
  connect(content.entity_list, &QListWidget::itemSelectionChanged, this, summary);
  const ExportWizardSettingsStep& settings = *settings_step;
  // The scope and week combo boxes are missing from this list because their own handlers already
  // end by refreshing the summary.
  for (ComboField* combo : {content.branch_combo, content.site_combo, content.profile_combo, content.current_week_combo,
                            settings.paper_size, settings.orientation, settings.fit_mode, settings.overwrite_policy}) {
    connect(combo, &QComboBox::currentIndexChanged, this, summary);
  }
  connect(content.validity_start, &QDateEdit::dateChanged, this, summary);
  connect(content.validity_end, &QDateEdit::dateChanged, this, summary);
  // The dialog opens no file chooser itself. It asks the owner, who hands the chosen path back
  // through set_output_path.
  connect(settings.browse_button, &QPushButton::clicked, this,
          guarded("export wizard browse", [this] { emit outputPathRequested(kind_); }));
  connect(check_step->rerun_button, &QPushButton::clicked, this,
          guarded("export wizard check", [this] { run_preflight(); }));
  connect(result_step->open_button, &QPushButton::clicked, this, [this] {
    run_guarded("export wizard open", [this] {
      // The check comes before the dereference: without a result, or with one that has no path,
      // both optionals would be read while empty.
      if (result_names_file()) emit openOutputRequested(*result_->actual_output_path);
    });
  });
  connect(result_step->folder_button, &QPushButton::clicked, this, [this] {
    run_guarded("export wizard folder", [this] {
      if (result_names_file()) emit openOutputFolderRequested(*result_->actual_output_path);
    });
  });
  connect(result_step->new_output_button, &QPushButton::clicked, this,
          guarded("export wizard new output", [this] { emit newOutputRequested(); }));
}

// The list comes first, since the summary counts the entities selected in it.
void ExportWizardDialog::scope_changed() {
  content_step->list_entities(entity_options_);
  update_live_summary();
}

void ExportWizardDialog::week_changed() {
  content_step->show_week_choice();
  update_live_summary();
}

// Nothing is cached, so two calls give different requests if a control was changed in between.
// Fields that neither step fills keep their defaults.
ExportWizardRequest ExportWizardDialog::request() const {
  ExportWizardRequest current{.kind = kind_};
  content_step->fill_request(current);
  settings_step->fill_request(current);
  return current;
}

void ExportWizardDialog::set_output_path(const std::optional<QString>& path) {
  settings_step->set_output_path(path);
  update_live_summary();
}

// Runs when the check page is entered, when the user asks for a new check and just before the
// output is requested. An empty return means that no provider was given and nothing was checked,
// not that the check passed; primary() lets such a request through and leaves the final check to
// the owner.
std::optional<ExportPreflightResult> ExportWizardDialog::run_preflight() {
  validation_banners[CHECK_STEP]->hide();
  const ExportWizardRequest current = request();
  check_step->issue_list->clear();
  if (!preflight_provider_) {
    // An older result must not survive here, because update_live_summary would go on reporting it
    // as the present state.
    last_preflight_.reset();
    check_step->show_check_left_to_owner();
    update_plan_summary();
    update_live_summary();
    return std::nullopt;
  }
  last_preflight_ = preflight_provider_(current);
  check_step->show_check(*last_preflight_);
  // The plan line is written only in this method. The way forward to the check page leads through
  // next(), which calls it, so changes made on the earlier pages show up there.
  update_plan_summary();
  update_live_summary();
  return last_preflight_;
}

// The result is stored first because result_names_file and the summary refresh inside show_step
// both read it. The processing flag is left as it is; the owner clears it with set_processing.
void ExportWizardDialog::set_result(const ExportResult& result) {
  result_ = result;
  result_step->show_result(result, result_names_file());
  show_step(RESULT_STEP);
}

// True only for a successful result with a path that is not empty. The order of the tests matters,
// since each one guards the access made by the next.
bool ExportWizardDialog::result_names_file() const {
  return result_ && result_->success && result_->actual_output_path && !result_->actual_output_path->isEmpty();
}

void ExportWizardDialog::set_processing(bool processing) {
  processing_ = processing;
  footer->cancel_button->setEnabled(!processing);
  footer->back_button->setEnabled(!processing && current_step_ > 0);
  // Restricted to the check page because on the result page the same button reads "Bezárás". If
  // the owner calls set_result and then set_processing(false), that caption is kept.
  if (!processing && current_step_ == CHECK_STEP) {
    footer->create_button->setEnabled(true);
    footer->create_button->setText(MAKE_OUTPUT);
  }
}

// Both branches set the same properties, so widening the window undoes what narrowing it did. The
// margins and spacing of the wide branch repeat those given in the constructor. The hidden summary
// panel is still kept up to date.
void ExportWizardDialog::apply_width_mode(int width) {
  if (responsive_policy.is_compact(width)) {
    rail->setMinimumWidth(188);
    rail->setMaximumWidth(198);
    live->hide();
    body->setContentsMargins(8, 8, 8, 8);
    body->setSpacing(8);
  } else {
    rail->setMinimumWidth(220);
    rail->setMaximumWidth(250);
    live->show();
    body->setContentsMargins(14, 12, 14, 12);
    body->setSpacing(12);
  }
}

// Works from the first two pages only. Validation is tested last because it can show a banner and
// move the focus, which must not happen while an output is being made.
void ExportWizardDialog::next() {
  if (current_step_ > 1 || processing_ || !validate_step(current_step_)) return;
  // The check runs before the page is shown, so its list and badges are already filled when it
  // appears.
  if (current_step_ + 1 == CHECK_STEP) run_preflight();
  show_step(current_step_ + 1);
}

void ExportWizardDialog::back() {
  if (processing_ || current_step_ == 0) return;
  show_step(current_step_ - 1);
}

// The rail leads backwards only: on page 2 it accepts 0 and 1 and ignores 2 and 3. Moving forward
// is left to next(), so that validation and the preflight cannot be bypassed.
void ExportWizardDialog::step_requested(int index) {
  if (processing_ || index < 0 || index >= current_step_) return;
  show_step(index);
}

// Closing from the result page counts as acceptance, since the outcome has already been shown; on
// the other pages it is a rejection.
void ExportWizardDialog::cancel() {
  if (processing_) return;
  if (current_step_ == RESULT_STEP) {
    accept();
  } else {
    reject();
  }
}

// The Escape key reaches the dialog through this virtual method without passing cancel(), so the
// flag has to be tested here as well.
void ExportWizardDialog::reject() {
  // The owner still has to hand back the outcome of a requested output.
  if (processing_) return;
  QDialog::reject();
}

// The footer's main button has two roles: it closes the dialog on the result page and starts the
// output on the check page. The first case is handled before processing_ is looked at, so the
// result page can be closed whatever the flag says.
void ExportWizardDialog::primary() {
  if (current_step_ == RESULT_STEP) {
    accept();
    return;
  }
  if (current_step_ != CHECK_STEP || processing_) return;
  // The earlier result is not reused. The project may have changed while the page was open, so the
  // decision rests on a check made at the moment of the click.
  const std::optional<ExportPreflightResult> checked = run_preflight();
  if (checked) {
    const std::vector<ExportPreflightIssue> blockers = checked->blockers();
    if (!blockers.empty()) {
      // The banner names the first blocker, while the focused list holds the whole set. Warnings
      // do not stop the output.
      show_validation(CHECK_STEP, blockers.front().message, check_step->issue_list);
      return;
    }
  }
  const ExportWizardRequest current = request();
  set_processing(true);
  footer->create_button->setEnabled(false);
  footer->create_button->setText(QStringLiteral("Készítés folyamatban…"));
  // Emitted last, with the flag already set. A directly connected owner may call set_result before
  // the emit returns, and a line placed after it would then overwrite the result page.
  emit outputRequested(current);
}

// Does not judge whether the move is allowed; the callers do that. The first page offers next, the
// second back and next, the check page back and create, and the result page only the create
// button, captioned as close.
void ExportWizardDialog::show_step(int index) {
  current_step_ = index;
  stack->setCurrentIndex(index);
  rail->mark_current(index);
  footer->back_button->setVisible(index == 1 || index == CHECK_STEP);
  footer->back_button->setEnabled(!processing_ && index > 0);
  footer->next_button->setVisible(index < CHECK_STEP);
  footer->create_button->setVisible(index >= CHECK_STEP);
  footer->create_button->setText(index == RESULT_STEP ? QStringLiteral("Bezárás") : MAKE_OUTPUT);
  // On the result page the button is enabled even during processing, because it is the one footer
  // button left to close the dialog.
  footer->create_button->setEnabled(!processing_ || index == RESULT_STEP);
  // The result step closes through its primary button alone; a second "Bezárás" beside it
  // would only leave the person wondering how the two differ.
  footer->cancel_button->setVisible(index != RESULT_STEP);
  update_live_summary();
  // Puts the focus on the new page's content rather than leaving it on a footer button that may
  // just have been hidden.
  if (QWidget* content = stack->currentWidget()->findChild<QWidget*>(QStringLiteral("OutputWizardStep%1").arg(index + 1))) {
    content->setFocus();
  }
}

// Hides the banner of the page first, so a message from an earlier attempt does not outlive its
// cause. Then it reports the first problem found and returns false; a page without rules of its
// own passes.
bool ExportWizardDialog::validate_step(int index) {
  validation_banners[static_cast<std::size_t>(index)]->hide();
  const ExportWizardRequest current = request();
  if (index == 0) {
    // The current view has no entity list to choose from, so an empty selection is valid there and
    // an error for the other scopes.
    if (current.scope != TimetableScope::CurrentView && current.selected_entity_ids.isEmpty()) {
      show_validation(0, QStringLiteral("Válassz legalább egy kiadandó elemet."), content_step->entity_list);
      return false;
    }
    // Both dates are empty when the period is switched off, and the test is then skipped. Equal
    // dates pass, giving a period of one day; 2 May to 1 May is refused.
    if (current.validity_start && current.validity_end && *current.validity_start > *current.validity_end) {
      show_validation(0, QStringLiteral("A kezdő dátum nem lehet későbbi a záró dátumnál."),
                      content_step->validity_start);
      return false;
    }
  } else if (index == 1 && writes_file(kind_) && !current.output_path) {
    // Asked only of kinds that write a file. The focus goes to the browse button, with which the
    // missing path can be supplied.
    show_validation(1, QStringLiteral("Válassz célfájlt a folytatáshoz."), settings_step->browse_button);
    return false;
  }
  return true;
}

// The focus moves to the control where the problem can be put right, not to the banner. The
// banner's accessible name repeats the message with a prefix that marks it as an error.
void ExportWizardDialog::show_validation(int step, const QString& message, QWidget* focus) {
  ErrorBanner* banner = validation_banners[static_cast<std::size_t>(step)];
  banner->setText(message);
  banner->setAccessibleName(QStringLiteral("Hiba: %1").arg(message));
  banner->show();
  focus->setFocus();
}

void ExportWizardDialog::update_plan_summary() {
  const ExportWizardRequest current = request();
  // A PDF of the classes for both weeks, with no target and no draft mark, reads "PDF-kimenet ·
  // Osztályok · A és B hét · nincs célfájl · végleges".
  check_step->plan_summary->setText(QStringList{export_kind_title(kind_), content_step->scope_combo->currentText(),
                                                content_step->week_combo->currentText(),
                                    current.output_path.value_or(QStringLiteral("nincs célfájl")),
                                    current.draft ? QStringLiteral("TERVEZET") : QStringLiteral("végleges")}
                            .join(QStringLiteral(" · ")));
}

// The row must be one of SUMMARY_ROWS. An empty value is replaced by the placeholder, so the label
// is never left blank.
void ExportWizardDialog::set_summary_value(const QString& row, const QString& value) {
  summary_values[row]->setText(value.isEmpty() ? EMPTY_VALUE : value);
}

void ExportWizardDialog::update_live_summary() {
  // The summary card and the first step are both read below, so there is nothing to refresh until
  // the two exist.
  if (live == nullptr || !content_step) return;
  const ExportWizardContentStep& content = *content_step;
  set_summary_value(QStringLiteral("Formátum"), export_kind_title(kind_));
  set_summary_value(QStringLiteral("Tartalom"), content.scope_combo->currentText());
  set_summary_value(QStringLiteral("Kijelölés"),
                    content.scope() == TimetableScope::CurrentView
                        ? QStringLiteral("Aktuális kijelölés")
                        : QStringLiteral("%1 elem").arg(content.entity_list->selectedItems().size()));
  set_summary_value(QStringLiteral("Hét"), content.week_combo->currentText());
  const QString date_format = QStringLiteral("yyyy.MM.dd.");
  set_summary_value(QStringLiteral("Dátum"), content.date_filter->isChecked()
                                                 ? QStringLiteral("%1 – %2").arg(
                                                       content.validity_start->date().toString(date_format),
                                                       content.validity_end->date().toString(date_format))
                                                 : QStringLiteral("Nincs dátumszűrés"));
  // The latest stage reached decides: a result outranks a preflight, and without either the output
  // waits for its check. A clean preflight followed by a failed output therefore reads
  // "Sikertelen". Warnings alone still give "Kész", since only blockers are looked at.
  QString state = QStringLiteral("Ellenőrzésre vár");
  if (result_) {
    state = result_->success ? QStringLiteral("Elkészült") : QStringLiteral("Sikertelen");
  } else if (last_preflight_) {
    state = last_preflight_->blockers().empty() ? QStringLiteral("Kész") : QStringLiteral("Blokkolva");
  }
  set_summary_value(QStringLiteral("Állapot"), state);
}

// Covers the window's own close button, so the dialog stays open until the owner has finished with
// the requested output.
void ExportWizardDialog::closeEvent(QCloseEvent* event) {
  if (processing_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void ExportWizardDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Called on each resize, not just when the threshold is crossed; applying the same mode again
  // sets the same values.
  run_guarded("export wizard resize", [this] { apply_width_mode(width()); });
}

}  // namespace zorvek
