/*
 * Runs the room and school-basics writes of RoomSchoolService against a live project and compares
 * the stored records and the exact refusal texts. gtest builds a new fixture for each test, so no
 * write reaches the next one. The service writes through MasterDataService, and the assertions
 * read the result back through live.service. Where a test needs an unusual starting state, it
 * changes the project directly through live.owner.live_project() before it calls the service.
 * Edits start from values read out of the project, so that only the overridden fields differ.
 */
#include "application/editing/room_school_service.h"
#include "tests/application/editing/editing_test_support.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::LiveProject;

// Rooms of the rich project: r1 (s1, home room of 9.A), r2 (s1), r3 (s2), inactive r4.
class RoomSchoolServiceTest : public ::testing::Test {
 protected:
  // Handing the result straight back to edit_room must count as no change, so it has to carry the
  // stored fields over. Leaving out home_class_id, for one, would clear the home class. A room
  // without a site gives an empty QString.
  RoomValues current_room(const QString& id) const {
    const Room& room = live.service.project().rooms.at(id);
    return {.name = room.name, .code = room.code, .site_id = live.service.project().room_site_id(id).value_or(QString()),
            .room_type = room.room_type, .capacity = room.capacity, .notes = room.notes,
            .home_class_id = room.home_class_id};
  }
  // Leaves om_identifier unset, which update_school_basics takes as "keep the stored one".
  SchoolBasics stored_basics() const {
    const ProjectAggregate& p = live.service.project();
    return {.institution_name = p.institution->name, .institution_short_name = p.institution->short_name,
            .display_name = p.metadata.display_name, .school_year = p.metadata.school_year, .notes = p.metadata.notes};
  }

  LiveProject live;
  // Members are built in the order of declaration: master_data needs live.owner, and service needs
  // master_data.
  MasterDataService master_data{live.owner};
  RoomSchoolService service{master_data};
};

TEST_F(RoomSchoolServiceTest, AHomeClassMovesToTheRoomThatTakesIt) {
  // A fixed old stamp makes it visible that r1 was rewritten too when it lost its home class.
  live.owner.live_project().rooms.mutable_at("r1").updated_at = "2025-01-01T00:00:00+00:00";
  const Room added = service.add_room({.name = "102-es terem", .code = "102", .site_id = "s1", .home_class_id = QString("k1")});
  EXPECT_EQ(added.home_class_id, "k1");
  EXPECT_FALSE(live.service.project().rooms.at("r1").home_class_id);
  EXPECT_NE(live.service.project().rooms.at("r1").updated_at, "2025-01-01T00:00:00+00:00");
  // The site is kept in a map of its own, keyed by the id the new room was given.
  EXPECT_EQ(live.service.project().room_site_assignments.at(added.id), "s1");
}

TEST_F(RoomSchoolServiceTest, RoomRefusalsComeInTheirOrder) {
  live.owner.live_project().sites.mutable_at("s2").active = false;
  // r3 belongs to s2, and an active room needs an active site, so the two are switched off
  // together.
  live.owner.live_project().rooms.mutable_at("r3").active = false;
  // The name case differs from the stored "Fizika előadó" in letter case and a leading space, so
  // both are ignored in the comparison. A home class that is set to QString() is refused like an
  // inactive one, while an unset one means no home class.
  const std::vector<std::pair<RoomValues, const char*>> cases{
      {{.name = "Új", .code = "U", .site_id = "nope"}, "Válassz érvényes feladatellátási helyet."},
      {{.name = "Új", .code = "U", .site_id = "s2"}, "Aktív teremhez aktív feladatellátási hely szükséges."},
      {{.name = "Új", .code = "U", .site_id = "s1", .capacity = -1}, "A terem kapacitása nem lehet negatív."},
      {{.name = "Új", .code = "U", .site_id = "s1", .home_class_id = QString()},
       "Osztályteremként csak aktív, létező osztály választható."},
      {{.name = "Új", .code = "U", .site_id = "s1", .home_class_id = QString("k4")},
       "Osztályteremként csak aktív, létező osztály választható."},
      {{.name = "Új", .code = "U", .site_id = "s1", .home_class_id = QString("k2")},
       "Az osztály és az osztályterem feladatellátási helye legyen azonos."},
      {{.name = " fizika ELŐADÓ", .code = "U", .site_id = "s1"}, "Már létezik aktív terem ezzel a névvel."},
      {{.name = "Új", .code = "fe", .site_id = "s1"}, "Már létezik aktív terem ezzel a rövidítéssel."},
  };
  for (const auto& [values, message] : cases) live.expect_refused([&] { service.add_room(values); }, message);
  // The active-site rule binds active rooms only: an inactive room may be added at the inactive
  // s2.
  EXPECT_NO_THROW(service.add_room({.name = "Raktár 2", .code = "R2", .site_id = "s2", .active = false}));
}

TEST_F(RoomSchoolServiceTest, AnEditWithoutHomeClassClearsItAndThenTheRoomCanGo) {
  RoomValues values = current_room("r2");
  const int revision = live.service.domain_revision();
  service.edit_room("r2", values);
  EXPECT_EQ(live.service.domain_revision(), revision) << "an unchanged edit publishes nothing";
  EXPECT_TRUE(service.is_room_referenced("r1"));
  values = current_room("r1");
  // In a room edit an unset home class is a value to store, not a field to skip.
  values.home_class_id.reset();
  service.edit_room("r1", values);
  EXPECT_FALSE(live.service.project().rooms.at("r1").home_class_id);
  EXPECT_TRUE(service.is_room_referenced("r1")) << "lesson cards still use it";
  live.expect_refused([&] { service.delete_room("r1"); }, "A teremhez órakártya kapcsolódik, ezért csak inaktiválható.");
  EXPECT_EQ(service.room_lesson_card_count("r1"), 2);
  EXPECT_EQ(service.room_placement_count("r1"), 1);
  // The entry in room_site_assignments must go with the room, or it would point to a room that no
  // longer exists.
  service.delete_room("r4");
  EXPECT_FALSE(live.service.project().room_site_assignments.contains("r4"));
}

TEST_F(RoomSchoolServiceTest, SchoolBasicsCheckTheirTextsAndTheOmIdentifier) {
  const int revision = live.service.domain_revision();
  service.update_school_basics(stored_basics());
  EXPECT_EQ(live.service.domain_revision(), revision);

  SchoolBasics five = stored_basics();
  five.om_identifier = "12345";
  live.expect_refused([&] { service.update_school_basics(five); }, "Az OM-azonosítónak pontosan 6 számjegyből kell állnia.");
  SchoolBasics long_year = stored_basics();
  // 21 characters, one over the limit of 20.
  long_year.school_year = QString(21, u'9');
  live.expect_refused([&] { service.update_school_basics(long_year); }, "A „Tanév” legfeljebb 20 karakter lehet.");

  SchoolBasics renamed = stored_basics();
  renamed.institution_name = " Új Gimnázium ";
  service.update_school_basics(renamed);
  EXPECT_EQ(live.service.project().institution->name, "Új Gimnázium");
  // The institution's name is stored in two places, and one update has to bring both to the same
  // trimmed text.
  EXPECT_EQ(live.service.project().metadata.institution_name, "Új Gimnázium");
  EXPECT_EQ(live.service.project().institution->om_identifier, "012345") << "no identifier keeps the stored one";
  // Once the field is set, its value replaces the stored identifier.
  renamed.om_identifier = "";
  service.update_school_basics(renamed);
  EXPECT_EQ(live.service.project().institution->om_identifier, "");
}

}  // namespace
}  // namespace zorvek
