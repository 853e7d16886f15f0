/*
 * Reads and edits education branches, sites and the links between them. Each change is validated
 * against the live project, made on a full copy and handed to master_data_.commit_candidate, so a
 * validation that throws leaves the project untouched. The links are sorted again before each
 * commit. The two set-active methods refill the current values and go through the edit methods,
 * which keeps the rules for activation in one place.
 */
#include "application/editing/branch_site_service.h"

#include "application/editing/branch_site_order.h"
#include "application/editing/master_data_frame.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;
using namespace master_data;

}  // namespace

std::vector<EducationBranch> BranchSiteService::education_branches(bool include_inactive) const {
  return listed_by_sort_order(project().education_branches, include_inactive);
}

// The namespace is spelled out because this member hides the free function of the same name;
// without it the call would not reach that function.
QStringList BranchSiteService::branch_site_ids(const QString& branch_id) const {
  return zorvek::branch_site_ids(project(), branch_id);
}

// Checks the values for both adding and editing and returns the cleaned name and site list. The
// active argument is the state the branch will have after the change, not the one it has now. An
// inactive branch may use inactive sites, an inactive profile and a name already taken, but its
// sites and profile must exist all the same.
BranchSiteService::CleanBranch BranchSiteService::validate_branch_values(const BranchValues& values, bool active,
                                                                         const std::optional<QString>& exclude_id) const {
  const ProjectAggregate& live = project();
  // The order of the site ids matters beyond this point, because the callers make the first one
  // the primary site.
  CleanBranch clean{.name = required_text(values.name, u"Intézménytípus megnevezése"_s),
                    .site_ids = without_repeats(values.site_ids)};
  if (clean.site_ids.isEmpty()) throw ValidationError(u"Legalább egy feladatellátási helyet válassz."_s);
  // All ids are checked for existence first, which the at() call in the next loop relies on.
  for (const QString& id : clean.site_ids) {
    if (!live.sites.contains(id)) throw ValidationError(u"A kiválasztott feladatellátási hely nem található."_s);
  }
  if (active) {
    for (const QString& id : clean.site_ids) {
      if (!live.sites.at(id).active) throw ValidationError(u"Aktív intézménytípushoz csak aktív helyszín választható."_s);
    }
  }
  const ScheduleProfile* profile = live.schedule_profiles.find(values.profile_id);
  if (!profile) throw ValidationError(u"Válassz érvényes órarendi profilt."_s);
  if (active && !profile->active) throw ValidationError(u"Aktív intézménytípushoz aktív órarendi profil szükséges."_s);
  // The range is compared only when both ends are given, so it may stay open at either end; equal
  // ends are allowed.
  if (values.grade_from && values.grade_to && *values.grade_from > *values.grade_to) {
    throw ValidationError(u"Az évfolyamtartomány kezdete nem lehet nagyobb a végénél."_s);
  }
  if (active) {
    // exclude_id names the branch being edited, so that its own name does not count as a
    // duplicate; it is empty for a new branch.
    check_unique_among_active<EducationBranch>(
        live.education_branches, exclude_id,
        {{&EducationBranch::name, clean.name, u"Már létezik aktív intézménytípus ezzel a névvel."_s}});
  }
  return clean;
}

// A branch is active unless the values say otherwise. Its sort order is the current number of
// branches, so with three present (orders 0 to 2) the new one gets 3.
EducationBranch BranchSiteService::add_education_branch(const BranchValues& values) {
  const bool active = values.active.value_or(true);
  const CleanBranch clean = validate_branch_values(values, active, std::nullopt);
  const ProjectAggregate& live = project();
  // One time is taken for both stamps, so created_at and updated_at are equal on a new branch.
  const QString now = utc_now();
  const EducationBranch branch{.id = new_id(),
                               .institution_id = live.institution ? live.institution->id : QString(),
                               .name = clean.name,
                               .short_name = values.short_name.trimmed(),
                               .branch_type = required_text(values.branch_type, u"Intézménytípus"_s, 80),
                               .grade_from = values.grade_from,
                               .grade_to = values.grade_to,
                               .grade_label = values.grade_label.trimmed(),
                               .schedule_profile_id = values.profile_id,
                               .notes = values.notes.trimmed(),
                               .active = active,
                               .sort_order = static_cast<int>(live.education_branches.size()),
                               .created_at = now,
                               .updated_at = now};
  ProjectAggregate candidate = live;
  candidate.education_branches.insert_or_assign(branch.id, branch);
  for (const QString& site_id : clean.site_ids) {
    // Exactly one link becomes primary: for sites B, A the link to B is. The comparison by id is
    // enough because repeats have been removed.
    candidate.education_branch_sites.push_back({branch.id, site_id, site_id == clean.site_ids.front()});
  }
  sort_branch_site_links(candidate.education_branch_sites);
  master_data_.commit_candidate(std::move(candidate));
  // The result is read back from the project after the commit and not taken from the local value.
  return project().education_branches.at(branch.id);
}

