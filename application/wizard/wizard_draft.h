#pragma once

#include "domain/ordered_map.h"
#include "domain/school_year.h"
#include "domain/weekday_names.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace zorvek {

// "YYYY/YYYY" with both years from 2000 to 2099, matched against the whole stripped text.
inline constexpr const char* SCHOOL_YEAR_PATTERN = R"(^(20\d{2})/(20\d{2})$)";
inline constexpr std::array<const char*, 6> BRANCH_TYPES = {
    "Általános iskola", "Gimnázium", "Technikum", "Szakképző iskola", "Alapfokú művészeti iskola",
    "Egyéb oktatási egység"};
// The highest lesson number that the wizard's lesson-count choices offer.
inline constexpr int MAX_TEACHING_PERIOD = 12;

struct DefaultLessonTime {
  const char* start;
  const char* end;
};
// Lesson number 0 to 12 → the clock times of a lesson made without given times.
inline constexpr std::array<DefaultLessonTime, MAX_TEACHING_PERIOD + 1> DEFAULT_LESSON_TIMES = {{
    {"07:10", "07:55"}, {"08:00", "08:45"}, {"09:00", "09:45"}, {"09:55", "10:40"}, {"10:50", "11:35"},
    {"11:45", "12:30"}, {"12:45", "13:30"}, {"13:45", "14:30"}, {"14:40", "15:25"}, {"15:35", "16:20"},
    {"16:30", "17:15"}, {"17:25", "18:10"}, {"18:20", "19:05"},
}};

// One row of a profile's bell schedule.
struct WizardTimeSlot {
  QString id{};
  QString slot_type{};  // "lesson", "break" or "lunch"
  std::optional<int> lesson_number{};
  QString label{};
  QString start_time{};  // "HH:MM"
  QString end_time{};
  int sort_order = 0;

  // End minus start in minutes; negative when the end lies before the start.
  int duration_minutes() const;

  bool operator==(const WizardTimeSlot&) const = default;
};

// Whether the text is a clock time of the bell schedule, "HH:MM" from "00:00" to "23:59".
bool is_clock_time(const QString& text);

// A new lesson slot with a fresh id, the label "{number}. óra" and, for numbers 0 to 12, the
// default clock times.
WizardTimeSlot lesson_slot(int number, int sort_order);
// Seven lesson slots, numbers 1 to 7, at their default times.
std::vector<WizardTimeSlot> default_slots();

struct WizardScheduleProfile {
  QString id{};
  QString name{};
  QString short_name{};
  QString week_cycle_mode = QStringLiteral("single");  // "single" or "AB"
  std::optional<QString> first_week_type{};              // "A" or "B"
  std::map<int, bool> teaching_days = {{1, true}, {2, true}, {3, true}, {4, true},
                                       {5, true}, {6, false}, {7, false}};
  // The bell schedule ("slots"; the word is taken by Qt).
  std::vector<WizardTimeSlot> time_slots{};
  bool active = true;

  // Weekday keys 1 to 7, ascending, whose flag is on; a missing key counts as off.
  std::vector<int> enabled_weekdays() const;

  bool operator==(const WizardScheduleProfile&) const = default;
};

struct WizardSite {
  QString id{};
  QString name{};
  QString short_name{};
  QString address{};
  bool active = true;

  bool operator==(const WizardSite&) const = default;
};

struct WizardBranch {
  QString id{};
  QString name{};
  QString short_name{};
  QString branch_type = QStringLiteral("Általános iskola");
  std::optional<int> grade_from{};
  std::optional<int> grade_to{};
  QString grade_label{};
  QSet<QString> site_ids{};
  QString schedule_profile_id{};  // empty: no profile
  bool active = true;

  bool operator==(const WizardBranch&) const = default;
};

struct WizardTeachingPeriod {
  QString id{};
  QString schedule_profile_id{};
  QString name{};
  QString short_name{};
  std::optional<QString> start_date{};  // ISO date text YYYY-MM-DD
  std::optional<QString> end_date{};

  bool operator==(const WizardTeachingPeriod&) const = default;
};

// The problems of one wizard step: field key → Hungarian message, in the order in which the
// keys were first set; an empty map is a valid step.
using StepMessages = OrderedMap<QString, QString>;
// The failing steps (1 to 4, ascending) with their problems.
using DraftMessages = std::map<int, StepMessages>;

