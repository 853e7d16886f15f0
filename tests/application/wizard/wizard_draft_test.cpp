/*
 * Checks how a wizard draft is created and how its editing methods keep sites, branches, profiles
 * and periods linked to one another. Ids are generated, so the tests compare ids held by different
 * records of a draft, or saved before an edit, instead of literal values. Several tests run a
 * sequence of edits on one draft in which each step relies on the state left by the one before, so
 * their order matters. The last test checks the default lesson times on their own, without a
 * draft.
 */
#include "application/wizard/wizard_draft.h"

#include "domain/errors.h"
#include "domain/school_year.h"
#include "tests/application/wizard/named_draft.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::named_draft;

TEST(WizardDraft, TheDefaultDraftHasOneOfEachAndAWholeYearPeriod) {
  const WizardDraftState draft = WizardDraftState::create_default(QStringLiteral("2028/2029"));
  ASSERT_EQ(draft.sites.size(), 1u);
  ASSERT_EQ(draft.profiles.size(), 1u);
  ASSERT_EQ(draft.branches.size(), 1u);
  EXPECT_EQ(draft.sites[0].name, QStringLiteral("1. feladatellátási hely"));
  EXPECT_EQ(draft.branches[0].name, QStringLiteral("1. Intézmény"));
  EXPECT_EQ(draft.branches[0].site_ids, QSet<QString>{draft.sites[0].id});
  EXPECT_EQ(draft.branches[0].schedule_profile_id, draft.profiles[0].id);
  EXPECT_EQ(draft.profiles[0].enabled_weekdays(), (std::vector<int>{1, 2, 3, 4, 5}));
  ASSERT_EQ(draft.profiles[0].time_slots.size(), 7u);
  EXPECT_EQ(draft.profiles[0].time_slots[6].label, QStringLiteral("7. óra"));
  EXPECT_EQ(draft.profiles[0].time_slots[6].start_time, QStringLiteral("13:45"));
  ASSERT_EQ(draft.teaching_periods.size(), 1u);
  EXPECT_EQ(draft.teaching_periods[0].start_date, QStringLiteral("2028-09-01"));
  EXPECT_EQ(draft.teaching_periods[0].end_date, QStringLiteral("2029-06-18"));
  // Only the two empty names fail.
  const DraftMessages problems = draft.validate_all();
  // The result is keyed by step number and holds only steps with messages, so a single entry under
  // key 1 means that steps 2 to 4 are valid by default.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems.begin()->first, 1);
  EXPECT_EQ(problems.begin()->second.keys(),
            (std::vector<QString>{QStringLiteral("institution_name"), QStringLiteral("project_name")}));
}

TEST(WizardDraft, TheDefaultSchoolYearIsTheOnePlannedInTheSummerBefore) {
  // The switch falls on 1 June: the day before still belongs to the running school year, and from
  // that day on the coming one is offered.
  EXPECT_EQ(default_school_year(QDate(2028, 5, 31)), QStringLiteral("2027/2028"));
  EXPECT_EQ(default_school_year(QDate(2028, 6, 1)), QStringLiteral("2028/2029"));
}

