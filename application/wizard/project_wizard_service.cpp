/*
 * Copies a checked wizard draft into a project aggregate, one kind of record after another, and
 * validates the result before handing it out. The draft check comes first because later code
 * relies on what it guarantees. Only profiles that some branch uses are carried over, and the
 * teaching days, bell periods and teaching periods follow that selection. Records refer to each
 * other by the draft's ids, while positions in the draft's lists become sort orders.
 */
#include "application/wizard/project_wizard_service.h"

#include "domain/ids.h"
#include "domain/time_text.h"

#include <algorithm>

namespace zorvek {

ProjectAggregate ProjectWizardService::create_project(const WizardDraftState& source) const {
  const WizardDraftState draft = source;
  // Code further down leans on this check: draft.branches.front() needs a branch, each branch must
  // name an existing profile and site, and the time slots must stand in time order.
  draft.require_valid();
  const std::vector<WizardScheduleProfile> used = draft.used_profiles();
  // The clock is read once, so the created and updated stamps of all records agree exactly.
  const QString now = utc_now();
  const QString institution_id = new_id();

  ProjectAggregate project;
  project.metadata = ProjectMetadata{.id = new_id(),
                                     .institution_name = draft.institution_name.trimmed(),
                                     .display_name = draft.project_name.trimmed(),
                                     .school_year = draft.school_year.trimmed(),
                                     .created_at = now,
                                     .updated_at = now,
                                     .notes = draft.notes.trimmed()};
  // The project's A/B weeks follow its profiles: a profile that alternates weeks needs them,
  // or its lesson cards could never be given to week A or B.
  project.metadata.ab_week_enabled =
      std::any_of(used.begin(), used.end(), [](const WizardScheduleProfile& p) { return p.week_cycle_mode == u"AB"; });
  // The name is read back from the metadata, where it is already trimmed, so the project and its
  // institution start with the same text.
  project.institution = Institution{.id = institution_id,
                                    .name = project.metadata.institution_name,
                                    .short_name = draft.short_name.trimmed(),
                                    .om_identifier = draft.om_identifier.trimmed(),
                                    .notes = {},
                                    .created_at = now,
                                    .updated_at = now};

  // The records go into a container keyed by id, so the position in the draft's list has to be
  // kept as sort_order.
  for (std::size_t i = 0; i < draft.sites.size(); ++i) {
    const WizardSite& s = draft.sites[i];
    project.sites.insert_or_assign(s.id, Site{.id = s.id,
                                              .institution_id = institution_id,
                                              .name = s.name.trimmed(),
                                              .short_name = s.short_name.trimmed(),
                                              .address = s.address.trimmed(),
                                              .active = s.active,
                                              .sort_order = static_cast<int>(i),
                                              .created_at = now,
                                              .updated_at = now});
  }
  // The index counts used profiles only, so sort_order has no gaps: with three profiles of which
  // the second is unused, the third gets 1.
  for (std::size_t i = 0; i < used.size(); ++i) {
    const WizardScheduleProfile& p = used[i];
    ScheduleProfile profile{.id = p.id, .institution_id = institution_id, .name = p.name.trimmed()};
    profile.short_name = p.short_name.trimmed();
    profile.week_cycle_mode = p.week_cycle_mode;
    // The first week type belongs to A/B profiles alone; a value that a single-week profile still
    // holds is dropped here.
    profile.first_week_type = p.week_cycle_mode == u"AB" ? p.first_week_type : std::nullopt;
    profile.active = p.active;
    profile.sort_order = static_cast<int>(i);
    profile.created_at = now;
    profile.updated_at = now;
    project.schedule_profiles.insert_or_assign(p.id, std::move(profile));
  }
  for (std::size_t i = 0; i < draft.branches.size(); ++i) {
    const WizardBranch& b = draft.branches[i];
    project.education_branches.insert_or_assign(b.id, EducationBranch{.id = b.id,
                                                                      .institution_id = institution_id,
                                                                      .name = b.name.trimmed(),
                                                                      .short_name = b.short_name.trimmed(),
                                                                      .branch_type = b.branch_type,
                                                                      .grade_from = b.grade_from,
                                                                      .grade_to = b.grade_to,
                                                                      .grade_label = b.grade_label.trimmed(),
                                                                      .schedule_profile_id = b.schedule_profile_id,
                                                                      .active = b.active,
                                                                      .sort_order = static_cast<int>(i),
                                                                      .created_at = now,
                                                                      .updated_at = now});
    // site_ids is a set without a useful order, so the inner loop walks draft.sites instead. The
    // links come out in the draft's site order and the first match becomes the primary site: a
    // branch on the second and third site has the second as primary. The flag starts anew for each
    // branch.
    bool primary = true;
    for (const WizardSite& s : draft.sites) {
      if (!b.site_ids.contains(s.id)) continue;
      project.education_branch_sites.push_back(
          EducationBranchSite{.education_branch_id = b.id, .site_id = s.id, .is_primary = primary});
      primary = false;
    }
  }
  for (const WizardScheduleProfile& p : used) {
    // All seven weekdays get a record, whether taught or not; a key missing from the map counts as
    // not taught. Key 1 has sort order 0 and key 7 has 6.
    for (int key = 1; key <= 7; ++key) {
      const auto flag = p.teaching_days.find(key);
      // The draft knows weekdays only as flags without ids, so the id is made here.
      const QString day_id = new_id();
      project.teaching_days.insert_or_assign(day_id, TeachingDay{.id = day_id,
                                                                 .schedule_profile_id = p.id,
                                                                 .weekday_key = key,
                                                                 .name = weekday_name(key),
                                                                 .active = flag != p.teaching_days.end() && flag->second,
                                                                 .sort_order = key - 1});
    }
    // Lessons take rows 0, 1, 2, 4, 5, …: the grid shows its break row after the third lesson
    // unless a break slot follows it.
    int lessons = 0;
    // Breaks and lunches get no row and do not advance the counter, which starts again at 0 for
    // each profile.
    for (const WizardTimeSlot& slot : p.time_slots) {
      const bool lesson = slot.slot_type == u"lesson";
      std::optional<int> row;
      if (lesson) {
        // The running count picks the row, not the lesson number. The third lesson has lessons ==
        // 2 and goes to row 2; the fourth has lessons == 3 and goes to row 4. A day that begins
        // with lesson 0 therefore has that lesson in row 0.
        row = lessons < 3 ? lessons : lessons + 1;
        ++lessons;
      }
      // period_index repeats the lesson number for lessons and stays empty for other slots, just
      // as the row does.
      BellPeriod period{.id = slot.id,
                        .schedule_profile_id = p.id,
                        .slot_type = slot.slot_type,
                        .lesson_number = slot.lesson_number,
                        .period_index = lesson ? slot.lesson_number : std::nullopt,
                        .timetable_row = row,
                        .label = slot.label.trimmed(),
                        .start_time = slot.start_time,
                        .end_time = slot.end_time,
                        .sort_order = slot.sort_order};
      period.created_at = now;
      period.updated_at = now;
      project.bell_periods.insert_or_assign(slot.id, std::move(period));
    }
  }
  // The profile selected at first is that of the first branch. Since that branch uses it, it is
  // among the profiles copied above.
  project.selected_schedule_profile_id = draft.branches.front().schedule_profile_id;
  for (std::size_t i = 0; i < draft.teaching_periods.size(); ++i) {
    const WizardTeachingPeriod& t = draft.teaching_periods[i];
    // Periods of a profile that no branch uses are left out, as their profile was not copied.
    // sort_order still counts positions in the whole draft list, so it may have gaps but keeps the
    // order.
    if (!project.schedule_profiles.contains(t.schedule_profile_id)) continue;
    project.teaching_periods.insert_or_assign(t.id, TeachingPeriod{.id = t.id,
                                                                   .name = t.name.trimmed(),
                                                                   .schedule_profile_id = t.schedule_profile_id,
                                                                   .short_name = t.short_name.trimmed(),
                                                                   .start_date = t.start_date,
                                                                   .end_date = t.end_date,
                                                                   .sort_order = static_cast<int>(i),
                                                                   .created_at = now,
                                                                   .updated_at = now});
  }
  // The aggregate's own rules are applied last, when all records are in place; a throw here
  // discards the local project.
  project.validate();
  return project;
}

}  // namespace zorvek
