/*
 * Lists, adds, edits, switches and deletes the timetable profiles of the open project together
 * with their days, slots and teaching periods. The listing methods return sorted copies of live
 * records. Adding and editing check the name and the rows first, then let replace_profile_rows
 * rewrite days and slots in a candidate copy. Switching the active flag is an edit with the stored
 * rows, so it passes the same checks, while deletion has its own list of references to rule out.
 * Changes reach the project through commit_candidate of the shared master data service.
 */
#include "application/editing/schedule_profile_service.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

// One match is enough: a placement counts when either its day or its slot belongs to the profile.
// An id that finds no record gives a null pointer and simply does not match.
bool uses_day_or_slot(const Placement& placement, const ProjectAggregate& project, const QString& profile_id) {
  const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
  const BellPeriod* slot = project.bell_periods.find(placement.bell_period_id);
  return (day && day->schedule_profile_id == profile_id) || (slot && slot->schedule_profile_id == profile_id);
}

// The first teaching period of a new profile spans the school year "YYYY/YYYY", or the year
// 2026/2027 when the text does not read as two whole numbers.
TeachingPeriod whole_year_period(const QString& school_year, const QString& profile_id, const QString& stamp) {
  // "2025/2026" gives 2025-09-01 to 2026-06-18. Without a slash both flags stay false, and one
  // unreadable half is enough to replace both years, so "2025/" also falls back to the default
  // pair.
  const qsizetype slash = school_year.indexOf(u'/');
  bool start_ok = false;
  bool end_ok = false;
  int start_year = slash < 0 ? 0 : school_year.left(slash).trimmed().toInt(&start_ok);
  int end_year = slash < 0 ? 0 : school_year.mid(slash + 1).trimmed().toInt(&end_ok);
  if (!start_ok || !end_ok) {
    start_year = 2026;
    end_year = 2027;
  }
  // Pads with zeros to four digits, so that the year part keeps its width in the date text.
  const auto year = [](int value) { return u"%1"_s.arg(value, 4, 10, QChar(u'0')); };
  return TeachingPeriod{.id = new_id(),
                        .name = u"Egész tanév"_s,
                        .schedule_profile_id = profile_id,
                        .short_name = u"YR"_s,
                        .start_date = year(start_year) + u"-09-01"_s,
                        .end_date = year(end_year) + u"-06-18"_s,
                        .created_at = stamp,
                        .updated_at = stamp};
}

// Whether the edited candidate differs from the live project only in the time stamps that the
// edit put on the profile and its slots: an unchanged save then writes nothing, and so leaves
// no undo step behind.
bool only_stamped(const ProjectAggregate& live, ProjectAggregate candidate, const QString& profile_id) {
  // The candidate is taken by value, so putting the old stamps back here does not touch the copy
  // that the caller goes on to commit.
  const ScheduleProfile* stored = live.schedule_profiles.find(profile_id);
  if (stored == nullptr) return false;
  candidate.schedule_profiles.mutable_at(profile_id).updated_at = stored->updated_at;
  for (const auto& [id, slot] : live.bell_periods) {
    if (slot.schedule_profile_id != profile_id) continue;
    // A slot that the edit removed is not found and is skipped; the comparison below then sees the
    // difference, as it does for an added slot. Days need no such step, because
    // replace_profile_rows puts no stamp on them.
    if (BellPeriod* edited = candidate.bell_periods.mutable_find(id)) edited->updated_at = slot.updated_at;
  }
  return candidate == live;
}

}  // namespace

std::vector<ScheduleProfile> ScheduleProfileService::schedule_profiles(bool include_inactive) const {
  std::vector<ScheduleProfile> listed;
  for (const auto& entry : project().schedule_profiles) {
    if (include_inactive || entry.second.active) listed.push_back(entry.second);
  }
  // Folding the case keeps capitals from deciding the order among profiles of equal sort order;
  // profiles equal in both keep their storage order.
  std::stable_sort(listed.begin(), listed.end(), [](const ScheduleProfile& a, const ScheduleProfile& b) {
    if (a.sort_order != b.sort_order) return a.sort_order < b.sort_order;
    return code_point_less(case_folded(a.name), case_folded(b.name));
  });
  return listed;
}

