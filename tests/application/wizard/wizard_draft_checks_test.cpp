/*
 * Applies one edit at a time to a valid draft and checks what the wizard's per-step validation
 * says about it. A row of the table holds the edit, the step to validate and the expected
 * Hungarian message, and the parameterized test builds its own draft for each row, so rows never
 * affect one another. Only the first message of the step is compared, so a row should break one
 * rule and leave the rest of its step valid. Two separate tests at the end cover what the table
 * cannot show: the choice of message when several fields or steps fail, and messages that share a
 * key.
 */
#include "application/wizard/wizard_draft.h"

#include "domain/errors.h"
#include "tests/application/wizard/named_draft.h"

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

using testing::named_draft;

// The edit works in place on a fresh valid draft, so it states only the difference from a valid
// one.
struct DraftCase {
  // Becomes the last part of the googletest name, so it must be unique in the table and made of
  // letters, digits or underscores, without spaces or hyphens.
  const char* name;
  std::function<void(WizardDraftState&)> change;
  int step;
  // Empty: the step is valid.
  QString message;
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DraftCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const DraftCase& c, std::ostream* out) { *out << c.name << ", step " << c.step; }

class DraftChecks : public ::testing::TestWithParam<DraftCase> {};

TEST_P(DraftChecks, GiveTheStepsHungarianMessage) {
  WizardDraftState draft = named_draft();
  GetParam().change(draft);
  const StepMessages messages = draft.validate_step(GetParam().step);
  if (GetParam().message.isEmpty()) {
    // The text after << is evaluated only when the expectation fails, that is, when there is at
    // least one message, so nth(0) is not reached on an empty result.
    EXPECT_TRUE(messages.empty()) << messages.nth(0).second.toStdString();
    return;
  }
  // ASSERT rather than EXPECT, because the next line reads element 0 and needs one to exist.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.nth(0).second, GetParam().message) << messages.nth(0).second.toStdString();
}

const QString SCHOOL_YEAR = QStringLiteral("A tanév formátuma YYYY/YYYY, egymást követő évekkel.");
const QString NAMES = QStringLiteral("A nevek kötelezők és típuson belül egyediek.");
const QString OVERLAP = QStringLiteral("A tanítási időszakok nem fedhetik át egymást.");

void two_halves(WizardDraftState& d) { d.set_multiple_teaching_periods(true); }
// The order supplies both the id and the sort order, so slots in one list get distinct ids as long
// as their orders differ. Pass {} as the number for a slot that has none, such as a break.
WizardTimeSlot slot(const char* type, std::optional<int> number, const char* start, const char* end, int order) {
  return {.id = QStringLiteral("s%1").arg(order),
          .slot_type = QString::fromLatin1(type),
          .lesson_number = number,
          .label = QStringLiteral("x"),
          .start_time = QString::fromLatin1(start),
          .end_time = QString::fromLatin1(end),
          .sort_order = order};
}

