/*
 * Tests how a schedule profile is checked, created, edited, deleted and adjusted from the project
 * settings. Profiles are edited as whole lists of day and slot rows: a row with an id of that
 * profile keeps its record, any other row makes a new one, and a record without a row is removed.
 * Most tests therefore start from the rows of pr1 and add or erase a few. Refusals are compared by
 * their exact text, which also fixes the order of the checks where several could apply.
 */
#include "application/editing/schedule_profile_service.h"
#include "tests/application/editing/editing_test_support.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <tuple>

namespace zorvek {
namespace {

using testing::LiveProject;
using testing::refusal;

// Gives active days with keys from 1 to `count`; keys of active days must lie between 1 and 7.
std::vector<ProfileDayRow> weekdays(int count) {
  std::vector<ProfileDayRow> rows;
  for (int day = 1; day <= count; ++day) rows.push_back({.weekday_key = day, .name = QStringLiteral("Nap %1").arg(day)});
  return rows;
}

// Without an id the row stands for a new slot.
ProfileSlotRow lesson(int number, const QString& start, const QString& end, const QString& id = {}) {
  return {.id = id, .slot_type = "lesson", .lesson_number = number, .label = QStringLiteral("%1.").arg(number),
          .start_time = start, .end_time = end};
}

class ScheduleProfileServiceTest : public ::testing::Test {
 protected:
  // The rich project's profile pr1 as the editor would show it.
  ScheduleProfileEdit own_rows() const {
    // The kept rows carry the ids of the stored records. Sent back as they are, they describe an
    // edit without changes; an erased row asks for a removal.
    ScheduleProfileEdit edit{.name = "Nappali"};
    for (const TeachingDay& day : service.profile_days("pr1")) edit.day_rows.push_back(kept_day_row(day));
    for (const BellPeriod& slot : service.profile_slots("pr1")) edit.slot_rows.push_back(kept_slot_row(slot));
    return edit;
  }
  ProjectSettingsUpdate settings(int days, int lessons) const {
    return {.institution_name = "Példa Gimnázium", .display_name = "Órarend", .school_year = "2025/2026",
            .teaching_days = days, .periods_per_day = lessons};
  }
  bool active_weekday(int weekday) const {
    // A weekday without a record in the profile counts as inactive too.
    for (const TeachingDay& day : service.profile_days("pr1")) {
      if (day.weekday_key == weekday) return day.active;
    }
    return false;
  }

