#pragma once

#include "application/upgrades/older_schema_file.h"
#include "domain/project_aggregate.h"

#include <QString>

#include <array>

// Project files of older schema versions for the upgrade tests and the upgrade benchmark,
// produced by the project's own schema steps from rows written at version 1.
namespace zorvek::testing {

// The versions that the upgrade tests start from, one for the entry of each upgrade family
// and the versions between them that a real file is likely to have.
inline constexpr std::array<int, 8> FIXTURE_VERSIONS = {1, 5, 7, 8, 13, 17, 20, 26};

inline constexpr const char* SMALL_SCHOOL_PROJECT_ID = "p-old-school";

struct FixtureOptions {
  // Without a project row the file holds the schema alone.
  bool project_row = true;
};

// The small school at `version`, written to `path`: two teachers, two classes with one
// group, three subjects (one of them "Napközi"), two rooms, five days, three lessons, five
// lesson cards (three with a room) and two placements.
void write_small_school(const QString& path, int version, const FixtureOptions& options = {});

// A version-1 file with the rows of a whole school: its teachers, classes, groups,
// subjects, rooms, the days and lessons of its selected profile, its cards and every
// placement that falls on those days and lessons. Version 1 knows one timetable grid, so
// cards of other profiles are placed on the same weekday and lesson number of the selected
// one.
void write_version_one_school(const QString& path, const ProjectAggregate& school);

}  // namespace zorvek::testing
