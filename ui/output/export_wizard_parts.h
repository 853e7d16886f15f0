#pragma once

#include "domain/export_contracts.h"

#include <QString>
#include <QVariant>

class QCheckBox;
class QLabel;
class QSpinBox;
class QVBoxLayout;
class QWidget;

namespace zorvek {

class ComboField;
class SectionCard;

// The small pieces every step of the export wizard is laid out with.

// Whether an output of the kind is a file the person chooses the place of.
bool writes_file(ExportKind kind);
// Whether an output of the kind is laid out on pages.
bool is_printed(ExportKind kind);

QLabel* form_caption(const QString& text, QWidget* parent);
QCheckBox* check_box(const QString& text, bool checked, QWidget* parent);
QSpinBox* number_field(int minimum, int maximum, int value, const QString& suffix, const QString& name,
                       QWidget* parent);
// A card of a step with its column of contents.
SectionCard* section_card(QWidget* parent, QVBoxLayout** column);
QLabel* section_title(const QString& text, QWidget* parent);
// Chooses the entry that carries the value; nothing changes when there is none.
void select_data(ComboField* combo, const QVariant& value);

}  // namespace zorvek