// Replaces all editable values, so a text left empty in the values clears the stored one. Only
// active is different: when absent, the present state stays.
void BranchSiteService::edit_education_branch(const QString& branch_id, const BranchValues& values) {
  const ProjectAggregate& live = project();
  const EducationBranch& current = existing(live.education_branches, branch_id, "education branch");
  const bool active = values.active.value_or(current.active);
  // A branch may become or stay inactive only while no active class is assigned to it. Inactive
  // classes do not block this, nor do assignments whose class is missing. The test runs whenever
  // the resulting state is inactive, also when it was so before.
  if (!active) {
    for (const auto& [class_id, assigned] : live.class_branch_assignments) {
      const NamedEntity* school_class = live.classes.find(class_id);
      if (assigned == branch_id && school_class && school_class->active) {
        throw ReferentialIntegrityError(u"Aktív osztályt tartalmazó intézménytípus nem inaktiválható."_s);
      }
    }
  }
  const CleanBranch clean = validate_branch_values(values, active, branch_id);
  // Starting from a copy keeps the fields that the values do not carry, such as the id, the
  // institution, the sort order and the creation time.
  EducationBranch changed = current;
  changed.name = clean.name;
  changed.short_name = values.short_name.trimmed();
  changed.branch_type = required_text(values.branch_type, u"Intézménytípus"_s, 80);
  changed.grade_from = values.grade_from;
  changed.grade_to = values.grade_to;
  changed.grade_label = values.grade_label.trimmed();
  changed.schedule_profile_id = values.profile_id;
  changed.notes = values.notes.trimmed();
  changed.active = active;
  changed.updated_at = utc_now();
  ProjectAggregate candidate = live;
  candidate.education_branches.insert_or_assign(branch_id, changed);
  // All links of the branch are dropped and rebuilt, so the primary flag follows the new list. If
  // the sites were A, B and the values give B, A, the primary moves from A to B.
  std::erase_if(candidate.education_branch_sites,
                [&](const EducationBranchSite& link) { return link.education_branch_id == branch_id; });
  for (const QString& site_id : clean.site_ids) {
    candidate.education_branch_sites.push_back({branch_id, site_id, site_id == clean.site_ids.front()});
  }
  sort_branch_site_links(candidate.education_branch_sites);
  master_data_.commit_candidate(std::move(candidate));
}

void BranchSiteService::set_education_branch_active(const QString& branch_id, bool active) {
  // The branch is copied because its values are still needed to fill the edit.
  const EducationBranch current = existing(project().education_branches, branch_id, "education branch");
  // Nothing is committed when the state does not change, so updated_at stays as it is.
  if (current.active == active) return;
  // branch_site_ids puts the primary link first and the edit makes the first site primary, so the
  // primary site survives this round trip. Activating runs the full validation and can fail, for
  // instance when a linked site or the profile is inactive.
  edit_education_branch(branch_id, {.name = current.name,
                                    .short_name = current.short_name,
                                    .branch_type = current.branch_type,
                                    .grade_from = current.grade_from,
                                    .grade_to = current.grade_to,
                                    .grade_label = current.grade_label,
                                    .site_ids = branch_site_ids(branch_id),
                                    .profile_id = current.schedule_profile_id,
                                    .notes = current.notes,
                                    .active = active});
}

// Counts assignments of inactive classes too, so deleting is stricter than deactivating: a branch
// with only inactive classes can be deactivated but not deleted.
bool BranchSiteService::is_education_branch_referenced(const QString& branch_id) const {
  const auto& assignments = project().class_branch_assignments;
  return std::any_of(assignments.begin(), assignments.end(),
                     [&](const auto& entry) { return entry.second == branch_id; });
}

