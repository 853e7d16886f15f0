/*
 * Compares two texts by their Hungarian natural keys, read under the current sort role; when
 * either value is not a QString, for example a number, the QSortFilterProxyModel comparison
 * decides instead.
 */
#include "editing_session/hungarian_sort_proxy.h"

#include "sorting/hungarian_natural_key.h"

#include <QMetaType>
#include <QVariant>

namespace zorvek {

bool HungarianSortProxy::lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const {
  const QVariant left = source_left.data(sortRole());
  const QVariant right = source_right.data(sortRole());
  if (left.typeId() == QMetaType::QString && right.typeId() == QMetaType::QString) {
    return hungarian_natural_key(left.toString()) < hungarian_natural_key(right.toString());
  }
  return QSortFilterProxyModel::lessThan(source_left, source_right);
}

}  // namespace zorvek