// Counts live records on each call, so the answer follows the last commit. Deletion and
// is_schedule_profile_referenced both rest on it.
int ScheduleProfileService::profile_branch_count(const QString& profile_id) const {
  const auto& branches = project().education_branches;
  return static_cast<int>(std::count_if(branches.begin(), branches.end(), [&](const auto& entry) {
    return entry.second.schedule_profile_id == profile_id;
  }));
}

bool ScheduleProfileService::is_schedule_profile_referenced(const QString& profile_id) const {
  return profile_id == project().selected_schedule_profile_id || profile_branch_count(profile_id) > 0;
}

std::vector<TeachingDay> ScheduleProfileService::profile_days(const QString& profile_id) const {
  std::vector<TeachingDay> found;
  for (const auto& entry : project().teaching_days) {
    if (entry.second.schedule_profile_id == profile_id) found.push_back(entry.second);
  }
  // Pairs compare left to right: (0, 5) comes before (1, 1), so the weekday decides only between
  // days of equal sort order.
  std::stable_sort(found.begin(), found.end(), [](const TeachingDay& a, const TeachingDay& b) {
    return std::pair(a.sort_order, a.weekday_key) < std::pair(b.sort_order, b.weekday_key);
  });
  return found;
}

std::vector<BellPeriod> ScheduleProfileService::profile_slots(const QString& profile_id) const {
  std::vector<BellPeriod> found;
  for (const auto& entry : project().bell_periods) {
    if (entry.second.schedule_profile_id == profile_id) found.push_back(entry.second);
  }
  // Text order equals time order for "HH:MM" values, as in "08:00" before "10:00".
  // set_schedule_profile_active hands this order on as the new row order.
  std::stable_sort(found.begin(), found.end(), [](const BellPeriod& a, const BellPeriod& b) {
    if (a.start_time != b.start_time) return code_point_less(a.start_time, b.start_time);
    return a.sort_order < b.sort_order;
  });
  return found;
}

// The given name is folded but not trimmed, unlike the stored ones, so callers pass the result of
// required_text. exclude_id leaves out the profile being edited, which would otherwise clash with
// its own name.
void ScheduleProfileService::require_unique_active_name(const QString& name,
                                                        const std::optional<QString>& exclude_id) const {
  const QString folded = case_folded(name);
  for (const auto& [id, profile] : project().schedule_profiles) {
    if (!profile.active || (exclude_id && id == *exclude_id)) continue;
    if (case_folded(profile.name.trimmed()) == folded) {
      throw ValidationError(u"Már létezik aktív órarendi profil ezzel a névvel."_s);
    }
  }
}

ScheduleProfile ScheduleProfileService::add_schedule_profile(const ScheduleProfileValues& values) {
  const QString name = required_text(values.name, u"Órarendi profil neve"_s);
  // An inactive profile may share a name with an active one; the check is made up for when an edit
  // switches it on.
  if (values.active) require_unique_active_name(name, std::nullopt);
  validate_profile_rows(values.week_cycle_mode, values.first_week_type, values.day_rows, values.slot_rows);

  // All refusals above come before this copy is made, and from here on only the copy changes until
  // the commit.
  ProjectAggregate candidate = project();
  const QString stamp = utc_now();
  const ProfilePrinciples& principles = values.principles;
  // The afternoon start stays unset because the new slots receive their ids only in
  // replace_profile_rows further down. The sort order is the number of profiles so far: with
  // orders 0, 1 and 2 in use, the new one gets 3.
  const ScheduleProfile profile{
      .id = new_id(),
      .institution_id = candidate.institution ? candidate.institution->id : QString(),
      .name = name,
      .short_name = values.short_name.trimmed(),
      .week_cycle_mode = values.week_cycle_mode,
      .first_week_type = values.first_week_type,
      .afternoon_start_period_id = std::nullopt,
      .regular_zero_period_policy = principles.regular_zero_period_policy,
      .latest_periods_by_grade = principles.latest_periods_by_grade,
      .latest_period_unknown = principles.latest_period_unknown,
      .student_gap_strength = principles.student_gap_strength,
      .weekly_distribution_strength = principles.weekly_distribution_strength,
      .placement_preservation_strength = principles.placement_preservation_strength,
      .notes = values.notes.trimmed(),
      .active = values.active,
      .sort_order = static_cast<int>(candidate.schedule_profiles.size()),
      .created_at = stamp,
      .updated_at = stamp};
  candidate.schedule_profiles.insert_or_assign(profile.id, profile);
  const TeachingPeriod period = whole_year_period(candidate.metadata.school_year, profile.id, stamp);
  candidate.teaching_periods.insert_or_assign(period.id, period);
  // The profile id is fresh, so no stored day or slot belongs to it: nothing is removed, and each
  // row becomes a new record even when it carries the id of another profile's day or slot.
  replace_profile_rows(candidate, profile.id, values.day_rows, values.slot_rows, stamp);
  master_data_.commit_candidate(std::move(candidate));
  // Reads the profile back from the project, so the caller gets the record as it stands after the
  // commit.
  return project().schedule_profiles.at(profile.id);
}

