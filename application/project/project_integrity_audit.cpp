/*
 * Finds the defects that keep lesson cards from being made and returns them as a sorted list of
 * issues. integrity_report walks classes, groups, rooms and placements, and turns to the project's
 * own validation only when those walks found nothing. manual_card_integrity_report starts from
 * that report, adds checks of one card's selections, sorts again and drops repeats.
 * safe_repair_candidates supplies the branch, site and profile combinations offered with class
 * issues. The project is only read here.
 */
#include "application/project/project_integrity_audit.h"

#include "domain/errors.h"
#include "sorting/hungarian_natural_key.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace zorvek {
namespace {

// The fixed part of an issue; issue() adds the entity id and the candidates. The code is also what
// issues_for matches and the first sort key, so changing one affects lookups and the order of
// reports.
struct IssueKind {
  const char* code;
  const char* entity_type;
  const char* title;
  const char* message_key;
  RepairKind repair;
};

// The four ClassStructure kinds are the ones raised with repair candidates; the other kinds leave
// that list empty.
constexpr IssueKind MISSING_BRANCH{"active_class_missing_branch", "class", "Hiányzó intézménytípus",
                                   "project.integrity.class_missing_branch",
                                   RepairKind::ClassStructure};
constexpr IssueKind PROFILE_MISMATCH{"class_profile_mismatch", "class",
                                     "Érvénytelen órarendi profil",
                                     "project.integrity.class_profile_mismatch",
                                     RepairKind::ClassStructure};
constexpr IssueKind MISSING_SITE{"active_class_missing_site", "class",
                                 "Hiányzó feladatellátási hely",
                                 "project.integrity.class_missing_site", RepairKind::ClassStructure};
constexpr IssueKind SITE_NOT_LINKED{"class_site_not_linked_to_branch", "class",
                                    "A helyszín nem tartozik az intézménytípushoz",
                                    "project.integrity.class_site_not_linked",
                                    RepairKind::ClassStructure};
constexpr IssueKind GROUP_WITHOUT_SOURCE{"group_without_source_class", "group",
                                         "A csoport forrásosztálya hiányzik",
                                         "project.integrity.group_without_source_class",
                                         RepairKind::OpenDataCenter};
constexpr IssueKind ROOM_MISSING_SITE{"room_missing_site", "room", "A terem helyszíne hiányzik",
                                      "project.integrity.room_missing_site",
                                      RepairKind::OpenDataCenter};
constexpr IssueKind PENDING_PLACED{"invalid_pending_placement", "lesson_card",
                                   "Függő órakártya van elhelyezve",
                                   "project.integrity.pending_card_placed", RepairKind::None};
constexpr IssueKind DOMAIN_INVALID{"project_domain_invalid", "project",
                                   "A projekt adatai javításra szorulnak",
                                   "project.integrity.domain_invalid", RepairKind::OpenDataCenter};

// Teacher, subject and class share this title, so the code, entity type and message key tell their
// issues apart.
constexpr const char* INACTIVE_SELECTION = "A kiválasztott törzsadat nem aktív";
constexpr IssueKind TEACHER_INACTIVE{"manual_teacher_inactive", "teacher", INACTIVE_SELECTION,
                                     "manual_card.teacher_inactive", RepairKind::OpenDataCenter};
constexpr IssueKind SUBJECT_INACTIVE{"manual_subject_inactive", "subject", INACTIVE_SELECTION,
                                     "manual_card.subject_inactive", RepairKind::OpenDataCenter};
constexpr IssueKind CLASS_INACTIVE{"manual_class_inactive", "class", INACTIVE_SELECTION,
                                   "manual_card.class_inactive", RepairKind::OpenDataCenter};
constexpr IssueKind GROUP_MISMATCH{"manual_group_class_mismatch", "group",
                                   "A csoport nem tartozik az osztályhoz",
                                   "manual_card.group_class_mismatch", RepairKind::OpenDataCenter};
constexpr IssueKind ROOM_INCOMPATIBLE{"manual_room_incompatible", "room",
                                      "A kiválasztott terem nem használható",
                                      "manual_card.room_incompatible", RepairKind::OpenDataCenter};

// Every issue of this audit is built here and has severity Error. The texts hold accented letters,
// hence the conversion from UTF-8.
ProjectIntegrityIssue issue(const IssueKind& kind, const QString& entity_id,
                            std::vector<ProjectRepairCandidate> candidates = {}) {
  return {QString::fromUtf8(kind.code),        IntegritySeverity::Error,
          QString::fromUtf8(kind.entity_type), entity_id,
          QString::fromUtf8(kind.title),       QString::fromUtf8(kind.message_key),
          kind.repair,                         std::move(candidates)};
}

// Makes the order independent of the walks that found the issues, and brings issues with the same
// code, type and id next to each other, which the removal of repeats in
// manual_card_integrity_report needs.
void sort_issues(std::vector<ProjectIntegrityIssue>& issues) {
  std::sort(issues.begin(), issues.end(), [](const auto& a, const auto& b) {
    return std::tie(a.code, a.entity_type, a.entity_id) < std::tie(b.code, b.entity_type, b.entity_id);
  });
}

// Looks only at the link records; whether the branch and the site are active is tested by the
// callers.
bool branch_site_linked(const ProjectAggregate& project, const QString& branch, const QString& site) {
  return std::any_of(project.education_branch_sites.begin(), project.education_branch_sites.end(),
                     [&](const EducationBranchSite& link) {
                       return link.education_branch_id == branch && link.site_id == site;
                     });
}

// False alike for no site id, an unknown id and an inactive site, so callers need not tell these
// apart.
bool active_site(const ProjectAggregate& project, const std::optional<QString>& site_id) {
  const Site* site = site_id ? project.sites.find(*site_id) : nullptr;
  return site && site->active;
}

void audit_classes(const ProjectAggregate& project, std::vector<ProjectIntegrityIssue>& issues) {
  // Does not depend on the class, so it is built once and copied into each issue that needs it.
  const std::vector<ProjectRepairCandidate> all_candidates = safe_repair_candidates(project);
  for (const auto& [class_id, school_class] : project.classes) {
    if (!school_class.active) continue;
    const std::optional<QString> branch_id = project.class_branch_id(class_id);
    const EducationBranch* branch = branch_id ? project.education_branches.find(*branch_id) : nullptr;
    if (!branch || !branch->active) {
      issues.push_back(issue(MISSING_BRANCH, class_id, all_candidates));
      // The checks below dereference the branch, which may be null here, so a class without an
      // active branch gets this one issue and no other from this walk.
      continue;
    }
    const ScheduleProfile* profile = project.schedule_profiles.find(branch->schedule_profile_id);
    // Offers the candidates of all branches, because a branch without an active profile yields
    // none of its own. The site checks still run, so a class can get a profile issue and a site
    // issue together.
    if (!profile || !profile->active) issues.push_back(issue(PROFILE_MISMATCH, class_id, all_candidates));
    if (!active_site(project, school_class.site_id)) {
      // The branch itself is usable, so only its own sites are offered. If its profile is missing
      // or inactive, this list is empty.
      issues.push_back(issue(MISSING_SITE, class_id, safe_repair_candidates(project, branch->id)));
    } else if (!branch_site_linked(project, branch->id, school_class.site_id)) {
      issues.push_back(issue(SITE_NOT_LINKED, class_id, safe_repair_candidates(project, branch->id)));
    }
  }
}

void audit_groups_rooms_and_placements(const ProjectAggregate& project,
                                       std::vector<ProjectIntegrityIssue>& issues) {
  for (const auto& [group_id, group] : project.groups) {
    if (!group.active) continue;
    // The list of source classes wins; the single class_id counts only when that list is empty.
    // One unknown id is enough for an issue: with sources A and B, of which only A exists, the
    // group is reported.
    QStringList sources = group.source_class_ids;
    if (sources.isEmpty() && !group.class_id.isEmpty()) sources = {group.class_id};
    // Inactive classes still count as existing sources.
    const bool orphan = sources.isEmpty() || std::any_of(sources.begin(), sources.end(), [&](const QString& id) {
                          return !project.classes.contains(id);
                        });
    if (orphan) issues.push_back(issue(GROUP_WITHOUT_SOURCE, group_id));
  }
  for (const auto& [room_id, room] : project.rooms) {
    if (room.active && !active_site(project, project.room_site_id(room_id))) {
      issues.push_back(issue(ROOM_MISSING_SITE, room_id));
    }
  }
  for (const auto& [card_id, placement] : project.placements) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    // A placement whose card is unknown is passed over by this walk.
    if (card && card->week_mode == u"pending") issues.push_back(issue(PENDING_PLACED, card_id));
  }
}

}  // namespace

