#pragma once

#include "domain/ordered_map.h"
#include "domain/records/calendar.h"
#include "domain/records/import_mapping.h"
#include "domain/records/lesson_card.h"
#include "domain/records/lesson_structure.h"
#include "domain/records/placement.h"
#include "domain/records/project_header.h"
#include "domain/records/resources.h"
#include "domain/records/sites.h"
#include "domain/rule_records.h"

#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// The aggregate's maps are compiled once, in project_aggregate_maps.cpp; a file that edits one
// calls that code instead of compiling the map's writes, clones and comparisons again.
extern template class OrderedMap<QString, Site>;
extern template class OrderedMap<QString, SiteTravelTime>;
extern template class OrderedMap<QString, EducationBranch>;
extern template class OrderedMap<QString, ScheduleProfile>;
extern template class OrderedMap<QString, TeachingPeriod>;
extern template class OrderedMap<QString, QString>;
extern template class OrderedMap<QString, std::optional<QString>>;
extern template class OrderedMap<QString, Teacher>;
extern template class OrderedMap<QString, NamedEntity>;
extern template class OrderedMap<QString, Group>;
extern template class OrderedMap<QString, Room>;
extern template class OrderedMap<QString, TeachingDay>;
extern template class OrderedMap<QString, BellPeriod>;
extern template class OrderedMap<QString, LessonCard>;
extern template class OrderedMap<QString, Placement>;
extern template class OrderedMap<QString, LessonStructure>;
extern template class OrderedMap<QString, LessonStructureOccurrence>;
extern template class OrderedMap<QString, TimetableRule>;
extern template class OrderedMap<QString, IssueSuppression>;
extern template class OrderedMap<QString, ImportMappingEntry>;

// The whole project in memory. Every map keeps insertion order and shares its storage with
// copies until one of them writes, so copying the aggregate costs a few reference counts;
// editing services copy it, change the copy, validate it and swap it in.
//
// Maps are keyed by the id of the record they hold, except placements (keyed by lesson card
// id) and issue_suppressions (keyed by issue fingerprint). Equality: maps compare by keys
// and values regardless of order, lists in order.
struct ProjectAggregate {
  ProjectMetadata metadata{};
  std::optional<Institution> institution{};
  OrderedMap<QString, Site> sites{};
  OrderedMap<QString, SiteTravelTime> site_travel_times{};
  OrderedMap<QString, EducationBranch> education_branches{};
  std::vector<EducationBranchSite> education_branch_sites{};
  OrderedMap<QString, ScheduleProfile> schedule_profiles{};
  OrderedMap<QString, TeachingPeriod> teaching_periods{};
  QString selected_schedule_profile_id{};
  OrderedMap<QString, QString> class_branch_assignments{};  // class id → branch id
  // room id → site id; an entry overrides the room's own site, a null entry means no site.
  OrderedMap<QString, std::optional<QString>> room_site_assignments{};
  OrderedMap<QString, Teacher> teachers{};
  OrderedMap<QString, NamedEntity> classes{};
  OrderedMap<QString, Group> groups{};
  OrderedMap<QString, NamedEntity> subjects{};
  OrderedMap<QString, Room> rooms{};
  OrderedMap<QString, TeachingDay> teaching_days{};
  OrderedMap<QString, BellPeriod> bell_periods{};
  OrderedMap<QString, LessonCard> lesson_cards{};
  OrderedMap<QString, Placement> placements{};
  OrderedMap<QString, LessonStructure> lesson_structures{};
  OrderedMap<QString, LessonStructureOccurrence> lesson_structure_occurrences{};
  OrderedMap<QString, TimetableRule> timetable_rules{};
  OrderedMap<QString, IssueSuppression> issue_suppressions{};
  ProjectCheckState check_state{};
  ImportMappingState import_mapping_state{};  // a new record brings a new secret
  OrderedMap<QString, ImportMappingEntry> import_mappings{};

  // Declared here and defined in project_aggregate.cpp: the copies, moves, destruction and
  // comparison of the two dozen maps and their records are compiled once there, not again in
  // every file that passes an aggregate around.
  ProjectAggregate();
  ProjectAggregate(const ProjectAggregate& other);
  ProjectAggregate(ProjectAggregate&& other) noexcept;
  ProjectAggregate& operator=(const ProjectAggregate& other);
  ProjectAggregate& operator=(ProjectAggregate&& other) noexcept;
  ~ProjectAggregate();

  bool operator==(const ProjectAggregate& other) const;

  // Checks every invariant that binds the records together and raises ValidationError with
  // the Hungarian message of the first failure; a project that passes is also one that the
  // project file accepts. Changes nothing.
  void validate() const;

  // The effective site of a room: its assignment entry when there is one (possibly null),
  // else the room's own site_id. Null for an unknown room.
  std::optional<QString> room_site_id(const QString& room_id) const;
  // The education branch of a class, or null when the class has no assignment.
  std::optional<QString> class_branch_id(const QString& class_id) const;
};

}  // namespace zorvek
