#include "ui/wizard/wizard_time_delegate.h"

#include "application/wizard/wizard_draft.h"
#include "ui_system/components/panel_parts.h"

#include <QLineEdit>

namespace zorvek {

QWidget* WizardTimeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
  auto* editor = named(new QLineEdit(parent), QStringLiteral("WizardTimeEditor"));
  editor->setInputMask(QStringLiteral("99:99"));
  editor->setAlignment(Qt::AlignCenter);
  editor->setFrame(false);
  editor->setAccessibleName(QStringLiteral("Időpont (óó:pp)"));
  return editor;
}

void WizardTimeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  auto* line = static_cast<QLineEdit*>(editor);
  line->setText(index.data(Qt::EditRole).toString());
  line->selectAll();
}

void WizardTimeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  const QString text = static_cast<QLineEdit*>(editor)->text();
  if (is_clock_time(text)) model->setData(index, text, Qt::EditRole);
}

void WizardTimeDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const {
  // Exactly over the cell: the program's style makes a line edit taller than a row of the
  // table, so the style's minimum is given up once it has been applied.
  editor->ensurePolished();
  editor->setMinimumSize(0, 0);
  editor->setGeometry(option.rect);
}

}  // namespace zorvek
