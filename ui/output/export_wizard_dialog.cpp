#include "ui/output/export_wizard_dialog.h"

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

constexpr std::array<std::pair<const char*, const char*>, ExportWizardDialog::STEP_COUNT> STEPS{{
    {"Tartalom", "Nézet és kijelölés"},
    {"Beállítások", "Formátum és oldal"},
    {"Előnézet és ellenőrzés", "Biztonsági kapu"},
    {"Eredmény", "Elkészült kimenet"},
}};

const std::array<std::pair<TimetableScope, const char*>, 5> SCOPES{{
    {TimetableScope::CurrentView, "Aktuális nézet"},
    {TimetableScope::Classes, "Osztályok"},
    {TimetableScope::Teachers, "Tanárok"},
    {TimetableScope::Rooms, "Termek"},
    {TimetableScope::Subjects, "Tantárgyak"},
}};

const std::array<std::pair<WeekSelection, const char*>, 4> WEEKS{{
    {WeekSelection::Both, "A és B hét"},
    {WeekSelection::A, "A hét"},
    {WeekSelection::B, "B hét"},
    {WeekSelection::Current, "Aktuális hét"},
}};

const std::array<std::pair<OverwritePolicy, const char*>, 3> OVERWRITE_POLICIES{{
    {OverwritePolicy::Fail, "Ne írd felül"},
    {OverwritePolicy::Rename, "Új fájlnév számozással"},
    {OverwritePolicy::Replace, "Felülírás külön megerősítéssel"},
}};

// The result step's rows: key and label. What the output took in milliseconds and the
// error's code are for the diagnostics log, not for the person reading the result.
const std::array<std::pair<const char*, const char*>, 8> RESULT_ROWS{{
    {"path", "Fájl"},
    {"sha256", "SHA-256"},
    {"bytes", "Méret"},
    {"pages", "Oldalak"},
    {"sheets", "Munkalapok"},
    {"rows", "Sorok"},
    {"warnings", "Figyelmeztetések"},
    {"preflight", "Ellenőrzés"},
}};

const std::array<const char*, 6> SUMMARY_ROWS{"Formátum", "Tartalom", "Kijelölés", "Hét", "Dátum", "Állapot"};

const QString EMPTY_VALUE = QStringLiteral("Nincs megadva");
const QString DASH = QStringLiteral("—");
const QString MAKE_OUTPUT = QStringLiteral("Kimenet készítése");

bool writes_file(ExportKind kind) {
  return kind == ExportKind::Pdf || kind == ExportKind::HumanXlsx || kind == ExportKind::KretaTimetableXlsx;
}

bool is_printed(ExportKind kind) {
  return kind == ExportKind::PrintPreview || kind == ExportKind::Print || kind == ExportKind::Pdf;
}

QLabel* form_caption(const QString& text, QWidget* parent) { return plain_text_label(QString(), text, parent); }

QCheckBox* check_box(const QString& text, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setChecked(checked);
  return box;
}

QSpinBox* number_field(int minimum, int maximum, int value, const QString& suffix, const QString& name,
                       QWidget* parent) {
  auto* field = new QSpinBox(parent);
  field->setRange(minimum, maximum);
  field->setValue(value);
  field->setSuffix(suffix);
  field->setAccessibleName(name);
  return field;
}

SectionCard* section_card(QWidget* parent, QVBoxLayout** column) {
  auto* card = new SectionCard(parent);
  auto* layout = vertical_box(card, {14, 12, 14, 12}, 8);
  *column = layout;
  return card;
}

QLabel* section_title(const QString& text, QWidget* parent) {
  return plain_text_label(QStringLiteral("ZorvekSectionTitle"), text, parent);
}

void select_data(ComboField* combo, const QVariant& value) {
  const int index = combo->findData(value);
  if (index >= 0) combo->setCurrentIndex(index);
}

}  // namespace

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

ExportWizardDialog::ExportWizardDialog(ExportKind kind, ExportWizardOptions options, QWidget* parent)
    : QDialog(parent),
      kind_(kind),
      entity_options_(std::move(options.entity_options)),
      filter_options_(std::move(options.filter_options)),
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

  build_content_step();
  build_settings_step();
  build_check_step();
  build_result_step();
  apply_kind_visibility();
  connect_controls();

  select_data(scope_combo, static_cast<int>(options.initial_scope));
  if (options.initial_scope == TimetableScope::Classes || options.initial_scope == TimetableScope::Teachers) {
    paper_size->setCurrentText(QStringLiteral("A3"));
    select_data(orientation, QStringLiteral("landscape"));
    select_data(fit_mode, QStringLiteral("fit_width"));
  }
  scope_changed();
  week_changed();
  show_step(0);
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
    summary_values.insert(QString::fromUtf8(name), value);
  }
  column->addStretch(1);
}

