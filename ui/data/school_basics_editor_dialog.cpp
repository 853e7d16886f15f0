/*
 * Lets the user edit the school's basic data in a form and checks it before the dialog may close.
 * The constructor fills the fields from a draft or from the stored project; the button row leads
 * to the check, which either puts a message in the error line or accepts the dialog. After
 * acceptance the caller reads the typed texts through values() and does the saving itself.
 */
#include "ui/data/school_basics_editor_dialog.h"

#include "application/editing/master_data_service.h"
#include "domain/errors.h"
#include "domain/text_rules.h"
#include "ui/data/editor_frame.h"
#include "ui/data/master_data_details_panel.h"
#include "ui_system/components/text_fields.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace zorvek {

namespace {

constexpr DialogSize BASICS_DIALOG_SIZE{620, 470, 520, 420};

// A project without an institution falls back to a default-built Institution, so the form can
// still open.
SchoolBasics stored_basics(const ProjectAggregate& project) {
  const Institution institution = project.institution.value_or(Institution{});
  return {.institution_name = institution.name,
          .institution_short_name = institution.short_name,
          .display_name = project.metadata.display_name,
          .school_year = project.metadata.school_year,
          .notes = project.metadata.notes,
          .om_identifier = institution.om_identifier};
}

}  // namespace

SchoolBasicsEditorDialog::SchoolBasicsEditorDialog(MasterDataService& service, QWidget* parent,
                                                   const std::optional<SchoolBasics>& draft, const QString& refusal)
    : ScreenFittedDialog(parent) {
  // A draft replaces the stored data as a whole; the two are not merged field by field.
  const SchoolBasics start = draft.value_or(stored_basics(service.projects().project()));
  const QString title = QStringLiteral("Iskolai alapadatok szerkesztése");
  EditorScaffold scaffold(this, QStringLiteral("SchoolBasicsEditorDialog"), title,
                          QStringLiteral("Add meg az iskola adatait. A csillaggal jelölt mezők kötelezők."),
                          {.body = STRUCTURE_EDITOR_SPACING.body, .body_spacing = 10,
                           .footer = STRUCTURE_EDITOR_SPACING.footer});
  QVBoxLayout* body = scaffold.body;
  QFormLayout* form = EditorScaffold::add_form(body);
  // The accessible name drops the required marker: "Intézmény neve *" loses its last two
  // characters, while "Rövid név" stays whole.
  const auto field = [form](const QString& label, const QString& text) {
    auto* input = new TextField(text);
    input->setAccessibleName(label.endsWith(QStringLiteral(" *")) ? label.chopped(2) : label);
    form->addRow(label, input);
    return input;
  };
  institution_name = field(QStringLiteral("Intézmény neve *"), start.institution_name);
  short_name = field(QStringLiteral("Rövid név"), start.institution_short_name);
  om_identifier = field(QStringLiteral("OM-azonosító"), start.om_identifier.value_or(QString()));
  om_identifier->setMaxLength(6);
  // The pattern takes zero to six digits, so the field can be emptied and a short entry such as
  // 123 also passes here; validate() hands the final text to optional_om_identifier.
  om_identifier->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), om_identifier));
  om_identifier->setPlaceholderText(QStringLiteral("Például: 123456"));
  display_name = field(QStringLiteral("Projekt / órarend neve *"), start.display_name);
  school_year = field(QStringLiteral("Tanév *"), start.school_year);
  notes = field(QStringLiteral("Megjegyzés"), start.notes);
  error = EditorScaffold::error_line();
  error->setText(refusal);
  error->setAccessibleName(QStringLiteral("Alapadatok hibaüzenete"));
  error->setVisible(!refusal.isEmpty());
  body->addWidget(error);
  body->addStretch(1);

  buttons = scaffold.add_buttons("SchoolBasicsEditorDialog::validate", [this] { validate(); });
  fit_to_screen(BASICS_DIALOG_SIZE);
  focus_text_field_without_selection(institution_name);
}

// The texts are returned untrimmed. The OM identifier is set even when its field is blank, and
// then holds an empty text rather than no value.
SchoolBasics SchoolBasicsEditorDialog::values() const {
  return {.institution_name = institution_name->text(),
          .institution_short_name = short_name->text(),
          .display_name = display_name->text(),
          .school_year = school_year->text(),
          .notes = notes->text(),
          .om_identifier = om_identifier->text()};
}

void SchoolBasicsEditorDialog::show_problem(const QString& message) {
  error->setText(message);
  error->show();
}

void SchoolBasicsEditorDialog::validate() {
  // Trimming serves the test alone: three spaces count as empty, while " Iskola " passes and
  // leaves values() with its spaces.
  if (institution_name->text().trimmed().isEmpty() || display_name->text().trimmed().isEmpty() ||
      school_year->text().trimmed().isEmpty()) {
    return show_problem(QStringLiteral("Töltsd ki a kötelező mezőket."));
  }
  // The call is made for its refusal, so the result is dropped; a ZorvekError becomes the message
  // and the dialog stays open.
  try {
    (void)optional_om_identifier(om_identifier->text());
  } catch (const ZorvekError& refusal) {
    return show_problem(refusal.message());
  }
  accept();
}

}  // namespace zorvek