// The detached, editable draft of a new project. It never touches the open project, a file or
// a widget; project creation works on a copy of it. The list order of branches, sites,
// profiles and slots is the display order of the records that it creates.
struct WizardDraftState {
  QString institution_name{};
  QString om_identifier{};
  QString project_name{};
  QString school_year{};
  QString short_name{};
  QString notes{};
  bool complex_institution = false;
  bool separate_profiles = false;
  std::vector<WizardBranch> branches{};
  std::vector<WizardSite> sites{};
  std::vector<WizardScheduleProfile> profiles{};
  // One flat list for all profiles; the periods of one profile are read in list order.
  std::vector<WizardTeachingPeriod> teaching_periods{};

  // One site, one profile with the default lessons, one branch on both and one whole-year
  // teaching period, for the given school year.
  static WizardDraftState create_default(const QString& school_year = default_school_year());

  // Sets the text as passed; the periods of each profile that still sit exactly on the old
  // year's generated dates (a whole year, or two halves) move to the new year.
  void set_school_year(const QString& value);
  std::vector<WizardTeachingPeriod> periods_for_profile(const QString& profile_id) const;
  // A profile without periods gets copies of `copy_from`'s periods, else its default ones.
  void ensure_profile_periods(const QString& profile_id, const std::optional<QString>& copy_from = std::nullopt);
  // Every period is replaced by each profile's default periods: two halves or the whole year.
  void set_multiple_teaching_periods(bool enabled);
  bool has_multiple_teaching_periods() const;
  void set_complex(bool enabled) { complex_institution = enabled; }

  // Without a name the site is numbered after the highest "{n}. feladatellátási hely".
  WizardSite& add_site(const std::optional<QString>& name = std::nullopt, const QString& short_name = QString(),
                       const QString& address = QString());
  // Without a name the branch is numbered "{N}. intézmény"; it takes the given sites or the
  // first site, and the first profile, or with separate profiles a new copy of it.
  WizardBranch& add_branch(const std::optional<QString>& name = std::nullopt, const QString& short_name = QString(),
                           const QString& branch_type = QStringLiteral("Általános iskola"),
                           const QSet<QString>& site_ids = {});
  // A copy of `copy_from` (fresh ids) or a default profile, with its first periods.
  WizardScheduleProfile& add_profile(const QString& name = QStringLiteral("Új órarendi profil"),
                                     const std::optional<QString>& copy_from = std::nullopt);
  // The smallest free "{n}. Órarendi profil".
  QString next_profile_name() const;
  // One shared profile for all branches, or one profile per branch; each branch gets back
  // the profile it had when the mode was last on.
  void set_separate_profiles(bool enabled);
  void assign_profile(const QString& branch_id, const QString& profile_id);
  // Also removes the branch's profile when no other branch uses it.
  void remove_branch(const QString& branch_id);
  // ValidationError while a branch lists the site.
  void remove_site(const QString& site_id);
  // ValidationError while a branch uses the profile; removes its periods too.
  void remove_profile(const QString& profile_id);

  // Look-ups; an id that is not in the draft is a programming error (std::out_of_range).
  WizardSite& site(const QString& id);
  WizardBranch& branch(const QString& id);
  WizardScheduleProfile& profile(const QString& id);
  const WizardScheduleProfile& profile(const QString& id) const;
  // The profiles that at least one branch uses, in profile order; only these are created.
  std::vector<WizardScheduleProfile> used_profiles() const;

  // The step checks (1 project basics, 2 structure, 3 periods, days and week cycle, 4 time
  // slots); any other step number gives an empty map. They never change the draft.
  StepMessages validate_step(int step) const;
  DraftMessages validate_all() const;
  // ValidationError with the first message of the lowest failing step.
  void require_valid() const;
  // ValidationError with the first problem of the profile's slots.
  static void validate_profile_slots(const WizardScheduleProfile& profile);

  // The profile that each branch had while separate profiles were on; no part of equality.
  std::map<QString, QString> separate_profile_assignments{};

  friend bool operator==(const WizardDraftState& left, const WizardDraftState& right);

 private:
  std::vector<WizardTeachingPeriod> default_periods(const QString& profile_id, bool halves) const;
  QString shared_profile_id() const;
  bool profile_in_use(const QString& profile_id) const;
};

// The four dates of a school year text: school start, first half end, second half start and
// school end. A text that is no valid school year counts as the current calendar year.
std::array<QString, 4> dates_for_school_year(const QString& school_year);

}  // namespace zorvek
