/*
 * Turns a project snapshot into the choices that an output page offers: entity lists and filters
 * from export_options, print contexts from print_context_options. For the contexts, the active
 * branches are ordered first and each is split by the sites of its active classes. circle_members
 * then gathers the teachers, rooms and subjects whose cards meet those classes. No state is kept
 * between calls, so the two entry points can run in either order.
 */
#include "ui/output/output_option_lists.h"

#include "sorting/hungarian_natural_key.h"
#include "sorting/scope_entity_sort.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace zorvek {
namespace {

// The pointers lead into the given vector, which must outlive the result and stay unchanged while
// they are in use.
template <class Record>
std::vector<const Record*> active_records(const std::vector<Record>& records) {
  std::vector<const Record*> active;
  for (const Record& record : records) {
    if (record.active) active.push_back(&record);
  }
  return active;
}

// Filters list by the planner's sort order first, so a hand-arranged order wins over names.
template <class Record>
std::vector<OutputChoice> filter_choices(const std::vector<Record>& records) {
  // Tuples compare from left to right: sort order 1 comes before 2 whatever the names are, equal
  // orders fall back to the natural name key, and equal keys to the id.
  std::vector<std::tuple<int, HungarianSortKey, QString, QString>> keyed;
  for (const Record* record : active_records(records)) {
    keyed.emplace_back(record->sort_order, hungarian_natural_key(record->name), record->id, record->name);
  }
  std::sort(keyed.begin(), keyed.end());
  std::vector<OutputChoice> choices;
  choices.reserve(keyed.size());
  for (const auto& [order, key, id, name] : keyed) choices.emplace_back(id, name);
  return choices;
}

// Gives the first record with the id, active or not, and null for an empty or unknown id, so
// callers must test the result.
template <class Record>
const Record* find_by_id(const std::vector<Record>& records, const QString& id) {
  if (id.isEmpty()) return nullptr;
  const auto found = std::find_if(records.begin(), records.end(), [&id](const Record& r) { return r.id == id; });
  return found == records.end() ? nullptr : &*found;
}

// The ids without empty ones and duplicates, ordered by their text.
QStringList sorted_ids(const std::set<QString>& ids) {
  // The set has already dropped duplicates and sorted by character code, so "c10" comes before
  // "c2"; only the empty id is left to remove.
  QStringList result;
  for (const QString& id : ids) {
    if (!id.isEmpty()) result.append(id);
  }
  return result;
}

// The ids that belong to one branch and site. The classes must be complete before the cards are
// read, because the other three sets depend on them. Empty ids may get in here; sorted_ids drops
// them.
struct CircleMembers {
  std::set<QString> classes;
  std::set<QString> teachers;
  std::set<QString> rooms;
  std::set<QString> subjects;
};

// Every card counts, placed or not and of any profile: a context prints whatever belongs to
// its classes, and a group card belongs through the source classes of its group.
CircleMembers circle_members(const ExportSnapshot& snapshot, const QString& branch_id, const QString& site_id) {
  CircleMembers members;
  for (const SnapshotEntity& school_class : snapshot.classes) {
    if (!school_class.active || school_class.branch_id != branch_id) continue;
    // An empty site_id sets no limit, so the active classes of the whole branch count.
    if (!site_id.isEmpty() && school_class.site_id != site_id) continue;
    members.classes.insert(school_class.id);
  }
  const auto meets = [&members](const QStringList& class_ids) {
    return std::any_of(class_ids.begin(), class_ids.end(),
                       [&members](const QString& id) { return members.classes.contains(id); });
  };
  for (const SnapshotCard& card : snapshot.cards) {
    // The single class_id is used only when the list is empty; a card with a filled list is tested
    // against each class in it.
    const QStringList card_classes = card.class_ids.isEmpty() ? QStringList{card.class_id} : card.class_ids;
    bool belongs = meets(card_classes);
    // The group is looked up only when the card's own classes miss. A card whose group draws on
    // classes a and b belongs to a context holding either one; an unknown group id leaves it out.
    if (!belongs && card.group_id) {
      const SnapshotEntity* group = find_by_id(snapshot.groups, *card.group_id);
      belongs = group != nullptr && meets(group->source_class_ids);
    }
    if (!belongs) continue;
    const QStringList teachers = card.teacher_ids.isEmpty() ? QStringList{card.teacher_id} : card.teacher_ids;
    for (const QString& teacher : teachers) members.teachers.insert(teacher);
    // The room list wins over the single room. A card with neither adds no room but still adds its
    // teachers and subject.
    if (!card.room_ids.isEmpty()) {
      for (const QString& room : card.room_ids) members.rooms.insert(room);
    } else if (card.room_id) {
      members.rooms.insert(*card.room_id);
    }
    members.subjects.insert(card.subject_id);
  }
  return members;
}

// A profile without an active day gets no entry, so readers must treat a missing profile as 0
// days.
std::map<QString, int> active_day_counts(const ExportSnapshot& snapshot) {
  std::map<QString, int> counts;
  for (const SnapshotDay& day : snapshot.days) {
    if (day.active) ++counts[day.profile_id];
  }
  return counts;
}

// The distinct sites of the branch's active classes, by site name then id; the empty site
// when no active class of the branch names one.
QStringList branch_site_ids(const ExportSnapshot& snapshot, const QString& branch_id) {
  std::set<QString> ids;
  for (const SnapshotEntity& school_class : snapshot.classes) {
    if (school_class.active && school_class.branch_id == branch_id) ids.insert(school_class.site_id);
  }
  // Without this entry a branch with no active class would yield no print context; with it, the
  // branch gets one whose member lists are empty.
  if (ids.empty()) ids.insert(QString());
  std::vector<std::pair<HungarianSortKey, QString>> keyed;
  for (const QString& id : ids) {
    const SnapshotEntity* site = find_by_id(snapshot.sites, id);
    // An unknown site sorts as if its name were empty, and the id settles ties.
    keyed.emplace_back(hungarian_natural_key(site != nullptr ? site->name : QString()), id);
  }
  std::sort(keyed.begin(), keyed.end());
  QStringList ordered;
  for (const auto& [key, id] : keyed) ordered.append(id);
  return ordered;
}

// Fills only the profile ids and the day count, and keeps the snapshot's own profile order. The
// count is at least 1: three active days give 3, none gives 1.
std::vector<PrintContextOption> profile_fallback_options(const ExportSnapshot& snapshot,
                                                         const std::map<QString, int>& day_counts) {
  std::vector<PrintContextOption> options;
  for (const SnapshotProfile& profile : snapshot.profiles) {
    if (!profile.active) continue;
    const auto count = day_counts.find(profile.id);
    options.push_back(PrintContextOption{
        .id = QStringLiteral("profile:%1").arg(profile.id),
        .label = profile.name,
        .profile_ids = {profile.id},
        .day_count = std::max(1, count == day_counts.end() ? 0 : count->second),
    });
  }
  return options;
}

}  // namespace

