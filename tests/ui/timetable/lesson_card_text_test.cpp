/*
 * Checks how a lesson card's title, middle line and teacher line are composed from its display
 * names, its ids and the entity being viewed. The display supplies the words, while the card's ids
 * decide which of them would repeat what the view already says. Most tests pass hand-made pairs of
 * the two straight to lesson_card_text; the last one lets lesson_displays derive the names from a
 * project first, covering numbering and wording together.
 */
#include "ui/timetable/lesson_card_text.h"

#include "domain/project_aggregate.h"
#include "editing_session/lesson_display.h"

#include "tests/ui_system/support/ui_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvek {
namespace {

// The names here belong to the ids in card() below, such as "R1" to r1 and "9.A" to k1. Keep the
// two helpers in step, or the view comparisons lose their meaning.
LessonDisplay display(const QString& subject = "Matematika") {
  return {.id = "c1", .subject = subject, .group = "9.A", .room = "R1", .teacher = "Kiss Anna"};
}

// Classes and teachers must not be empty, because the single-value fields take the front of each
// list. A missing room is allowed and gives an empty room list.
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
  // A label takes the place of the span, so "Dupla" hides "2 idősáv". A label that only repeats
  // the subject, ignoring case and outer spaces, is dropped, as is the position "1 / 1". A
  // continuation shows neither span nor position.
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
  // The group is left out of this line because the title carries it, as the group test below
  // shows.
  EXPECT_EQ(lesson_card_text(lesson, card({"k1"}, QString("g1")), false, "class", "k1").meta, "R1");
  // With two classes the viewed one does not tell the whole story, so the class text stays.
  EXPECT_EQ(lesson_card_text(lesson, card({"k1", "k2"}), false, "class", "k1").meta, "9.A  ·  R1");
  EXPECT_EQ(lesson_card_text(lesson, card(), false, "room", "r1").meta, "9.A");
  EXPECT_EQ(lesson_card_text(lesson, card(), false, "teacher", "t1").teacher, "");
  // The same rule holds for teachers: with t1 and t2 on the card, viewing t1 does not remove the
  // line.
  EXPECT_EQ(lesson_card_text(lesson, card({"k1"}, std::nullopt, QString("r1"), {"t1", "t2"}), false, "teacher", "t1")
                .teacher,
            "Kiss Anna");
  EXPECT_EQ(lesson_card_text(lesson, card(), false, "subject", "math"),
            (LessonCardText{"Matematika", "9.A  ·  R1", "Kiss Anna"}));
  // An empty entity id matches no card, so nothing is left out even in the class view.
  EXPECT_EQ(lesson_card_text(lesson, card(), false, "class", "").meta, "9.A  ·  R1");
}

// Low stacked cards show their title alone: two groups of one class must differ there.
TEST(LessonCardText, AGroupCardNamesItsGroupInTheTitle) {
  LessonDisplay lesson = display();
  lesson.group = "9.A angol 1";
  lesson.structure_label = "Egyszeres";
  lesson.structure_position = "1 / 3";
  const LessonCardText first = lesson_card_text(lesson, card({"k1"}, QString("g1")), false, "class", "k1");
  // "Egyszeres" and "1 / 3" add nothing here either, so the group directly follows the subject.
  EXPECT_EQ(first, (LessonCardText{"Matematika · 9.A angol 1", "R1", "Kiss Anna"}));
  lesson.group = "9.A angol 2";
  lesson.duration_units = 2;
  lesson.structure_label.clear();
  lesson.structure_position.clear();
  // With the label gone, the span of two periods returns and stands after the group.
  EXPECT_EQ(lesson_card_text(lesson, card({"k1"}, QString("g2"))).title, "Matematika · 9.A angol 2 · 2 idősáv");
}

TEST(LessonCardText, CardWithoutRoomShowsTheDash) {
  LessonDisplay lesson = display();
  lesson.room = "—";
  // The dash is kept as the room's text, so a missing room remains visible on the card.
  EXPECT_EQ(lesson_card_text(lesson, card({"k1"}, std::nullopt, std::nullopt)).meta, "9.A  ·  —");
}

// The cards of one teaching task as the session names them: a lesson's number counts the
// task's lessons of its own length, so a lone double is just "Dupla" wherever it stands.
TEST(LessonCardText, ATaskLessonIsNumberedAmongTheLessonsOfItsOwnLength) {
  struct Case {
    std::vector<int> durations;
    QStringList titles;
  };
  const Case cases[] = {
      {{1, 1, 2}, {"Matematika", "Matematika", "Matematika · Dupla"}},
      {{2, 1, 2}, {"Matematika · Dupla · 1 / 2", "Matematika", "Matematika · Dupla · 2 / 2"}},
      {{3, 1}, {"Matematika · Tripla", "Matematika"}},
  };
  for (const Case& c : cases) {
    ProjectAggregate project;
    project.subjects.insert_or_assign("math", NamedEntity{.id = "math", .name = "Matematika"});
    for (std::size_t index = 0; index < c.durations.size(); ++index) {
      const QString id = QStringLiteral("c%1").arg(index);
      LessonCard lesson = card();
      // card() always returns the id c1, so each lesson needs its own id here, or the entries
      // could not be told apart by their occurrences.
      lesson.id = id;
      lesson.duration_units = c.durations[index];
      project.lesson_cards.insert_or_assign(id, lesson);
      const QString label = c.durations[index] == 1 ? "Egyszeres" : c.durations[index] == 2 ? "Dupla" : "Tripla";
      // The shared structure_id makes the lessons one task, and sort_order gives the sequence in
      // which lessons of equal length are numbered.
      project.lesson_structure_occurrences.insert_or_assign(
          "o" + id, LessonStructureOccurrence{.id = "o" + id, .structure_id = "task", .lesson_card_id = id,
                                             .sort_order = static_cast<int>(index),
                                             .duration_units = c.durations[index], .label = label});
    }
    const OrderedMap<QString, LessonDisplay> displays = lesson_displays(project);
    QStringList titles;
    for (const auto& [id, shown] : displays) {
      // The id leads from the display back to its card, since the text needs both.
      titles << lesson_card_text(shown, *project.lesson_cards.find(id), false).title;
    }
    EXPECT_EQ(titles, c.titles);
  }
}

}  // namespace
}  // namespace zorvek
