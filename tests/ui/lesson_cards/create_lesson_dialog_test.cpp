/*
 * Exercises the form that creates a lesson card and, in edit mode, changes one. A new form starts
 * from the project's first records, and its fields then depend on each other: class and ticked
 * classes limit the groups, length and week give the weekly weight, and the main teacher limits
 * the extra ones. For editing, the mode is set first, then the card's relationships, then its
 * period. The tests act on the fields and read the outcome through the selected_ getters.
 */
#include "tests/application/checks/check_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/lesson_cards/create_lesson_dialog.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Classes K1 and K2 on branch "b", K3 on branch "c"; group G1 of K1, G2 of K2, G3 of K3.
struct FormSchool {
  // Class K1 is already in the check project; only K2 and K3 are added. K3's other branch is what
  // keeps it out of the additional classes offered for K1.
  FormSchool() {
    school.add_class("k2");
    school.add_class("k3", "c");
    school.add_group("g1", "G1", {"k1"});
    school.add_group("g2", "G2", {"k2"});
    school.add_group("g3", "G3", {"k3"});
  }
  CheckProject school;
};

TEST(CreateLessonDialog, ANewFormOffersTheFirstActiveRecordsAndTheFirstRoom) {
  FormSchool form_school;
  CreateLessonDialog form(nullptr, form_school.school.project);
  EXPECT_EQ(form.windowTitle(), "Új óra létrehozása");
  EXPECT_EQ(form.title->text(), "Új órakártya");
  EXPECT_EQ(form.submit_button->text(), "Létrehozás");
  EXPECT_EQ(form.selected_teacher_ids(), QStringList{"t1"});
  EXPECT_EQ(form.selected_subject_id(), "math");
  EXPECT_EQ(form.selected_class_ids(), QStringList{"k1"});
  EXPECT_EQ(form.selected_room_id(), "r1") << "not \"Nincs terem\"";
  EXPECT_EQ(form.selected_room_name(), "R1");
  // No group is given as an empty optional, not as an empty id; the name getter returns an empty
  // text for it.
  EXPECT_FALSE(form.selected_group_id().has_value());
  EXPECT_EQ(form.selected_group_name(), "");
  EXPECT_EQ(form.colour->text(), "Matematika");
  EXPECT_EQ(form.selected_week_mode(), "every");
  EXPECT_TRUE(form.counts_towards_class_daily_max());
  EXPECT_EQ(form.selected_period_scope_kind(), "all_periods");
  EXPECT_FALSE(form.selected_teaching_period_id().has_value());
  // isHidden() reports an explicit hide, so it also works here, where the form itself was never
  // shown.
  EXPECT_TRUE(form.period_scope->isHidden()) << "one teaching period: no period rows";
  EXPECT_TRUE(form.additional_teachers->isHidden());
  EXPECT_EQ(form.size(), QSize(470, 510));
  // The colour key does not follow the subject.
  form.subject->setCurrentIndex(1);
  EXPECT_EQ(form.colour->text(), "Matematika");
}

// A lesson held every week weighs its full length. One held in week A, or with its week still
// pending, weighs half: 3 × 0.5 = 1.5, written with a decimal comma.
TEST(CreateLessonDialog, TheWeeklyWeightFollowsLengthAndWeek) {
  FormSchool form_school;
  CreateLessonDialog form(nullptr, form_school.school.project);
  const struct {
    int length;
    const char* week;
    const char* text;
  } cases[] = {{1, "every", "1 óra"}, {1, "A", "0,5 óra"}, {3, "every", "3 óra"}, {3, "pending", "1,5 óra"}};
  for (const auto& c : cases) {
    form.set_duration_units(c.length);
    form.set_selected_week_mode(c.week);
    EXPECT_EQ(form.weekly_weight->text(), c.text) << c.length << c.week;
  }
  // The form still holds the last case of the loop, length 3 with a pending week, and both checks
  // here rely on that.
  EXPECT_EQ(form.selected_duration_units(), 3);
  EXPECT_EQ(form.weekly_weight->accessibleDescription(), "Származtatott heti óraszám: 1,5 óra");
}

