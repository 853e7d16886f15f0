/*
 * Builds the controls for the target file, page, layout and overwriting, and reads them back into
 * an ExportWizardRequest. The controls themselves hold the state: there is no second copy of the
 * choices, and fill_request reads whatever they show at that moment. show_settings_of changes
 * visibility only, so a control hidden for a kind still delivers its value. Combo entries pair a
 * Hungarian text for the person with a data value for the request.
 */
#include "ui/output/export_wizard_settings_step.h"

#include "ui/output/export_wizard_parts.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>
#include <utility>

namespace zorvek {

namespace {

// The first entry is what a new combo selects, so Fail is the policy unless another is chosen,
// also for kinds that hide the row.
const std::array<std::pair<OverwritePolicy, const char*>, 3> OVERWRITE_POLICIES{{
    {OverwritePolicy::Fail, "Ne írd felül"},
    {OverwritePolicy::Rename, "Új fájlnév számozással"},
    {OverwritePolicy::Replace, "Felülírás külön megerősítéssel"},
}};

}  // namespace

ExportWizardSettingsStep::ExportWizardSettingsStep(QWidget* content, QVBoxLayout* layout) {
  QVBoxLayout* path_column = nullptr;
  path_card = section_card(content, &path_column);
  path_column->addWidget(section_title(QStringLiteral("Célfájl"), path_card));
  auto* path_row = new QHBoxLayout;
  output_path = new TextField(path_card);
  // Read-only blocks typing but not setText, so set_output_path can still fill the field.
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
  form_ = new QFormLayout;
  // The first entry added becomes the current one, which makes the order of the addItem calls the
  // choice of defaults: A4, landscape and readable size. Reordering them would change what an
  // untouched form asks for.
  paper_size = new ComboField(settings_card);
  paper_size->setAccessibleName(QStringLiteral("Papírméret"));
  paper_size->addItem(QStringLiteral("A4"), QStringLiteral("A4"));
  paper_size->addItem(QStringLiteral("A3"), QStringLiteral("A3"));
  orientation = new ComboField(settings_card);
  orientation->setAccessibleName(QStringLiteral("Tájolás"));
  orientation->addItem(QStringLiteral("Fekvő"), QStringLiteral("landscape"));
  orientation->addItem(QStringLiteral("Álló"), QStringLiteral("portrait"));
  // Whole millimetres from 3 to 40, starting at 10; the scale below runs from 70 to 140 percent,
  // starting at 100. The spin boxes keep entries within these limits, so fill_request has no range
  // test of its own.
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
  // One text serves both the tooltip and the accessible description, so the note reaches people
  // who can't hover as well.
  const QString draft_note = QStringLiteral("A kimenet jól látható TERVEZET jelölést és problémaösszegzést kap.");
  draft->setToolTip(draft_note);
  draft->setAccessibleDescription(draft_note);
  overwrite_policy = new ComboField(settings_card);
  overwrite_policy->setAccessibleName(QStringLiteral("Létező célfájl kezelése"));
  for (const auto& [policy, text] : OVERWRITE_POLICIES) {
    // The policy is stored as its integer value, and fill_request casts it back; the two have to
    // change together.
    overwrite_policy->addItem(QString::fromUtf8(text), static_cast<int>(policy));
  }
  strict_validation = check_box(QStringLiteral("Szigorú KRÉTA-ellenőrzés"), true, settings_card);
  // Checked and locked, the box only informs: fill_request doesn't read it.
  strict_validation->setEnabled(false);
  strict_validation->setAccessibleDescription(QStringLiteral("A KRÉTA-nak szánt kimenetnél mindig kötelező."));

  form_->addRow(form_caption(QStringLiteral("Papírméret"), settings_card), paper_size);
  form_->addRow(form_caption(QStringLiteral("Tájolás"), settings_card), orientation);
  form_->addRow(form_caption(QStringLiteral("Margó"), settings_card), margin);
  form_->addRow(form_caption(QStringLiteral("Betűméret"), settings_card), font_scale);
  form_->addRow(form_caption(QStringLiteral("Igazítás"), settings_card), fit_mode);
  // These boxes carry their own text, so each takes a whole row without a caption.
  for (QCheckBox* box : {repeat_headers, page_numbers, include_legend, include_logo, include_metadata, freeze_panes,
                         split_sheets, grayscale, draft}) {
    form_->addRow(box);
  }
  form_->addRow(form_caption(QStringLiteral("Ha a fájl létezik"), settings_card), overwrite_policy);
  form_->addRow(strict_validation);
  settings_column->addLayout(form_);
  layout->addWidget(settings_card);

  kreta_notice = new InfoBanner(
      QStringLiteral("Kísérleti / ellenőrzést igényel. A külső KRÉTA-elfogadás nincs igazolva."), content);
  kreta_notice->setAccessibleName(QStringLiteral("KRÉTA-kimenet külső elfogadási állapota"));
  layout->addWidget(kreta_notice);
  layout->addStretch(1);
}

// Each call sets every kind-dependent row both ways, so it can be repeated with another kind. For
// a PDF the target file, overwriting, the seven page rows and the draft box show; for HumanXlsx
// the target file, overwriting, frozen headers and split sheets; for KretaTimetableXlsx strict
// checking and the notice replace split sheets. The legend, logo, metadata and grayscale rows stay
// visible for every kind.
void ExportWizardSettingsStep::show_settings_of(ExportKind kind) {
  const bool printed = is_printed(kind);
  path_card->setVisible(writes_file(kind));
  form_->setRowVisible(overwrite_policy, writes_file(kind));
  // The controls have different types, so the list needs its element type spelled out as QWidget*;
  // it could not be deduced.
  for (QWidget* control : std::initializer_list<QWidget*>{paper_size, orientation, margin, font_scale, fit_mode,
                                                          repeat_headers, page_numbers}) {
    form_->setRowVisible(control, printed);
  }
  form_->setRowVisible(freeze_panes, kind == ExportKind::HumanXlsx || kind == ExportKind::KretaTimetableXlsx);
  form_->setRowVisible(split_sheets, kind == ExportKind::HumanXlsx);
  form_->setRowVisible(draft, kind == ExportKind::PrintPreview || kind == ExportKind::Pdf);
  form_->setRowVisible(strict_validation, kind == ExportKind::KretaTimetableXlsx);
  kreta_notice->setVisible(kind == ExportKind::KretaTimetableXlsx);
}

// Overwrites whatever is chosen in these three combos, so it suits the set-up before the person
// makes choices; margin and font scale stay as they are.
void ExportWizardSettingsStep::prefer_wide_sheets() {
  // A3 is text and data alike, so the text is enough here. The other two show Hungarian texts and
  // are chosen by their data, which holds even if the wording changes.
  paper_size->setCurrentText(QStringLiteral("A3"));
  select_data(orientation, QStringLiteral("landscape"));
  select_data(fit_mode, QStringLiteral("fit_width"));
}

void ExportWizardSettingsStep::set_output_path(const std::optional<QString>& path) {
  // No path becomes an empty text, which brings the placeholder back and clears the tooltip. The
  // tooltip shows the whole path when the field is too narrow for it.
  const QString text = path.value_or(QString());
  output_path->setText(text);
  output_path->setToolTip(text);
}

// Replaces page, layout, output path, overwrite policy and draft as a whole and leaves the
// request's other fields alone, so the kind, scope and selections have to come from elsewhere.
void ExportWizardSettingsStep::fill_request(ExportWizardRequest& request) const {
  const QString path = output_path->text();
  // Filled for workbooks too, from hidden controls: left untouched they give A4, landscape and a
  // margin of 10.0.
  request.page = PageSettings{.paper_size = paper_size->currentData().toString(),
                              .orientation = orientation->currentData().toString(),
                              .margin_mm = static_cast<double>(margin->value()),
                              .repeat_headers = repeat_headers->isChecked(),
                              .page_numbers = page_numbers->isChecked()};
  request.layout = LayoutSettings{.fit_mode = fit_mode->currentData().toString(),
                                  .font_scale_percent = font_scale->value(),
                                  .include_legend = include_legend->isChecked(),
                                  .include_metadata = include_metadata->isChecked(),
                                  .include_logo = include_logo->isChecked(),
                                  .freeze_panes = freeze_panes->isChecked(),
                                  .split_sheets_by_entity = split_sheets->isChecked(),
                                  .grayscale = grayscale->isChecked()};
  // An empty field means that no file was chosen, so the request gets nullopt and not an empty
  // path. That mirrors set_output_path: nullopt goes in as empty text and comes out as nullopt
  // again.
  request.output_path = path.isEmpty() ? std::nullopt : std::optional<QString>(path);
  request.overwrite_policy = static_cast<OverwritePolicy>(overwrite_policy->currentData().toInt());
  request.draft = draft->isChecked();
}

}  // namespace zorvek