TEST(WizardDraft, UntouchedPeriodsFollowTheSchoolYearAndHandDatedOnesStay) {
  WizardDraftState draft = named_draft();
  const QString old_id = draft.teaching_periods[0].id;
  // Only the dates decide whether a period counts as untouched. A renamed period with default
  // dates is still replaced as a whole, so it loses its name and gets a new id.
  draft.teaching_periods[0].name = QStringLiteral("Saját név");
  draft.set_school_year(QStringLiteral("2029/2030"));
  ASSERT_EQ(draft.teaching_periods.size(), 1u);
  EXPECT_NE(draft.teaching_periods[0].id, old_id);
  EXPECT_EQ(draft.teaching_periods[0].name, QStringLiteral("Egész tanév"));
  EXPECT_EQ(draft.teaching_periods[0].start_date, QStringLiteral("2029-09-01"));
  EXPECT_EQ(draft.teaching_periods[0].end_date, QStringLiteral("2030-06-18"));

  // Moving the end from 18 to 10 June makes the period hand-dated. The next change of year then
  // leaves both dates alone, including the start that nobody edited.
  draft.teaching_periods[0].end_date = QStringLiteral("2030-06-10");
  draft.set_school_year(QStringLiteral("2030/2031"));
  EXPECT_EQ(draft.teaching_periods[0].start_date, QStringLiteral("2029-09-01"));
  EXPECT_EQ(draft.teaching_periods[0].end_date, QStringLiteral("2030-06-10"));

  // Two untouched halves are rebuilt as two halves, cut between 22 and 23 January of the second
  // calendar year, not merged into a whole-year period.
  WizardDraftState halves = named_draft();
  halves.set_multiple_teaching_periods(true);
  halves.set_school_year(QStringLiteral("2031/2032"));
  ASSERT_EQ(halves.teaching_periods.size(), 2u);
  EXPECT_EQ(halves.teaching_periods[0].end_date, QStringLiteral("2032-01-22"));
  EXPECT_EQ(halves.teaching_periods[1].start_date, QStringLiteral("2032-01-23"));
  EXPECT_EQ(halves.teaching_periods[1].name, QStringLiteral("II. félév"));
}

TEST(WizardDraft, NewSitesAndBranchesAreNumberedByTheirOwnRules) {
  WizardDraftState draft = named_draft();
  EXPECT_EQ(draft.add_site().name, QStringLiteral("2. feladatellátási hely"));
  WizardDraftState unnumbered = named_draft();
  // Site numbers come from names of the standard form, not from the number of sites: with the only
  // site renamed, numbering starts again at 1.
  unnumbered.sites[0].name = QStringLiteral("Főépület");
  EXPECT_EQ(unnumbered.add_site().name, QStringLiteral("1. feladatellátási hely"));

  EXPECT_EQ(draft.add_branch().name, QStringLiteral("2. intézmény"));
  // Branch numbers continue after the highest one in use and leave gaps alone: 1 and 5 give 6.
  draft.branches[1].name = QStringLiteral("5. Intézmény");
  EXPECT_EQ(draft.add_branch().name, QStringLiteral("6. intézmény"));
  WizardDraftState plain = named_draft();
  // With no number in any name the count of branches decides: three exist, so the next is the
  // fourth. This is where branches differ from sites, which would restart at 1.
  plain.branches[0].name = QStringLiteral("Gimnázium");
  plain.add_branch(QStringLiteral("Szakgimnázium"));
  plain.add_branch(QStringLiteral("Kollégium"));
  EXPECT_EQ(plain.add_branch().name, QStringLiteral("4. intézmény"));
}

TEST(WizardDraft, TheNextProfileNameFillsTheFirstGap) {
  WizardDraftState draft = named_draft();
  // Numbers 1 and 3 are taken, so 2 is offered. Branches, in contrast, would go on with 4.
  draft.add_profile(QStringLiteral("3. órarendi profil"));
  EXPECT_EQ(draft.next_profile_name(), QStringLiteral("2. Órarendi profil"));
}

