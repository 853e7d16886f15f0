#pragma once

#include "domain/project_aggregate.h"
#include "domain/rule_records.h"

#include <QString>

#include <vector>

namespace zorvek {

// Why a linked unit finds no usable layout at the dropped cell, in Hungarian, from the
// issues that block its best layout: the source classes' missing timetable first, then an
// empty source day, else the issues' own descriptions, else the general lack of room.
QString compound_manual_blocking_message(const ProjectAggregate& project, const std::vector<CheckIssue>& issues);

}  // namespace zorvek
