#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/listed_rows_model.h"
#include "ui/data/record_list_proxy.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

class MasterDataService;

// One listed room with what its row shows beside the record: its effective site (the
// project's room-to-site assignment, else its own site), that site's name (empty when the site
// is missing), its home class's name and the number of lesson cards that use it.
struct RoomRow {
  Room room;
  QString site_id;
  QString site_name;
  QString home_class_name;
  int cards = 0;
};

// The rooms list: name, code, site, home class, type, capacity, lesson cards, status and the
// row action. Everything a row shows is computed once per refresh.
class RoomsModel : public ListedRowsModel<RoomRow> {
  Q_OBJECT

 public:
  static const QStringList COLUMNS;
  static constexpr int STATUS_COLUMN = 7;
  static constexpr int ACTION_COLUMN = 8;
  static constexpr int IdRole = Qt::UserRole + 60;
  static constexpr int SortRole = Qt::UserRole + 61;

  RoomsModel(MasterDataService& service, QObject* parent = nullptr);

  void refresh();
  std::optional<Room> item_at(int row) const;

  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;


 private:
  MasterDataService& service_;
};

// Sorts by the model's sort keys and filters by a case-folded query (name, code, type,
// effective site name, notes), the effective site, the exact room type and the status.
class RoomsProxy : public RecordListProxy {
  Q_OBJECT

 public:
  explicit RoomsProxy(QObject* parent = nullptr);

  void set_filters(const QString& text, const QString& site, const QString& type, const QString& state);

  QString site_id;
  QString room_type;

 protected:
  bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

}  // namespace zorvek
