/*
 * Instantiates each map type of the aggregate once, so that the out-of-line members of OrderedMap
 * have code to link against.
 */
#include "domain/project_aggregate.h"

namespace zorvek {

// The one compilation of the aggregate's maps that domain/project_aggregate.h declares.
template class OrderedMap<QString, Site>;
// A type declared extern in the header but absent from this list leaves its users with unresolved
// symbols at link time. Instantiating compiles every member, so each value type needs an
// operator==.
template class OrderedMap<QString, SiteTravelTime>;
template class OrderedMap<QString, EducationBranch>;
template class OrderedMap<QString, ScheduleProfile>;
template class OrderedMap<QString, TeachingPeriod>;
template class OrderedMap<QString, QString>;
template class OrderedMap<QString, std::optional<QString>>;
template class OrderedMap<QString, Teacher>;
template class OrderedMap<QString, NamedEntity>;
template class OrderedMap<QString, Group>;
template class OrderedMap<QString, Room>;
template class OrderedMap<QString, TeachingDay>;
template class OrderedMap<QString, BellPeriod>;
template class OrderedMap<QString, LessonCard>;
template class OrderedMap<QString, Placement>;
template class OrderedMap<QString, LessonStructure>;
template class OrderedMap<QString, LessonStructureOccurrence>;
template class OrderedMap<QString, TimetableRule>;
template class OrderedMap<QString, IssueSuppression>;
template class OrderedMap<QString, ImportMappingEntry>;

}  // namespace zorvek
