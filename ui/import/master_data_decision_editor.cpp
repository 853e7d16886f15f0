/*
 * Creates the fields of the decision form and lays them out as rows, some with a caption and some
 * across the full width. It connects no signals and stores no decision: the page that owns it
 * reaches the public fields directly, fills the combos, listens to the buttons and shows or hides
 * rows through set_field_visible.
 */
#include "ui/import/master_data_decision_editor.h"

#include "editing_session/import_wizard_texts.h"
#include "importing/services/master_data_review_session.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QFormLayout>

namespace zorvek {

MasterDataDecisionEditor::MasterDataDecisionEditor(QWidget* parent)
    : SectionCard(parent),
      mapping_form(new QFormLayout(this)),
      action_combo(new ComboField(this)),
      target_combo(new ComboField(this)),
      code_field(new TextField(this)),
      update_name(new QCheckBox(QStringLiteral("A forrás nevének frissítése"), this)),
      branch_combo(new ComboField(this)),
      site_combo(new ComboField(this)),
      room_type(new QCheckBox(QStringLiteral("A forrás kategóriája legyen a terem típusa"), this)),
      regenerate_codes(new SecondaryButton(QStringLiteral("Javasolt kódok újragenerálása"), this)),
      confirm_mapping(new PrimaryButton(QStringLiteral("Döntés mentése és következő"), this)) {
  mapping_form->setContentsMargins(16, 12, 16, 12);
  // The entry without an action gets an invalid QVariant, which reads back as an empty text; that
  // is how "nothing chosen yet" is told from a real action.
  for (const auto& [label, action] : ACTION_LABELS) {
    action_combo->addItem(label, action ? QVariant(import_action_text(*action)) : QVariant());
  }
  code_field->setPlaceholderText(QStringLiteral("Új rekord rövid kódja"));
  branch_combo->setAccessibleDescription(QStringLiteral(
      "A kiválasztás azonnal újratervezi az automatikusan létrehozandó osztályokat; a projektet nem módosítja."));
  site_combo->setAccessibleDescription(
      QStringLiteral("A kiválasztás azonnal újratervezi a kompatibilis import-sorokat; a projektet nem módosítja."));

  // The row order is the reading order of the form. Rows are later addressed by their field
  // widget, not by number, so moving one here does not disturb the code that hides it.
  mapping_form->addRow(QStringLiteral("Mit tegyünk?"), action_combo);
  mapping_form->addRow(QStringLiteral("Melyik meglévő adat?"), target_combo);
  mapping_form->addRow(QStringLiteral("Rövid kód"), code_field);
  mapping_form->addRow(update_name);
  mapping_form->addRow(QStringLiteral("Intézményegység"), branch_combo);
  mapping_form->addRow(QStringLiteral("Feladatellátási hely"), site_combo);
  mapping_form->addRow(room_type);
  mapping_form->addRow(regenerate_codes);
  mapping_form->addRow(confirm_mapping);
}

// The field must be one that the constructor added as a row. Hiding the widget alone would leave
// its caption standing, so the whole row is switched.
void MasterDataDecisionEditor::set_field_visible(QWidget* field, bool visible) {
  mapping_form->setRowVisible(field, visible);
}

}  // namespace zorvek
