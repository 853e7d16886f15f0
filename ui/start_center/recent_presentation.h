#pragma once

#include "application/project/recent_projects.h"
#include "domain/project_summary.h"

#include <QString>

#include <optional>

namespace zorvek {
class ProjectService;
class ProjectSummaryService;
}  // namespace zorvek

namespace zorvek::start_center {

inline constexpr const char* STATUS_DIRTY = "Mentetlen módosítások";
inline constexpr const char* STATUS_OPEN = "Megnyitva";
inline constexpr const char* STATUS_MISSING = "Nem található";
inline constexpr const char* STATUS_UPGRADE = "Frissítés szükséges";
inline constexpr const char* STATUS_RECENT = "Legutóbb megnyitva";
inline constexpr const char* STATUS_UNSUPPORTED = "Nem támogatott verzió";
inline constexpr const char* STATUS_UNREADABLE = "Nem olvasható";

// What the start center shows of one recent entry: the entry, the facts of its file or of
// the open project (none for a missing or unreadable file), one status and its explanation.
struct RecentPresentation {
  RecentProjectEntry entry;
  std::optional<ProjectSummary> summary;
  QString status;
  QString error_text{};
};

// How the start center shows `entry`: the open project (when `active_project` and the entry
// is its file) from memory, any other file from its own summary, read errors as a status.
RecentPresentation present_recent_entry(const RecentProjectEntry& entry, bool active_project,
                                        const ProjectService& project_service, ProjectSummaryService& summary_service);

// The stylesheet's colour class of a status: "dirty", "active", "missing", "error" or "normal".
QString status_kind(const QString& status);

}  // namespace zorvek::start_center