TEST(CreateLessonDialog, GroupsFollowTheClassAndTheTickedClasses) {
  FormSchool form_school;
  CreateLessonDialog form(nullptr, form_school.school.project);
  const auto offered = [&form] {
    QStringList ids;
    // Starts at 1 because row 0 is the entry for no group. The form is captured by reference, so
    // each call reads the list as it is at that moment.
    for (int i = 1; i < form.group->count(); ++i) ids << form.group->itemData(i).toString();
    return ids;
  };
  EXPECT_EQ(offered(), QStringList{"g1"});
  QStringList additional;
  for (int i = 0; i < form.additional_classes->count(); ++i) {
    additional << form.additional_classes->itemData(i, CheckableComboField::IdRole).toString();
  }
  EXPECT_EQ(additional, QStringList{"k2"}) << "only the class's own branch";
  // Ticking K2 widens the offer to the groups of both classes, which makes G2 selectable although
  // the main class is still K1.
  form.additional_classes->set_selected_ids({"k2"});
  EXPECT_EQ(offered(), (QStringList{"g1", "g2"}));
  form.group->setCurrentIndex(form.group->findData("g2"));
  EXPECT_EQ(form.selected_class_ids(), (QStringList{"k1", "k2"}));
  // With K2 unticked only K1's groups remain, so the chosen G2 is cleared rather than kept as a
  // hidden value.
  form.additional_classes->set_selected_ids({});
  EXPECT_FALSE(form.selected_group_id().has_value()) << "G2 no longer fits";
  // Another branch drops the ticked classes of the old one.
  form.additional_classes->set_selected_ids({"k2"});
  // K3 is on branch "c", where K2 cannot be an additional class, so its tick is lost and only K3
  // remains.
  form.school_class->setCurrentIndex(form.school_class->findData("k3"));
  EXPECT_EQ(form.selected_class_ids(), QStringList{"k3"});
}

TEST(CreateLessonDialog, EditModeLoadsTheCardWithItsInactiveRecordsAndExtras) {
  FormSchool form_school;
  CheckProject& school = form_school.school;
  // Deactivated before the form is built. A new lesson would not be offered these records, but the
  // card being edited uses them, so the form must still show them.
  school.project.groups.mutable_at("g1").active = false;
  school.project.rooms.mutable_at("r2").active = false;
  school.project.subjects.mutable_at("art").active = false;
  // A second teaching period: with just one, the form hides its period rows.
  put(school.project.teaching_periods, TeachingPeriod{.id = "spring", .name = "Tavasz", .schedule_profile_id = "p"});
  LessonCard& card = school.add_card("c", {.teacher = "t1", .room = "r2", .subject = "art", .group = "g1"});
  // The first id is the main teacher and the rest are extras, so T2 is an extra here.
  card.set_teachers({"t1", "t2"});
  card.period_scope_kind = "specific_period";
  card.teaching_period_id = "spring";
  CreateLessonDialog form(nullptr, school.project);
  // Taken before edit mode is set, as the growth of the form is measured against it further down.
  const int height = form.height();
  form.set_edit_mode(true, true);
  form.set_card_relationships(card);
  // The period is loaded separately from the relationships, by a call of its own.
  form.set_period_scope(card.period_scope_kind, card.teaching_period_id);
  EXPECT_EQ(form.windowTitle(), "Órakártya szerkesztése");
  EXPECT_EQ(form.submit_button->text(), "Módosítások mentése");
  EXPECT_FALSE(form.import_notice->isHidden());
  EXPECT_FALSE(form.scope_notice->isHidden());
  EXPECT_FALSE(form.period_scope->isEnabled()) << "a placed card keeps its period";
  // The subject's name getter keeps the inactive suffix, while the group's getter returns the bare
  // name and only the combo box shows the suffix.
  EXPECT_EQ(form.selected_subject_name(), "Rajz (inaktív)");
  EXPECT_EQ(form.selected_subject_id(), "art");
  EXPECT_EQ(form.selected_group_name(), "G1");
  EXPECT_EQ(form.group->currentText(), "G1 (inaktív)");
  EXPECT_EQ(form.selected_room_id(), "r2");
  EXPECT_EQ(form.room->currentText(), "R2 (inaktív)");
  EXPECT_EQ(form.selected_teacher_ids(), (QStringList{"t1", "t2"}));
  EXPECT_FALSE(form.additional_teachers->isHidden());
  // Extra rows appear only where the card has extras: it has a second teacher but no second class.
  EXPECT_TRUE(form.additional_classes->isHidden());
  EXPECT_EQ(form.height(), height + 44);
  EXPECT_EQ(form.selected_period_scope_kind(), "specific_period");
  EXPECT_EQ(form.selected_teaching_period_id(), "spring");
  EXPECT_FALSE(form.teaching_period->isHidden());
  // The extra teacher made primary leaves the extras.
  form.teacher->setCurrentIndex(form.teacher->findData("t2"));
  EXPECT_EQ(form.selected_teacher_ids(), QStringList{"t2"});
  testing::install_application_theme();
  form.show();
  testing::save_screenshot(form, QStringLiteral("create_lesson_dialog_edit"));
}

// Pictures the new-lesson form in its opening state, as a counterpart to the edit-mode picture
// above.
TEST(CreateLessonDialog, Picture) {
  testing::install_application_theme();
  FormSchool form_school;
  CreateLessonDialog form(nullptr, form_school.school.project);
  form.show();
  testing::save_screenshot(form, QStringLiteral("create_lesson_dialog"));
}

}  // namespace
}  // namespace zorvek::testing