QVBoxLayout* ExportWizardDialog::page_shell(int index, const QString& title, const QString& description) {
  auto* page = new QWidget(stack);
  auto* page_layout = new QVBoxLayout(page);
  page_layout->setContentsMargins(0, 0, 0, 0);
  auto* scroll = named(new QScrollArea(page), QStringLiteral("OutputWizardPageScroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("OutputWizardStep%1").arg(index + 1));
  content->setFocusPolicy(Qt::StrongFocus);
  auto* layout = vertical_box(content, {20, 16, 20, 16}, 12);
  auto* heading = plain_text_label(QStringLiteral("WizardPageTitle"),
                                   QStringLiteral("%1. lépés – %2").arg(QString::number(index + 1), title), content);
  auto* subtitle = wrapped_plain_label(QStringLiteral("WizardPageSubtitle"), description, content);
  auto* banner = named(new ErrorBanner(QString(), content), QStringLiteral("OutputWizardValidation"));
  banner->setFocusPolicy(Qt::StrongFocus);
  banner->hide();
  validation_banners[static_cast<std::size_t>(index)] = banner;
  layout->addWidget(heading);
  layout->addWidget(subtitle);
  layout->addWidget(banner);
  scroll->setWidget(content);
  page_layout->addWidget(scroll);
  stack->addWidget(page);
  return layout;
}

ComboField* ExportWizardDialog::filter_combo(const QString& key, const QString& all_text, QWidget* parent) {
  auto* combo = new ComboField(parent);
  combo->setAccessibleName(all_text);
  combo->addItem(all_text, QString());
  const auto found = filter_options_.find(key);
  if (found != filter_options_.end()) {
    for (const auto& [id, label] : found->second) combo->addItem(label, id);
  }
  return combo;
}

void ExportWizardDialog::build_content_step() {
  QVBoxLayout* layout = page_shell(0, QStringLiteral("Tartalom"),
                                   QStringLiteral("Válaszd ki, mely órarendi nézetek kerüljenek a kimenetbe."));
  QWidget* content = layout->parentWidget();

  QVBoxLayout* scope_column = nullptr;
  SectionCard* scope_card = section_card(content, &scope_column);
  auto* scope_form = new QFormLayout;
  scope_combo = new ComboField(scope_card);
  scope_combo->setAccessibleName(QStringLiteral("Kiadási tartalom"));
  for (const auto& [scope, text] : SCOPES) scope_combo->addItem(QString::fromUtf8(text), static_cast<int>(scope));
  scope_form->addRow(form_caption(QStringLiteral("Tartalom"), scope_card), scope_combo);
  scope_column->addLayout(scope_form);
  layout->addWidget(scope_card);

  unsaved_notice = new InfoBanner(QStringLiteral("A kimenet a még nem mentett aktuális állapotból készül."), content);
  unsaved_notice->setAccessibleName(QStringLiteral("Nem mentett projektpillanatkép"));
  unsaved_notice->setVisible(snapshot_provider_ && snapshot_provider_().dirty);
  layout->addWidget(unsaved_notice);

  QVBoxLayout* entity_column = nullptr;
  SectionCard* entity_card = section_card(content, &entity_column);
  entity_column->addWidget(section_title(QStringLiteral("Kijelölt elemek"), entity_card));
  entity_list = named(new QListWidget(entity_card), QStringLiteral("OutputEntitySelector"));
  entity_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  entity_list->setAccessibleName(QStringLiteral("Kiadandó elemek többszörös kijelölése"));
  entity_list->setMinimumHeight(140);
  entity_column->addWidget(entity_list);
  layout->addWidget(entity_card);

  QVBoxLayout* filter_column = nullptr;
  SectionCard* filter_card = section_card(content, &filter_column);
  filter_form_ = new QFormLayout;
  branch_combo = filter_combo(QStringLiteral("branch"), QStringLiteral("Minden intézményegység"), filter_card);
  site_combo = filter_combo(QStringLiteral("site"), QStringLiteral("Minden feladatellátási hely"), filter_card);
  profile_combo = filter_combo(QStringLiteral("profile"), QStringLiteral("Minden órarendi profil"), filter_card);
  week_combo = new ComboField(filter_card);
  week_combo->setAccessibleName(QStringLiteral("Kiadandó hét"));
  for (const auto& [week, text] : WEEKS) week_combo->addItem(QString::fromUtf8(text), static_cast<int>(week));
  current_week_combo = new ComboField(filter_card);
  current_week_combo->setAccessibleName(QStringLiteral("Az aktuális A vagy B hét explicit kiválasztása"));
  current_week_combo->addItem(QStringLiteral("A hét az aktuális"), QStringLiteral("A"));
  current_week_combo->addItem(QStringLiteral("B hét az aktuális"), QStringLiteral("B"));
  date_filter = check_box(QStringLiteral("Dátumtartomány használata"), false, filter_card);
  date_filter->setAccessibleName(QStringLiteral("Dátumtartomány szűrésének bekapcsolása"));
  const QDate today = QDate::currentDate();
  const auto date_field = [filter_card](const QDate& date, const QString& name) {
    auto* field = new QDateEdit(date, filter_card);
    field->setCalendarPopup(true);
    field->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
    field->setAccessibleName(name);
    return field;
  };
  validity_start = date_field(today, QStringLiteral("Kezdő dátum"));
  validity_end = date_field(today.addMonths(1), QStringLiteral("Záró dátum"));
  filter_form_->addRow(form_caption(QStringLiteral("Intézményegység"), filter_card), branch_combo);
  filter_form_->addRow(form_caption(QStringLiteral("Feladatellátási hely"), filter_card), site_combo);
  filter_form_->addRow(form_caption(QStringLiteral("Órarendi profil"), filter_card), profile_combo);
  filter_form_->addRow(form_caption(QStringLiteral("Hét"), filter_card), week_combo);
  filter_form_->addRow(form_caption(QStringLiteral("Aktuális hét"), filter_card), current_week_combo);
  filter_form_->addRow(date_filter);
  filter_form_->addRow(form_caption(QStringLiteral("Kezdete"), filter_card), validity_start);
  filter_form_->addRow(form_caption(QStringLiteral("Vége"), filter_card), validity_end);
  filter_column->addLayout(filter_form_);
  layout->addWidget(filter_card);
  layout->addStretch(1);

  // A KRÉTA workbook always states the period it is valid for.
  if (kind_ == ExportKind::KretaTimetableXlsx) {
    date_filter->setChecked(true);
    date_filter->setEnabled(false);
  }
  validity_start->setEnabled(date_filter->isChecked());
  validity_end->setEnabled(date_filter->isChecked());
}

void ExportWizardDialog::build_settings_step() {
  QVBoxLayout* layout = page_shell(1, QStringLiteral("Beállítások"),
                                   QStringLiteral("Állítsd be a fájl, az oldal és a megjelenítés részleteit."));
  QWidget* content = layout->parentWidget();

  QVBoxLayout* path_column = nullptr;
  path_card = section_card(content, &path_column);
  path_column->addWidget(section_title(QStringLiteral("Célfájl"), path_card));
  auto* path_row = new QHBoxLayout;
  output_path = new TextField(path_card);
  output_path->setReadOnly(true);
  output_path->setPlaceholderText(QStringLiteral("Válassz célfájlt…"));
  output_path->setAccessibleName(QStringLiteral("Kimeneti fájl útvonala"));
  browse_button = new SecondaryButton(QStringLiteral("Tallózás"), path_card);
  browse_button->set_icon_kind(QStringLiteral("folder"));
  path_row->addWidget(output_path, 1);
  path_row->addWidget(browse_button);
  path_column->addLayout(path_row);
  layout->addWidget(path_card);

  QVBoxLayout* settings_column = nullptr;
  SectionCard* settings_card = section_card(content, &settings_column);
  settings_form_ = new QFormLayout;
  paper_size = new ComboField(settings_card);
  paper_size->setAccessibleName(QStringLiteral("Papírméret"));
  paper_size->addItem(QStringLiteral("A4"), QStringLiteral("A4"));
  paper_size->addItem(QStringLiteral("A3"), QStringLiteral("A3"));
  orientation = new ComboField(settings_card);
  orientation->setAccessibleName(QStringLiteral("Tájolás"));
  orientation->addItem(QStringLiteral("Fekvő"), QStringLiteral("landscape"));
  orientation->addItem(QStringLiteral("Álló"), QStringLiteral("portrait"));
  margin = number_field(3, 40, 10, QStringLiteral(" mm"), QStringLiteral("Margó"), settings_card);
  font_scale = number_field(70, 140, 100, QStringLiteral(" %"), QStringLiteral("Betűméret"), settings_card);
  fit_mode = new ComboField(settings_card);
  fit_mode->setAccessibleName(QStringLiteral("Oldalméretezés"));
  fit_mode->addItem(QStringLiteral("Olvasható méret"), QStringLiteral("readable"));
  fit_mode->addItem(QStringLiteral("Oldalszélességhez igazítás"), QStringLiteral("fit_width"));
  repeat_headers = check_box(QStringLiteral("Fejlécek ismétlése"), true, settings_card);
  page_numbers = check_box(QStringLiteral("Oldalszámok"), true, settings_card);
  include_legend = check_box(QStringLiteral("Jelmagyarázat"), true, settings_card);
  include_logo = check_box(QStringLiteral("ZORVEK-logó a nyomaton"), true, settings_card);
  include_metadata = check_box(QStringLiteral("Projekt-metaadatok"), true, settings_card);
  freeze_panes = check_box(QStringLiteral("Fejlécek rögzítése az Excelben"), true, settings_card);
  split_sheets = check_box(QStringLiteral("Külön munkalap elemenként"), true, settings_card);
  grayscale = check_box(QStringLiteral("Szürkeárnyalatos, szöveges jelölésekkel"), false, settings_card);
  draft = check_box(QStringLiteral("TERVEZET készítése"), false, settings_card);
  const QString draft_note = QStringLiteral("A kimenet jól látható TERVEZET jelölést és problémaösszegzést kap.");
  draft->setToolTip(draft_note);
  draft->setAccessibleDescription(draft_note);
  overwrite_policy = new ComboField(settings_card);
  overwrite_policy->setAccessibleName(QStringLiteral("Létező célfájl kezelése"));
  for (const auto& [policy, text] : OVERWRITE_POLICIES) {
    overwrite_policy->addItem(QString::fromUtf8(text), static_cast<int>(policy));
  }
  strict_validation = check_box(QStringLiteral("Szigorú KRÉTA-ellenőrzés"), true, settings_card);
  strict_validation->setEnabled(false);
  strict_validation->setAccessibleDescription(QStringLiteral("A KRÉTA-nak szánt kimenetnél mindig kötelező."));

  settings_form_->addRow(form_caption(QStringLiteral("Papírméret"), settings_card), paper_size);
  settings_form_->addRow(form_caption(QStringLiteral("Tájolás"), settings_card), orientation);
  settings_form_->addRow(form_caption(QStringLiteral("Margó"), settings_card), margin);
  settings_form_->addRow(form_caption(QStringLiteral("Betűméret"), settings_card), font_scale);
  settings_form_->addRow(form_caption(QStringLiteral("Igazítás"), settings_card), fit_mode);
  for (QCheckBox* box : {repeat_headers, page_numbers, include_legend, include_logo, include_metadata, freeze_panes,
                         split_sheets, grayscale, draft}) {
    settings_form_->addRow(box);
  }
  settings_form_->addRow(form_caption(QStringLiteral("Ha a fájl létezik"), settings_card), overwrite_policy);
  settings_form_->addRow(strict_validation);
  settings_column->addLayout(settings_form_);
  layout->addWidget(settings_card);

  kreta_notice = new InfoBanner(
      QStringLiteral("Kísérleti / ellenőrzést igényel. A külső KRÉTA-elfogadás nincs igazolva."), content);
  kreta_notice->setAccessibleName(QStringLiteral("KRÉTA-kimenet külső elfogadási állapota"));
  layout->addWidget(kreta_notice);
  layout->addStretch(1);
}

void ExportWizardDialog::build_check_step() {
  QVBoxLayout* layout = page_shell(
      2, QStringLiteral("Előnézet és ellenőrzés"),
      QStringLiteral("A készítés előtt tekintsd át a pontos tartalmat és a biztonsági kaput."));
  QWidget* content = layout->parentWidget();
  preflight_banner =
      new InfoBanner(QStringLiteral("Az ellenőrzés a jelenlegi, csak olvasható projektpillanatképen fut."), content);
  layout->addWidget(preflight_banner);

  QVBoxLayout* check_column = nullptr;
  SectionCard* check_card = section_card(content, &check_column);
  auto* badges = new QHBoxLayout;
  blocker_badge = new StatusBadge(QStringLiteral("0 blokkoló hiba"), QStringLiteral("success"), check_card);
  warning_badge = new StatusBadge(QStringLiteral("0 figyelmeztetés"), QStringLiteral("info"), check_card);
  row_badge = new StatusBadge(QStringLiteral("0 kiadandó óra"), QStringLiteral("count"), check_card);
  rerun_button = new SecondaryButton(QStringLiteral("Ellenőrzés frissítése"), check_card);
  rerun_button->set_icon_kind(QStringLiteral("check"));
  badges->addWidget(blocker_badge);
  badges->addWidget(warning_badge);
  badges->addWidget(row_badge);
  badges->addStretch(1);
  badges->addWidget(rerun_button);
  check_column->addLayout(badges);
  issue_list = named(new QListWidget(check_card), QStringLiteral("OutputPreflightIssues"));
  issue_list->setAccessibleName(QStringLiteral("Kiadási ellenőrzés eredményei"));
  issue_list->setMinimumHeight(160);
  check_column->addWidget(issue_list);
  layout->addWidget(check_card);

  plan_summary = plain_label(QStringLiteral("ZorvekHelperText"), content);
  plan_summary->setWordWrap(true);
  plan_summary->setAccessibleName(QStringLiteral("Kiválasztott kiadási beállítások"));
  layout->addWidget(plan_summary);
  layout->addStretch(1);
}

void ExportWizardDialog::build_result_step() {
  QVBoxLayout* layout = page_shell(3, QStringLiteral("Eredmény"),
                                   QStringLiteral("A ténylegesen elkészült kimenet ellenőrizhető adatai."));
  QWidget* content = layout->parentWidget();
  result_banner = new InfoBanner(QStringLiteral("A kimenet készítése még nem indult el."), content);
  layout->addWidget(result_banner);

  QVBoxLayout* values_column = nullptr;
  SectionCard* values_card = section_card(content, &values_column);
  result_form_ = new QFormLayout;
  QFormLayout* form = result_form_;
  for (const auto& [key, label] : RESULT_ROWS) {
    auto* value = wrapped_plain_label(QString(), DASH, values_card);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setFocusPolicy(Qt::StrongFocus);
    value->setAccessibleName(QStringLiteral("Eredmény: %1").arg(QString::fromUtf8(label)));
    form->addRow(form_caption(QString::fromUtf8(label), values_card), value);
    result_values.insert(QString::fromUtf8(key), value);
  }
  values_column->addLayout(form);
  layout->addWidget(values_card);

  auto* buttons = new QHBoxLayout;
  open_button = new SecondaryButton(QStringLiteral("Fájl megnyitása"), content);
  open_button->set_icon_kind(QStringLiteral("external"));
  open_button->setEnabled(false);
  folder_button = new SecondaryButton(QStringLiteral("Mappa megnyitása"), content);
  folder_button->set_icon_kind(QStringLiteral("folder"));
  folder_button->setEnabled(false);
  new_output_button = new SecondaryButton(QStringLiteral("Újabb kimenet"), content);
  new_output_button->set_icon_kind(QStringLiteral("export"));
  buttons->addWidget(open_button);
  buttons->addWidget(folder_button);
  buttons->addStretch(1);
  buttons->addWidget(new_output_button);
  layout->addLayout(buttons);
  layout->addStretch(1);
}

// A hidden setting hides its whole form row and keeps its value for the request.
void ExportWizardDialog::apply_kind_visibility() {
  const bool file = writes_file(kind_);
  const bool printed = is_printed(kind_);
  const bool workbook = kind_ == ExportKind::HumanXlsx || kind_ == ExportKind::KretaTimetableXlsx;
  const bool kreta = kind_ == ExportKind::KretaTimetableXlsx;
  path_card->setVisible(file);
  settings_form_->setRowVisible(overwrite_policy, file);
  for (QWidget* control : std::initializer_list<QWidget*>{paper_size, orientation, margin, font_scale, fit_mode,
                                                          repeat_headers, page_numbers}) {
    settings_form_->setRowVisible(control, printed);
  }
  settings_form_->setRowVisible(freeze_panes, workbook);
  settings_form_->setRowVisible(split_sheets, kind_ == ExportKind::HumanXlsx);
  settings_form_->setRowVisible(draft, kind_ == ExportKind::PrintPreview || kind_ == ExportKind::Pdf);
  settings_form_->setRowVisible(strict_validation, kreta);
  kreta_notice->setVisible(kreta);
  result_form_->setRowVisible(result_values[QStringLiteral("pages")], printed);
  result_form_->setRowVisible(result_values[QStringLiteral("sheets")], workbook);
}

void ExportWizardDialog::connect_controls() {
  connect(footer, &WizardFooterBar::cancelRequested, this, guarded("export wizard cancel", [this] { cancel(); }));
  connect(footer, &WizardFooterBar::backRequested, this, guarded("export wizard back", [this] { back(); }));
  connect(footer, &WizardFooterBar::nextRequested, this, guarded("export wizard next", [this] { next(); }));
  connect(footer, &WizardFooterBar::createRequested, this,
          guarded("export wizard primary", [this] { primary(); }));
  connect(rail, &WizardStepRail::stepRequested, this,
          [this](int index) { run_guarded("export wizard rail", [&] { step_requested(index); }); });
  auto* back_key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
  connect(back_key, &QShortcut::activated, this, guarded("export wizard back key", [this] { back(); }));
  auto* next_key = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
  connect(next_key, &QShortcut::activated, this, guarded("export wizard next key", [this] { next(); }));

  const auto summary = guarded("export wizard summary", [this] { update_live_summary(); });
  connect(scope_combo, &QComboBox::currentIndexChanged, this,
          guarded("export wizard scope", [this] { scope_changed(); }));
  connect(week_combo, &QComboBox::currentIndexChanged, this,
          guarded("export wizard week", [this] { week_changed(); }));
  connect(date_filter, &QCheckBox::toggled, this, [this](bool on) {
    run_guarded("export wizard dates", [&] {
      validity_start->setEnabled(on);
      validity_end->setEnabled(on);
      update_live_summary();
    });
  });
  connect(entity_list, &QListWidget::itemSelectionChanged, this, summary);
  for (ComboField* combo : {branch_combo, site_combo, profile_combo, current_week_combo, paper_size, orientation,
                            fit_mode, overwrite_policy}) {
    connect(combo, &QComboBox::currentIndexChanged, this, summary);
  }
  connect(validity_start, &QDateEdit::dateChanged, this, summary);
  connect(validity_end, &QDateEdit::dateChanged, this, summary);
  connect(browse_button, &QPushButton::clicked, this,
          guarded("export wizard browse", [this] { emit outputPathRequested(kind_); }));
  connect(rerun_button, &QPushButton::clicked, this, guarded("export wizard check", [this] { run_preflight(); }));
  connect(open_button, &QPushButton::clicked, this, [this] {
    run_guarded("export wizard open", [this] {
      if (result_names_file()) emit openOutputRequested(*result_->actual_output_path);
    });
  });
  connect(folder_button, &QPushButton::clicked, this, [this] {
    run_guarded("export wizard folder", [this] {
      if (result_names_file()) emit openOutputFolderRequested(*result_->actual_output_path);
    });
  });
  connect(new_output_button, &QPushButton::clicked, this,
          guarded("export wizard new output", [this] { emit newOutputRequested(); }));
}

void ExportWizardDialog::scope_changed() {
  entity_list->clear();
  const auto scope = static_cast<TimetableScope>(scope_combo->currentData().toInt());
  const auto found = entity_options_.find(scope);
  if (found != entity_options_.end()) {
    for (const auto& [id, label] : found->second) {
      auto* item = new QListWidgetItem(label, entity_list);
      item->setData(Qt::UserRole, id);
      item->setToolTip(label);
    }
  }
  const bool current_view = scope == TimetableScope::CurrentView;
  entity_list->setEnabled(!current_view);
  entity_list->setVisible(!current_view);
  if (!current_view) entity_list->selectAll();
  update_live_summary();
}

void ExportWizardDialog::week_changed() {
  const bool current = static_cast<WeekSelection>(week_combo->currentData().toInt()) == WeekSelection::Current;
  filter_form_->setRowVisible(current_week_combo, current);
  current_week_combo->setEnabled(current);
  update_live_summary();
}

ExportWizardRequest ExportWizardDialog::request() const {
  const auto filter_ids = [](const ComboField* combo) {
    const QString id = combo->currentData().toString();
    return id.isEmpty() ? QStringList() : QStringList{id};
  };
  QStringList selected;
  for (const QListWidgetItem* item : entity_list->selectedItems()) selected << item->data(Qt::UserRole).toString();
  selected.sort();
  const bool dated = date_filter->isChecked();
  const auto week = static_cast<WeekSelection>(week_combo->currentData().toInt());
  const QString path = output_path->text();
  return ExportWizardRequest{
      .kind = kind_,
      .scope = static_cast<TimetableScope>(scope_combo->currentData().toInt()),
      .selected_entity_ids = selected,
      .branch_ids = filter_ids(branch_combo),
      .site_ids = filter_ids(site_combo),
      .profile_ids = filter_ids(profile_combo),
      .validity_start = dated ? std::optional<QDate>(validity_start->date()) : std::nullopt,
      .validity_end = dated ? std::optional<QDate>(validity_end->date()) : std::nullopt,
      .week_selection = week,
      .current_week = week == WeekSelection::Current
                          ? std::optional<QString>(current_week_combo->currentData().toString())
                          : std::nullopt,
      .page = PageSettings{.paper_size = paper_size->currentData().toString(),
                           .orientation = orientation->currentData().toString(),
                           .margin_mm = static_cast<double>(margin->value()),
                           .repeat_headers = repeat_headers->isChecked(),
                           .page_numbers = page_numbers->isChecked()},
      .layout = LayoutSettings{.fit_mode = fit_mode->currentData().toString(),
                               .font_scale_percent = font_scale->value(),
                               .include_legend = include_legend->isChecked(),
                               .include_metadata = include_metadata->isChecked(),
                               .include_logo = include_logo->isChecked(),
                               .freeze_panes = freeze_panes->isChecked(),
                               .split_sheets_by_entity = split_sheets->isChecked(),
                               .grayscale = grayscale->isChecked()},
      .output_path = path.isEmpty() ? std::nullopt : std::optional<QString>(path),
      .overwrite_policy = static_cast<OverwritePolicy>(overwrite_policy->currentData().toInt()),
      .draft = draft->isChecked(),
  };
}

void ExportWizardDialog::set_output_path(const std::optional<QString>& path) {
  const QString text = path.value_or(QString());
  output_path->setText(text);
  output_path->setToolTip(text);
  update_live_summary();
}

std::optional<ExportPreflightResult> ExportWizardDialog::run_preflight() {
  validation_banners[CHECK_STEP]->hide();
  const ExportWizardRequest current = request();
  issue_list->clear();
  if (!preflight_provider_) {
    last_preflight_.reset();
    issue_list->addItem(QStringLiteral("A tényleges ellenőrzést a kiadási vezérlő indítja el."));
    blocker_badge->set_state(QStringLiteral("0 blokkoló hiba"), QStringLiteral("success"));
    warning_badge->set_state(QStringLiteral("0 figyelmeztetés"), QStringLiteral("info"));
    row_badge->set_state(QStringLiteral("Becslésre vár"), QStringLiteral("info"));
    preflight_banner->setText(QStringLiteral("A terv elkészült; a végső ellenőrzés a készítés előtt fut le."));
    update_plan_summary();
    update_live_summary();
    return std::nullopt;
  }
  last_preflight_ = preflight_provider_(current);
  const ExportPreflightResult& result = *last_preflight_;
  for (const ExportPreflightIssue& issue : result.issues) {
    const QString marker = issue.severity == PreflightSeverity::Blocker   ? QStringLiteral("HIBA")
                           : issue.severity == PreflightSeverity::Warning ? QStringLiteral("FIGYELMEZTETÉS")
                                                                          : QStringLiteral("INFORMÁCIÓ");
    auto* item = new QListWidgetItem(QStringLiteral("%1: %2").arg(marker, issue.message), issue_list);
    item->setData(Qt::UserRole, issue.code);
  }
  if (result.issues.empty()) issue_list->addItem(QStringLiteral("Az ellenőrzés nem talált problémát."));
  const auto blockers = static_cast<int>(result.blockers().size());
  const auto warnings = static_cast<int>(result.warnings().size());
  blocker_badge->set_state(QStringLiteral("%1 blokkoló hiba").arg(blockers),
                           blockers > 0 ? QStringLiteral("danger") : QStringLiteral("success"));
  warning_badge->set_state(QStringLiteral("%1 figyelmeztetés").arg(warnings),
                           warnings > 0 ? QStringLiteral("warning") : QStringLiteral("info"));
  row_badge->set_state(QStringLiteral("%1 kiadandó óra").arg(result.placed_rows), QStringLiteral("count"));
  preflight_banner->setText(result.summary());
  update_plan_summary();
  update_live_summary();
  return last_preflight_;
}

void ExportWizardDialog::set_result(const ExportResult& result) {
  result_ = result;
  result_banner->setText(result.success ? QStringLiteral("A kimenet sikeresen elkészült.")
                                        : QStringLiteral("A kimenet nem készült el. Ellenőrizd a részleteket."));
  result_banner->setProperty("state", result.success ? QStringLiteral("success") : QStringLiteral("danger"));
  repolish(result_banner);
  const auto or_dash = [](const QString& text) { return text.isEmpty() ? DASH : text; };
  result_values[QStringLiteral("path")]->setText(or_dash(result.actual_output_path.value_or(QString())));
  result_values[QStringLiteral("sha256")]->setText(or_dash(result.sha256));
  result_values[QStringLiteral("bytes")]->setText(QStringLiteral("%1 bájt").arg(result.bytes_written));
  result_values[QStringLiteral("pages")]->setText(QString::number(result.pages));
  result_values[QStringLiteral("sheets")]->setText(QString::number(result.sheets));
  result_values[QStringLiteral("rows")]->setText(QString::number(result.rows));
  result_values[QStringLiteral("warnings")]->setText(result.warnings.isEmpty() ? QStringLiteral("Nincs")
                                                                               : result.warnings.join(u'\n'));
  result_values[QStringLiteral("preflight")]->setText(or_dash(result.preflight_summary));
  open_button->setEnabled(result_names_file());
  folder_button->setEnabled(result_names_file());
  show_step(RESULT_STEP);
}

bool ExportWizardDialog::result_names_file() const {
  return result_ && result_->success && result_->actual_output_path && !result_->actual_output_path->isEmpty();
}

void ExportWizardDialog::set_processing(bool processing) {
  processing_ = processing;
  footer->cancel_button->setEnabled(!processing);
  footer->back_button->setEnabled(!processing && current_step_ > 0);
  if (!processing && current_step_ == CHECK_STEP) {
    footer->create_button->setEnabled(true);
    footer->create_button->setText(MAKE_OUTPUT);
  }
}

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

void ExportWizardDialog::next() {
  if (current_step_ > 1 || processing_ || !validate_step(current_step_)) return;
  if (current_step_ + 1 == CHECK_STEP) run_preflight();
  show_step(current_step_ + 1);
}

void ExportWizardDialog::back() {
  if (processing_ || current_step_ == 0) return;
  show_step(current_step_ - 1);
}

void ExportWizardDialog::step_requested(int index) {
  if (processing_ || index < 0 || index >= current_step_) return;
  show_step(index);
}

void ExportWizardDialog::cancel() {
  if (processing_) return;
  if (current_step_ == RESULT_STEP) {
    accept();
  } else {
    reject();
  }
}

void ExportWizardDialog::reject() {
  // The owner still has to hand back the outcome of a requested output.
  if (processing_) return;
  QDialog::reject();
}

void ExportWizardDialog::primary() {
  if (current_step_ == RESULT_STEP) {
    accept();
    return;
  }
  if (current_step_ != CHECK_STEP || processing_) return;
  const std::optional<ExportPreflightResult> checked = run_preflight();
  if (checked) {
    const std::vector<ExportPreflightIssue> blockers = checked->blockers();
    if (!blockers.empty()) {
      show_validation(CHECK_STEP, blockers.front().message, issue_list);
      return;
    }
  }
  const ExportWizardRequest current = request();
  set_processing(true);
  footer->create_button->setEnabled(false);
  footer->create_button->setText(QStringLiteral("Készítés folyamatban…"));
  emit outputRequested(current);
}

void ExportWizardDialog::show_step(int index) {
  current_step_ = index;
  stack->setCurrentIndex(index);
  rail->mark_current(index);
  footer->back_button->setVisible(index == 1 || index == CHECK_STEP);
  footer->back_button->setEnabled(!processing_ && index > 0);
  footer->next_button->setVisible(index < CHECK_STEP);
  footer->create_button->setVisible(index >= CHECK_STEP);
  footer->create_button->setText(index == RESULT_STEP ? QStringLiteral("Bezárás") : MAKE_OUTPUT);
  footer->create_button->setEnabled(!processing_ || index == RESULT_STEP);
  // The result step closes through its primary button alone; a second "Bezárás" beside it
  // would only leave the person wondering how the two differ.
  footer->cancel_button->setVisible(index != RESULT_STEP);
  update_live_summary();
  if (QWidget* content = stack->currentWidget()->findChild<QWidget*>(QStringLiteral("OutputWizardStep%1").arg(index + 1))) {
    content->setFocus();
  }
}

bool ExportWizardDialog::validate_step(int index) {
  validation_banners[static_cast<std::size_t>(index)]->hide();
  const ExportWizardRequest current = request();
  if (index == 0) {
    if (current.scope != TimetableScope::CurrentView && current.selected_entity_ids.isEmpty()) {
      show_validation(0, QStringLiteral("Válassz legalább egy kiadandó elemet."), entity_list);
      return false;
    }
    if (current.validity_start && current.validity_end && *current.validity_start > *current.validity_end) {
      show_validation(0, QStringLiteral("A kezdő dátum nem lehet későbbi a záró dátumnál."), validity_start);
      return false;
    }
  } else if (index == 1 && writes_file(kind_) && !current.output_path) {
    show_validation(1, QStringLiteral("Válassz célfájlt a folytatáshoz."), browse_button);
    return false;
  }
  return true;
}

void ExportWizardDialog::show_validation(int step, const QString& message, QWidget* focus) {
  ErrorBanner* banner = validation_banners[static_cast<std::size_t>(step)];
  banner->setText(message);
  banner->setAccessibleName(QStringLiteral("Hiba: %1").arg(message));
  banner->show();
  focus->setFocus();
}

void ExportWizardDialog::update_plan_summary() {
  const ExportWizardRequest current = request();
  plan_summary->setText(QStringList{export_kind_title(kind_), scope_combo->currentText(), week_combo->currentText(),
                                    current.output_path.value_or(QStringLiteral("nincs célfájl")),
                                    current.draft ? QStringLiteral("TERVEZET") : QStringLiteral("végleges")}
                            .join(QStringLiteral(" · ")));
}

void ExportWizardDialog::set_summary_value(const QString& row, const QString& value) {
  summary_values[row]->setText(value.isEmpty() ? EMPTY_VALUE : value);
}

void ExportWizardDialog::update_live_summary() {
  if (live == nullptr || entity_list == nullptr || validity_end == nullptr) return;
  const auto scope = static_cast<TimetableScope>(scope_combo->currentData().toInt());
  set_summary_value(QStringLiteral("Formátum"), export_kind_title(kind_));
  set_summary_value(QStringLiteral("Tartalom"), scope_combo->currentText());
  set_summary_value(QStringLiteral("Kijelölés"),
                    scope == TimetableScope::CurrentView
                        ? QStringLiteral("Aktuális kijelölés")
                        : QStringLiteral("%1 elem").arg(entity_list->selectedItems().size()));
  set_summary_value(QStringLiteral("Hét"), week_combo->currentText());
  const QString date_format = QStringLiteral("yyyy.MM.dd.");
  set_summary_value(QStringLiteral("Dátum"), date_filter->isChecked()
                                                 ? QStringLiteral("%1 – %2").arg(
                                                       validity_start->date().toString(date_format),
                                                       validity_end->date().toString(date_format))
                                                 : QStringLiteral("Nincs dátumszűrés"));
  QString state = QStringLiteral("Ellenőrzésre vár");
  if (result_) {
    state = result_->success ? QStringLiteral("Elkészült") : QStringLiteral("Sikertelen");
  } else if (last_preflight_) {
    state = last_preflight_->blockers().empty() ? QStringLiteral("Kész") : QStringLiteral("Blokkolva");
  }
  set_summary_value(QStringLiteral("Állapot"), state);
}

void ExportWizardDialog::closeEvent(QCloseEvent* event) {
  if (processing_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void ExportWizardDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  run_guarded("export wizard resize", [this] { apply_width_mode(width()); });
}

}  // namespace zorvek
