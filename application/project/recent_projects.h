#pragma once

#include "domain/project_summary.h"

#include <QString>

#include <filesystem>
#include <vector>

namespace zorvek {

class SettingsStore;

// One recently used project.
struct RecentProjectEntry {
  QString path;         // canonical
  QString last_opened;  // local time with its UTC offset to the second; empty when unknown
  QString project_id{};
  QString display_name{};
  QString institution_name{};
  QString school_year{};

  std::filesystem::path file_path() const;
  bool operator==(const RecentProjectEntry&) const = default;
};

// The list of recently used projects, newest first, kept in the settings as a JSON text under
// "files/recentEntries" and, for older versions, as a plain list of paths under "files/recent".
class RecentProjectsService {
 public:
  static constexpr const char* KEY = "files/recentEntries";
  static constexpr const char* LEGACY_KEY = "files/recent";
  static constexpr int LIMIT = 10;

  explicit RecentProjectsService(SettingsStore& settings);

  // The path with a leading "~" expanded, made absolute and with "." and ".." removed. Links
  // are not followed: the list shows the name the user chose.
  static QString canonical_path(const QString& path);
  // The comparison key of a path: canonical with links resolved as far as the path exists,
  // so that a link and its file count as one; on Windows lower case with backslashes.
  static QString path_key(const QString& path);

  // The list; a damaged JSON list gives way to the legacy list.
  std::vector<RecentProjectEntry> entries() const;
  // Puts the project at the top with the current time and returns its entry.
  RecentProjectEntry record(const QString& path, const ProjectSummary& summary);
  void remove(const QString& path);
  // Points an entry at a moved file of the same project. Raises ValidationError
  // "A kiválasztott fájl nem ugyanazt a ZORVEK projektet tartalmazza." for another project.
  RecentProjectEntry relink(const QString& old_path, const QString& new_path,
                            const ProjectSummary& summary);

 private:
  void store(std::vector<RecentProjectEntry> list);

  SettingsStore& settings_;
};

}  // namespace zorvek
