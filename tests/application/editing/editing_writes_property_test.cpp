#include "application/editing/conflict_group_service.h"
#include "application/editing/master_data_service.h"
#include "application/editing/rule_service.h"
#include "application/editing/timetable_service.h"
#include "application/project/project_service.h"
#include "tests/application/editing/random_writes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace zorvek {
namespace {

using testing::keys_of;

// Random master data, rule, conflict-group and lesson card writes over a demonstration school,
// refused ones included: whatever the sequence, a refusal changes nothing and the project
// stays one that validates and saves.
TEST(EditingWritesPropertyTest, RandomWritesAlwaysLeaveAProjectThatValidatesAndSaves) {
  testing::DemoSchoolUnderWrites school;
  ProjectService& service = school.service;
  ProjectServiceWriter& owner = school.owner;
  MasterDataService data(owner);
  RuleService rules(owner);
  ConflictGroupService conflict_groups(owner);
  TimetableService timetable(owner);
  const ProjectAggregate& project = owner.project();

  std::mt19937 random(20261215);
  const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
  const auto any_of = [&](const QStringList& ids) { return ids.isEmpty() ? QString("none") : ids[pick(int(ids.size()))]; };
  const auto name_of = [&](int number) { return QStringLiteral("Próba %1").arg(number % 7); };

  const std::vector<std::function<void()>> writes{
      [&] { data.add_teacher({.name = name_of(pick(100)), .active = pick(3) > 0}); },
      [&] { data.edit_teacher(any_of(keys_of(project.teachers)), {.name = name_of(pick(100))}); },
      [&] { data.set_teacher_active(any_of(keys_of(project.teachers)), pick(2) == 0); },
      [&] { data.delete_teacher(any_of(keys_of(project.teachers))); },
      [&] { data.add_subject({.name = name_of(pick(100)), .code = name_of(pick(100)), .active = pick(2) == 0}); },
      [&] { data.set_subject_active(any_of(keys_of(project.subjects)), pick(2) == 0); },
      [&] { data.delete_subject(any_of(keys_of(project.subjects))); },
      [&] { rules.set_active(any_of(keys_of(project.timetable_rules)), pick(2) == 0); },
      [&] { rules.copy_rule(any_of(keys_of(project.timetable_rules))); },
      [&] { rules.delete_rule(any_of(keys_of(project.timetable_rules))); },
      [&] {
        rules.set_room_preference("subject", any_of(keys_of(project.subjects)), {any_of(keys_of(project.rooms))},
                                  pick(2) == 0);
      },
      [&] {
        const QStringList groups = keys_of(project.groups);
        conflict_groups.create(name_of(pick(100)), {any_of(groups), any_of(groups), any_of(groups)}, {}, pick(2) == 0);
      },
      [&] {
        const QList<TimetableRule> existing = conflict_groups.rules();
        if (!existing.isEmpty()) conflict_groups.apply(conflict_groups.plan_delete(existing[pick(int(existing.size()))].id));
      },
      [&] {
        timetable.manual_cards().create({.teacher_id = any_of(keys_of(project.teachers)),
                                         .subject_id = any_of(keys_of(project.subjects)),
                                         .class_id = any_of(keys_of(project.classes)),
                                         .duration_units = 1 + pick(2)});
      },
      [&] { timetable.duplicate_lesson(any_of(keys_of(project.lesson_cards))); },
      [&] { timetable.delete_lesson(any_of(keys_of(project.lesson_cards))); },
      [&] { timetable.set_lesson_week_mode(any_of(keys_of(project.lesson_cards)), pick(2) == 0 ? "A" : "every"); },
      [&] { timetable.change_stack_order(any_of(keys_of(project.placements)), pick(4) - 1); },
      [&] {
        const BulkLessonCardEditPlan plan = timetable.plan_bulk_lesson_card_edit(
            {any_of(keys_of(project.lesson_cards)), any_of(keys_of(project.lesson_cards))},
            {.set_locked = true, .is_locked = pick(2) == 0});
        timetable.apply_bulk_lesson_card_snapshots(plan.before, plan.after, plan.expected_placements);
      },
  };

  testing::RandomWriteCount count;
  testing::run_random_writes(service, writes, 300, pick, count, /*validate_every=*/50);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(count.published, 60);
  EXPECT_GT(count.refused, 20);
  EXPECT_NO_THROW(project.validate());
  EXPECT_NO_THROW(service.save(school.folder.filePath("edits.zorvek")));
}

}  // namespace
}  // namespace zorvek