// Name, short name, week cycle, first week type, notes and rows are taken from the edit as given,
// so a caller fills them in even when they stay the same; empty row lists would not pass the
// check.
void ScheduleProfileService::edit_schedule_profile(const QString& profile_id, const ScheduleProfileEdit& edit) {
  const ScheduleProfile& current = project().schedule_profiles.at(profile_id);
  const bool active = edit.active.value_or(current.active);
  const QString name = required_text(edit.name, u"Órarendi profil neve"_s);
  if (active) require_unique_active_name(name, profile_id);
  // Only active branches block switching off; an inactive branch may go on naming the profile. The
  // test also runs when the profile is inactive already.
  if (!active) {
    for (const auto& entry : project().education_branches) {
      if (entry.second.active && entry.second.schedule_profile_id == profile_id) {
        throw ReferentialIntegrityError(u"Aktív intézménytípus által használt profil nem inaktiválható."_s);
      }
    }
  }
  validate_profile_rows(edit.week_cycle_mode, edit.first_week_type, edit.day_rows, edit.slot_rows);

  ProjectAggregate candidate = project();
  const QString stamp = utc_now();
  ScheduleProfile& profile = candidate.schedule_profiles.mutable_at(profile_id);
  profile.name = name;
  profile.short_name = edit.short_name.trimmed();
  profile.week_cycle_mode = edit.week_cycle_mode;
  profile.first_week_type = edit.first_week_type;
  profile.notes = edit.notes.trimmed();
  profile.active = active;
  // Set before replace_profile_rows, which tests removed slots against the thresholds in the
  // candidate. Clearing the threshold here therefore lets the same edit drop its old slot, if no
  // rule or placement holds it, while a threshold naming a slot that the rows leave out is
  // refused.
  if (edit.afternoon_start_period_id) profile.afternoon_start_period_id = *edit.afternoon_start_period_id;
  if (edit.regular_zero_period_policy) profile.regular_zero_period_policy = *edit.regular_zero_period_policy;
  if (edit.latest_periods_by_grade) profile.latest_periods_by_grade = *edit.latest_periods_by_grade;
  if (edit.latest_period_unknown) profile.latest_period_unknown = *edit.latest_period_unknown;
  if (edit.student_gap_strength) profile.student_gap_strength = *edit.student_gap_strength;
  if (edit.weekly_distribution_strength) profile.weekly_distribution_strength = *edit.weekly_distribution_strength;
  if (edit.placement_preservation_strength) profile.placement_preservation_strength = *edit.placement_preservation_strength;
  profile.updated_at = stamp;
  const bool ab_weeks = profile.week_cycle_mode == u"AB"_s;
  replace_profile_rows(candidate, profile_id, edit.day_rows, edit.slot_rows, stamp);
  // The project-wide A/B flag mirrors the selected profile, so editing another profile must leave
  // it alone.
  if (candidate.selected_schedule_profile_id == profile_id) candidate.metadata.ab_week_enabled = ab_weeks;
  // Runs last, once the metadata flag and the rows are in place, so that a change in them counts
  // as well. Renumbered sort orders also count as a change and are committed.
  if (only_stamped(project(), candidate, profile_id)) return;
  master_data_.commit_candidate(std::move(candidate));
}

