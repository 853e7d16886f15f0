/*
 * Keeps the preferred project folder as one settings value and falls back to a folder under the
 * home folder.
 */
#include "application/project/project_folder.h"

#include "application/project/recent_projects.h"
#include "application/project/settings_store.h"

#include <QDir>

namespace zorvek {

ProjectFolderService::ProjectFolderService(SettingsStore& settings) : settings_(settings) {}

QString ProjectFolderService::default_path() {
  return QDir(QDir::homePath()).filePath(QStringLiteral("Documents/ZORVEK Projektek"));
}

QString ProjectFolderService::path() const {
  const QString stored = settings_.value(QString::fromLatin1(KEY), QString()).toString();
  // A key that was never stored also reads as an empty string, so one test covers both cases.
  return stored.isEmpty() ? default_path() : stored;
}

QString ProjectFolderService::set_path(const QString& path) {
  const QString stored = RecentProjectsService::canonical_path(path);
  settings_.setValue(QString::fromLatin1(KEY), stored);
  settings_.sync();
  return stored;
}

}  // namespace zorvek
