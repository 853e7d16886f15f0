/*
 * Turns wizard drafts into projects with ProjectWizardService and checks the profiles, days,
 * periods, sites and links that come out. Each test starts from named_draft(), changes the parts
 * it is about and calls create_project, which leaves the draft as it was. Objects that come from
 * the draft are looked up by the draft's ids, while the project, the institution and the teaching
 * days get new ids on every run. One test also stores the result and loads it back, and the last
 * expects invalid drafts to be refused with a ValidationError.
 */
#include "application/wizard/project_wizard_service.h"

#include "domain/errors.h"
#include "domain/project_normal_form.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/application/wizard/named_draft.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>

namespace zorvek {
namespace {

using testing::named_draft;

// Returns pointers into the project's own container, so the project must outlive the result and
// stay unchanged while it is used. A profile without bell periods gives an empty list.
std::vector<const BellPeriod*> bells_of(const ProjectAggregate& project, const QString& profile_id) {
  std::vector<const BellPeriod*> result;
  for (const auto& [id, bell] : project.bell_periods) {
    if (bell.schedule_profile_id == profile_id) result.push_back(&bell);
  }
  // Sorted by sort_order, so the tests do not depend on the order in which the container holds the
  // periods.
  std::sort(result.begin(), result.end(), [](auto* a, auto* b) { return a->sort_order < b->sort_order; });
  return result;
}

TEST(ProjectWizardService, TheDefaultDraftGivesOneProfileSevenDaysAndRowsWithABreakAfterTheThird) {
  const WizardDraftState draft = named_draft();
  const ProjectAggregate project = ProjectWizardService().create_project(draft);
  EXPECT_EQ(project.metadata.state, QStringLiteral("draft"));
  EXPECT_FALSE(project.metadata.ab_week_enabled);
  ASSERT_EQ(project.schedule_profiles.size(), 1u);
  const ScheduleProfile& profile = project.schedule_profiles.nth(0).second;
  EXPECT_EQ(profile.name, QStringLiteral("1. Órarendi profil"));
  EXPECT_EQ(profile.short_name, QStringLiteral("PROFIL1"));
  EXPECT_EQ(profile.first_week_type, std::nullopt);
  EXPECT_EQ(project.selected_schedule_profile_id, profile.id);
  ASSERT_EQ(project.teaching_days.size(), 7u);
  // Weekday keys run from 1 for Monday to 7 for Sunday. The first five are active, and the sort
  // order is one less than the key: Thursday has key 4 and position 3.
  for (const auto& [id, day] : project.teaching_days) {
    EXPECT_EQ(day.active, day.weekday_key <= 5);
    EXPECT_EQ(day.sort_order, day.weekday_key - 1);
  }
  EXPECT_EQ(project.teaching_days.nth(3).second.name, QStringLiteral("Csütörtök"));
  std::vector<int> rows;
  // A period without a row would show up as -1, which no expected list contains.
  for (const BellPeriod* bell : bells_of(project, profile.id)) rows.push_back(bell->timetable_row.value_or(-1));
  // Seven lessons take rows 0 to 2 and 4 to 7; row 3 stays free as the gap after the third lesson.
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 4, 5, 6, 7}));
  ASSERT_EQ(project.education_branch_sites.size(), 1u);
  EXPECT_TRUE(project.education_branch_sites[0].is_primary);
  ASSERT_EQ(project.teaching_periods.size(), 1u);
  EXPECT_EQ(project.teaching_periods.nth(0).second.short_name, QStringLiteral("ÉV"));
  EXPECT_TRUE(project.institution->notes.isEmpty());
}

TEST(ProjectWizardService, BreaksTakeNoRowAndDoNotAdvanceTheLessonCount) {
  WizardDraftState draft = named_draft();
  std::vector<WizardTimeSlot>& time_slots = draft.profiles[0].time_slots;
  // Four lessons remain and the break goes in behind the second, so the order is lesson, lesson,
  // break, lesson, lesson.
  time_slots.resize(4);
  time_slots.insert(time_slots.begin() + 2, WizardTimeSlot{.id = QStringLiteral("szunet"),
                                                 .slot_type = QStringLiteral("break"),
                                                 .label = QStringLiteral("Szünet"),
                                                 .start_time = QStringLiteral("09:45"),
                                                 .end_time = QStringLiteral("09:55")});
  // The inserted slot has no position of its own yet and the slots behind it have moved.
  // Renumbering makes sort_order agree with the vector, which the sorted result relies on.
  for (std::size_t i = 0; i < time_slots.size(); ++i) time_slots[i].sort_order = static_cast<int>(i);
  const ProjectAggregate project = ProjectWizardService().create_project(draft);
  std::vector<std::optional<int>> rows;
  for (const BellPeriod* bell : bells_of(project, draft.profiles[0].id)) rows.push_back(bell->timetable_row);
  // The break has no row and the lesson after it still gets row 2, as the third lesson. The free
  // row 3 follows that lesson and not the break, so the fourth lesson lands on row 4.
  EXPECT_EQ(rows, (std::vector<std::optional<int>>{0, 1, std::nullopt, 2, 4}));
}

