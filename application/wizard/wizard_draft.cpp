/*
 * Builds and edits the draft of a new project and checks it in four steps. Sites, branches,
 * profiles and teaching periods are separate lists joined by ids, so the edit methods keep the
 * references intact: a new profile receives periods, and a removal either is refused while the
 * record is in use or clears what depends on it. The step checks collect messages without changing
 * the draft. Records live in vectors, so a reference from an add or lookup method may become
 * invalid once its list grows or shrinks; hold the id across such calls.
 */
#include "application/wizard/wizard_draft.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace zorvek {

namespace {

// Minutes since midnight: 08:45 gives 525. Text without exactly one colon gives 0, and so does a
// part that is no number, so an unset time does not fail here.
int minutes_of(const QString& time) {
  const QStringList parts = time.split(u':');
  if (parts.size() != 2) return 0;
  return parts[0].toInt() * 60 + parts[1].toInt();
}

// The number n of a stripped name "{n}{suffix}" (letter case ignored), or none.
std::optional<long long> numbered(const QString& name, const QString& suffix) {
  static const QString prefix = QStringLiteral("^([0-9]+)");
  // The suffixes contain a full stop, which would match any character if it were not escaped. The
  // pattern is anchored at both ends: "12. intézmény" gives 12, while "12. intézmény B" gives
  // none.
  const QRegularExpression pattern(prefix + QRegularExpression::escape(suffix) + u'$',
                                   QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = pattern.match(name.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  bool ok = false;
  const long long value = match.captured(1).toLongLong(&ok);
  // A number too large for long long makes the conversion fail, and the name then counts as
  // unnumbered.
  return ok ? std::optional(value) : std::nullopt;
}

// Returns a reference into the vector, so the caller edits the stored record itself. An unknown id
// is a mistake of the calling code and throws std::out_of_range, unlike the ValidationError used
// for input; `kind` only words the exception.
template <class Record>
Record& find_by_id(std::vector<Record>& records, const QString& id, const char* kind) {
  const auto it = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
  if (it == records.end()) throw std::out_of_range(std::string("unknown wizard ") + kind + " id");
  return *it;
}

}  // namespace

// 08:00 to 08:45 gives 45. The result is 0 while both times are unset and negative when the end
// lies before the start.
int WizardTimeSlot::duration_minutes() const { return minutes_of(end_time) - minutes_of(start_time); }

WizardTimeSlot lesson_slot(int number, int sort_order) {
  WizardTimeSlot slot{.id = new_id(),
                      .slot_type = QStringLiteral("lesson"),
                      .lesson_number = number,
                      .label = QStringLiteral("%1. óra").arg(number),
                      .start_time = {},
                      .end_time = {},
                      .sort_order = sort_order};
  // The default times are indexed by lesson number, 0 included. A number outside the table leaves
  // both times empty, and the slot check refuses the slot until they are filled in.
  if (number >= 0 && number <= MAX_TEACHING_PERIOD) {
    const DefaultLessonTime& times = DEFAULT_LESSON_TIMES[static_cast<std::size_t>(number)];
    slot.start_time = QString::fromLatin1(times.start);
    slot.end_time = QString::fromLatin1(times.end);
  }
  return slot;
}

std::vector<WizardTimeSlot> default_slots() {
  std::vector<WizardTimeSlot> time_slots;
  // Lessons 1 to 7 get sort orders 0 to 6, because validate_profile_slots demands that sort_order
  // equal the position in the list.
  for (int number = 1; number <= 7; ++number) time_slots.push_back(lesson_slot(number, number - 1));
  return time_slots;
}

// A weekday missing from the map counts as switched off, just like one stored as false. The keys
// come back in ascending order.
std::vector<int> WizardScheduleProfile::enabled_weekdays() const {
  std::vector<int> keys;
  for (int key = 1; key <= 7; ++key) {
    const auto it = teaching_days.find(key);
    if (it != teaching_days.end() && it->second) keys.push_back(key);
  }
  return keys;
}

// Start and end of the first half, then start and end of the second. For 2024/2025 these are
// 2024-09-01, 2025-01-22, 2025-01-23 and 2025-06-18. The second year is computed from the first,
// so the one written in the text plays no part.
std::array<QString, 4> dates_for_school_year(const QString& school_year) {
  static const QRegularExpression pattern(QString::fromLatin1(SCHOOL_YEAR_PATTERN));
  const QRegularExpressionMatch match = pattern.match(school_year.trimmed());
  // While the school year is not in a recognised form, the current calendar year stands in, so
  // default periods get dates in any case.
  const int year = match.hasMatch() ? match.captured(1).toInt() : QDate::currentDate().year();
  const auto date = [](int y, int month, int day) { return QDate(y, month, day).toString(Qt::ISODate); };
  return {date(year, 9, 1), date(year + 1, 1, 22), date(year + 1, 1, 23), date(year + 1, 6, 18)};
}

// The fields are listed by hand: a new input field has to be added here, or two drafts that differ
// only in it compare equal.
bool operator==(const WizardDraftState& left, const WizardDraftState& right) {
  // The remembered pairings of separate profiles are bookkeeping, not input.
  return left.institution_name == right.institution_name && left.om_identifier == right.om_identifier &&
         left.project_name == right.project_name && left.school_year == right.school_year &&
         left.short_name == right.short_name && left.notes == right.notes &&
         left.complex_institution == right.complex_institution &&
         left.separate_profiles == right.separate_profiles && left.branches == right.branches &&
         left.sites == right.sites && left.profiles == right.profiles &&
         left.teaching_periods == right.teaching_periods;
}

// One site, one profile and one branch tied together by their ids, with a single period for the
// whole year. The school year is set first because the period's dates are computed from it.
WizardDraftState WizardDraftState::create_default(const QString& school_year) {
  WizardDraftState draft;
  draft.school_year = school_year;
  WizardSite& first_site = draft.add_site(QStringLiteral("1. feladatellátási hely"), QStringLiteral("ALAP"));
  const QString site_id = first_site.id;
  draft.profiles.push_back(WizardScheduleProfile{.id = new_id(),
                                                 .name = QStringLiteral("1. Órarendi profil"),
                                                 .short_name = QStringLiteral("PROFIL1"),
                                                 .time_slots = default_slots()});
  const QString profile_id = draft.profiles.back().id;
  draft.branches.push_back(WizardBranch{.id = new_id(),
                                        .name = QStringLiteral("1. Intézmény"),
                                        .short_name = QStringLiteral("ALAP"),
                                        .site_ids = {site_id},
                                        .schedule_profile_id = profile_id});
  const std::vector<WizardTeachingPeriod> periods = draft.default_periods(profile_id, false);
  draft.teaching_periods.insert(draft.teaching_periods.end(), periods.begin(), periods.end());
  return draft;
}

// Only builds the records; adding them to the draft is left to the caller. The two halves end and
// begin on consecutive days, as the overlap check counts a shared day as a clash.
std::vector<WizardTeachingPeriod> WizardDraftState::default_periods(const QString& profile_id, bool halves) const {
  const std::array<QString, 4> dates = dates_for_school_year(school_year);
  const auto period = [&](const QString& title, const QString& abbreviation, const QString& start,
                           const QString& end) {
    return WizardTeachingPeriod{.id = new_id(),
                                .schedule_profile_id = profile_id,
                                .name = title,
                                .short_name = abbreviation,
                                .start_date = start,
                                .end_date = end};
  };
  if (!halves) return {period(QStringLiteral("Egész tanév"), QStringLiteral("ÉV"), dates[0], dates[3])};
  return {period(QStringLiteral("I. félév"), QStringLiteral("I"), dates[0], dates[1]),
          period(QStringLiteral("II. félév"), QStringLiteral("II"), dates[2], dates[3])};
}

// Moves the teaching periods along with the year, but only for profiles whose periods still carry
// the default dates of the old year. Periods with other dates stay as they are.
void WizardDraftState::set_school_year(const QString& value) {
  if (value == school_year) return;
  // Must be computed before school_year changes, since these dates are what the present periods
  // are compared with.
  const std::array<QString, 4> old_dates = dates_for_school_year(school_year);
  std::vector<std::pair<QString, bool>> marked;  // profile id, halves
  for (const WizardScheduleProfile& p : profiles) {
    const std::vector<WizardTeachingPeriod> periods = periods_for_profile(p.id);
    // Recognition goes by the number of periods and their dates, not by their names. The two
    // halves must also stand in list order.
    if (periods.size() == 1 && periods[0].start_date == old_dates[0] && periods[0].end_date == old_dates[3]) {
      marked.emplace_back(p.id, false);
    } else if (periods.size() == 2 && periods[0].start_date == old_dates[0] && periods[0].end_date == old_dates[1] &&
               periods[1].start_date == old_dates[2] && periods[1].end_date == old_dates[3]) {
      marked.emplace_back(p.id, true);
    }
  }
  school_year = value;
  for (const auto& [profile_id, halves] : marked) {
    // The periods are replaced, not edited: they get new ids and the default names and move to the
    // end of the list. From 2024/2025 to 2025/2026, a whole year starting on 2024-09-01 then
    // starts on 2025-09-01.
    std::erase_if(teaching_periods, [&](const WizardTeachingPeriod& t) { return t.schedule_profile_id == profile_id; });
    const std::vector<WizardTeachingPeriod> moved = default_periods(profile_id, halves);
    teaching_periods.insert(teaching_periods.end(), moved.begin(), moved.end());
  }
}

// The result holds copies in list order, so a caller may change teaching_periods while it walks
// through them.
std::vector<WizardTeachingPeriod> WizardDraftState::periods_for_profile(const QString& profile_id) const {
  std::vector<WizardTeachingPeriod> result;
  for (const WizardTeachingPeriod& period : teaching_periods) {
    if (period.schedule_profile_id == profile_id) result.push_back(period);
  }
  return result;
}

void WizardDraftState::ensure_profile_periods(const QString& profile_id, const std::optional<QString>& copy_from) {
  // A profile that already has periods is left alone, so a repeated call adds nothing.
  if (!periods_for_profile(profile_id).empty()) return;
  if (copy_from) {
    const std::vector<WizardTeachingPeriod> source = periods_for_profile(*copy_from);
    if (!source.empty()) {
      // `source` is a separate vector, so appending to teaching_periods cannot disturb the loop.
      // Each copy gets its own id and the new profile, and keeps names and dates.
      for (WizardTeachingPeriod period : source) {
        period.id = new_id();
        period.schedule_profile_id = profile_id;
        teaching_periods.push_back(std::move(period));
      }
      return;
    }
  }
  // Reached without a source profile or when the source has no periods. The new profile then
  // follows the rest of the draft: halves if some profile has more than one period, else the whole
  // year.
  const std::vector<WizardTeachingPeriod> periods = default_periods(profile_id, has_multiple_teaching_periods());
  teaching_periods.insert(teaching_periods.end(), periods.begin(), periods.end());
}

// Throws away the periods of all profiles, edited ones included, and builds default ones: two
// halves when enabled, one whole year otherwise.
void WizardDraftState::set_multiple_teaching_periods(bool enabled) {
  teaching_periods.clear();
  for (const WizardScheduleProfile& p : profiles) {
    const std::vector<WizardTeachingPeriod> periods = default_periods(p.id, enabled);
    teaching_periods.insert(teaching_periods.end(), periods.begin(), periods.end());
  }
}

// The mode is not stored but read off the periods; one profile with two periods is enough to make
// it true.
bool WizardDraftState::has_multiple_teaching_periods() const {
  return std::any_of(profiles.begin(), profiles.end(),
                     [&](const WizardScheduleProfile& p) { return periods_for_profile(p.id).size() > 1; });
}

// A given name is taken as it is, even if it is empty or already in use; the structure check
// reports that later.
WizardSite& WizardDraftState::add_site(const std::optional<QString>& name, const QString& site_short_name,
                                       const QString& address) {
  QString chosen;
  if (name) {
    chosen = *name;
  } else {
    // Numbering goes on after the highest number in use and leaves gaps open: sites 1 and 3 are
    // followed by 4. A name without the usual form counts as 0, so renamed sites do not take part.
    long long highest = 0;
    for (const WizardSite& s : sites) {
      highest = std::max(highest, numbered(s.name, QStringLiteral(". feladatellátási hely")).value_or(0));
    }
    chosen = QStringLiteral("%1. feladatellátási hely").arg(highest + 1);
  }
  sites.push_back(WizardSite{.id = new_id(), .name = chosen, .short_name = site_short_name, .address = address});
  return sites.back();
}

WizardBranch& WizardDraftState::add_branch(const std::optional<QString>& name, const QString& branch_short_name,
                                           const QString& branch_type, const QSet<QString>& site_ids) {
  QString chosen;
  if (name) {
    chosen = *name;
  } else {
    long long highest = 0;
    bool any = false;
    for (const WizardBranch& b : branches) {
      if (const auto n = numbered(b.name, QStringLiteral(". intézmény"))) {
        highest = any ? std::max(highest, *n) : *n;
        any = true;
      }
    }
    // The new number is one above the larger of the branch count and the highest number found.
    // Branches numbered 1 and 5 give max(2, 5) + 1 = 6; three branches with free names give max(3,
    // 1) + 1 = 4.
    if (!any) highest = 1;
    const long long count = static_cast<long long>(branches.size());
    chosen = QStringLiteral("%1. intézmény").arg(std::max(count, highest) + 1);
  }
  WizardBranch branch_record{.id = new_id(), .name = chosen, .short_name = branch_short_name, .branch_type = branch_type};
  // The structure check wants at least one site for each branch, so a call without sites falls
  // back to the first one. The set stays empty only if the draft has no site yet.
  if (!site_ids.isEmpty()) {
    branch_record.site_ids = site_ids;
  } else if (!sites.empty()) {
    branch_record.site_ids = {sites.front().id};
  }
  if (!profiles.empty()) branch_record.schedule_profile_id = profiles.front().id;
  // The id is read before the record is moved into the list and serves to find the stored branch
  // afterwards.
  const QString branch_id = branch_record.id;
  branches.push_back(std::move(branch_record));
  // With separate profiles a new branch does not stay on the first profile but gets a copy of it,
  // or a default profile if there is none. The pair is remembered so that set_separate_profiles
  // can restore it later.
  if (separate_profiles) {
    const std::optional<QString> source = profiles.empty() ? std::nullopt : std::optional(profiles.front().id);
    const QString own = add_profile(next_profile_name(), source).id;
    branch(branch_id).schedule_profile_id = own;
    separate_profile_assignments[branch_id] = own;
  }
  return branch(branch_id);
}

WizardScheduleProfile& WizardDraftState::add_profile(const QString& name, const std::optional<QString>& copy_from) {
  WizardScheduleProfile created;
  if (copy_from) {
    created = profile(*copy_from);
    // The project keys its profiles and bell periods by these ids, so a copy that kept them would
    // replace the records of the original there. Weekdays, week cycle and slot times are taken
    // over unchanged, but the short name is not.
    created.id = new_id();
    created.name = name;
    created.short_name.clear();
    for (std::size_t i = 0; i < created.time_slots.size(); ++i) {
      created.time_slots[i].id = new_id();
      // Renumbering by position brings the copy in line with the slot check, whatever sort orders
      // the original held.
      created.time_slots[i].sort_order = static_cast<int>(i);
    }
  } else {
    created = WizardScheduleProfile{.id = new_id(), .name = name, .time_slots = default_slots()};
  }
  const QString id = created.id;
  profiles.push_back(std::move(created));
  // Periods are stored outside the profile, so copying the record does not bring them along; this
  // step copies those of copy_from or makes default ones.
  ensure_profile_periods(id, copy_from);
  return profile(id);
}

// Takes the lowest free number from 1, so gaps are filled, unlike in the names of sites and
// branches: 1 and 3 in use give 2. The comparison ignores letter case.
QString WizardDraftState::next_profile_name() const {
  std::vector<long long> used;
  for (const WizardScheduleProfile& p : profiles) {
    if (const auto n = numbered(p.name, QStringLiteral(". órarendi profil"))) used.push_back(*n);
  }
  long long n = 1;
  while (std::find(used.begin(), used.end(), n) != used.end()) ++n;
  return QStringLiteral("%1. Órarendi profil").arg(n);
}

// The first branch decides which profile is the common one; the first profile in the list stands
// in when there is no branch or it has none assigned. Empty when neither exists.
QString WizardDraftState::shared_profile_id() const {
  if (!branches.empty() && !branches.front().schedule_profile_id.isEmpty()) return branches.front().schedule_profile_id;
  return profiles.empty() ? QString() : profiles.front().id;
}

// Switching on gives the later branches profiles of their own; switching off puts all branches on
// the common one. The pairings are remembered, so switching off and on again brings the earlier
// profiles back instead of creating new copies.
void WizardDraftState::set_separate_profiles(bool enabled) {
  if (enabled && !separate_profiles && branches.size() > 1 && !profiles.empty()) {
    const QString shared = shared_profile_id();
    // The first branch keeps the common profile, hence the start at 1. A branch that already has a
    // different profile is left as it is.
    for (std::size_t i = 1; i < branches.size(); ++i) {
      if (branches[i].schedule_profile_id != shared) continue;
      const QString branch_id = branches[i].id;
      const auto remembered = separate_profile_assignments.find(branch_id);
      // A remembered pairing counts only if its profile is still in the list; otherwise the branch
      // gets a new copy of the common profile.
      const bool remembered_exists =
          remembered != separate_profile_assignments.end() &&
          std::any_of(profiles.begin(), profiles.end(),
                      [&](const WizardScheduleProfile& p) { return p.id == remembered->second; });
      QString own;
      if (remembered_exists) {
        own = remembered->second;
      } else {
        // add_profile appends to `profiles` and may move its records in memory, which is why ids
        // and not references are carried across the call.
        own = add_profile(next_profile_name(), shared).id;
        separate_profile_assignments[branch_id] = own;
      }
      branch(branch_id).schedule_profile_id = own;
    }
  } else if (!enabled && !profiles.empty()) {
    const QString shared = shared_profile_id();
    // The pairings are saved before the next loop overwrites them. The profiles themselves stay in
    // the list; while no branch uses them, used_profiles leaves them out.
    for (WizardBranch& b : branches) {
      if (!b.schedule_profile_id.isEmpty()) separate_profile_assignments[b.id] = b.schedule_profile_id;
    }
    for (WizardBranch& b : branches) b.schedule_profile_id = shared;
  }
  // Set even if nothing was rearranged, for instance with a single branch, because add_branch and
  // assign_profile act on this flag.
  separate_profiles = enabled;
}

void WizardDraftState::assign_profile(const QString& branch_id, const QString& profile_id) {
  // Called only for its exception: an unknown profile id ends the method before the branch is
  // changed.
  profile(profile_id);
  WizardBranch& target = branch(branch_id);
  target.schedule_profile_id = profile_id;
  if (separate_profiles) separate_profile_assignments[branch_id] = profile_id;
}

bool WizardDraftState::profile_in_use(const QString& profile_id) const {
  return std::any_of(branches.begin(), branches.end(),
                     [&](const WizardBranch& b) { return b.schedule_profile_id == profile_id; });
}

void WizardDraftState::remove_branch(const QString& branch_id) {
  // The profile id is copied before the erase destroys the branch. An unknown branch id throws
  // here, with the draft still untouched.
  const QString profile_id = branch(branch_id).schedule_profile_id;
  std::erase_if(branches, [&](const WizardBranch& b) { return b.id == branch_id; });
  separate_profile_assignments.erase(branch_id);
  const bool profile_exists = std::any_of(profiles.begin(), profiles.end(),
                                          [&](const WizardScheduleProfile& p) { return p.id == profile_id; });
  // The branch is gone by now, so a profile that it alone used is no longer in use and goes with
  // it, while one shared with another branch stays. The test for existence keeps remove_profile
  // from throwing on an id that has no profile.
  if (!profile_id.isEmpty() && profile_exists && !profile_in_use(profile_id)) remove_profile(profile_id);
}

void WizardDraftState::remove_site(const QString& site_id) {
  // The result is not needed; the call makes an unknown site id throw instead of passing
  // unnoticed.
  site(site_id);
  // Refusing a site in use keeps ids of removed sites out of the branches' site_ids.
  if (std::any_of(branches.begin(), branches.end(), [&](const WizardBranch& b) { return b.site_ids.contains(site_id); })) {
    throw ValidationError(QStringLiteral("A feladatellátási helyet intézménytípus használja."));
  }
  std::erase_if(sites, [&](const WizardSite& s) { return s.id == site_id; });
}

void WizardDraftState::remove_profile(const QString& profile_id) {
  profile(profile_id);
  if (profile_in_use(profile_id)) {
    throw ValidationError(QStringLiteral("Az órarendi profilt intézménytípus használja."));
  }
  std::erase_if(profiles, [&](const WizardScheduleProfile& p) { return p.id == profile_id; });
  // Periods left behind would name a profile that no longer exists, which the check of step 3
  // refuses. The remembered pairings are cleared for the same profile, so no branch can be led
  // back to it.
  std::erase_if(teaching_periods, [&](const WizardTeachingPeriod& t) { return t.schedule_profile_id == profile_id; });
  std::erase_if(separate_profile_assignments, [&](const auto& entry) { return entry.second == profile_id; });
}

WizardSite& WizardDraftState::site(const QString& id) { return find_by_id(sites, id, "site"); }
WizardBranch& WizardDraftState::branch(const QString& id) { return find_by_id(branches, id, "branch"); }
WizardScheduleProfile& WizardDraftState::profile(const QString& id) { return find_by_id(profiles, id, "profile"); }
// find_by_id works on a mutable vector, so the const lookup searches by itself and fails in the
// same way.
const WizardScheduleProfile& WizardDraftState::profile(const QString& id) const {
  const auto it = std::find_if(profiles.begin(), profiles.end(), [&](const auto& p) { return p.id == id; });
  if (it == profiles.end()) throw std::out_of_range("unknown wizard profile id");
  return *it;
}

// Copies, in list order, of the profiles that some branch refers to. The name, day and slot checks
// and the project creation work on these, so an unused profile cannot hold up the wizard with its
// contents.
std::vector<WizardScheduleProfile> WizardDraftState::used_profiles() const {
  std::vector<WizardScheduleProfile> result;
  for (const WizardScheduleProfile& p : profiles) {
    if (!p.id.isEmpty() && profile_in_use(p.id)) result.push_back(p);
  }
  return result;
}

// The step checks: every problem of a step becomes one Hungarian message under its field key,
// so that a page can show them all before the user moves on.

bool is_clock_time(const QString& text) {
  // Two digits on each side, from 00:00 to 23:59; 8:05 and 24:00 fail. The slot check compares
  // times as text and depends on this constant width.
  static const QRegularExpression form(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
  return form.match(text).hasMatch();
}

namespace {

// A later message under the same key replaces the earlier one, so a key holds at most one.
void set_message(StepMessages& messages, const QString& key, const QString& message) {
  messages.insert_or_assign(key, message);
}

// Whether any name is empty or two are equal, stripped and case-folded.
template <class Records>
bool names_clash(const Records& records) {
  std::set<QString> seen;
  for (const auto& record : records) {
    const QString key = case_folded(record.name.trimmed());
    // insert reports false for a key that is already in the set, so "Alap" and " ALAP" clash.
    if (key.isEmpty() || !seen.insert(key).second) return true;
  }
  return false;
}

// The same rule as names_clash for plain texts, so that it can serve both the names and the short
// names of periods.
bool texts_clash(const std::vector<QString>& texts) {
  std::set<QString> seen;
  for (const QString& text : texts) {
    const QString key = case_folded(text.trimmed());
    if (key.isEmpty() || !seen.insert(key).second) return true;
  }
  return false;
}

// The pattern tests the form and isValid the calendar: 2025-02-30 has the right form but gives
// none. A missing text gives none as well.
std::optional<QDate> iso_date(const std::optional<QString>& text) {
  static const QRegularExpression form(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
  if (!text || !form.match(*text).hasMatch()) return std::nullopt;
  const QDate date = QDate::fromString(*text, Qt::ISODate);
  return date.isValid() ? std::optional(date) : std::nullopt;
}

StepMessages project_basics(const WizardDraftState& draft) {
  StepMessages messages;
  // required_text reports a problem by throwing. Catching it for each field lets the remaining
  // fields be checked, so one pass can yield several messages.
  const auto required = [&](const QString& key, const QString& value, const QString& label) {
    try {
      required_text(value, label, 200);
    } catch (const ValidationError& error) {
      set_message(messages, key, error.message());
    }
  };
  required(QStringLiteral("institution_name"), draft.institution_name, QStringLiteral("Intézmény neve"));
  required(QStringLiteral("project_name"), draft.project_name, QStringLiteral("Projekt neve"));
  try {
    optional_om_identifier(draft.om_identifier);
  } catch (const ValidationError& error) {
    set_message(messages, QStringLiteral("om_identifier"), error.message());
  }
  static const QRegularExpression year_form(QString::fromLatin1(SCHOOL_YEAR_PATTERN));
  const QRegularExpressionMatch year = year_form.match(draft.school_year.trimmed());
  // The years must be consecutive: 2024/2025 passes, 2024/2026 does not.
  if (!year.hasMatch() || year.captured(2).toInt() != year.captured(1).toInt() + 1) {
    set_message(messages, QStringLiteral("school_year"),
                QStringLiteral("A tanév formátuma YYYY/YYYY, egymást követő évekkel."));
  }
  // The short name is measured after trimming, so outer spaces do not use up its 30 characters;
  // the notes below are measured as typed.
  if (character_count(draft.short_name.trimmed()) > 30) {
    set_message(messages, QStringLiteral("short_name"), QStringLiteral("A rövid név legfeljebb 30 karakter lehet."));
  }
  if (character_count(draft.notes) > 1000) {
    set_message(messages, QStringLiteral("notes"), QStringLiteral("A megjegyzés legfeljebb 1000 karakter lehet."));
  }
  return messages;
}

StepMessages structure(const WizardDraftState& draft) {
  StepMessages messages;
  if (draft.branches.empty()) {
    set_message(messages, QStringLiteral("branches"), QStringLiteral("Legalább egy intézménytípus szükséges."));
  }
  if (draft.sites.empty()) {
    set_message(messages, QStringLiteral("sites"), QStringLiteral("Legalább egy feladatellátási hely szükséges."));
  }
  if (draft.profiles.empty()) {
    set_message(messages, QStringLiteral("profiles"), QStringLiteral("Legalább egy órarendi profil szükséges."));
  }
  const QString unique_names = QStringLiteral("A nevek kötelezők és típuson belül egyediek.");
  // An empty list has no clash, so the messages above about missing records, which share these
  // keys, are not overwritten.
  if (names_clash(draft.branches)) set_message(messages, QStringLiteral("branches"), unique_names);
  if (names_clash(draft.sites)) set_message(messages, QStringLiteral("sites"), unique_names);
  // Profiles that no branch uses may have empty or equal names, since they do not reach the
  // project.
  if (names_clash(draft.used_profiles())) set_message(messages, QStringLiteral("profiles"), unique_names);
  const auto has_site = [&](const QString& id) {
    return std::any_of(draft.sites.begin(), draft.sites.end(), [&](const WizardSite& s) { return s.id == id; });
  };
  const auto has_profile = [&](const QString& id) {
    return std::any_of(draft.profiles.begin(), draft.profiles.end(),
                       [&](const WizardScheduleProfile& p) { return p.id == id; });
  };
  for (const WizardBranch& branch : draft.branches) {
    // The test for an empty set is needed on its own, because all_of is true when there is nothing
    // to test. The branch id in the key ties the message to one branch.
    if (branch.site_ids.isEmpty() || !std::all_of(branch.site_ids.begin(), branch.site_ids.end(), has_site)) {
      set_message(messages, QStringLiteral("branch_site:") + branch.id,
                  QStringLiteral("Minden intézménytípushoz legalább egy létező feladatellátási hely szükséges."));
    }
    if (!has_profile(branch.schedule_profile_id)) {
      set_message(messages, QStringLiteral("branch_profile:") + branch.id,
                  QStringLiteral("Minden intézménytípushoz egy létező órarendi profil szükséges."));
    }
    // Checked only when both ends are given. Equal ends are allowed, so a branch may cover a
    // single grade.
    if (branch.grade_from && branch.grade_to && *branch.grade_from > *branch.grade_to) {
      set_message(messages, QStringLiteral("grade:") + branch.id, QStringLiteral("Az évfolyamtartomány fordított."));
    }
  }
  return messages;
}

// The dates of one profile's periods; the first problem ends the check. Overlap is judged
// in date order, so periods that merely stand out of order in the list do not clash.
void period_dates(const std::vector<WizardTeachingPeriod>& periods, StepMessages& messages) {
  std::vector<std::pair<QDate, QDate>> spans;
  for (const WizardTeachingPeriod& period : periods) {
    const std::optional<QDate> start = iso_date(period.start_date);
    const std::optional<QDate> end = iso_date(period.end_date);
    if (!start || !end) {
      set_message(messages, QStringLiteral("teaching_period_dates"),
                  QStringLiteral("Minden időszakhoz érvényes kezdő és záró dátum szükséges."));
      return;
    }
    if (*start > *end) {
      set_message(messages, QStringLiteral("teaching_period_dates"),
                  QStringLiteral("Az időszak kezdete nem lehet később a végénél."));
      return;
    }
    spans.emplace_back(*start, *end);
  }
  // Sorts by start date and, for equal starts, by end date, so that each span needs to be compared
  // only with the one before it.
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) {
    // Both end dates belong to their period, so a shared day is an overlap: after a period that
    // ends on 2025-01-22, the next may start on 2025-01-23 at the earliest.
    if (spans[i].first <= spans[i - 1].second) {
      set_message(messages, QStringLiteral("teaching_period_overlap"),
                  QStringLiteral("A tanítási időszakok nem fedhetik át egymást."));
      return;
    }
  }
}

StepMessages periods_and_days(const WizardDraftState& draft) {
  StepMessages messages;
  // Covers the periods of unused profiles too. The message names no period, so the first one
  // without a profile settles the matter.
  for (const WizardTeachingPeriod& period : draft.teaching_periods) {
    const bool known = std::any_of(draft.profiles.begin(), draft.profiles.end(),
                                   [&](const WizardScheduleProfile& p) { return p.id == period.schedule_profile_id; });
    if (!known) {
      set_message(messages, QStringLiteral("teaching_periods"),
                  QStringLiteral("A tanítási időszak órarendi profilja nem található."));
      break;
    }
  }
  const std::vector<WizardScheduleProfile> used = draft.used_profiles();
  for (const WizardScheduleProfile& profile : used) {
    const std::vector<WizardTeachingPeriod> periods = draft.periods_for_profile(profile.id);
    // Each `continue` in this loop ends the period checks of one profile, so its first problem is
    // reported and the next profile is still examined.
    if (periods.empty()) {
      set_message(messages, QStringLiteral("teaching_periods:") + profile.id,
                  QStringLiteral("A(z) „%1” profilhoz legalább egy tanítási időszak szükséges.").arg(profile.name));
      continue;
    }
    std::vector<QString> names;
    std::vector<QString> codes;
    for (const WizardTeachingPeriod& period : periods) {
      names.push_back(period.name);
      codes.push_back(period.short_name);
    }
    if (texts_clash(names)) {
      set_message(messages, QStringLiteral("teaching_periods:") + profile.id,
                  QStringLiteral("A tanítási időszakok neve profilon belül kötelező és egyedi."));
      continue;
    }
    if (texts_clash(codes)) {
      set_message(messages, QStringLiteral("teaching_period_codes:") + profile.id,
                  QStringLiteral("Az időszakok rövid neve profilon belül kötelező és egyedi."));
      continue;
    }
    // The date messages have keys without a profile id, so if several profiles have the same kind
    // of date problem, one message stands for them all.
    period_dates(periods, messages);
  }
  // A loop of its own, so that a profile skipped by a `continue` above still has its days and week
  // cycle checked.
  for (const WizardScheduleProfile& profile : used) {
    if (profile.enabled_weekdays().empty()) {
      set_message(messages, QStringLiteral("days:") + profile.id,
                  QStringLiteral("A(z) „%1” profilhoz legalább egy tanítási nap szükséges.").arg(profile.name));
    }
    if (profile.week_cycle_mode != u"AB" && profile.week_cycle_mode != u"single") {
      set_message(messages, QStringLiteral("cycle:") + profile.id, QStringLiteral("Érvénytelen hétciklus."));
    }
    // An unset first week type differs from both letters and is therefore reported as well. For a
    // single-week profile the value does not matter.
    if (profile.week_cycle_mode == u"AB" && profile.first_week_type != u"A" && profile.first_week_type != u"B") {
      set_message(messages, QStringLiteral("first_week:") + profile.id, QStringLiteral("Válaszd ki az első hét A/B típusát."));
    }
  }
  return messages;
}

StepMessages time_slots(const WizardDraftState& draft) {
  StepMessages messages;
  // validate_profile_slots throws at its first problem, so a profile adds at most one message;
  // catching inside the loop lets the other profiles be checked too.
  for (const WizardScheduleProfile& profile : draft.used_profiles()) {
    try {
      WizardDraftState::validate_profile_slots(profile);
    } catch (const ValidationError& error) {
      set_message(messages, QStringLiteral("time_slots:") + profile.id, error.message());
    }
  }
  return messages;
}

}  // namespace

// A step outside 1 to 4 has nothing to check and counts as free of problems.
StepMessages WizardDraftState::validate_step(int step) const {
  switch (step) {
    case 1:
      return project_basics(*this);
    case 2:
      return structure(*this);
    case 3:
      return periods_and_days(*this);
    case 4:
      return time_slots(*this);
    default:
      return {};
  }
}

DraftMessages WizardDraftState::validate_all() const {
  DraftMessages result;
  for (int step = 1; step <= 4; ++step) {
    StepMessages messages = validate_step(step);
    // Steps without problems leave no entry, so an empty result means a valid draft; require_valid
    // relies on this.
    if (!messages.empty()) result.emplace(step, std::move(messages));
  }
  return result;
}

void WizardDraftState::require_valid() const {
  const DraftMessages problems = validate_all();
  if (problems.empty()) return;
  // The exception carries one message only, the first of the first entry. Taking it is possible
  // because the result is not empty here and validate_all stores no step without messages.
  throw ValidationError(problems.begin()->second.nth(0).second);
}

// Throws at the first problem and returns normally for a usable list. Slots are compared with
// their predecessor, so the list itself must stand in time order.
void WizardDraftState::validate_profile_slots(const WizardScheduleProfile& profile) {
  if (std::none_of(profile.time_slots.begin(), profile.time_slots.end(),
                   [](const WizardTimeSlot& slot) { return slot.slot_type == u"lesson"; })) {
    throw ValidationError(QStringLiteral("Legalább egy tanóra szükséges."));
  }
  std::set<QString> ids;
  std::set<int> lesson_numbers;
  for (std::size_t i = 0; i < profile.time_slots.size(); ++i) {
    const WizardTimeSlot& slot = profile.time_slots[i];
    // The slot id becomes the key of a bell period in the project, where a repeated id would
    // replace the earlier slot.
    if (!ids.insert(slot.id).second) throw ValidationError(QStringLiteral("Ismétlődő idősor-azonosító."));
    if (slot.slot_type != u"break" && slot.slot_type != u"lunch" && slot.slot_type != u"lesson") {
      throw ValidationError(QStringLiteral("Ismeretlen idősor-típus."));
    }
    if (!is_clock_time(slot.start_time) || !is_clock_time(slot.end_time)) {
      throw ValidationError(QStringLiteral("Az időpont formátuma HH:MM."));
    }
    // Times of this form compare as text in time order.
    if (slot.start_time >= slot.end_time) {
      throw ValidationError(QStringLiteral("Az idősor kezdetének korábbinak kell lennie a végénél."));
    }
    // Slots may touch: one that ends at 08:45 can be followed by one that starts at 08:45. As each
    // slot ends after it starts, comparing neighbours covers the whole list.
    if (i > 0 && slot.start_time < profile.time_slots[i - 1].end_time) {
      throw ValidationError(QStringLiteral("Az órarendi idősorok átfedik egymást."));
    }
    // Together with the overlap check this makes list order, sort order and time order the same.
    if (slot.sort_order != static_cast<int>(i)) {
      throw ValidationError(QStringLiteral("Az idősorok sorrendje nem determinisztikus."));
    }
    if (slot.slot_type == u"lesson") {
      // The insertion is part of the test: a lesson without a number and one whose number is
      // already in the set fail alike. Numbers need not be consecutive or start at 1.
      if (!slot.lesson_number || !lesson_numbers.insert(*slot.lesson_number).second) {
        throw ValidationError(QStringLiteral("A tanórák óraszáma profilon belül egyedi."));
      }
    } else if (slot.lesson_number) {
      throw ValidationError(QStringLiteral("Szünethez nem tartozhat óraszám."));
    }
  }
}

}  // namespace zorvek
