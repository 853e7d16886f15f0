#pragma once

#include <QIdentityProxyModel>

namespace zorvek {

// The toolkit's file dialog's list as a Hungarian reader expects it: the toolkit writes the
// modification time and the size in the system's language ("29 Dec 2026"), which is not
// Hungarian where its own dialog is used; this model writes them in Hungarian
// ("2026. 12. 29. 10:43", "2,5 KiB") and passes everything else through.
class HungarianFileListModel : public QIdentityProxyModel {
  Q_OBJECT

 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

}  // namespace zorvek