TEST(WizardDraft, SeparateProfilesGiveEachBranchItsOwnCopyAndRememberIt) {
  WizardDraftState draft = named_draft();
  draft.add_branch();
  draft.set_separate_profiles(true);
  ASSERT_EQ(draft.profiles.size(), 2u);
  EXPECT_EQ(draft.profiles[1].name, QStringLiteral("2. Órarendi profil"));
  EXPECT_EQ(draft.branches[1].schedule_profile_id, draft.profiles[1].id);
  EXPECT_EQ(draft.periods_for_profile(draft.profiles[1].id).size(), 1u);
  // A copied profile needs slot ids of its own, otherwise the same id would stand for slots in two
  // profiles.
  EXPECT_NE(draft.profiles[1].time_slots[0].id, draft.profiles[0].time_slots[0].id);
  const QString own = draft.profiles[1].id;

  // Switching the mode off points the branches back at the first profile but keeps the second one
  // in the list, unused. That is what lets the mode be switched on again with the same profile,
  // and any edits in it, instead of a new copy.
  draft.set_separate_profiles(false);
  EXPECT_EQ(draft.branches[1].schedule_profile_id, draft.profiles[0].id);
  EXPECT_EQ(draft.used_profiles().size(), 1u);
  draft.set_separate_profiles(true);
  EXPECT_EQ(draft.branches[1].schedule_profile_id, own);
  EXPECT_EQ(draft.profiles.size(), 2u);

  // A branch added while the mode is on gets its own profile at once.
  draft.add_branch();
  ASSERT_EQ(draft.profiles.size(), 3u);
  EXPECT_EQ(draft.branches[2].schedule_profile_id, draft.profiles[2].id);
  EXPECT_EQ(draft.profiles[2].name, QStringLiteral("3. Órarendi profil"));
}

TEST(WizardDraft, RemovalsKeepTheStructureConsistent) {
  WizardDraftState draft = named_draft();
  try {
    draft.remove_site(draft.sites[0].id);
    FAIL() << "a used site was removed";
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("A feladatellátási helyet intézménytípus használja."));
  }
  // A refused removal must leave the draft as it was.
  EXPECT_EQ(draft.sites.size(), 1u);
  try {
    draft.remove_profile(draft.profiles[0].id);
    FAIL() << "a used profile was removed";
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Az órarendi profilt intézménytípus használja."));
  }
  draft.add_branch();
  draft.set_separate_profiles(true);
  // Saved before the removal, because the profile is gone afterwards and its id is needed to look
  // for leftover periods.
  const QString second_profile = draft.profiles[1].id;
  // Removing a branch in separate mode also takes its own profile, the periods of that profile and
  // the remembered pairings with it.
  draft.remove_branch(draft.branches[1].id);
  EXPECT_EQ(draft.profiles.size(), 1u);
  EXPECT_TRUE(draft.periods_for_profile(second_profile).empty());
  EXPECT_TRUE(draft.separate_profile_assignments.empty());
  // An unknown id is reported as std::out_of_range, not as a ValidationError, which carries a
  // message for the user.
  EXPECT_THROW(draft.remove_branch(QStringLiteral("nincs ilyen")), std::out_of_range);
}

TEST(WizardDraft, EqualityIgnoresTheRememberedProfilePairings) {
  WizardDraftState draft = named_draft();
  WizardDraftState copy = draft;
  // The pairings only remember which profile a branch had in separate mode. A draft that differs
  // in nothing else has to compare equal, while any difference inside a site, as below, has to
  // count.
  copy.separate_profile_assignments[QStringLiteral("x")] = QStringLiteral("y");
  EXPECT_EQ(draft, copy);
  copy.sites[0].address = QStringLiteral("Fő utca 1.");
  EXPECT_FALSE(draft == copy);
}

// Lessons added up to the last one a profile may have keep a break between any two of them.
TEST(WizardDraft, DefaultLessonTimesLeaveABreakBetweenLessons) {
  // Stops one short of the maximum because the body also asks for lesson number + 1.
  for (int number = 1; number < MAX_TEACHING_PERIOD; ++number) {
    SCOPED_TRACE(number);
    const WizardTimeSlot lesson = lesson_slot(number, 0);
    const WizardTimeSlot next = lesson_slot(number + 1, 1);
    // The times are compared as text below, which agrees with clock order only for the two-digit
    // HH:MM form, so the form is asserted first.
    ASSERT_TRUE(is_clock_time(lesson.end_time) && is_clock_time(next.start_time));
    EXPECT_LT(lesson.end_time, next.start_time);
    EXPECT_EQ(lesson.duration_minutes(), 45);
  }
}

}  // namespace
}  // namespace zorvek