TEST(ProjectWizardService, TwoBranchesWithSeparateAbProfilesAndSitesAreCreatedInDraftOrder) {
  WizardDraftState draft = named_draft();
  // The surrounding spaces must be gone in the project, while the leading zero stays because the
  // value is text.
  draft.om_identifier = QStringLiteral(" 048215 ");
  draft.notes = QStringLiteral("Megjegyzés");
  const QString second_site = draft.add_site().id;
  const QString third_site = draft.add_site().id;
  // The sites are deliberately given in reverse, the third before the first, to tell the draft's
  // site order from the order of this list.
  draft.add_branch(QStringLiteral("Gimnázium"), QStringLiteral("GIM"), QStringLiteral("Gimnázium"),
                   {third_site, draft.sites[0].id});
  draft.set_separate_profiles(true);
  draft.set_multiple_teaching_periods(true);
  // Looked up through the branch after profiles were separated, so that the changes below reach
  // the second branch's profile and leave the first one alone.
  WizardScheduleProfile& second = draft.profile(draft.branches[1].schedule_profile_id);
  second.week_cycle_mode = QStringLiteral("AB");
  second.first_week_type = QStringLiteral("B");
  // Index 6 is the seventh day, Sunday, which this profile teaches on.
  second.teaching_days[6] = true;
  draft.profiles[0].first_week_type = QStringLiteral("B");  // leftover of a single-week profile
  // A profile that no branch uses is not created; its periods still count in the sort order.
  const QString unused = draft.add_profile(QStringLiteral("Tartalék")).id;
  // Moves the last two periods, those of the unused profile, to the front. They are not created
  // but still take positions 0 and 1, so the first created period has sort order 2.
  std::rotate(draft.teaching_periods.begin(), draft.teaching_periods.end() - 2, draft.teaching_periods.end());

  const ProjectAggregate project = ProjectWizardService().create_project(draft);
  // One profile with an AB cycle is enough to switch the flag on for the whole project.
  EXPECT_TRUE(project.metadata.ab_week_enabled);
  EXPECT_EQ(project.institution->om_identifier, QStringLiteral("048215"));
  // The draft's notes end up in the project's metadata, and those of the institution stay empty.
  EXPECT_TRUE(project.institution->notes.isEmpty());
  EXPECT_EQ(project.metadata.notes, QStringLiteral("Megjegyzés"));
  EXPECT_EQ(project.sites.size(), 3u);
  EXPECT_EQ(project.sites.at(second_site).sort_order, 1);
  EXPECT_EQ(project.schedule_profiles.size(), 2u);
  EXPECT_FALSE(project.schedule_profiles.contains(unused));
  EXPECT_EQ(project.schedule_profiles.at(draft.profiles[0].id).first_week_type, std::nullopt);
  EXPECT_EQ(project.schedule_profiles.at(second.id).first_week_type, QStringLiteral("B"));
  // Each of the two created profiles has seven days of its own, inactive ones included.
  EXPECT_EQ(project.teaching_days.size(), 14u);
  EXPECT_EQ(project.teaching_periods.size(), 4u);
  EXPECT_EQ(project.teaching_periods.nth(0).second.sort_order, 2);
  // The links follow the draft's site order: the first site is primary.
  std::vector<EducationBranchSite> links;
  // Keeps the order in which the project holds the links, since that order is what the checks
  // below compare.
  for (const EducationBranchSite& link : project.education_branch_sites) {
    if (link.education_branch_id == draft.branches[1].id) links.push_back(link);
  }
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].site_id, draft.sites[0].id);
  EXPECT_TRUE(links[0].is_primary);
  EXPECT_EQ(links[1].site_id, third_site);
  EXPECT_FALSE(links[1].is_primary);

  // Two runs share the draft's ids but not the new ones; the draft is not changed.
  const WizardDraftState before = draft;
  const ProjectAggregate again = ProjectWizardService().create_project(draft);
  EXPECT_EQ(draft, before);
  EXPECT_NE(again.metadata.id, project.metadata.id);
  EXPECT_NE(again.institution->id, project.institution->id);
  // Bell periods take their ids from the draft, so both runs have the same keys, unlike the
  // teaching days.
  EXPECT_EQ(again.bell_periods.keys(), project.bell_periods.keys());
  EXPECT_NE(again.teaching_days.keys(), project.teaching_days.keys());

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("uj.zorvek"));
  SQLiteProjectRepository repository;
  repository.create(path, project);
  // Loading gives the project in its normal form, so the expected side has to be normalised as
  // well before the two are compared.
  EXPECT_EQ(repository.load(path), normal_form(project));
}

TEST(ProjectWizardService, AnInvalidDraftBuildsNothing) {
  WizardDraftState draft = named_draft();
  // The two branch names differ just in the case of one letter and a trailing space, and still
  // count as the same name.
  draft.branches[0].name = QStringLiteral("Iskola");
  draft.add_branch(QStringLiteral("iskola "));
  try {
    ProjectWizardService().create_project(draft);
    // Reached if the draft was accepted; an exception of another type is not caught here and fails
    // the test as well.
    FAIL();
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("A nevek kötelezők és típuson belül egyediek."));
  }
  // The domain limits a period's short name more tightly than the step checks.
  WizardDraftState long_code = named_draft();
  long_code.teaching_periods[0].short_name = QString(21, u'X');
  EXPECT_THROW(ProjectWizardService().create_project(long_code), ValidationError);
}

}  // namespace
}  // namespace zorvek
