// Master-data edits that move lessons to another schedule profile: the placed lessons go to the
// shelf in the same undo step as the edit, and undo brings both back.
#include "application/editing/branch_site_service.h"
#include "application/editing/class_group_service.h"
#include "application/editing/schedule_profile_service.h"
#include "tests/editing_session/session_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::SessionSchool;

// Copies every field the edit carries from the stored class and replaces only the branch, so
// whatever the plan shelves follows from the branch change alone. A field added to the edit has to
// be copied here as well, or the tests would no longer isolate that change.
ClassEdit moved_to(const ProjectAggregate& project, const QString& class_id, const QString& branch_id) {
  const NamedEntity& school_class = project.classes.at(class_id);
  return ClassEdit{.name = school_class.name, .code = school_class.code, .grade_label = school_class.grade_label,
                   .branch_id = branch_id, .site_id = school_class.site_id,
                   .homeroom_teacher_id = school_class.homeroom_teacher_id,
                   .student_count = school_class.student_count, .notes = school_class.notes,
                   .active = school_class.active};
}

// Same idea for a branch: only the profile differs from what is stored. The sites come from the
// service because the links between branches and sites are kept apart from the branch itself.
BranchValues with_profile(BranchSiteService& branches, const EducationBranch& branch, const QString& profile_id) {
  return BranchValues{.name = branch.name, .short_name = branch.short_name, .branch_type = branch.branch_type,
                      .grade_from = branch.grade_from, .grade_to = branch.grade_to, .grade_label = branch.grade_label,
                      .site_ids = branches.branch_site_ids(branch.id), .profile_id = profile_id,
                      .notes = branch.notes, .active = branch.active};
}

// K1 (profile "p") has two placed cards and one on the shelf; K3 is a second class of branch
// "b" with a placed card; K2 belongs to the evening profile "q".
class ProfileChangeTest : public ::testing::Test {
 protected:
  // All school data goes in before the open at the end, since the session is built over the school
  // as it stands at that moment. Opening also fills in the institution and the site link that "b2"
  // is created without here.
  void SetUp() override {
    fixture.add_second_profile();
    school().add_card("c1", {});
    school().add_card("c2", {.teacher = "t2"});
    school().add_card("c3", {.subject = "art"});
    school().place("c1", "d1", "l1");
    school().place("c2", "d2", "l3");
    school().add_class("k3");
    school().add_card("c4", {.teacher = "t2", .class_id = "k3", .subject = "art"});
    school().place("c4", "d1", "l2");
    // A branch that differs from "b" but shares its profile "p", so a class can change branch
    // without changing profile.
    testing::put(school().project.education_branches,
        EducationBranch{.id = "b2", .name = "Másik nappali", .branch_type = "Gimnázium", .schedule_profile_id = "p"});
    school().project.education_branches.mutable_at("b").branch_type = "Általános iskola";
    fixture.open();
  }
  testing::CheckProject& school() { return fixture.school; }
  EditingSession& session() { return *fixture.session; }

  SessionSchool fixture;
};

TEST_F(ProfileChangeTest, AClassMovedToAnotherProfileTakesItsPlacedLessonsToTheShelfInOneUndoStep) {
  // Held as a copy, because it has to show the state before the edit after apply, undo and redo
  // have changed the session's project.
  const ProjectAggregate before = session().commands().project();
  const RuleEdits::MasterDataEditPlan plan = session().rule_edits().plan_master_data_edit([&](MasterDataService& data) {
    ClassGroupService(data).edit_class("k1", moved_to(before, "k1", "bq"));
  });
  // K1 goes from "b" (profile "p") to "bq" (profile "q"). Its placed cards "c1" and "c2" are
  // listed; "c3" has no placement to lose and "c4" belongs to K3.
  EXPECT_EQ(plan.shelved_lesson_ids, (QStringList{"c1", "c2"}));
  EXPECT_EQ(session().commands().project(), before) << "planning writes nothing";

  ASSERT_TRUE(session().rule_edits().apply_master_data_edit(plan, "Osztály módosítása"));
  EXPECT_EQ(session().commands().project().class_branch_id("k1"), "bq");
  EXPECT_FALSE(session().commands().project().placements.contains("c1"));
  EXPECT_FALSE(session().commands().project().placements.contains("c2"));
  EXPECT_TRUE(session().commands().project().placements.contains("c4")) << "another class of the old branch stays";
  // One step on the stack shows that the branch change and the two removed placements were
  // recorded together.
  ASSERT_EQ(session().commands().undo_stack().count(), 1);

  session().commands().undo_stack().undo();
  EXPECT_EQ(session().commands().project().class_branch_id("k1"), "b");
  // Compares the whole placements, so the lessons must return to their former days and slots, not
  // merely be placed again.
  EXPECT_EQ(session().commands().project().placements, before.placements);
  session().commands().undo_stack().redo();
  EXPECT_EQ(session().commands().project().class_branch_id("k1"), "bq");
  EXPECT_FALSE(session().commands().project().placements.contains("c1"));
}

