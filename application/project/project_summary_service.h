#pragma once

#include "domain/project_aggregate.h"
#include "domain/project_summary.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace zorvek {

// Project summaries for the start center, the recent list and the project details: from the
// open project, or read from a file and kept until the file changes.
class ProjectSummaryService {
 public:
  using SummaryReader = std::function<ProjectSummary(const QString& path)>;

  // The reader of file summaries; in production the repository's read_summary.
  explicit ProjectSummaryService(SummaryReader read_summary);

  // The summary of an open project: every placement counts as placed, and cards without a
  // placement count as unplaced only when they take part in planning.
  static ProjectSummary from_active(const ProjectAggregate& project);
  // The summary of a file, read again only when its modification time or size changed, or
  // when refresh is asked for. A missing file raises std::filesystem::filesystem_error; a
  // failed read is not kept, so the next call tries again.
  ProjectSummary from_file(const QString& path, bool refresh = false);
  // Forgets the summary of one file, or of every file.
  void invalidate(const std::optional<QString>& path = std::nullopt);

 private:
  struct Cached {
    std::int64_t modified;  // nanoseconds of the file clock
    std::uintmax_t size;
    ProjectSummary summary;
  };

  SummaryReader read_summary_;
  std::map<QString, Cached> cache_;
};

}  // namespace zorvek