// Switching on repeats the check for a unique name, and switching off is refused while an active
// branch follows the profile, both through edit_schedule_profile.
void ScheduleProfileService::set_schedule_profile_active(const QString& profile_id, bool active) {
  const ScheduleProfile current = project().schedule_profiles.at(profile_id);
  if (current.active == active) return;
  // The fields that an edit overwrites are filled from the stored profile. The threshold and the
  // principles stay absent, which keeps their current values.
  ScheduleProfileEdit edit{.name = current.name,
                           .short_name = current.short_name,
                           .week_cycle_mode = current.week_cycle_mode,
                           .first_week_type = current.first_week_type,
                           .notes = current.notes,
                           .active = active};
  // The rows carry their ids, so days and slots are updated in place and references to them hold.
  // Their sort orders are renumbered from 0 in the listed order: slots stored with 10 and 20
  // become 0 and 1.
  for (const TeachingDay& day : profile_days(profile_id)) edit.day_rows.push_back(kept_day_row(day));
  for (const BellPeriod& slot : profile_slots(profile_id)) edit.slot_rows.push_back(kept_slot_row(slot));
  edit_schedule_profile(profile_id, edit);
}

// Refuses at the first obstacle, all of them tested on the live project before the copy is made. A
// profile can go only when it is neither the last nor the selected one and no branch, rule or
// placement depends on it.
void ScheduleProfileService::delete_schedule_profile(const QString& profile_id) {
  const ProjectAggregate& live = project();
  live.schedule_profiles.at(profile_id);
  if (live.schedule_profiles.size() <= 1) {
    throw ReferentialIntegrityError(u"A projekt utolsó órarendi profilja nem törölhető."_s);
  }
  if (live.selected_schedule_profile_id == profile_id) {
    throw ReferentialIntegrityError(u"Az aktuálisan használt profil nem törölhető."_s);
  }
  if (profile_branch_count(profile_id) > 0) {
    throw ReferentialIntegrityError(u"A profilhoz intézménytípus kapcsolódik; előbb rendeld át."_s);
  }
  // Looks at the rules' targets regardless of their active flag, so an inactive rule blocks the
  // deletion too.
  for (const auto& entry : live.timetable_rules) {
    if (entry.second.targets.schedule_profiles.contains(profile_id)) {
      throw ReferentialIntegrityError(u"A profilhoz órarendi szabály kapcsolódik; előbb módosítsd a szabályt."_s);
    }
  }
  for (const auto& entry : live.placements) {
    if (uses_day_or_slot(entry.second, live, profile_id)) {
      throw ReferentialIntegrityError(u"Elhelyezett órák által használt profil nem törölhető."_s);
    }
  }
  ProjectAggregate candidate = live;
  candidate.schedule_profiles.erase(profile_id);
  // Generic, because days, slots and teaching periods sit in separate collections but name their
  // profile in the same field. It walks keys() rather than the records, since records are erased
  // on the way.
  const auto erase_of_profile = [&](auto& records) {
    for (const QString& id : records.keys()) {
      if (records.at(id).schedule_profile_id == profile_id) records.erase(id);
    }
  };
  // The dependent records go in the same commit as the profile, so none is left naming a profile
  // that no longer exists.
  erase_of_profile(candidate.teaching_days);
  erase_of_profile(candidate.bell_periods);
  erase_of_profile(candidate.teaching_periods);
  master_data_.commit_candidate(std::move(candidate));
}

// The whole change is worked out as one candidate from the live project, so names, counts and bell
// times are committed together or not at all. Unlike edit_schedule_profile, no comparison with the
// live project is made here before the commit.
void ScheduleProfileService::update_settings(const ProjectSettingsUpdate& settings) {
  master_data_.commit_candidate(combined_settings_candidate(project(), settings));
}

}  // namespace zorvek
