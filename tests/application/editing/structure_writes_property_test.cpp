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
#include <random>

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
  const ProjectAggregate& project = service.project();

  std::mt19937 random(20261215);
  const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  const auto one_of = [&](const QStringList& ids) { return ids.isEmpty() ? QString() : ids[pick(int(ids.size()))]; };
  const auto name_of = [&](int number) { return QStringLiteral("Próba %1").arg(number % 9); };
  std::vector<EntityConstraintsPlan> applied;

  const std::vector<std::function<void()>> writes{
      [&] {
        const QString branch = one_of(keys_of(project.education_branches));
        classes.add_class({.name = name_of(pick(100)), .code = name_of(pick(100)), .grade_label = "9",
                           .branch_id = branch, .site_id = one_of(classes.valid_sites_for_branch(branch)),
                           .active = pick(3) > 0});
      },
      [&] { classes.set_class_active(one_of(keys_of(project.classes)), pick(2) == 0); },
      [&] { classes.delete_class(one_of(keys_of(project.classes))); },
      [&] {
        classes.add_group({.name = name_of(pick(100)), .code = name_of(pick(100)), .group_type = "Bontott csoport",
                           .source_class_ids = {one_of(keys_of(project.classes))}});
      },
      [&] { classes.set_group_active(one_of(keys_of(project.groups)), pick(2) == 0); },
      [&] { classes.delete_group(one_of(keys_of(project.groups))); },
      [&] {
        rooms.add_room({.name = name_of(pick(100)), .code = name_of(pick(100)), .site_id = one_of(keys_of(project.sites)),
                        .home_class_id = pick(3) == 0 ? std::optional(one_of(keys_of(project.classes))) : std::nullopt});
      },
      [&] { rooms.set_room_active(one_of(keys_of(project.rooms)), pick(2) == 0); },
      [&] { rooms.delete_room(one_of(keys_of(project.rooms))); },
      [&] {
        rooms.update_school_basics({.institution_name = name_of(pick(100)), .display_name = "Órarend",
                                    .school_year = "2026/2027", .om_identifier = pick(2) == 0 ? "123456" : "12345"});
      },
      [&] { branches.set_education_branch_active(one_of(keys_of(project.education_branches)), pick(2) == 0); },
      [&] { branches.add_site({.name = name_of(pick(100)), .branch_ids = {one_of(keys_of(project.education_branches))}}); },
      [&] { branches.set_site_active(one_of(keys_of(project.sites)), pick(2) == 0); },
      [&] { branches.delete_site(one_of(keys_of(project.sites))); },
      [&] { profiles.set_schedule_profile_active(one_of(keys_of(project.schedule_profiles)), pick(2) == 0); },
      [&] {
        profiles.update_settings({.institution_name = project.metadata.institution_name, .display_name = "Órarend",
                                  .school_year = "2026/2027", .teaching_days = 3 + pick(4), .periods_per_day = 4 + pick(6),
                                  .ab_week_enabled = project.metadata.ab_week_enabled});
      },
      [&] {
        const TeachingTaskEditPlan plan = tasks.plan_teaching_task_creation(
            {.teacher_id = one_of(keys_of(project.teachers)), .subject_id = one_of(keys_of(project.subjects)),
             .class_id = one_of(keys_of(project.classes)), .week_strategy = "auto",
             .weekly_weight_half_units = 1 + pick(6)});
        tasks.apply_teaching_task_state(plan.before, plan.after);
      },
      [&] {
        const QString card = one_of(keys_of(project.lesson_cards));
        const LessonCard& source = project.lesson_cards.at(card);
        const TeachingTaskEditPlan plan = tasks.plan_teaching_task_edit(
            {card}, {.teacher_id = source.teacher_id, .subject_id = source.subject_id, .class_id = source.class_id,
                     .group_id = source.group_id, .week_strategy = "preserve", .weekly_weight_half_units = 1 + pick(6)});
        tasks.apply_teaching_task_state(plan.before, plan.after);
      },
      [&] {
        const TeachingTaskEditPlan plan = tasks.plan_teaching_task_deletion({one_of(keys_of(project.lesson_cards))});
        tasks.apply_teaching_task_state(plan.before, plan.after);
      },
      [&] {
        const EntityConstraintsPlan plan =
            constraints.plan_class_constraints(one_of(keys_of(project.classes)), {.daily_max = 4 + pick(4)});
        apply_entity_constraints(rules, plan);
        applied.push_back(plan);
      },
      [&] {
        const QStringList groups = keys_of(project.groups);
        const EntityConstraintsPlan plan = links.plan_parallel_group_link_addition({one_of(groups), one_of(groups)});
        apply_entity_constraints(rules, plan);
        applied.push_back(plan);
      },
      [&] {
        if (applied.empty()) return;
        apply_entity_constraints(rules, applied.back(), false);
        applied.pop_back();
      },
      [&] {
        const TeacherConstraintsPlan plan =
            constraints.plan_teacher_constraints({one_of(keys_of(project.teachers))}, {.daily_max = 3 + pick(5)});
        apply_teacher_constraints(rules, plan);
      },
      [&] { data.add_teacher({.name = name_of(pick(100))}); },
      [&] { rules.set_active(one_of(keys_of(project.timetable_rules)), pick(2) == 0); },
      [&] { timetable.move_lesson(one_of(keys_of(project.lesson_cards)), GridCell{pick(8), pick(5)}); },
  };

  testing::RandomWriteCount count;
  testing::run_random_writes(service, writes, 400, pick, count);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(count.published, 80);
  EXPECT_GT(count.refused, 20);
  ASSERT_NO_THROW(project.validate());
  const QString path = school.folder.filePath("structure.zorvek");
  ASSERT_NO_THROW(service.save(path));
  EXPECT_TRUE(school.repository->load(path) == project);
}

}  // namespace
}  // namespace zorvek
