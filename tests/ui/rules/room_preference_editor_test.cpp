// The room pool editor over the checks' school: which rooms it lists, how it reads back.
#include "tests/application/checks/check_fixture.h"
#include "ui/rules/room_preference_editor.h"
#include "ui_system/components/combo_fields.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// The pool passed in is read back only through rows that exist: r0 is inactive and "deleted" is
// not in the project, so of the three ids only r1 returns. An editor opened on an outdated pool
// therefore hands back a shorter one.
TEST(RoomPreferenceEditor, ListsActiveRoomsAndDropsGoneOnesFromThePool) {
  CheckProject school;
  school.project.rooms.mutable_at("r1").capacity = 32;
  school.project.rooms.mutable_at("r1").sort_order = 2;
  put(school.project.rooms, Room{.id = "r0", .name = "Tornaterem", .code = "T", .active = false});
  RoomPreferenceEditor editor(school.project, {"r1", "r0", "deleted"}, true);
  ASSERT_EQ(editor.rooms->count(), 2) << "inactive rooms are not offered";
  // In Hungarian order by name, not in the order the rooms were stored.
  EXPECT_EQ(editor.rooms->item(0)->text(), "R1 · 32 fő");
  EXPECT_EQ(editor.rooms->item(1)->text(), "R2");
  EXPECT_TRUE(editor.is_mandatory());
  EXPECT_EQ(editor.selected_room_ids(), QStringList{"r1"});
  editor.rooms->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(editor.selected_room_ids(), (QStringList{"r1", "r2"})) << "ids come sorted, not in list order";
  // Index 0 of the strength combo is the choice that is not mandatory; is_mandatory() follows the
  // combo, not the flag given to the constructor.
  editor.strength->setCurrentIndex(0);
  EXPECT_FALSE(editor.is_mandatory());
}

TEST(RoomPreferenceEditor, WithoutActiveRoomsOnlyTheNoticeStands) {
  CheckProject school;
  for (const char* id : {"r1", "r2"}) school.project.rooms.mutable_at(id).active = false;
  RoomPreferenceEditor editor(school.project, {"r1"});
  // The notice takes up a row of its own, so count() is 1 with no room offered. Without item flags
  // it cannot be ticked, and selected_room_ids() must not return it as a room; r1 drops out too,
  // being inactive.
  ASSERT_EQ(editor.rooms->count(), 1);
  EXPECT_EQ(editor.rooms->item(0)->text(), "Nincs aktív terem a projektben.");
  EXPECT_EQ(editor.rooms->item(0)->flags(), Qt::NoItemFlags);
  EXPECT_TRUE(editor.selected_room_ids().isEmpty());
  EXPECT_FALSE(editor.is_mandatory());
}

}  // namespace
}  // namespace zorvek::testing
