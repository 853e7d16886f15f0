#pragma once

#include "application/editing/master_data_service.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// A room's values; an edit replaces every one of them, only an absent flag keeps the current.
struct RoomValues {
  QString name{};
  QString code{};
  QString site_id{};
  QString room_type{};
  std::optional<int> capacity{};
  QString notes{};
  std::optional<bool> active{};  // a new room is active unless told otherwise
  std::optional<QString> home_class_id{};
};

struct SchoolBasics {
  QString institution_name{};
  QString institution_short_name{};
  QString display_name{};
  QString school_year{};
  QString notes{};
  std::optional<QString> om_identifier{};  // none keeps the stored one, an empty text clears it
};

// The room family of the master data and the school's basic data. A room's site is written
// to the record and to the room-to-site map alike; a class has at most one home room, so a
// room that takes a class as home class takes it from any other room in the same commit.
class RoomSchoolService {
 public:
  explicit RoomSchoolService(MasterDataService& master_data) : master_data_(master_data) {}

  // By sort order, then case-folded name.
  std::vector<Room> rooms(bool include_inactive = true) const;
  Room add_room(const RoomValues& values);
  void edit_room(const QString& room_id, const RoomValues& values);
  void set_room_active(const QString& room_id, bool active);
  int room_lesson_card_count(const QString& room_id) const;
  int room_placement_count(const QString& room_id) const;
  bool is_room_referenced(const QString& room_id) const;
  void delete_room(const QString& room_id);

  void update_school_basics(const SchoolBasics& basics);

 private:
  struct CleanRoom {
    QString name;
    QString code;
    QString room_type;
  };
  const ProjectAggregate& project() const { return master_data_.projects().project(); }
  CleanRoom validate_room_values(const RoomValues& values, bool active, const std::optional<QString>& exclude_id) const;
  // The stored room with its site in both places, the home class taken from any other room.
  void store_room(ProjectAggregate& candidate, const Room& room, const QString& stamp) const;

  MasterDataService& master_data_;
};

}  // namespace zorvek
