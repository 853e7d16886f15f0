/*
 * Replaces the display text of two columns in a file list and leaves other roles and columns to
 * the base class. Both values are read from the underlying QFileSystemModel, not parsed from its
 * text.
 */
#include "ui_system/components/hungarian_file_list_model.h"

#include <QFileSystemModel>
#include <QLocale>

namespace zorvek {

namespace {

// The columns of the toolkit's file list.
constexpr int SIZE_COLUMN = 1;
constexpr int MODIFIED_COLUMN = 3;

}  // namespace

QVariant HungarianFileListModel::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  // Over another kind of source model the proxy changes nothing.
  if (files == nullptr || role != Qt::DisplayRole || !index.isValid()) return QIdentityProxyModel::data(index, role);
  // The file model accepts only its own indexes, so the proxy's must be mapped first.
  const QModelIndex source = mapToSource(index);
  const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
  if (index.column() == MODIFIED_COLUMN) {
    const QDateTime modified = files->lastModified(source);
    return modified.isValid() ? hungarian.toString(modified, QStringLiteral("yyyy. MM. dd. HH:mm")) : QString();
  }
  // Folders fall through to the source's own text.
  if (index.column() == SIZE_COLUMN && !files->isDir(source)) return hungarian.formattedDataSize(files->size(source));
  return QIdentityProxyModel::data(index, role);
}

}  // namespace zorvek
