/*
 * Runs a long random sequence of editing calls against one demonstration school and ends by saving
 * it. Each entry in the list is one kind of write that draws its own arguments, and the helper
 * works through them with the same draw object. All the editing services share one project owner,
 * so a write by one changes the records the others draw from next.
 */
#include "application/editing/conflict_group_service.h"
#include "application/editing/master_data_service.h"
#include "application/editing/rule_service.h"
#include "application/editing/timetable_service.h"
#include "application/project/project_service.h"
#include "tests/application/editing/random_writes.h"

#include <gtest/gtest.h>

#include <functional>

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
  // The entries read their ids through this reference each time they run, not once at the start,
  // so records added or deleted earlier in the run are taken into account.
  const ProjectAggregate& project = owner.project();

  testing::RandomDraw draw(20261215, 7, "none");

  // The lambdas capture the services and the draw by reference, so the list must not outlive them.
  // pick(n) yields an index below n: pick(3) > 0 makes a teacher active for two of three outcomes,
  // and pick(4) - 1 gives stack steps from -1 to 2. Many draws are meant to be refusable, such as
  // deleting a record that is in use.
  const std::vector<std::function<void()>> writes{
      [&] { data.add_teacher({.name = draw.name(), .active = draw.pick(3) > 0}); },
      [&] { data.edit_teacher(draw.one_of(keys_of(project.teachers)), {.name = draw.name()}); },
      [&] { data.set_teacher_active(draw.one_of(keys_of(project.teachers)), draw.pick(2) == 0); },
      [&] { data.delete_teacher(draw.one_of(keys_of(project.teachers))); },
      [&] { data.add_subject({.name = draw.name(), .code = draw.name(), .active = draw.pick(2) == 0}); },
      [&] { data.set_subject_active(draw.one_of(keys_of(project.subjects)), draw.pick(2) == 0); },
      [&] { data.delete_subject(draw.one_of(keys_of(project.subjects))); },
      [&] { rules.set_active(draw.one_of(keys_of(project.timetable_rules)), draw.pick(2) == 0); },
      [&] { rules.copy_rule(draw.one_of(keys_of(project.timetable_rules))); },
      [&] { rules.delete_rule(draw.one_of(keys_of(project.timetable_rules))); },
      [&] {
        rules.set_room_preference("subject", draw.one_of(keys_of(project.subjects)),
                                  {draw.one_of(keys_of(project.rooms))},
                                  draw.pick(2) == 0);
      },
      [&] {
        const QStringList groups = keys_of(project.groups);
        // The three draws are independent and may name the same group twice, which the conflict
        // group service refuses.
        conflict_groups.create(draw.name(), {draw.one_of(groups), draw.one_of(groups), draw.one_of(groups)}, {},
                               draw.pick(2) == 0);
      },
      [&] {
        const QList<TimetableRule> existing = conflict_groups.rules();
        // There may be no conflict group at this point; returning early avoids drawing an index
        // from an empty list, and the step then writes nothing.
        if (existing.isEmpty()) return;
        conflict_groups.apply(conflict_groups.plan_delete(existing[draw.pick(int(existing.size()))].id));
      },
      [&] {
        timetable.manual_cards().create({.teacher_id = draw.one_of(keys_of(project.teachers)),
                                         .subject_id = draw.one_of(keys_of(project.subjects)),
                                         .class_id = draw.one_of(keys_of(project.classes)),
                                         .duration_units = 1 + draw.pick(2)});
      },
      [&] { timetable.duplicate_lesson(draw.one_of(keys_of(project.lesson_cards))); },
      [&] { timetable.delete_lesson(draw.one_of(keys_of(project.lesson_cards))); },
      [&] {
        timetable.set_lesson_week_mode(draw.one_of(keys_of(project.lesson_cards)), draw.pick(2) == 0 ? "A" : "every");
      },
      [&] { timetable.change_stack_order(draw.one_of(keys_of(project.placements)), draw.pick(4) - 1); },
      [&] {
        // The same card may be drawn twice. The plan's snapshots and expected placements are
        // passed on at once, so no other write comes between planning and applying.
        const BulkLessonCardEditPlan plan = timetable.plan_bulk_lesson_card_edit(
            {draw.one_of(keys_of(project.lesson_cards)), draw.one_of(keys_of(project.lesson_cards))},
            {.set_locked = true, .is_locked = draw.pick(2) == 0});
        timetable.apply_bulk_lesson_card_snapshots(plan.before, plan.after, plan.expected_placements);
      },
  };

  testing::run_random_writes(service, writes, draw,
                             {.steps = 300, .published_over = 60, .refused_over = 20, .validate_every = 50});
  // A fatal assertion inside the helper ends only the helper, so this check is needed to stop here
  // instead of going on to save.
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NO_THROW(service.save(school.folder.filePath("edits.zorvek")));
}

}  // namespace
}  // namespace zorvek