std::pair<OutputEntityOptions, OutputFilterOptions> export_options(const ExportSnapshot& snapshot) {
  const std::pair<TimetableScope, const std::vector<SnapshotEntity>*> scopes[] = {
      {TimetableScope::Classes, &snapshot.classes},
      {TimetableScope::Teachers, &snapshot.teachers},
      {TimetableScope::Rooms, &snapshot.rooms},
      {TimetableScope::Subjects, &snapshot.subjects},
  };
  OutputEntityOptions entities;
  for (const auto& [scope, records] : scopes) {
    // The entry is created before the loop, so a scope without active records is present with an
    // empty list.
    std::vector<OutputChoice>& choices = entities[scope];
    for (const SnapshotEntity* record : sorted_scope_entities(scope, active_records(*records))) {
      choices.emplace_back(record->id, record->name);
    }
  }
  OutputFilterOptions filters;
  filters[QStringLiteral("branch")] = filter_choices(snapshot.branches);
  filters[QStringLiteral("site")] = filter_choices(snapshot.sites);
  filters[QStringLiteral("profile")] = filter_choices(snapshot.profiles);
  return {std::move(entities), std::move(filters)};
}

std::vector<PrintContextOption> print_context_options(const ExportSnapshot& snapshot) {
  const std::map<QString, int> day_counts = active_day_counts(snapshot);

  // Print contexts read as "branch · site", so they list by name first (unlike the filters).
  std::vector<const SnapshotEntity*> branches = active_records(snapshot.branches);
  std::vector<std::tuple<HungarianSortKey, int, QString, const SnapshotEntity*>> keyed;
  for (const SnapshotEntity* branch : branches) {
    keyed.emplace_back(hungarian_natural_key(branch->name), branch->sort_order, branch->id, branch);
  }
  // The record pointer is left out of the comparison, since the order of addresses could change
  // from run to run.
  std::sort(keyed.begin(), keyed.end(),
            [](const auto& a, const auto& b) { return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a)) <
                                                      std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b)); });

  std::vector<PrintContextOption> options;
  for (const auto& entry : keyed) {
    const SnapshotEntity& branch = *std::get<3>(entry);
    const SnapshotProfile* profile = find_by_id(snapshot.profiles, branch.profile_id);
    // Five days stand when the branch's profile is empty or unknown. A known profile replaces them
    // with its active days, at least 1.
    int day_count = 5;
    if (profile != nullptr) {
      const auto count = day_counts.find(profile->id);
      day_count = std::max(1, count == day_counts.end() ? 0 : count->second);
    }
    for (const QString& site_id : branch_site_ids(snapshot, branch.id)) {
      const SnapshotEntity* site = find_by_id(snapshot.sites, site_id);
      QStringList label_parts;
      // Empty parts are skipped so that no separator hangs loose: branch "A" without a site and
      // with profile "P" reads "A · P".
      for (const QString& part : {branch.name, site != nullptr ? site->name : QString(),
                                  profile != nullptr ? profile->name : QString()}) {
        if (!part.isEmpty()) label_parts.append(part);
      }
      const CircleMembers members = circle_members(snapshot, branch.id, site_id);
      // Branch b1 with site s1 gets the id "branch:b1:site:s1", and "branch:b1:site:-" without a
      // site. Both values go into one arg call, so a "%2" inside a branch id is not replaced.
      options.push_back(PrintContextOption{
          .id = QStringLiteral("branch:%1:site:%2").arg(branch.id, site_id.isEmpty() ? QStringLiteral("-") : site_id),
          .label = label_parts.join(QStringLiteral(" · ")),
          .branch_ids = {branch.id},
          .site_ids = site_id.isEmpty() ? QStringList{} : QStringList{site_id},
          .profile_ids = branch.profile_id.isEmpty() ? QStringList{} : QStringList{branch.profile_id},
          .day_count = day_count,
          .class_ids = sorted_ids(members.classes),
          .teacher_ids = sorted_ids(members.teachers),
          .room_ids = sorted_ids(members.rooms),
          .subject_ids = sorted_ids(members.subjects),
      });
    }
  }
  // Each active branch gives at least one option, so the profiles step in only when no branch is
  // active.
  if (!options.empty()) return options;
  return profile_fallback_options(snapshot, day_counts);
}

}  // namespace zorvek
