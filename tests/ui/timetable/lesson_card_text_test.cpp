#include "ui/timetable/lesson_card_text.h"

#include "tests/ui_system/support/ui_test_support.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

LessonDisplay display(const QString& subject = "Matematika") {
  return {.id = "c1", .subject = subject, .group = "9.A", .room = "R1", .teacher = "Kiss Anna"};
}

LessonCard card(const QStringList& classes = {"k1"}, std::optional<QString> group = std::nullopt,
                std::optional<QString> room = QString("r1"), const QStringList& teachers = {"t1"}) {
  LessonCard fields{.id = "c1", .subject_id = "math", .group_id = group};
  fields.set_classes(classes);
  fields.set_teachers(teachers);
  fields.set_rooms(room ? QStringList{*room} : QStringList{});
  fields.class_id = fields.class_ids.front();
  fields.teacher_id = fields.teacher_ids.front();
  fields.room_id = room;
  return fields;
}

TEST(LessonCardText, TitleNamesContinuationsLabelsPositionsAndSpans) {
  struct Case {
    QString label;
    QString position;
    int duration;
    bool continuation;
    QString title;
  };
  const Case cases[] = {
      {"", "", 1, false, "Matematika"},
      {"", "", 2, true, "↳ Matematika · folytatás"},
      {"", "", 2, false, "Matematika · 2 idősáv"},
      {" MATEMATIKA ", "", 1, false, "Matematika"},
      {"Dupla", "", 2, false, "Matematika · Dupla"},
      {"", "1 / 1", 2, false, "Matematika · 2 idősáv"},
      {"", "2 / 3", 1, false, "Matematika · 2 / 3"},
      {"Blokk", "1 / 2", 2, false, "Matematika · Blokk · 1 / 2"},
      // A teaching task's single lesson: its label and number say nothing of the card.
      {"Egyszeres", "1 / 3", 1, false, "Matematika"},
  };
  for (const Case& c : cases) {
    LessonDisplay lesson = display();
    lesson.structure_label = c.label;
    lesson.structure_position = c.position;
    lesson.duration_units = c.duration;
    EXPECT_EQ(lesson_card_text(lesson, card(), c.continuation).title, c.title) << c.title.toStdString();
  }
}

TEST(LessonCardText, LowerLinesLeaveOutWhatTheViewedEntitySays) {
  const LessonDisplay lesson = display();
  // The class view of the card's only class, without a group, shows the room alone.
  EXPECT_EQ(lesson_card_text(lesson, card(), false, "class", "k1"), (LessonCardText{"Matematika", "R1", "Kiss Anna"}));
  EXPECT_EQ(lesson_card_text(lesson, card({"k1"}, QString("g1")), false, "class", "k1").meta, "R1");
  EXPECT_EQ(lesson_card_text(lesson, card({"k1", "k2"}), false, "class", "k1").meta, "9.A  ·  R1");
  EXPECT_EQ(lesson_card_text(lesson, card(), false, "room", "r1").meta, "9.A");
  EXPECT_EQ(lesson_card_text(lesson, card(), false, "teacher", "t1").teacher, "");
  EXPECT_EQ(lesson_card_text(lesson, card({"k1"}, std::nullopt, QString("r1"), {"t1", "t2"}), false, "teacher", "t1")
                .teacher,
            "Kiss Anna");
  EXPECT_EQ(lesson_card_text(lesson, card(), false, "subject", "math"),
            (LessonCardText{"Matematika", "9.A  ·  R1", "Kiss Anna"}));
  EXPECT_EQ(lesson_card_text(lesson, card(), false, "class", "").meta, "9.A  ·  R1");
}

// Low stacked cards show their title alone: two groups of one class must differ there.
TEST(LessonCardText, AGroupCardNamesItsGroupInTheTitle) {
  LessonDisplay lesson = display();
  lesson.group = "9.A angol 1";
  lesson.structure_label = "Egyszeres";
  lesson.structure_position = "1 / 3";
  const LessonCardText first = lesson_card_text(lesson, card({"k1"}, QString("g1")), false, "class", "k1");
  EXPECT_EQ(first, (LessonCardText{"Matematika · 9.A angol 1", "R1", "Kiss Anna"}));
  lesson.group = "9.A angol 2";
  lesson.duration_units = 2;
  lesson.structure_label.clear();
  lesson.structure_position.clear();
  EXPECT_EQ(lesson_card_text(lesson, card({"k1"}, QString("g2"))).title, "Matematika · 9.A angol 2 · 2 idősáv");
}

TEST(LessonCardText, CardWithoutRoomShowsTheDash) {
  LessonDisplay lesson = display();
  lesson.room = "—";
  EXPECT_EQ(lesson_card_text(lesson, card({"k1"}, std::nullopt, std::nullopt)).meta, "9.A  ·  —");
}

}  // namespace
}  // namespace zorvek
