/*
 * Builds a project summary in one of two ways: by counting what an open aggregate holds, or by
 * calling the injected reader for a file and caching its answer. The cache is keyed by
 * RecentProjectsService::path_key, so different spellings of one path share an entry and
 * invalidate() finds it under any of them.
 */
#include "application/project/project_summary_service.h"

#include "application/project/recent_projects.h"
#include "persistence/current_schema_version.h"

#include <chrono>
#include <filesystem>

namespace zorvek {

ProjectSummaryService::ProjectSummaryService(SummaryReader read_summary)
    : read_summary_(std::move(read_summary)) {}

ProjectSummary ProjectSummaryService::from_active(const ProjectAggregate& project) {
  ProjectSummary summary;
  summary.project_id = project.metadata.id;
  summary.display_name = project.metadata.display_name;
  summary.institution_name = project.metadata.institution_name;
  summary.school_year = project.metadata.school_year;
  summary.workflow_state = project.metadata.state;
  summary.updated_at = project.metadata.updated_at;
  summary.placed_lessons = static_cast<int>(project.placements.size());
  // With card A planned and placed, B planned but unplaced, and C left out of planning, only B
  // adds to the count.
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.planning_enabled && !project.placements.contains(id)) ++summary.unplaced_lessons;
  }
  summary.teachers = static_cast<int>(project.teachers.size());
  summary.classes = static_cast<int>(project.classes.size());
  summary.groups = static_cast<int>(project.groups.size());
  summary.subjects = static_cast<int>(project.subjects.size());
  summary.rooms = static_cast<int>(project.rooms.size());
  // An open project is always held in the current schema.
  summary.schema_version = CURRENT_SCHEMA_VERSION;
  return summary;
}

ProjectSummary ProjectSummaryService::from_file(const QString& path, bool refresh) {
  const std::filesystem::path file(path.toStdU16String());
  // The time and size are taken before the read. A file that changes during the read is then
  // cached under its older stamp, and the next call reads it again.
  const std::int64_t modified = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::filesystem::last_write_time(file).time_since_epoch())
                                    .count();
  const std::uintmax_t size = std::filesystem::file_size(file);
  const QString key = RecentProjectsService::path_key(path);
  const auto found = cache_.find(key);
  if (!refresh && found != cache_.end() && found->second.modified == modified &&
      found->second.size == size) {
    return found->second.summary;
  }
  ProjectSummary summary = read_summary_(path);
  // An exception from the reader skips this line and leaves an earlier entry as it was. A stale
  // entry may already sit under the key, so it must be replaced, not merely inserted.
  cache_.insert_or_assign(key, Cached{modified, size, summary});
  return summary;
}

void ProjectSummaryService::invalidate(const std::optional<QString>& path) {
  if (path) {
    cache_.erase(RecentProjectsService::path_key(*path));
  } else {
    cache_.clear();
  }
}

}  // namespace zorvek
