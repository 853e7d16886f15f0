#pragma once

#include "ui_system/components/cards.h"

#include <QString>

class QDialog;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zorvek {

// The header card at the top of an editor dialog: an icon beside the title and the
// word-wrapped subtitle. The stylesheet selects it by its object name and its `tone`.
class EntityEditorDialogShell : public SectionCard {
  Q_OBJECT

 public:
  EntityEditorDialogShell(const QString& title, const QString& subtitle, QWidget* parent = nullptr,
                          const QString& icon_key = QStringLiteral("edit"), const QString& tone = QStringLiteral("default"));

  QLabel* const icon;
  QLabel* const title_label;
  QLabel* const subtitle_label;
};

// The closing row of an editor dialog below a stretch of `layout`: the cancel and the submit
// button at the right, which reject and accept the dialog.
void add_closing_buttons(QDialog& dialog, QVBoxLayout* layout, QPushButton* cancel, QPushButton* submit);

// The field grid of an editor dialog's form card: captions in the first column, the fields
// taking the rest of the width, `column_gap` apart.
QGridLayout* add_form_grid(SectionCard& card, int column_gap);

}  // namespace zorvek
