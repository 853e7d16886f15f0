// The card forms list teachers, subjects, classes, groups and rooms in Hungarian alphabetical
// order, whatever order the records were created in: "Állampolgári ismeretek" before "Biológia",
// "Fábián" before "Fekete", "9.a" before "10.a".
#include "tests/application/checks/check_fixture.h"
#include "ui/lesson_cards/bulk_lesson_card_edit_dialog.h"
#include "ui/lesson_cards/create_lesson_dialog.h"
#include "ui/lesson_cards/teaching_task_edit_dialog.h"
#include "ui/lesson_cards/visible_room_assignment_dialog.h"
#include "ui_system/components/combo_fields.h"

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Records created in code-point order of their names, as a file built elsewhere may hold them:
// the created order puts every accented initial after "Z".
struct NamesSchool {
  NamesSchool() {
    project.teachers.clear();
    project.subjects.clear();
    project.rooms.clear();
    project.classes.clear();
    project.class_branch_assignments.clear();
    int order = 0;
    for (const char* name : {"Fekete Veronika", "Szabó Anna", "Fábián Zsuzsanna", "Ábel Ödön"}) {
      put(project.teachers, Teacher{.id = QStringLiteral("t%1").arg(order), .name = QString::fromUtf8(name),
                                    .sort_order = order});
      ++order;
    }
    for (const char* name : {"Biológia", "Vizuális kultúra", "Állampolgári ismeretek", "Ének-zene", "Énekkar"}) {
      put(project.subjects, NamedEntity{.id = QStringLiteral("s%1").arg(order), .name = QString::fromUtf8(name),
                                        .code = QStringLiteral("S%1").arg(order), .sort_order = order});
      ++order;
    }
    for (const char* name : {"Tornaterem", "Zeneterem", "Ének-terem", "Öltöző"}) {
      put(project.rooms, Room{.id = QStringLiteral("r%1").arg(order), .name = QString::fromUtf8(name),
                              .code = QStringLiteral("r%1").arg(order), .sort_order = order});
      ++order;
    }
    for (const char* name : {"10.a", "9.a"}) {
      const QString id = QStringLiteral("k%1").arg(order);
      school.add_class(id);
      project.classes.mutable_at(id).name = QString::fromUtf8(name);
      project.classes.mutable_at(id).sort_order = order++;
    }
  }
  CheckProject school;
  ProjectAggregate& project = school.project;
};

const QStringList TEACHERS{"Ábel Ödön", "Fábián Zsuzsanna", "Fekete Veronika", "Szabó Anna"};
// The shared Hungarian key reads past the hyphen: "Énekkar" comes before "Ének-zene".
const QStringList SUBJECTS{"Állampolgári ismeretek", "Biológia", "Énekkar", "Ének-zene", "Vizuális kultúra"};
const QStringList ROOMS{"Ének-terem", "Öltöző", "Tornaterem", "Zeneterem"};
const QStringList CLASSES{"9.a", "10.a"};

// The texts of a combo's entries from the first, skipping the leading entries that are no record.
QStringList entries(const ComboField* field, int first = 0) {
  QStringList texts;
  for (int index = first; index < field->count(); ++index) texts << field->itemText(index);
  return texts;
}

TEST(FormListOrder, TheNewCardFormListsByHungarianName) {
  NamesSchool names;
  CreateLessonDialog form(nullptr, names.project);
  EXPECT_EQ(entries(form.teacher), TEACHERS);
  EXPECT_EQ(entries(form.subject), SUBJECTS);
  EXPECT_EQ(entries(form.school_class), CLASSES);
  EXPECT_EQ(entries(form.room, 1), ROOMS) << "after \"Nincs terem\"";
}

TEST(FormListOrder, TheTeachingTaskFormListsByHungarianName) {
  NamesSchool names;
  TeachingTaskEditDialog form(names.project, {}, nullptr, {.create_mode = true, .teacher_id = "t0"});
  EXPECT_EQ(entries(form.teacher), TEACHERS);
  EXPECT_EQ(entries(form.subject, form.subject->count() - static_cast<int>(SUBJECTS.size())), SUBJECTS);
  EXPECT_EQ(entries(form.school_class, form.school_class->count() - static_cast<int>(CLASSES.size())), CLASSES);
}

TEST(FormListOrder, TheRoomChoicesOfTheBulkFormsListByHungarianName) {
  NamesSchool names;
  BulkLessonCardEditDialog bulk(names.project, {});
  EXPECT_EQ(entries(bulk.room, bulk.room->count() - static_cast<int>(ROOMS.size())), ROOMS)
      << "after \"Terem törlése\"";
  VisibleRoomAssignmentDialog assignment(
      names.project, {}, {.recommendation_provider = [](bool) { return RoomAssignmentRecommendation{}; }});
  EXPECT_EQ(entries(assignment.room_choice, 1), ROOMS) << "after \"Válassz termet…\"";
}

}  // namespace
}  // namespace zorvek::testing
