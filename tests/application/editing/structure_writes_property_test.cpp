/*
 * Drives the editing services with a long random mix of writes against one school, then compares
 * the live project with its saved and reloaded copy. Each lambda draws its ids from the project
 * when it runs, so a write works on whatever earlier writes left behind. Teaching task and
 * constraint writes first build a plan and then apply it. Entity constraint plans that went
 * through are kept in a shared list, from which another lambda later takes the newest.
 */
#include "application/editing/branch_site_service.h"
#include "application/editing/class_group_service.h"
#include "application/editing/constraint_appliers.h"
#include "application/editing/entity_constraint_planner.h"
#include "application/editing/group_link_planner.h"
#include "application/editing/master_data_service.h"
#include "application/editing/room_school_service.h"
#include "application/editing/rule_service.h"
#include "application/editing/schedule_profile_service.h"
#include "application/editing/teaching_task_service.h"
#include "application/editing/timetable_service.h"
#include "tests/application/editing/random_writes.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

using testing::keys_of;

// Random writes of the master data families, schedule profiles, teaching tasks and managed
// constraints, mixed with teacher, rule and placement writes, over a demonstration school: a
// refused write changes nothing, and after the whole sequence the project validates, saves
// and loads back equal.
TEST(StructureWritesPropertyTest, RandomWritesLeaveAProjectThatValidatesSavesAndLoadsEqual) {
  testing::DemoSchoolUnderWrites school;
  ProjectService& service = school.service;
  ProjectServiceWriter& owner = school.owner;
  // The class, room, branch and profile services share this one MasterDataService, and both
  // planners share one RuleService. All of them reach the project through the same owner, so their
  // writes meet in a single project.
  MasterDataService data(owner);
  ClassGroupService classes(data);
  RoomSchoolService rooms(data);
  BranchSiteService branches(data);
  ScheduleProfileService profiles(data);
  RuleService rules(owner);
  EntityConstraintPlanner constraints(rules);
  GroupLinkPlanner links(rules);
  TeachingTaskService tasks(owner);
  TimetableService timetable(owner);
  // Bound once as a reference and captured by the lambdas. They read keys and metadata through it
  // at call time, which lets ids of newly added entities be drawn and leaves deleted ones out.
  const ProjectAggregate& project = service.project();

  // Built from constants and not from the clock, so a failing sequence can be run again. The order
  // of draws inside the lambdas is part of that sequence: adding or moving one changes what
  // follows.
  testing::RandomDraw draw(20261215, 9);
  // Works as a stack of entity constraint plans. A plan is pushed only after its apply call
  // returns, so one that was refused with an exception never gets in.
  std::vector<EntityConstraintsPlan> applied;

  const std::vector<std::function<void()>> writes{
      [&] {
        // The branch is drawn first because the site must come from the sites valid for it. Two
        // independent draws could pair a class with a site that does not serve its branch.
        const QString branch = draw.one_of(keys_of(project.education_branches));
        classes.add_class({.name = draw.name(), .code = draw.name(), .grade_label = "9",
                           .branch_id = branch, .site_id = draw.one_of(classes.valid_sites_for_branch(branch)),
                           .active = draw.pick(3) > 0});
      },
      [&] { classes.set_class_active(draw.one_of(keys_of(project.classes)), draw.pick(2) == 0); },
      [&] { classes.delete_class(draw.one_of(keys_of(project.classes))); },
      [&] {
        classes.add_group({.name = draw.name(), .code = draw.name(), .group_type = "Bontott csoport",
                           .source_class_ids = {draw.one_of(keys_of(project.classes))}});
      },
      [&] { classes.set_group_active(draw.one_of(keys_of(project.groups)), draw.pick(2) == 0); },
      [&] { classes.delete_group(draw.one_of(keys_of(project.groups))); },
      [&] {
        // The home class is optional, so rooms are added both with and without one.
        rooms.add_room({.name = draw.name(), .code = draw.name(), .site_id = draw.one_of(keys_of(project.sites)),
                        .home_class_id = draw.pick(3) == 0 ? std::optional(draw.one_of(keys_of(project.classes))) : std::nullopt});
      },
      [&] { rooms.set_room_active(draw.one_of(keys_of(project.rooms)), draw.pick(2) == 0); },
      [&] { rooms.delete_room(draw.one_of(keys_of(project.rooms))); },
      [&] {
        // The identifier switches between a six-character and a five-character value, so both
        // lengths reach the update.
        rooms.update_school_basics({.institution_name = draw.name(), .display_name = "Órarend",
                                    .school_year = "2026/2027", .om_identifier = draw.pick(2) == 0 ? "123456" : "12345"});
      },
      [&] {
        branches.set_education_branch_active(draw.one_of(keys_of(project.education_branches)), draw.pick(2) == 0);
      },
      [&] {
        branches.add_site({.name = draw.name(), .branch_ids = {draw.one_of(keys_of(project.education_branches))}});
      },
      [&] { branches.set_site_active(draw.one_of(keys_of(project.sites)), draw.pick(2) == 0); },
      [&] { branches.delete_site(draw.one_of(keys_of(project.sites))); },
      [&] { profiles.set_schedule_profile_active(draw.one_of(keys_of(project.schedule_profiles)), draw.pick(2) == 0); },
      [&] {
        // The institution name and the A/B week flag are handed back as the project has them, so
        // this write does not undo the name set by the school basics writer. The day and lesson
        // counts are what it varies.
        profiles.update_settings({.institution_name = project.metadata.institution_name, .display_name = "Órarend",
                                  .school_year = "2026/2027", .teaching_days = 3 + draw.pick(4), .periods_per_day = 4 + draw.pick(6),
                                  .ab_week_enabled = project.metadata.ab_week_enabled});
      },
      [&] {
        // Plan and apply run back to back with no other write between them, so the plan's before
        // state still describes the project when it is applied.
        const TeachingTaskEditPlan plan = tasks.plan_teaching_task_creation(
            {.teacher_id = draw.one_of(keys_of(project.teachers)), .subject_id = draw.one_of(keys_of(project.subjects)),
             .class_id = draw.one_of(keys_of(project.classes)), .week_strategy = "auto",
             .weekly_weight_half_units = 1 + draw.pick(6)});
        tasks.apply_teaching_task_state(plan.before, plan.after);
      },
      [&] {
        const QString card = draw.one_of(keys_of(project.lesson_cards));
        // A reference into the live project. It is used only to fill the request, before the apply
        // call, which may replace or remove that very card. The request repeats the card's own
        // teacher, subject, class and group, so the drawn weight is the intended change.
        const LessonCard& source = project.lesson_cards.at(card);
        const TeachingTaskEditPlan plan = tasks.plan_teaching_task_edit(
            {card}, {.teacher_id = source.teacher_id, .subject_id = source.subject_id, .class_id = source.class_id,
                     .group_id = source.group_id, .week_strategy = "preserve", .weekly_weight_half_units = 1 + draw.pick(6)});
        tasks.apply_teaching_task_state(plan.before, plan.after);
      },
      [&] {
        const TeachingTaskEditPlan plan =
            tasks.plan_teaching_task_deletion({draw.one_of(keys_of(project.lesson_cards))});
        tasks.apply_teaching_task_state(plan.before, plan.after);
      },
      [&] {
        const EntityConstraintsPlan plan =
            constraints.plan_class_constraints(draw.one_of(keys_of(project.classes)), {.daily_max = 4 + draw.pick(4)});
        apply_entity_constraints(rules, plan);
        applied.push_back(plan);
      },
      [&] {
        // Both ids are drawn from one key list without excluding the first, so the same group can
        // come up twice and the planner has to cope with a pair such as g1 and g1.
        const QStringList groups = keys_of(project.groups);
        const EntityConstraintsPlan plan =
            links.plan_parallel_group_link_addition({draw.one_of(groups), draw.one_of(groups)});
        apply_entity_constraints(rules, plan);
        applied.push_back(plan);
      },
      [&] {
        // Nothing has been applied yet, or everything has been taken off again, so back() would
        // have no element to return.
        if (applied.empty()) return;
        // Passes false where the writers above rely on the default, and takes the newest plan
        // first. The pop comes last: if the call throws, the plan stays in the list and can be
        // tried again. Other writes may have changed the project since the plan was made.
        apply_entity_constraints(rules, applied.back(), false);
        applied.pop_back();
      },
      [&] {
        // Teacher plans have a type of their own and are not added to the list, so the lambda
        // above never picks them up.
        const TeacherConstraintsPlan plan =
            constraints.plan_teacher_constraints({draw.one_of(keys_of(project.teachers))},
                                                 {.daily_max = 3 + draw.pick(5)});
        apply_teacher_constraints(rules, plan);
      },
      [&] { data.add_teacher({.name = draw.name()}); },
      [&] { rules.set_active(draw.one_of(keys_of(project.timetable_rules)), draw.pick(2) == 0); },
      [&] { timetable.move_lesson(draw.one_of(keys_of(project.lesson_cards)), GridCell{draw.pick(8), draw.pick(5)}); },
  };

  testing::run_random_writes(service, writes, draw, {.steps = 400, .published_over = 80, .refused_over = 20});
  // A fatal assertion inside a helper only leaves that helper. Without this check the test would
  // go on to save a project from a run that had already failed.
  ASSERT_FALSE(HasFatalFailure());
  const QString path = school.folder.filePath("structure.zorvek");
  // Stops here if saving throws, since the load below needs the written file.
  ASSERT_NO_THROW(service.save(path));
  EXPECT_TRUE(school.repository->load(path) == project);
}

}  // namespace
}  // namespace zorvek