INSTANTIATE_TEST_SUITE_P(
    Table, DraftChecks,
    ::testing::Values(
        DraftCase{"EmptyInstitution", [](WizardDraftState& d) { d.institution_name = QStringLiteral("  "); }, 1,
                  QStringLiteral("Az „Intézmény neve” mező nem lehet üres.")},
        DraftCase{"YearsNotConsecutive", [](WizardDraftState& d) { d.school_year = QStringLiteral("2028/2030"); }, 1,
                  SCHOOL_YEAR},
        DraftCase{"YearsWithHyphen", [](WizardDraftState& d) { d.school_year = QStringLiteral("2028-2029"); }, 1,
                  SCHOOL_YEAR},
        DraftCase{"YearWithBlanks", [](WizardDraftState& d) { d.school_year = QStringLiteral(" 2028/2029 "); }, 1, {}},
        DraftCase{"FiveDigitOm", [](WizardDraftState& d) { d.om_identifier = QStringLiteral("12345"); }, 1,
                  QStringLiteral("Az OM-azonosítónak pontosan 6 számjegyből kell állnia.")},
        DraftCase{"NonAsciiDigitOm", [](WizardDraftState& d) { d.om_identifier = QStringLiteral("12345٦"); }, 1,
                  QStringLiteral("Az OM-azonosítónak pontosan 6 számjegyből kell állnia.")},
        DraftCase{"ShortName30", [](WizardDraftState& d) { d.short_name = QString(30, u'é'); }, 1, {}},
        DraftCase{"ShortName31", [](WizardDraftState& d) { d.short_name = QString(31, u'é'); }, 1,
                  QStringLiteral("A rövid név legfeljebb 30 karakter lehet.")},
        DraftCase{"Notes1000", [](WizardDraftState& d) { d.notes = QString(999, u'a') + u' '; }, 1, {}},
        DraftCase{"Notes1001", [](WizardDraftState& d) { d.notes = QString(1000, u'a') + u' '; }, 1,
                  QStringLiteral("A megjegyzés legfeljebb 1000 karakter lehet.")},
        DraftCase{"SharpSEqualsDoubleS",
                  [](WizardDraftState& d) {
                    // The two names clash only after trimming and full case folding, which turns
                    // both into "strasse". Lower-casing alone would keep "straße" and "strasse"
                    // apart.
                    d.branches[0].name = QStringLiteral("Straße");
                    d.add_branch(QStringLiteral(" STRASSE "));
                  },
                  2, NAMES},
        DraftCase{"UnusedProfileMayShareAName",
                  [](WizardDraftState& d) { d.add_profile(d.profiles[0].name); }, 2, {}},
        DraftCase{"OnlyBranchRemoved", [](WizardDraftState& d) { d.branches.clear(); }, 2,
                  QStringLiteral("Legalább egy intézménytípus szükséges.")},
        DraftCase{"BranchSiteGone", [](WizardDraftState& d) { d.branches[0].site_ids = {QStringLiteral("gone")}; }, 2,
                  QStringLiteral("Minden intézménytípushoz legalább egy létező feladatellátási hely szükséges.")},
        DraftCase{"GradesReversed",
                  [](WizardDraftState& d) {
                    d.branches[0].grade_from = 8;
                    d.branches[0].grade_to = 5;
                  },
                  2, QStringLiteral("Az évfolyamtartomány fordított.")},
        DraftCase{"HalvesInDateOrder", two_halves, 3, {}},
        // Periods listed out of date order do not overlap: they are judged in date order.
        DraftCase{"HalvesListedOutOfOrder",
                  [](WizardDraftState& d) {
                    two_halves(d);
                    std::swap(d.teaching_periods[0], d.teaching_periods[1]);
                  },
                  3, {}},
        DraftCase{"HalvesOverlapping",
                  [](WizardDraftState& d) {
                    two_halves(d);
                    // The halves meet between 22 and 23 January. Starting the second on the 22nd
                    // shares a single day with the first, which is already an overlap because both
                    // dates of a period are inclusive.
                    d.teaching_periods[1].start_date = QStringLiteral("2029-01-22");
                  },
                  3, OVERLAP},
        DraftCase{"StartAfterEnd",
                  [](WizardDraftState& d) { d.teaching_periods[0].start_date = QStringLiteral("2029-06-19"); }, 3,
                  QStringLiteral("Az időszak kezdete nem lehet később a végénél.")},
        DraftCase{"BrokenDate",
                  [](WizardDraftState& d) { d.teaching_periods[0].end_date = QStringLiteral("2029-02-30"); }, 3,
                  QStringLiteral("Minden időszakhoz érvényes kezdő és záró dátum szükséges.")},
        DraftCase{"NoTeachingDay",
                  [](WizardDraftState& d) {
                    for (auto& [key, on] : d.profiles[0].teaching_days) on = false;
                  },
                  3, QStringLiteral("A(z) „1. Órarendi profil” profilhoz legalább egy tanítási nap szükséges.")},
        DraftCase{"AbWithoutFirstWeek", [](WizardDraftState& d) { d.profiles[0].week_cycle_mode = QStringLiteral("AB"); },
                  3, QStringLiteral("Válaszd ki az első hét A/B típusát.")},
        DraftCase{"LessonThenBreakTouching",
                  [](WizardDraftState& d) {
                    // The break starts at the very minute the lesson ends, 08:45, and that is no
                    // overlap: the end of a slot is exclusive, unlike the end date of a teaching
                    // period.
                    d.profiles[0].time_slots = {slot("lesson", 1, "08:00", "08:45", 0), slot("break", {}, "08:45", "08:55", 1)};
                  },
                  4, {}},
        DraftCase{"BreakOverlapping",
                  [](WizardDraftState& d) {
                    d.profiles[0].time_slots = {slot("lesson", 1, "08:00", "08:45", 0), slot("break", {}, "08:40", "08:55", 1)};
                  },
                  4, QStringLiteral("Az órarendi idősorok átfedik egymást.")},
        DraftCase{"BreakWithNumber",
                  [](WizardDraftState& d) {
                    // Times and order match the valid touching case above, so the number 3 on the
                    // break is the only thing left to refuse.
                    d.profiles[0].time_slots = {slot("lesson", 1, "08:00", "08:45", 0), slot("break", 3, "08:45", "08:55", 1)};
                  },
                  4, QStringLiteral("Szünethez nem tartozhat óraszám.")},
        DraftCase{"OneDigitHour",
                  [](WizardDraftState& d) { d.profiles[0].time_slots = {slot("lesson", 1, "8:00", "08:45", 0)}; }, 4,
                  QStringLiteral("Az időpont formátuma HH:MM.")},
        DraftCase{"NoLesson",
                  [](WizardDraftState& d) { d.profiles[0].time_slots = {slot("break", {}, "08:00", "08:45", 0)}; }, 4,
                  QStringLiteral("Legalább egy tanóra szükséges.")},
        DraftCase{"WrongSortOrder",
                  [](WizardDraftState& d) { d.profiles[0].time_slots = {slot("lesson", 1, "08:00", "08:45", 1)}; }, 4,
                  QStringLiteral("Az idősorok sorrendje nem determinisztikus.")},
        DraftCase{"StepZero", [](WizardDraftState& d) { d.institution_name.clear(); }, 0, {}},
        DraftCase{"StepFive", [](WizardDraftState& d) { d.institution_name.clear(); }, 5, {}}),
    [](const ::testing::TestParamInfo<DraftCase>& case_info) { return std::string(case_info.param.name); });

