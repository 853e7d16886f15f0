/*
 * Exercises the form that creates, edits and copies teaching tasks, from its opening state to the
 * request it hands back. Options and card ids given to the constructor decide the mode:
 * create_mode with no cards makes a new task, a prefill_request makes a copy, and card ids open an
 * existing task. The tests then change child widgets directly, which updates the validation, the
 * submit button and the projection text, and read the outcome with request(). Weekly weights are
 * counted in half units, two to one lesson hour. Project data is set up before a dialog is built
 * on it.
 */
#include "tests/application/checks/check_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/lesson_cards/lesson_distribution_editor.h"
#include "ui/lesson_cards/multi_entity_picker.h"
#include "ui/lesson_cards/multi_entity_picker_menu.h"
#include "ui/lesson_cards/teaching_task_edit_dialog.h"
#include "ui/lesson_cards/teaching_task_parallel_card.h"
#include "ui/lesson_cards/teaching_task_room_field.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace zorvek::testing {
namespace {

// Teachers T1..T4, class K1 with the groups G1..G3 and the home room R2.
struct TaskSchool {
  // Adds to what CheckProject already holds; r2 and k1 must exist there, as only their link is set
  // here.
  TaskSchool() {
    for (const char* id : {"t3", "t4"}) put(school.project.teachers, Teacher{.id = id, .name = QString(id).toUpper()});
    for (const char* id : {"g1", "g2", "g3"}) school.add_group(id, QString(id).toUpper());
    school.project.rooms.mutable_at("r2").home_class_id = "k1";
  }
  CheckProject school;
};

// Ticks the entry through its QAction, as a user would in the menu, without opening it. An id that
// is not in the menu changes nothing and raises no failure here.
void check(MultiEntityPicker* picker, const QString& id) {
  for (QAction* action : picker->picker_menu->entity_actions()) {
    if (action->data().toString() == id) action->setChecked(true);
  }
}

// Selects by stored id, not by visible text. An unknown id makes findData return -1, which clears
// the selection instead of failing.
void choose(ComboField* field, const QString& id) { field->setCurrentIndex(field->findData(id)); }

TEST(TeachingTaskEditDialog, ANewTaskWaitsForItsTeacherAndAsksForWholeWeekCards) {
  TaskSchool task;
  TeachingTaskEditDialog dialog(task.school.project, {}, nullptr, {.create_mode = true});
  EXPECT_EQ(dialog.windowTitle(), "Új tanítási feladat");
  EXPECT_EQ(dialog.teacher->currentText(), "Válassz tanárt");
  EXPECT_FALSE(dialog.submit->isEnabled());
  EXPECT_TRUE(dialog.error_banner->isHidden()) << "a missing field shows no error text";
  choose(dialog.teacher, "t1");
  EXPECT_TRUE(dialog.submit->isEnabled());
  // The class's home room is chosen and locks the room field.
  EXPECT_EQ(dialog.room_field->room->currentData().toString(), "r2");
  EXPECT_TRUE(dialog.room_field->use_home_room->isChecked());
  EXPECT_FALSE(dialog.room_field->room->isEnabled());
  // Only the teacher was chosen by hand, so the subject, class, week and weight in this request
  // are what the form starts with.
  const TeachingTaskEditRequest request = dialog.request();
  EXPECT_EQ(request.teacher_id, "t1");
  EXPECT_EQ(request.subject_id, "math");
  EXPECT_EQ(request.class_id, "k1");
  EXPECT_EQ(request.week_strategy, "every");
  // Two half units are one lesson hour, which is why the split below is a single occurrence of
  // length 1 with the preset code "1".
  EXPECT_EQ(request.weekly_weight_half_units, 2);
  EXPECT_EQ(request.room_id, "r2");
  EXPECT_EQ(request.occurrence_durations, QList<int>{1});
  EXPECT_EQ(request.structure_preset_code, "1");
  EXPECT_EQ(request.structure_template_code, "normal");
  // With a single teacher, class and room the ids travel in the singular fields, and the lists
  // stay empty.
  EXPECT_TRUE(request.teacher_ids.isEmpty());
  EXPECT_TRUE(request.class_ids.isEmpty());
  EXPECT_TRUE(request.room_ids.isEmpty());
  EXPECT_FALSE(request.parallel_rule_enabled);
  // Unchecking frees the field; a rebuild follows the home room again.
  dialog.room_field->use_home_room->setChecked(false);
  EXPECT_TRUE(dialog.room_field->room->isEnabled());
  choose(dialog.room_field->room, "r1");
  // Changing the subject is what triggers the rebuild; it discards the hand-picked r1 and ticks
  // the home room box again.
  choose(dialog.subject, "art");
  EXPECT_EQ(dialog.room_field->room->currentData().toString(), "r2");
  EXPECT_TRUE(dialog.room_field->use_home_room->isChecked());
}

TEST(TeachingTaskEditDialog, AnOddWeightMakesLooseCardsAndATeacherChosenBeforeStays) {
  TaskSchool task;
  // A teacher passed in the options is preselected and locked, with a tooltip giving the reason.
  TeachingTaskEditDialog dialog(task.school.project, {}, nullptr, {.create_mode = true, .teacher_id = "t2"});
  EXPECT_EQ(dialog.teacher->currentData().toString(), "t2");
  EXPECT_FALSE(dialog.teacher->isEnabled());
  EXPECT_EQ(dialog.teacher->toolTip(), "A tanárt az előző listában választotta ki.");
  // Five half units are 2.5 hours, which cannot be split into whole weekly lessons. The split card
  // is therefore hidden, the strategy becomes "auto" and no durations are sent.
  dialog.weeks->weekly_weight->setCurrentIndex(dialog.weeks->weekly_weight->findData(5));
  EXPECT_EQ(dialog.weeks->weekly_weight->currentText(), "2,5 óra");
  EXPECT_TRUE(dialog.distribution_card->isHidden());
  EXPECT_TRUE(dialog.submit->isEnabled());
  EXPECT_TRUE(dialog.projection->text().startsWith("A 0,5-ös heti súlyú kártya"));
  const TeachingTaskEditRequest request = dialog.request();
  EXPECT_EQ(request.week_strategy, "auto");
  EXPECT_TRUE(request.occurrence_durations.isEmpty());
  // A split that does not fill the week blocks with its reason.
  dialog.weeks->weekly_weight->setCurrentIndex(dialog.weeks->weekly_weight->findData(4));
  dialog.distribution->custom_button->setChecked(true);
  EXPECT_TRUE(dialog.submit->isEnabled());
  dialog.distribution->add_button()->click();
  EXPECT_FALSE(dialog.submit->isEnabled());
  EXPECT_EQ(dialog.error_banner->text(), "Az alkalmak fizikai hosszának összege egyezzen a heti óraszámmal.");
}

TEST(TeachingTaskEditDialog, AParallelTaskNeedsAGroupAndOneTeacherPerPartner) {
  TaskSchool task;
  TeachingTaskEditDialog dialog(task.school.project, {}, nullptr, {.create_mode = true, .teacher_id = "t1"});
  // The template alone reveals the parallel card, but the task stays blocked with an error text
  // until a group is chosen too.
  choose(dialog.template_field, "split_group");
  EXPECT_FALSE(dialog.parallel_card->isHidden());
  EXPECT_FALSE(dialog.submit->isEnabled());
  EXPECT_TRUE(dialog.error_banner->text().startsWith("A párhuzamos tanítási feladathoz"));
  choose(dialog.group, "g1");
  // g2 and g3 are partners of the task's own group g1, so two further teachers are needed beside
  // t1. With t2 and t3 this gives three members, three cards and one rule, and the preview counts
  // only the two added teachers.
  check(dialog.parallel_card->parallel_groups, "g2");
  check(dialog.parallel_card->parallel_groups, "g3");
  check(dialog.parallel_card->parallel_teachers, "t2");
  EXPECT_FALSE(dialog.submit->isEnabled()) << "two partners, one teacher";
  check(dialog.parallel_card->parallel_teachers, "t3");
  EXPECT_TRUE(dialog.submit->isEnabled());
  EXPECT_EQ(dialog.parallel_card->parallel_preview->text(),
            "Létrejön · 3 csoporttag · 3 órakártya · 1 kötelező párhuzamos szabálykapcsolat. Kiválasztott további "
            "tanárok: 2.");
  // Switching the rule off warns the user but keeps the partners: the request still lists both
  // groups and both teachers, and only the flag changes.
  dialog.parallel_card->parallel_rule_enabled->setChecked(false);
  EXPECT_FALSE(dialog.parallel_card->parallel_warning->isHidden());
  EXPECT_TRUE(dialog.projection->text().endsWith("párhuzamos kapcsolat nélkül készül."));
  const TeachingTaskEditRequest request = dialog.request();
  EXPECT_EQ(request.parallel_group_ids, (QStringList{"g2", "g3"}));
  EXPECT_EQ(request.parallel_teacher_ids, (QStringList{"t2", "t3"}));
  EXPECT_FALSE(request.parallel_rule_enabled);
  EXPECT_EQ(request.structure_template_code, "split_group");
  testing::install_application_theme();
  dialog.show();
  testing::save_screenshot(dialog, QStringLiteral("teaching_task_edit_dialog_parallel"));
}

TEST(TeachingTaskEditDialog, AStructuredTaskOpensWithItsSplitAndWeeks) {
  TaskSchool task;
  CheckProject& school = task.school;
  // Six half units are three hours, which the preset "1-2" fills with one single and one double
  // lesson.
  put(school.project.lesson_structures, LessonStructure{.id = "s", .display_name = "Matek", .mode = "preset",
                                                        .required_weekly_weight_half_units = 6, .preset_code = "1-2"});
  school.add_card("a", {.room = "r1"});
  school.add_card("b", {.room = "r1", .duration = 2});
  // The occurrences tie the cards to the structure, and their durations must agree with the cards:
  // "a" has one slot, "b" has two.
  put(school.project.lesson_structure_occurrences,
      LessonStructureOccurrence{.id = "oa", .structure_id = "s", .lesson_card_id = "a", .sort_order = 0, .duration_units = 1});
  put(school.project.lesson_structure_occurrences,
      LessonStructureOccurrence{.id = "ob", .structure_id = "s", .lesson_card_id = "b", .sort_order = 1, .duration_units = 2});
  school.place("a", "d1", "l1");
  // The repeated "b" and the unknown "gone" are dropped, and the remaining ids keep the order in
  // which they were given.
  TeachingTaskEditDialog dialog(school.project, {"b", "a", "b", "gone"});
  EXPECT_EQ(dialog.card_ids, (QStringList{"b", "a"}));
  EXPECT_TRUE(dialog.has_structure());
  // Two cards of one and two slots make three hours, and only "a" has been placed.
  EXPECT_EQ(dialog.summary->text(), "2 fizikai órakártya · 3 óra hetente · 1 elhelyezve");
  EXPECT_EQ(dialog.weeks->week_strategy->currentData().toString(), "every");
  EXPECT_EQ(dialog.distribution->preset_code(), "1-2");
  EXPECT_TRUE(dialog.submit->isEnabled());
  EXPECT_EQ(dialog.room_field->room->currentData().toString(), "r1") << "the task's own room, not the home room";
  EXPECT_FALSE(dialog.room_field->use_home_room->isChecked());
  const TeachingTaskEditRequest request = dialog.request();
  // The durations follow the structure's order, not that of card_ids, where the two-slot card "b"
  // comes first.
  EXPECT_EQ(request.occurrence_durations, (QList<int>{1, 2}));
  EXPECT_EQ(request.structure_display_name, "Matek");
  EXPECT_EQ(request.week_strategy, "every");
  // Week A doubles what the split must fill.
  choose(dialog.weeks->week_strategy, "A");
  // The weight is a weekly average: six half units taught only every second week mean twelve, or
  // six hours, in each A week.
  EXPECT_EQ(dialog.weeks->distribution_half_units(), 12);
  EXPECT_TRUE(dialog.projection->text().startsWith("Csak A héten:"));
}

TEST(TeachingTaskEditDialog, LongCardsWithoutStructureAndImpossibleTotalsCannotBeSaved) {
  TaskSchool task;
  task.school.add_card("long", {.duration = 2});
  // The card is two slots long and belongs to no structure. The dialog still opens, but it
  // explains itself in the mode banner and cannot be submitted.
  TeachingTaskEditDialog unsupported(task.school.project, {"long"});
  EXPECT_FALSE(unsupported.supported());
  EXPECT_FALSE(unsupported.submit->isEnabled());
  EXPECT_TRUE(unsupported.mode_banner->text().startsWith("Ez a feladat több idősáv hosszú kártyát tartalmaz."));

  for (int i = 0; i < 41; ++i) task.school.add_card(QStringLiteral("c%1").arg(i), {});
  QStringList many;
  for (int i = 0; i < 41; ++i) many << QStringLiteral("c%1").arg(i);
  // 41 one-hour cards are 82 half units. That total gets an entry of its own marked as invalid, so
  // the user sees the real load instead of a silently lowered one.
  TeachingTaskEditDialog heavy(task.school.project, many);
  EXPECT_EQ(heavy.summary->text(), "41 fizikai órakártya · 41 óra hetente · 0 elhelyezve");
  EXPECT_EQ(heavy.weeks->weekly_weight->currentText(), "41 óra (érvénytelen)") << "the real total is shown";
  EXPECT_FALSE(heavy.submit->isEnabled());
  EXPECT_FALSE(heavy.error_banner->isHidden());
  // Choosing 80 half units, which is 40 hours, is enough to make the same task valid.
  heavy.weeks->weekly_weight->setCurrentIndex(heavy.weeks->weekly_weight->findData(80));
  EXPECT_TRUE(heavy.submit->isEnabled());

  // Unknown ids are skipped beside known ones, but a list that leaves no card at all is a caller's
  // error and throws.
  EXPECT_THROW(TeachingTaskEditDialog(task.school.project, {"gone"}), std::logic_error);
}

TEST(TeachingTaskEditDialog, ACopyKeepsTheWeekOfItsSource) {
  TaskSchool task;
  // Three half units are one and a half hours, given to week A only. Both values have to pass
  // through the form unchanged, without being reset to the defaults of a new task.
  const TeachingTaskEditRequest prefill{.teacher_id = "t1", .subject_id = "art", .class_id = "k1",
                                        .week_strategy = "A", .weekly_weight_half_units = 3};
  TeachingTaskEditDialog dialog(task.school.project, {}, nullptr,
                                {.create_mode = true, .teacher_id = "t1", .prefill_request = prefill});
  // create_mode is on here as well; it is the prefilled request that turns the title and the
  // button text into those of a copy.
  EXPECT_EQ(dialog.windowTitle(), "Tanítási feladat másolása");
  EXPECT_EQ(dialog.submit->text(), "Másolat létrehozása");
  EXPECT_TRUE(dialog.distribution_card->isHidden());
  EXPECT_TRUE(dialog.submit->isEnabled());
  const TeachingTaskEditRequest request = dialog.request();
  EXPECT_EQ(request.week_strategy, "A");
  EXPECT_EQ(request.weekly_weight_half_units, 3);
  EXPECT_EQ(request.subject_id, "art");
  EXPECT_TRUE(request.occurrence_durations.isEmpty());
}

TEST(TeachingTaskEditDialog, ANewTaskOfAnABProjectMayBeTaughtInOneWeekOnly) {
  TaskSchool task;
  {
    // This dialog lives in its own block, so it is gone before the project is switched to A/B
    // weeks below.
    TeachingTaskEditDialog single(task.school.project, {}, nullptr, {.create_mode = true, .teacher_id = "t1"});
    EXPECT_TRUE(single.weeks->week_strategy->isHidden()) << "a project without A/B weeks has nothing to choose";
  }
  ScheduleProfile& profile = task.school.project.schedule_profiles.mutable_at("p");
  profile.week_cycle_mode = "AB";
  profile.first_week_type = "A";
  TeachingTaskEditDialog dialog(task.school.project, {}, nullptr, {.create_mode = true, .teacher_id = "t1"});
  // isVisible is true only once the window itself is shown, whereas the isHidden checks elsewhere
  // work on a dialog that was never opened.
  dialog.show();
  ASSERT_TRUE(dialog.weeks->week_strategy->isVisible());
  EXPECT_EQ(dialog.weeks->week_strategy->findData("preserve"), -1) << "a new task has no split to keep";
  EXPECT_EQ(dialog.request().week_strategy, "every");
  choose(dialog.weeks->week_strategy, "A");
  // One half unit is half an hour a week on average, which in week A alone comes to one lesson
  // every second week.
  dialog.weeks->weekly_weight->setCurrentIndex(dialog.weeks->weekly_weight->findData(1));
  EXPECT_TRUE(dialog.distribution_card->isHidden());
  EXPECT_TRUE(dialog.submit->isEnabled());
  EXPECT_TRUE(dialog.projection->text().startsWith("Az új órakártyák hétbeosztása: A hét")) << dialog.projection->text().toStdString();
  const TeachingTaskEditRequest request = dialog.request();
  EXPECT_EQ(request.week_strategy, "A");
  EXPECT_EQ(request.weekly_weight_half_units, 1);
  EXPECT_TRUE(request.occurrence_durations.isEmpty());
}

QStringList entry_texts(const ComboField* field) {
  QStringList texts;
  for (int index = 0; index < field->count(); ++index) texts << field->itemText(index);
  return texts;
}

// With the school year cut into terms the task form asks for the term: a new task chosen for
// the second term by keys names it, an unplaced task can be carried to the other term, a task
// with placed cards keeps its term fixed, and with one period no choice is offered or sent.
TEST(TeachingTaskEditDialog, WithTermsTheTaskChoosesItsTeachingPeriod) {
  TaskSchool task;
  ProjectAggregate& project = task.school.project;
  {
    TeachingTaskEditDialog single(project, {}, nullptr, {.create_mode = true, .teacher_id = "t1"});
    // With one period the field is not created at all, so the pointer has to be checked before
    // use, and the request carries no scope.
    EXPECT_EQ(single.teaching_period, nullptr);
    EXPECT_FALSE(single.request().period_scope_kind);
  }
  // The fixture's only period is cut short so that the second term can start after it without an
  // overlap. Its id stays "year" although its name changes.
  TeachingPeriod& first = project.teaching_periods.mutable_at("year");
  first.name = "I. félév";
  first.end_date = "2026-01-23";
  put(project.teaching_periods, TeachingPeriod{.id = "second", .name = "II. félév", .schedule_profile_id = "p",
                                               .start_date = "2026-01-26", .end_date = "2026-06-19",
                                               .sort_order = 1});

  TeachingTaskEditDialog dialog(project, {}, nullptr, {.create_mode = true, .teacher_id = "t1"});
  dialog.show();
  // The key presses and the visibility checks below need a window that is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  ASSERT_NE(dialog.teaching_period, nullptr);
  // The order matters to the rest of the test: index 1 is the first term and index 2 the second.
  EXPECT_EQ(entry_texts(dialog.teaching_period),
            (QStringList{"Minden tanítási időszak", "Csak: I. félév", "Csak: II. félév",
                         "Egy időszakban, elhelyezéskor kiválasztva"}));
  EXPECT_EQ(dialog.teaching_period->currentText(), "Minden tanítási időszak");
  EXPECT_TRUE(dialog.teaching_period->isVisible());
  const QList<QLabel*> captions = dialog.findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(captions.begin(), captions.end(), [](const QLabel* label) {
    return label->text() == "Tanítási időszak *" && label->isVisible();
  }));
  EXPECT_EQ(dialog.request().period_scope_kind, "all_periods");
  dialog.teaching_period->setFocus();
  // Two steps down from index 0 reach index 2, the second term.
  QTest::keyClick(dialog.teaching_period, Qt::Key_Down);
  QTest::keyClick(dialog.teaching_period, Qt::Key_Down);
  EXPECT_EQ(dialog.teaching_period->currentText(), "Csak: II. félév");
  const TeachingTaskEditRequest request = dialog.request();
  EXPECT_EQ(request.period_scope_kind, "specific_period");
  EXPECT_EQ(request.teaching_period_id, "second");
  QTest::mouseClick(dialog.submit, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  LessonCard& card = task.school.add_card("term", {});
  // The card is bound to the second term before a dialog is built on it, so the form has a stored
  // term to open with.
  card.period_scope_kind = "specific_period";
  card.teaching_period_id = "second";
  {
    TeachingTaskEditDialog unplaced(project, {"term"}, nullptr);
    EXPECT_EQ(unplaced.teaching_period->currentText(), "Csak: II. félév") << "an edit opens on the task's term";
    EXPECT_TRUE(unplaced.teaching_period->isEnabled());
    // Index 1 is the first term, so the request must carry "year", the id it kept.
    unplaced.teaching_period->setCurrentIndex(1);
    EXPECT_EQ(unplaced.request().teaching_period_id, "year");
  }
  task.school.place("term", "d1", "l1");
  // A new dialog is needed, because the card was placed after the previous one had read the
  // project.
  TeachingTaskEditDialog placed(project, {"term"}, nullptr);
  EXPECT_FALSE(placed.teaching_period->isEnabled());
  EXPECT_EQ(placed.teaching_period->toolTip(),
            "Az elhelyezett órakártya tanítási időszaka nem módosítható. A módosításhoz előbb helyezd vissza a panelre.");
  // A locked field still supplies its value, so saving other changes does not lose the term.
  EXPECT_EQ(placed.request().teaching_period_id, "second");
}

}  // namespace
}  // namespace zorvek::testing