QString integrity_severity_text(IntegritySeverity severity) {
  return severity == IntegritySeverity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

QString repair_kind_text(RepairKind kind) {
  switch (kind) {
    case RepairKind::ClassStructure:
      return QStringLiteral("class_structure");
    case RepairKind::OpenDataCenter:
      return QStringLiteral("open_data_center");
    case RepairKind::None:
      // None shares the return after the switch, which also keeps the function defined for a value
      // outside the enumeration.
      break;
  }
  return QStringLiteral("none");
}

std::vector<ProjectIntegrityIssue> ProjectIntegrityReport::errors() const {
  std::vector<ProjectIntegrityIssue> result;
  std::copy_if(issues.begin(), issues.end(), std::back_inserter(result),
               [](const auto& entry) { return entry.severity == IntegritySeverity::Error; });
  return result;
}

std::vector<ProjectIntegrityIssue> ProjectIntegrityReport::issues_for(const QString& code) const {
  std::vector<ProjectIntegrityIssue> result;
  std::copy_if(issues.begin(), issues.end(), std::back_inserter(result),
               [&](const auto& entry) { return entry.code == code; });
  return result;
}

// A candidate needs an active branch, that branch's active profile and an active site linked to
// the branch. An unknown or inactive branch_id therefore gives an empty list.
std::vector<ProjectRepairCandidate> safe_repair_candidates(const ProjectAggregate& project,
                                                           const std::optional<QString>& branch_id) {
  std::vector<ProjectRepairCandidate> candidates;
  for (const auto& [id, branch] : project.education_branches) {
    if ((branch_id && id != *branch_id) || !branch.active) continue;
    const ScheduleProfile* profile = project.schedule_profiles.find(branch.schedule_profile_id);
    if (!profile || !profile->active) continue;
    std::set<QString> seen;
    for (const EducationBranchSite& link : project.education_branch_sites) {
      const Site* site = project.sites.find(link.site_id);
      // The order of these tests matters: the site is dereferenced only once known to exist, and
      // its id is recorded only when all else fits. Links to s1, s1 and s2, all active, give two
      // candidates.
      if (link.education_branch_id != id || !site || !site->active || !seen.insert(site->id).second) {
        continue;
      }
      // Names travel with the ids, so a candidate can be shown without looking anything up in the
      // project.
      candidates.push_back({id, site->id, profile->id, branch.name, site->name, profile->name});
    }
  }
  // Offered in the order of every other Hungarian list of names.
  std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
    // The ids settle the order of branches or sites whose names have equal keys.
    return std::make_tuple(hungarian_natural_key(a.branch_name), hungarian_natural_key(a.site_name),
                           a.education_branch_id, a.site_id) <
           std::make_tuple(hungarian_natural_key(b.branch_name), hungarian_natural_key(b.site_name),
                           b.education_branch_id, b.site_id);
  });
  return candidates;
}