TEST(DraftChecksOrder, StepOneReportsItsFieldsInOrderAndRequireValidTakesTheFirst) {
  // The default draft is used instead of named_draft() because its institution and project names
  // are still empty, so with the bad year three fields fail at once.
  WizardDraftState draft = WizardDraftState::create_default(QStringLiteral("2028/2029"));
  draft.school_year = QStringLiteral("x");
  const StepMessages messages = draft.validate_step(1);
  EXPECT_EQ(messages.keys(), (std::vector<QString>{QStringLiteral("institution_name"), QStringLiteral("project_name"),
                                                   QStringLiteral("school_year")}));
  // Step 2 is now broken as well, so the exception below also shows that an earlier step wins over
  // a later one.
  draft.branches.clear();
  try {
    draft.require_valid();
    FAIL();
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Az „Intézmény neve” mező nem lehet üres."));
  }
}

TEST(DraftChecksOrder, TwoBrokenProfilesLeaveTheLaterProfilesDateMessage) {
  WizardDraftState draft = named_draft();
  draft.add_branch();
  draft.set_separate_profiles(true);
  // The first profile's period gets a date that cannot be parsed and the second's starts a day
  // after its end. Both problems are stored under the key teaching_period_dates, so the later
  // profile's message replaces the earlier one and a single entry remains.
  draft.teaching_periods[0].end_date = QStringLiteral("nem dátum");
  draft.teaching_periods[1].start_date = QStringLiteral("2029-06-19");
  const StepMessages messages = draft.validate_step(3);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.at(QStringLiteral("teaching_period_dates")),
            QStringLiteral("Az időszak kezdete nem lehet később a végénél."));
}

}  // namespace
}  // namespace zorvek
