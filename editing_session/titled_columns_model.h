#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace zorvek {

// A table model whose columns are a fixed list of titles: it counts them and names them across
// the header. For any other header role and for the row header it answers nothing, or, with
// numbered rows, what the item model answers by default (the row's number).
class TitledColumnsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 protected:
  enum class RowHeader { Silent, Numbered };

  TitledColumnsModel(const QStringList& titles, QObject* parent, RowHeader row_header = RowHeader::Silent)
      : QAbstractTableModel(parent), titles_(titles), row_header_(row_header) {}

 private:
  const QStringList titles_;
  const RowHeader row_header_;
};

}  // namespace zorvek