ProjectIntegrityReport integrity_report(const ProjectAggregate& project, AuditDepth depth) {
  std::vector<ProjectIntegrityIssue> issues;
  audit_classes(project, issues);
  audit_groups_rooms_and_placements(project, issues);
  // project_domain_invalid is a general finding, raised only when no specific one exists, so it
  // stands alone in this report. Any depth other than Full skips the validation.
  if (issues.empty() && depth == AuditDepth::Full) {
    try {
      // Only a ValidationError becomes an issue; other exceptions pass to the caller. The issue
      // carries the project's id, not the text of the error.
      project.validate();
    } catch (const ValidationError&) {
      issues.push_back(issue(DOMAIN_INVALID, project.metadata.id));
    }
  }
  sort_issues(issues);
  return {issues};
}

ProjectIntegrityReport manual_card_integrity_report(const ProjectAggregate& project, const ManualCardContext& context,
                                                    AuditDepth depth) {
  std::vector<ProjectIntegrityIssue> issues = integrity_report(project, depth).issues;
  // A filled list replaces the single id instead of adding to it. When both are empty the result
  // still holds one empty id, so a missing choice is looked up like any other and reported if
  // nothing is found.
  const auto or_main = [](const QStringList& list, const QString& main) {
    return list.isEmpty() ? QStringList{main} : list;
  };
  for (const QString& id : or_main(context.teacher_ids, context.teacher_id)) {
    const Teacher* teacher = project.teachers.find(id);
    // An unknown id is reported in the same way as an inactive teacher; subjects and classes below
    // follow the same rule.
    if (!teacher || !teacher->active) issues.push_back(issue(TEACHER_INACTIVE, id));
  }
  const NamedEntity* subject = project.subjects.find(context.subject_id);
  if (!subject || !subject->active) issues.push_back(issue(SUBJECT_INACTIVE, context.subject_id));
  const QStringList classes = or_main(context.class_ids, context.class_id);
  for (const QString& id : classes) {
    const NamedEntity* school_class = project.classes.find(id);
    if (!school_class || !school_class->active) issues.push_back(issue(CLASS_INACTIVE, id));
  }
  if (context.group_id) {
    const Group* group = project.groups.find(*context.group_id);
    const QStringList sources = group ? group->class_ids() : QStringList{};
    // The group must cover every chosen class, not just one: classes 7a and 7b with a group drawn
    // from 7a alone do not fit. An unknown or inactive group never fits.
    const bool fits = group && group->active &&
                      std::all_of(classes.begin(), classes.end(),
                                  [&](const QString& id) { return sources.contains(id); });
    if (!fits) issues.push_back(issue(GROUP_MISMATCH, *context.group_id));
  }
  // A room is optional, so unlike for teachers and classes no empty id is put in, and a card
  // without a room raises no room issue.
  QStringList rooms = context.room_ids;
  if (rooms.isEmpty() && context.room_id) rooms = {*context.room_id};
  for (const QString& id : rooms) {
    const Room* room = project.rooms.find(id);
    // An active room still fails when its site is missing or inactive, as in the audit of rooms.
    if (!room || !room->active || !active_site(project, project.room_site_id(id))) {
      issues.push_back(issue(ROOM_INCOMPATIBLE, id));
    }
  }
  sort_issues(issues);
  // Repeats come from an id chosen twice: teacher_ids with the same inactive teacher two times
  // gives two equal issues, of which one stays. unique drops only neighbours, so the sort must
  // come first and compare the same three fields.
  issues.erase(std::unique(issues.begin(), issues.end(),
                           [](const auto& a, const auto& b) {
                             return a.code == b.code && a.entity_type == b.entity_type &&
                                    a.entity_id == b.entity_id;
                           }),
               issues.end());
  return {issues};
}

}  // namespace zorvek
