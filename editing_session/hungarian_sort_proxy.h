#pragma once

#include <QSortFilterProxyModel>

namespace zorvek {

// The sort proxy of every table a person sorts by a header click: two texts compare in
// Hungarian alphabetical order ("Ábel" before "Balázs", "Balázs" before "Balogh"), numbers by
// value, and anything else as the toolkit compares it. The filters stay the subclass's own.
class HungarianSortProxy : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit HungarianSortProxy(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

 protected:
  bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;
};

}  // namespace zorvek