TEST_F(ProfileChangeTest, ABranchSwitchedToAnotherProfileShelvesTheLessonsOfAllItsClasses) {
  // This service only reads the branch's current sites from the session. The edit itself goes
  // through the service built inside the lambda, over the data that the plan hands in.
  BranchSiteService branches(session().commands().master_data_service());
  const EducationBranch branch = session().commands().project().education_branches.at("b");
  const RuleEdits::MasterDataEditPlan plan = session().rule_edits().plan_master_data_edit([&](MasterDataService& data) {
    BranchSiteService(data).edit_education_branch("b", with_profile(branches, branch, "q"));
  });
  // K1 and K3 both belong to "b", so "c4" now joins "c1" and "c2"; the unplaced "c3" is left out
  // again.
  EXPECT_EQ(plan.shelved_lesson_ids, (QStringList{"c1", "c2", "c4"}));
  ASSERT_TRUE(session().rule_edits().apply_master_data_edit(plan, "Intézménytípus módosítása"));
  EXPECT_EQ(session().commands().project().education_branches.at("b").schedule_profile_id, "q");
  // The evening card "qcard" was never placed, so shelving these three leaves no placement at all.
  EXPECT_TRUE(session().commands().project().placements.empty());
  session().commands().undo_stack().undo();
  EXPECT_EQ(session().commands().project().education_branches.at("b").schedule_profile_id, "p");
  EXPECT_EQ(session().commands().project().placements.size(), 3u);
}

TEST_F(ProfileChangeTest, EditsThatKeepTheProfileShelveNothing) {
  const ProjectAggregate before = session().commands().project();
  const RuleEdits::MasterDataEditPlan same_profile = session().rule_edits().plan_master_data_edit(
      [&](MasterDataService& data) { ClassGroupService(data).edit_class("k1", moved_to(before, "k1", "b2")); });
  // The plan does hold a change, the new branch, so the empty shelf list below is not just the
  // result of an edit that did nothing.
  EXPECT_TRUE(same_profile.changed());
  EXPECT_TRUE(same_profile.shelved_lesson_ids.isEmpty());

  // The plan is never applied, and planning alone must not put a step on the stack.
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
}

// The profile editor's rows as they are stored: saving them again changes nothing.
ScheduleProfileEdit stored_profile(const ProjectAggregate& project, const QString& profile_id) {
  const ScheduleProfile& profile = project.schedule_profiles.at(profile_id);
  ScheduleProfileEdit edit{.name = profile.name, .short_name = profile.short_name,
                           .week_cycle_mode = profile.week_cycle_mode, .first_week_type = profile.first_week_type,
                           .notes = profile.notes, .active = profile.active};
  // Rows are picked by profile and not by slot type, so the break "br" is kept along with the
  // lessons.
  testing::add_stored_rows(edit, project, profile_id);
  return edit;
}

TEST_F(ProfileChangeTest, AnUnchangedProfileSaveLeavesNoUndoStep) {
  ScheduleProfileEdit renamed = stored_profile(session().commands().project(), "p");
  renamed.name = "Nappali tagozat";
  ASSERT_TRUE(session().rule_edits().edit_schedule_profile_undoable("p", renamed));
  ASSERT_EQ(session().commands().undo_stack().count(), 1);
  // The rows are read again after the rename. An edit built before it would carry the old name and
  // count as a real change; this one matches the project, so the save returns false and the count
  // stays at 1.
  EXPECT_FALSE(
      session().rule_edits().edit_schedule_profile_undoable("p", stored_profile(session().commands().project(), "p")));
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
}

}  // namespace
}  // namespace zorvek
