// The wizard's project page: institution and project data, simple or complex structure.
#include "ui/wizard/wizard_project_page.h"

#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/components/wizard_cards.h"
#include "ui_system/icons.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// Carries the project's basic data between the draft and a form: load() fills the controls from
// the draft, and each later change runs sync(), which writes all text fields back at once. The
// choice between simple and complex structure lives in two hidden radio buttons; the visible cards
// only check them and mirror their state. While loading_ is set, neither path writes to the draft.
// A changed school year is announced separately, ahead of the general draftEdited signal.
QLabel* field_label(const QString& text, QWidget* parent) {
  return plain_text_label(QStringLiteral("WizardFieldLabel"), text, parent);
}

}  // namespace

// The connections come last, so the initial check of the simple radio button does not reach the
// draft. The fields stay empty until load() is called.
WizardProjectPage::WizardProjectPage(WizardDraftState& draft, QWidget* parent)
    : WizardStepPage(draft, 1, QStringLiteral("Add meg a projekt és az intézmény alapvető adatait."), parent) {
  QVBoxLayout* layout = page_layout();
  QWidget* content = this;
  auto* form =
      named(new WizardSectionCard(QString(), QStringLiteral("document"), content), QStringLiteral("WizardProjectForm"));
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(28);
  grid->setVerticalSpacing(16);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  // Puts a label above its editor in one grid cell. It captures form and grid by reference, which
  // is fine because it is used only inside this constructor.
  const auto cell = [&](int row, int column, const QString& label, QWidget* editor) {
    auto* box = new QVBoxLayout();
    box->addWidget(field_label(label, form));
    box->addWidget(editor);
    grid->addLayout(box, row, column);
  };
  institution_ = new QLineEdit(form);
  institution_->setMaxLength(200);
  institution_->setPlaceholderText(QStringLiteral("Példa Általános Iskola és Gimnázium"));
  institution_->setAccessibleName(QStringLiteral("Intézmény neve, kötelező"));
  project_name_ = new QLineEdit(form);
  project_name_->setMaxLength(200);
  project_name_->setAccessibleName(QStringLiteral("Projekt vagy órarend neve, kötelező"));
  school_year_ = new ComboField(form);
  school_year_->setEditable(true);
  school_year_->setAccessibleName(QStringLiteral("Tanév"));
  short_name_ = new QLineEdit(form);
  short_name_->setMaxLength(30);
  short_name_->setPlaceholderText(QStringLiteral("PÁIG"));
  om_ = new QLineEdit(form);
  om_->setMaxLength(6);
  // The pattern accepts zero to six digits, so an empty or partly typed number stays editable; a
  // full six digits is not enforced here. The value is handled as text, which keeps a leading zero
  // as in 048215.
  om_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), om_));
  om_->setPlaceholderText(QStringLiteral("Például: 048215"));
  om_->setAccessibleName(QStringLiteral("Intézményi OM-azonosító, opcionális, 6 számjegy"));
  cell(0, 0, QStringLiteral("Intézmény neve *"), institution_);
  cell(0, 1, QStringLiteral("Projekt / órarend neve *"), project_name_);
  cell(1, 0, QStringLiteral("Tanév *"), school_year_);
  cell(1, 1, QStringLiteral("Rövid név"), short_name_);
  cell(2, 0, QStringLiteral("OM-azonosító (opcionális)"), om_);
  form->body_layout->addLayout(grid);
  layout->addWidget(form);

  auto* structure = new WizardSectionCard(QStringLiteral("Intézményi szerkezet"), QStringLiteral("info"), content);
  structure->setObjectName(QStringLiteral("WizardProjectStructure"));
  auto* cards = new QHBoxLayout();
  cards->setSpacing(14);
  simple_card_ = new WizardSelectableCard(QStringLiteral("Egyszerű intézmény"),
                                          QStringLiteral("Egy intézményegység közös beállításokkal."),
                                          zorvek_icon(QStringLiteral("school"), IconRole::Illustration),
                                          QStringLiteral("Egyszerű intézmény választása"), structure);
  complex_card_ = new WizardSelectableCard(QStringLiteral("Több intézményegység vagy feladatellátási hely"),
                                           QStringLiteral("Például általános iskola és 8 évfolyamos gimnázium."),
                                           zorvek_icon(QStringLiteral("people"), IconRole::Illustration),
                                           QStringLiteral("Több intézményegység vagy feladatellátási hely választása"),
                                           structure);
  cards->addWidget(simple_card_, 1);
  cards->addWidget(complex_card_, 1);
  structure->body_layout->addLayout(cards);
  simple_radio_ = new QRadioButton(
      QStringLiteral("Egyszerű intézmény – egy intézményegység, egy feladatellátási hely, közös profil"), structure);
  complex_radio_ = new QRadioButton(QStringLiteral("Több intézményegység vagy feladatellátási hely"), structure);
  // Being exclusive, the group unchecks one button when the other is checked, so exactly one
  // structure is chosen at any time.
  auto* group = new QButtonGroup(structure);
  group->setExclusive(true);
  for (QRadioButton* radio : {simple_radio_, complex_radio_}) {
    radio->setFocusPolicy(Qt::TabFocus);
    // Hidden buttons still keep their checked state and emit toggled, which is all the cards need
    // from them.
    radio->hide();
    group->addButton(radio);
    structure->body_layout->addWidget(radio);
  }
  simple_radio_->setChecked(true);
  layout->addWidget(structure);

  auto* notes_card = new WizardSectionCard(QString(), QStringLiteral("document"), content);
  notes_card->setObjectName(QStringLiteral("WizardProjectNotes"));
  notes_card->body_layout->addWidget(field_label(QStringLiteral("Megjegyzés"), notes_card));
  notes_ = new QPlainTextEdit(notes_card);
  notes_->setMinimumHeight(100);
  notes_->setMaximumHeight(112);
  notes_->setPlaceholderText(QStringLiteral("Rövid megjegyzés a projektről és a tanévről…"));
  notes_->setAccessibleName(QStringLiteral("Megjegyzés, legfeljebb ezer karakter"));
  notes_card->body_layout->addWidget(notes_);
  layout->addWidget(notes_card);
  auto* required = named_label(QStringLiteral("* Kötelező mezők"), QStringLiteral("WizardRequiredNote"), content);
  layout->addWidget(required);
  layout->addStretch();

  // One handler serves every text field, since sync() reads them all anyway.
  const auto fields_changed = [this] { run_guarded("wizard project fields", [this] { sync(); }); };
  for (QLineEdit* field : {institution_, om_, project_name_, short_name_}) {
    connect(field, &QLineEdit::textChanged, this, fields_changed);
  }
  connect(school_year_, &QComboBox::currentTextChanged, this, fields_changed);
  connect(notes_, &QPlainTextEdit::textChanged, this, fields_changed);
  connect(simple_card_, &WizardSelectableCard::activated, simple_radio_, [this] { simple_radio_->setChecked(true); });
  connect(complex_card_, &WizardSelectableCard::activated, complex_radio_, [this] { complex_radio_->setChecked(true); });
  for (QRadioButton* radio : {simple_radio_, complex_radio_}) {
    connect(radio, &QRadioButton::toggled, this, [this](bool on) {
      // A switch fires toggled twice, once for the button going off and once for the one going on.
      // Reacting to the latter alone handles each switch once, and by then the other button is
      // already unchecked.
      if (on) run_guarded("wizard structure choice", [this] { structure_choice_changed(); });
    });
  }
}

