#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace zorvek {

// A table model whose columns are a fixed list of titles: it counts them and names them across
// the header, and answers nothing for any other header role or for the row header.
class TitledColumnsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 protected:
  TitledColumnsModel(const QStringList& titles, QObject* parent) : QAbstractTableModel(parent), titles_(titles) {}

 private:
  const QStringList titles_;
};

}  // namespace zorvek
