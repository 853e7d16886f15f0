/*
 * Builds the rows of the rooms list and answers the view's requests from them, while a proxy sorts
 * and filters. A refresh resolves the site and class names and counts the cards in one go; data
 * and the filter then read only these stored rows, so a change in the project shows after the next
 * refresh.
 */
#include "ui/data/rooms_model.h"

#include "application/editing/master_data_service.h"
#include "application/editing/room_school_service.h"
#include "ui/data/empty_dash.h"

#include <map>
#include <set>

namespace zorvek {

// The positions are the column numbers used in data and by STATUS_COLUMN and ACTION_COLUMN, so an
// inserted column means shifting those as well.
const QStringList RoomsModel::COLUMNS = {
    QStringLiteral("Név"),          QStringLiteral("Rövidítés"), QStringLiteral("Feladatellátási hely"),
    QStringLiteral("Osztály terme"), QStringLiteral("Típus"),     QStringLiteral("Kapacitás"),
    QStringLiteral("Órakártyák"),   QStringLiteral("Állapot"),   QStringLiteral("Művelet")};

RoomsModel::RoomsModel(MasterDataService& service, QObject* parent)
    : ListedRowsModel(COLUMNS, parent, RowHeader::Numbered), service_(service) {}

void RoomsModel::refresh() {
  const ProjectAggregate& project = service_.projects().project();
  // One pass over the cards instead of one per room: the largest schools have thousands.
  std::map<QString, int> card_counts;
  for (const auto& [id, card] : project.lesson_cards) {
    const QStringList room_ids = card.all_room_ids();
    // The set makes a card count once per room, even if it lists the room twice: the ids A, A, B
    // add one to A and one to B.
    for (const QString& room_id : std::set<QString>(room_ids.begin(), room_ids.end())) ++card_counts[room_id];
  }
  std::vector<RoomRow> listed;
  for (Room& room : RoomSchoolService(service_).rooms()) {
    RoomRow row{.room = {}, .site_id = project.room_site_id(room.id).value_or(QString()), .site_name = {},
                .home_class_name = {}, .cards = 0};
    if (const Site* site = project.sites.find(row.site_id)) row.site_name = site->name;
    if (room.home_class_id) {
      if (const NamedEntity* home = project.classes.find(*room.home_class_id)) row.home_class_name = home->name;
    }
    const auto counted = card_counts.find(room.id);
    if (counted != card_counts.end()) row.cards = counted->second;
    // Moved last, because the lookups above still read the id and the home class from room.
    row.room = std::move(room);
    listed.push_back(std::move(row));
  }
  // The rows are complete before the reset begins, so views do not meet a half-built list. A reset
  // clears the selection in attached views, which has to be made again afterwards.
  beginResetModel();
  items = std::move(listed);
  endResetModel();
}

// Hands out a copy, which stays valid when a later refresh replaces the rows.
std::optional<Room> RoomsModel::item_at(int row) const {
  const RoomRow* found = row_at(row);
  if (found == nullptr) return std::nullopt;
  return found->room;
}

QVariant RoomsModel::data(const QModelIndex& index, int role) const {
  const RoomRow* row = index.isValid() ? row_at(index.row()) : nullptr;
  if (row == nullptr) return {};
  const Room& room = row->room;
  const int column = index.column();
  // Answered for every column, so that any cell of a row leads to its room.
  if (role == IdRole) return room.id;
  if (role == Qt::UserRole && column == STATUS_COLUMN) return room.active;
  const auto text = [&]() -> QString {
    switch (column) {
      case 0: return room.name;
      case 1: return room.code;
      case 2: return or_dash(row->site_name);
      case 3: return or_dash(row->home_class_name);
      case 4: return or_dash(room.room_type);
      case 5: return room.capacity ? QString::number(*room.capacity) : QStringLiteral("—");
      case 6: return QString::number(row->cards);
      case STATUS_COLUMN: return room.active ? QStringLiteral("Aktív") : QStringLiteral("Inaktív");
      default: return QString();
    }
  };
  switch (role) {
    case SortRole:
      switch (column) {
        case 1: return room.code.toCaseFolded();
        case 2:
        case 3: return text().toCaseFolded();
        case 4: return room.room_type.toCaseFolded();
        // Compared as a number, not as the text shown: 9 comes before 10, and a room without a
        // capacity sorts as -1, before one with 0.
        case 5: return room.capacity.value_or(-1);
        case 6: return row->cards;
        // Active rooms come first in ascending order.
        case STATUS_COLUMN: return room.active ? 0 : 1;
        default: return room.name.toCaseFolded();
      }
    case Qt::DisplayRole: return text();
    case Qt::ToolTipRole: return column == ACTION_COLUMN ? QStringLiteral("%1 műveletei").arg(room.name) : text();
    case Qt::AccessibleTextRole:
      return QStringLiteral("%1; rövidítés: %2; feladatellátási hely: %3; %4")
          .arg(room.name, room.code, or_dash(row->site_name),
               room.active ? QStringLiteral("aktív") : QStringLiteral("inaktív"));
    default: return {};
  }
}

RoomsProxy::RoomsProxy(QObject* parent) : RecordListProxy(RoomsModel::SortRole, true, parent) {}

void RoomsProxy::set_filters(const QString& text, const QString& site, const QString& type, const QString& state) {
  store_search(text, state);
  site_id = site;
  room_type = type;
  // The criteria must be stored before this call, which makes the proxy ask filterAcceptsRow
  // again.
  invalidateRowsFilter();
}

bool RoomsProxy::filterAcceptsRow(int source_row, const QModelIndex&) const {
  const RoomRow* row = this->source_row<RoomsModel>(source_row).second;
  if (row == nullptr) return false;
  const Room& room = row->room;
  // An empty site or type stands for no restriction; a row has to pass all the checks that apply.
  if (!site_id.isEmpty() && row->site_id != site_id) return false;
  if (!room_type.isEmpty() && room.room_type != room_type) return false;
  if (!admits_status(room.active)) return false;
  return search_finds({room.name, room.code, room.room_type, row->site_name, room.notes});
}

}  // namespace zorvek