// Must run with loading_ set: each setter below fires a change signal, and a sync() in the middle
// would overwrite draft values not yet shown with the old contents of the controls.
void WizardProjectPage::load() {
  loading_ = true;
  institution_->setText(draft_.institution_name);
  om_->setText(draft_.om_identifier);
  short_name_->setText(draft_.short_name);
  notes_->setPlainText(draft_.notes);
  // An empty name is shown as the school year followed by " Órarend". The draft itself stays empty
  // until the first edit of any field, when sync() stores the shown text.
  project_name_->setText(draft_.project_name.isEmpty() ? draft_.school_year + QStringLiteral(" Órarend")
                                                       : draft_.project_name);
  // Clearing the editable box empties its text for a moment; outside a load that would be passed
  // on as an empty school year.
  school_year_->clear();
  school_year_->addItem(draft_.school_year, draft_.school_year);
  school_year_->setCurrentText(draft_.school_year);
  (draft_.complex_institution ? complex_radio_ : simple_radio_)->setChecked(true);
  loading_ = false;
  // Set by hand, because a radio button that was already checked emits no toggled signal and
  // structure_choice_changed() would not run.
  simple_card_->setSelected(simple_radio_->isChecked());
  complex_card_->setSelected(complex_radio_->isChecked());
}

// Copies every field, not just the changed one, so all of them must hold current values before it
// may run; loading_ ensures that during load().
void WizardProjectPage::sync() {
  if (loading_) return;
  draft_.institution_name = institution_->text();
  draft_.om_identifier = om_->text();
  draft_.project_name = project_name_->text();
  draft_.short_name = short_name_->text();
  draft_.notes = notes_->toPlainText();
  const QString before = draft_.school_year;
  draft_.set_school_year(school_year_->currentText());
  // Compares the stored year before and after, not the typed text, so an edit to another field
  // does not announce a new school year. Typing in the box can announce one with each keystroke.
  if (draft_.school_year != before) emit schoolYearChanged();
  emit draftEdited();
}

// The cards are updated before the loading_ check, so they follow the radio buttons during a load
// as well, while the draft is written only on a user's choice.
void WizardProjectPage::structure_choice_changed() {
  simple_card_->setSelected(simple_radio_->isChecked());
  complex_card_->setSelected(complex_radio_->isChecked());
  if (loading_) return;
  draft_.set_complex(complex_radio_->isChecked());
  emit draftEdited();
}

void WizardProjectPage::focus_first_control() { institution_->setFocus(); }

}  // namespace zorvek