  LiveProject live;
  // Built in this order because each service holds on to the one before it.
  MasterDataService master_data{live.owner};
  ScheduleProfileService service{master_data};
};

TEST_F(ScheduleProfileServiceTest, RowChecksStopAtTheFirstFault) {
  // Returns its argument unchanged; its use is to give a braced list the vector type.
  const auto slots_of = [](std::vector<ProfileSlotRow> slot_list) { return slot_list; };
  struct Case {
    QString cycle;
    std::optional<QString> first;
    std::vector<ProfileDayRow> days;
    std::vector<ProfileSlotRow> slot_list;
    const char* message;
  };
  // A valid slot list for the cases whose fault lies in the cycle or the days.
  const std::vector<ProfileSlotRow> one = {lesson(1, "08:00", "08:45")};
  // Several cases sit right at a limit. Weekday 8 is one past the last key. "8:00" lacks the
  // leading zero, and "24:00" is not a time of day. A second lesson from 08:44 overlaps one that
  // ends at 08:45, while one from 08:45 only touches it, so that case gets as far as the repeated
  // lesson number. A break alone is not enough, since one lesson is required.
  const std::vector<Case> cases{
      {"weekly", std::nullopt, weekdays(5), one, "Érvénytelen hétciklus."},
      {"AB", std::nullopt, weekdays(5), one, "Az A/B hét első típusa kötelező."},
      {"single", QString("A"), weekdays(5), one, "Egyhetes rendhez nem tartozhat A/B kezdőtípus."},
      {"single", std::nullopt, {{.weekday_key = 3}, {.weekday_key = 3}}, one,
       "Legalább egy, ismétlődésmentes tanítási nap szükséges."},
      {"single", std::nullopt, {{.weekday_key = 8}}, one, "A tanítási nap kulcsa 1 és 7 közé essen."},
      {"single", std::nullopt, weekdays(5), {{.slot_type = "break", .start_time = "08:00", .end_time = "08:10"}},
       "Legalább egy tanóra szükséges."},
      {"single", std::nullopt, weekdays(5), slots_of({lesson(1, "8:00", "08:45")}),
       "Az idősávoknál valós, ÓÓ:PP formátumú időpont szükséges."},
      {"single", std::nullopt, weekdays(5), slots_of({lesson(1, "23:00", "24:00")}),
       "Az idősávoknál valós, ÓÓ:PP formátumú időpont szükséges."},
      {"single", std::nullopt, weekdays(5), slots_of({lesson(1, "09:00", "08:45")}), "Az idősáv kezdete előzze meg a végét."},
      {"single", std::nullopt, weekdays(5), slots_of({lesson(1, "08:00", "08:45"), lesson(2, "08:44", "09:30")}),
       "Az órarendi idősávok nem fedhetik át egymást."},
      {"single", std::nullopt, weekdays(5), slots_of({lesson(1, "08:00", "08:45"), lesson(1, "08:45", "09:30")}),
       "A tanórák sorszáma profilon belül egyedi."},
      {"single", std::nullopt, weekdays(5),
       slots_of({lesson(1, "08:00", "08:45"), {.slot_type = "break", .lesson_number = 2, .start_time = "08:45", .end_time = "08:55"}}),
       "Szünethez vagy ebédhez nem tartozhat óraszám."},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(refusal([&] { validate_profile_rows(test.cycle, test.first, test.days, test.slot_list); }), test.message);
  }
  // Touching slot_list, an inactive day with a weekday out of range and an inactive only lesson pass.
  std::vector<ProfileDayRow> days = weekdays(2);
  days.push_back({.weekday_key = 9, .active = false});
  std::vector<ProfileSlotRow> slot_list{lesson(1, "08:00", "08:45"), lesson(2, "08:45", "09:30")};
  slot_list.back().active = false;
  // The A/B cycle is accepted here because it names its first week type, which the second case
  // above leaves out.
  EXPECT_NO_THROW(validate_profile_rows("AB", QString("B"), days, slot_list));
}

TEST_F(ScheduleProfileServiceTest, ANewProfileGetsAWholeYearPeriodAlsoForAnUnreadableSchoolYear) {
  // No year can be read from this text, so the dates of the new period must come from a default:
  // 2026-09-01 to 2027-06-18.
  live.owner.live_project().metadata.school_year = "idei";
  const ScheduleProfile added = service.add_schedule_profile(
      {.name = " Délutáni ", .day_rows = weekdays(5), .slot_rows = {lesson(1, "13:00", "13:45"), lesson(2, "13:55", "14:40")}});
  EXPECT_EQ(added.name, "Délutáni");
  EXPECT_EQ(added.sort_order, 2);
  const ProjectAggregate& project = live.owner.live_project();
  // Counting the periods catches a second one as well as a missing one.
  int periods = 0;
  for (const auto& [id, period] : project.teaching_periods) {
    if (period.schedule_profile_id != added.id) continue;
    ++periods;
    EXPECT_EQ(period.name, "Egész tanév");
    EXPECT_EQ(period.start_date, "2026-09-01");
    EXPECT_EQ(period.end_date, "2027-06-18");
  }
  EXPECT_EQ(periods, 1);
  EXPECT_EQ(service.profile_days(added.id).size(), 5);
  // Timetable rows start from 0, so the second slot is in row 1.
  EXPECT_EQ(service.profile_slots(added.id).at(1).timetable_row, 1);
  EXPECT_TRUE(live.service.dirty());
  // Differs from pr1's name "Nappali" only in letter case, which is ignored when active profiles
  // are compared by name.
  live.expect_refused([&] { service.add_schedule_profile({.name = "nappali", .day_rows = weekdays(1), .slot_rows = {lesson(1, "08:00", "08:45")}}); },
                      "Már létezik aktív órarendi profil ezzel a névvel.");
}

TEST_F(ScheduleProfileServiceTest, EditingWithTheSameRowsKeepsEveryIdAndStillPublishes) {
  const ProjectAggregate before = live.service.project();
  const int revision = live.service.domain_revision();
  // Unlike an unchanged room edit, a profile edit with the same rows is still committed.
  service.edit_schedule_profile("pr1", own_rows());
  EXPECT_EQ(live.service.domain_revision(), revision + 1);
  EXPECT_EQ(live.service.project().teaching_days.keys(), before.teaching_days.keys());
  EXPECT_EQ(live.service.project().bell_periods.size(), before.bell_periods.size());
  // Together with the equal sizes above, finding each old id means that no slot was added, lost or
  // given a new id.
  for (const auto& [id, slot] : before.bell_periods) EXPECT_TRUE(live.service.project().bell_periods.contains(id)) << id.toStdString();
}

TEST_F(ScheduleProfileServiceTest, ARowIdOfAnotherProfileMakesANewRecordAndLeavesTheOtherProfileAlone) {
  ScheduleProfileEdit edit = own_rows();
  // e1 and m1 are records of another profile. Taking these ids at their word would move or
  // overwrite that profile's day and slot, so the rows must get records of their own.
  edit.day_rows.push_back({.id = "e1", .weekday_key = 6, .name = "Szombat"});
  edit.slot_rows.push_back({.id = "m1", .slot_type = "lesson", .lesson_number = 7, .label = "7.", .start_time = "14:00",
                            .end_time = "14:45"});
  // Copies taken before the edit, to be compared with the records that are stored after it.
  const TeachingDay other_day = live.service.project().teaching_days.at("e1");
  const BellPeriod other_slot = live.service.project().bell_periods.at("m1");
  service.edit_schedule_profile("pr1", edit);
  EXPECT_EQ(live.service.project().teaching_days.at("e1"), other_day);
  EXPECT_EQ(live.service.project().bell_periods.at("m1"), other_slot);
  EXPECT_TRUE(active_weekday(6));
  EXPECT_EQ(service.profile_slots("pr1").back().start_time, "14:00");
}

TEST_F(ScheduleProfileServiceTest, RemovingAReferencedOrUsedSlotOrDayIsRefused) {
  ProjectAggregate& project = live.owner.live_project();
  // Any text of any rule's configuration counts, even under a key that holds no slot ids.
  project.timetable_rules.mutable_at("rule1").config.insert("note", QJsonArray{"l5"});
  ScheduleProfileEdit without_l5 = own_rows();
  std::erase_if(without_l5.slot_rows, [](const ProfileSlotRow& row) { return row.id == "l5"; });
  live.expect_refused([&] { service.edit_schedule_profile("pr1", without_l5); },
                      "F5 szabály vagy délutáni profilküszöb által hivatkozott idősáv nem törölhető.");
  // Nothing in this test points a rule at l6; the rich project already refers to it.
  ScheduleProfileEdit without_l6 = own_rows();
  std::erase_if(without_l6.slot_rows, [](const ProfileSlotRow& row) { return row.id == "l6"; });
  live.expect_refused([&] { service.edit_schedule_profile("pr1", without_l6); },
                      "F5 szabály vagy délutáni profilküszöb által hivatkozott idősáv nem törölhető.");
  // d1 is refused for another reason, and with another text: a lesson is placed on that day.
  ScheduleProfileEdit without_monday = own_rows();
  std::erase_if(without_monday.day_rows, [](const ProfileDayRow& row) { return row.id == "d1"; });
  live.expect_refused([&] { service.edit_schedule_profile("pr1", without_monday); },
                      "Elhelyezett órához tartozó tanítási nap vagy idősáv nem törölhető.");
}

TEST_F(ScheduleProfileServiceTest, DeletionRefusalsComeInTheirOrder) {
  // Being the selected profile is reported first, before the question of which branches follow it.
  live.expect_refused([&] { service.delete_schedule_profile("pr1"); }, "Az aktuálisan használt profil nem törölhető.");
  live.expect_refused([&] { service.delete_schedule_profile("pr2"); },
                      "A profilhoz intézménytípus kapcsolódik; előbb rendeld át.");
  // Making a profile inactive is blocked by the same link to a branch as deleting it, with a
  // message of its own.
  live.expect_refused([&] { service.set_schedule_profile_active("pr2", false); },
                      "Aktív intézménytípus által használt profil nem inaktiválható.");
}

TEST_F(ScheduleProfileServiceTest, TheSelectedProfileAndOneThatABranchFollowsAreReferenced) {
  EXPECT_TRUE(service.is_schedule_profile_referenced("pr1")) << "the selected profile";
  EXPECT_TRUE(service.is_schedule_profile_referenced("pr2")) << "a branch follows it";
  ProjectAggregate& project = live.owner.live_project();
  for (const auto& [id, branch] : project.education_branches) {
    // With the branches moved to pr1, nothing refers to pr2 any longer.
    if (branch.schedule_profile_id == "pr2") project.education_branches.mutable_at(id).schedule_profile_id = "pr1";
  }
  EXPECT_FALSE(service.is_schedule_profile_referenced("pr2"));
  // An unknown id is answered with false, not with an exception.
  EXPECT_FALSE(service.is_schedule_profile_referenced("missing"));
}

TEST_F(ScheduleProfileServiceTest, MoreLessonsADayGetTheDefaultBellsAndRowsAfterTheFreeOne) {
  ProjectAggregate& project = live.owner.live_project();
  project.bell_periods.erase("lu1");
  // l6 now ends at 13:25, ten minutes before the seventh lesson is expected to begin.
  project.bell_periods.mutable_at("l6").start_time = "12:40";
  project.bell_periods.mutable_at("l6").end_time = "13:25";
  service.update_settings(settings(5, 8));
  std::vector<std::tuple<int, int, QString, QString>> added;
  for (const BellPeriod& slot : service.profile_slots("pr1")) {
    // A slot without a lesson number is skipped here, because an empty optional compares as less
    // than 6; this is also why the number can be read without a further test.
    if (slot.lesson_number > 6) added.emplace_back(*slot.lesson_number, *slot.timetable_row, slot.start_time, slot.end_time);
  }
  // Both new lessons last 45 minutes, with ten minutes between them: 13:35 to 14:20, then 14:30 to
  // 15:15.
  EXPECT_EQ(added, (std::vector<std::tuple<int, int, QString, QString>>{{7, 7, "13:35", "14:20"}, {8, 8, "14:30", "15:15"}}));
}

TEST_F(ScheduleProfileServiceTest, ADayCountOfNLeavesExactlyTheFirstNWeekdaysActive) {
  ProjectAggregate& project = live.owner.live_project();
  project.placements.erase("c4");  // on Wednesday
  // One day inside the first three and one beyond them are switched off. The update to three days
  // must therefore turn d3 on, turn the fourth day off and leave d5 off.
  project.teaching_days.mutable_at("d3").active = false;
  project.teaching_days.mutable_at("d5").active = false;
  service.update_settings(settings(3, 6));
  for (int weekday = 1; weekday <= 5; ++weekday) EXPECT_EQ(active_weekday(weekday), weekday <= 3) << weekday;
  EXPECT_EQ(service.profile_days("pr1").size(), 5) << "existing days are switched on, not added";
}

TEST_F(ScheduleProfileServiceTest, SettingsRefusalsChangeNothing) {
  ProjectSettingsUpdate bad_bells = settings(5, 6);
  bad_bells.bell_schedule = std::vector<std::pair<QString, QString>>{{"8:00", "08:45"}};
  live.expect_refused([&] { service.update_settings(bad_bells); }, "Az idősávoknál valós, ÓÓ:PP formátumú időpont szükséges.");
  ProjectSettingsUpdate no_name = settings(5, 6);
  no_name.display_name = "  ";
  live.expect_refused([&] { service.update_settings(no_name); }, "A „Projekt neve” mező nem lehet üres.");
  // c4 is placed on Wednesday, the third day, so two teaching days would leave it without one.
  live.expect_refused([&] { service.update_settings(settings(2, 6)); },
                      "A tanítási napok csökkentése elhelyezett órákat érintene. Ebben a fejlesztési körben előbb "
                      "helyezd vissza ezeket az Órakártyák panelre.");
  live.expect_refused([&] { service.update_settings(settings(5, 5)); },
                      "A napi óraszám csökkentése elhelyezett órákat érintene, ezért most nem alkalmazható.");
  // The same settings are refused again, now for another reason: placed lessons are checked before
  // references, and with c4 gone only the reference to the slot remains.
  live.owner.live_project().placements.erase("c4");
  live.expect_refused([&] { service.update_settings(settings(5, 5)); },
                      "F5 szabály vagy délutáni profilküszöb által hivatkozott idősáv nem törölhető.");
}

}  // namespace
}  // namespace zorvek
