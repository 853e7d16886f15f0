/*
 * Derives the column count and the header texts from the same title list, so the two cannot
 * disagree.
 */
#include "editing_session/titled_columns_model.h"

namespace zorvek {

int TitledColumnsModel::columnCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and the cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant TitledColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titles_.size()) {
    return titles_.at(section);
  }
  if (row_header_ == RowHeader::Numbered) return QAbstractTableModel::headerData(section, orientation, role);
  return {};
}

}  // namespace zorvek