void BranchSiteService::delete_education_branch(const QString& branch_id) {
  // Called for its check alone; the result is not used.
  existing(project().education_branches, branch_id, "education branch");
  // The count includes inactive branches, and the test comes before the one for references, so the
  // last branch gets this message even when classes use it.
  if (project().education_branches.size() <= 1) {
    throw ReferentialIntegrityError(u"A projekt utolsó intézménytípusa nem törölhető."_s);
  }
  if (is_education_branch_referenced(branch_id)) {
    throw ReferentialIntegrityError(u"Az intézménytípushoz osztály kapcsolódik, ezért csak inaktiválható."_s);
  }
  ProjectAggregate candidate = project();
  candidate.education_branches.erase(branch_id);
  // The links go together with the branch, since they would otherwise name a branch that no longer
  // exists. They do not block the deletion, as classes do.
  std::erase_if(candidate.education_branch_sites,
                [&](const EducationBranchSite& link) { return link.education_branch_id == branch_id; });
  sort_branch_site_links(candidate.education_branch_sites);
  master_data_.commit_candidate(std::move(candidate));
}

std::vector<Site> BranchSiteService::sites(bool include_inactive) const {
  return listed_by_sort_order(project().sites, include_inactive);
}

// The ids come in the stored order of the links, and primary links are not marked.
QStringList BranchSiteService::site_branch_ids(const QString& site_id) const {
  QStringList ids;
  for (const EducationBranchSite& link : project().education_branch_sites) {
    if (link.site_id == site_id) ids.push_back(link.education_branch_id);
  }
  return ids;
}

// Returns the cleaned name, the only value the callers need from here. Unlike a branch, which
// needs at least one site, a site may have an empty branch list. The branches need only exist: an
// inactive one is accepted.
QString BranchSiteService::validate_site_values(const SiteValues& values, bool active,
                                                const std::optional<QString>& exclude_id) const {
  const ProjectAggregate& live = project();
  const QString name = required_text(values.name, u"Feladatellátási hely neve"_s);
  if (active) {
    check_unique_among_active<Site>(live.sites, exclude_id,
                                    {{&Site::name, name, u"Már létezik aktív helyszín ezzel a névvel."_s}});
  }
  for (const QString& id : values.branch_ids) {
    if (!live.education_branches.contains(id)) throw ValidationError(u"A kiválasztott intézménytípus nem található."_s);
  }
  return name;
}

// The new site is active unless the values say otherwise, and its sort order is the number of
// sites present before it.
Site BranchSiteService::add_site(const SiteValues& values) {
  const bool active = values.active.value_or(true);
  const QString name = validate_site_values(values, active, std::nullopt);
  const ProjectAggregate& live = project();
  const QString now = utc_now();
  const Site site{.id = new_id(),
                  .institution_id = live.institution ? live.institution->id : QString(),
                  .name = name,
                  .short_name = values.short_name.trimmed(),
                  .address = values.address.trimmed(),
                  .notes = values.notes.trimmed(),
                  .active = active,
                  .sort_order = static_cast<int>(live.sites.size()),
                  .created_at = now,
                  .updated_at = now};
  ProjectAggregate candidate = live;
  candidate.sites.insert_or_assign(site.id, site);
  for (const QString& branch_id : without_repeats(values.branch_ids)) {
    // Never primary, because the branch already has its own primary site and adding a site must
    // not change that choice.
    candidate.education_branch_sites.push_back({branch_id, site.id, false});
  }
  sort_branch_site_links(candidate.education_branch_sites);
  master_data_.commit_candidate(std::move(candidate));
  return project().sites.at(site.id);
}

