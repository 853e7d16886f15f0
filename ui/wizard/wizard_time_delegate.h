#pragma once

#include <QStyledItemDelegate>

namespace zorvek {

// The editor of a bell schedule's start and end cells: a line edit over exactly the cell,
// centred like the cell's text, whose mask takes the digits of "HH:MM" ("1440" types as
// "14:40"). Only a clock time from "00:00" to "23:59" reaches the cell; anything else leaves
// the cell as it was.
class WizardTimeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const override;
};

}  // namespace zorvek
