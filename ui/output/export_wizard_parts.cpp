/*
 * Tells which output kinds are files and which are laid out on pages, and builds the captions,
 * boxes, number fields and cards of the wizard's steps. The two tests overlap: a PDF passes both,
 * a workbook only writes_file, a print only is_printed, so callers have to ask each question
 * separately.
 */
#include "ui/output/export_wizard_parts.h"

#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_text_labels.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvek {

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
  // The range comes before the value because a spin box clamps to its present range: under the
  // default 0 to 99, a start of 100 would become 99.
  field->setRange(minimum, maximum);
  field->setValue(value);
  field->setSuffix(suffix);
  field->setAccessibleName(name);
  return field;
}

SectionCard* section_card(QWidget* parent, QVBoxLayout** column) {
  auto* card = new SectionCard(parent);
  // The column is handed out through the pointer without a test, so callers must pass a real
  // address.
  auto* layout = vertical_box(card, {14, 12, 14, 12}, 8);
  *column = layout;
  return card;
}

QLabel* section_title(const QString& text, QWidget* parent) {
  return plain_text_label(QStringLiteral("ZorvekSectionTitle"), text, parent);
}

void select_data(ComboField* combo, const QVariant& value) {
  const int index = combo->findData(value);
  // findData gives -1 for an unknown value, and passing that on would clear the combo's choice.
  if (index >= 0) combo->setCurrentIndex(index);
}

}  // namespace zorvek