// Validation runs before the test for use, so a bad name or branch id is reported first. As with
// branches, an absent active value keeps the present state, while the other values replace what is
// stored.
void BranchSiteService::edit_site(const QString& site_id, const SiteValues& values) {
  const ProjectAggregate& live = project();
  const Site& current = existing(live.sites, site_id, "site");
  const bool active = values.active.value_or(current.active);
  const QString name = validate_site_values(values, active, site_id);
  if (!active) {
    // Only active rooms, classes and branches hold a site active. An assignment whose room is
    // missing is ignored.
    const bool used_by_room = std::any_of(live.room_site_assignments.begin(), live.room_site_assignments.end(),
                                          [&](const auto& entry) {
                                            const Room* room = live.rooms.find(entry.first);
                                            return entry.second == site_id && room && room->active;
                                          });
    const bool used_by_class = std::any_of(live.classes.begin(), live.classes.end(), [&](const auto& entry) {
      return entry.second.active && entry.second.site_id == site_id;
    });
    // This reads the links of the live project and not the new branch list. Dropping an active
    // branch and deactivating the site in one edit is therefore refused; the link has to go in an
    // edit of its own first.
    const bool used_by_branch = std::any_of(
        live.education_branch_sites.begin(), live.education_branch_sites.end(), [&](const EducationBranchSite& link) {
          const EducationBranch* branch = live.education_branches.find(link.education_branch_id);
          return link.site_id == site_id && branch && branch->active;
        });
    if (used_by_room || used_by_class || used_by_branch) {
      throw ReferentialIntegrityError(u"Aktív intézménytípus, osztály vagy terem által használt helyszín nem inaktiválható."_s);
    }
  }
  // The copy keeps the id, the institution, the sort order and the creation time.
  Site changed = current;
  changed.name = name;
  changed.short_name = values.short_name.trimmed();
  changed.address = values.address.trimmed();
  changed.notes = values.notes.trimmed();
  changed.active = active;
  changed.updated_at = utc_now();
  ProjectAggregate candidate = live;
  candidate.sites.insert_or_assign(site_id, changed);
  // A link that stays keeps its primary flag; links to branches no longer listed go, and links
  // to newly listed branches are added, not primary.
  const QStringList branches = without_repeats(values.branch_ids);
  // Unlike the edit of a branch, this does not rebuild the links, because the values cannot tell
  // for which branches the site is primary. With stored links to A and B and a new list B, C, the
  // link to A goes, B stays as it was and C is added.
  std::erase_if(candidate.education_branch_sites, [&](const EducationBranchSite& link) {
    return link.site_id == site_id && !branches.contains(link.education_branch_id);
  });
  for (const QString& branch_id : branches) {
    const bool linked = std::any_of(
        candidate.education_branch_sites.begin(), candidate.education_branch_sites.end(),
        [&](const EducationBranchSite& link) { return link.site_id == site_id && link.education_branch_id == branch_id; });
    if (!linked) candidate.education_branch_sites.push_back({branch_id, site_id, false});
  }
  sort_branch_site_links(candidate.education_branch_sites);
  master_data_.commit_candidate(std::move(candidate));
}

void BranchSiteService::set_site_active(const QString& site_id, bool active) {
  const Site current = existing(project().sites, site_id, "site");
  if (current.active == active) return;
  // The present branch ids are passed on because the edit removes links to branches not listed; an
  // empty list would unlink the site from all of them.
  edit_site(site_id, {.name = current.name,
                      .short_name = current.short_name,
                      .address = current.address,
                      .branch_ids = site_branch_ids(site_id),
                      .notes = current.notes,
                      .active = active});
}

// Counts room assignments, whether or not the rooms are active.
int BranchSiteService::site_room_count(const QString& site_id) const {
  const auto& assignments = project().room_site_assignments;
  return static_cast<int>(std::count_if(assignments.begin(), assignments.end(),
                                        [&](const auto& entry) { return entry.second == site_id; }));
}

// Any link counts, whatever the state of the class, room or branch behind it, and a travel time
// counts in either direction. This is stricter than the test for deactivating, which looks at
// active users only and ignores travel times.
bool BranchSiteService::is_site_referenced(const QString& site_id) const {
  const ProjectAggregate& live = project();
  return site_room_count(site_id) > 0 ||
         std::any_of(live.classes.begin(), live.classes.end(),
                     [&](const auto& entry) { return entry.second.site_id == site_id; }) ||
         !site_branch_ids(site_id).isEmpty() ||
         std::any_of(live.site_travel_times.begin(), live.site_travel_times.end(), [&](const auto& entry) {
           return entry.second.from_site_id == site_id || entry.second.to_site_id == site_id;
         });
}

void BranchSiteService::delete_site(const QString& site_id) {
  existing(project().sites, site_id, "site");
  // As with branches, inactive sites are counted, and this message comes before the one about
  // references.
  if (project().sites.size() <= 1) throw ReferentialIntegrityError(u"A projekt utolsó helyszíne nem törölhető."_s);
  if (is_site_referenced(site_id)) {
    throw ReferentialIntegrityError(u"A helyszínhez intézménytípus, osztály, terem vagy utazási idő kapcsolódik."_s);
  }
  ProjectAggregate candidate = project();
  // No links, assignments or travel times need removing along with the site, because the reference
  // test has just shown that there are none. Loosening that test would mean clearing them here.
  candidate.sites.erase(site_id);
  sort_branch_site_links(candidate.education_branch_sites);
  master_data_.commit_candidate(std::move(candidate));
}

}  // namespace zorvek
