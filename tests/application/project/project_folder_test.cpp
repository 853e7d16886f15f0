/*
 * Checks which folder the service offers for projects: the default one while nothing or an empty
 * text is stored, otherwise the stored path, which set_path resolves before it stores it.
 */
#include "application/project/project_folder.h"
#include "application/project/settings_store.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(ProjectFolderTest, DefaultsToTheDocumentsFolderAndStoresResolvedPaths) {
  QTemporaryDir folder;
  const QString ini = folder.filePath(QStringLiteral("settings.ini"));
  QSettingsStore store(std::make_unique<QSettings>(ini, QSettings::IniFormat));
  ProjectFolderService service(store);
  EXPECT_EQ(service.path(), QDir::homePath() + QStringLiteral("/Documents/ZORVEK Projektek"));
  EXPECT_EQ(ProjectFolderService::default_path(), service.path());

  store.setValue(QString::fromLatin1(ProjectFolderService::KEY), QString());
  EXPECT_EQ(service.path(), ProjectFolderService::default_path());

  const QString previous = QDir::currentPath();
  // A relative path is resolved against the current folder, which belongs to the whole process, so
  // it is put back before the checks.
  QDir::setCurrent(folder.path());
  const QString stored = service.set_path(QStringLiteral("sub/../Projektek"));
  QDir::setCurrent(previous);
  // canonicalPath, since the current folder is reported with its links resolved and the temporary
  // folder may lie behind one.
  EXPECT_EQ(stored, QDir(folder.path()).canonicalPath() + QStringLiteral("/Projektek"));
  EXPECT_EQ(service.path(), stored);
  EXPECT_FALSE(QFileInfo::exists(stored));  // not created
  EXPECT_EQ(QSettings(ini, QSettings::IniFormat).value(QString::fromLatin1(ProjectFolderService::KEY)).toString(),
            stored);  // synced to the file
  // A stored folder comes back as it was stored.
  store.setValue(QString::fromLatin1(ProjectFolderService::KEY), QStringLiteral("relatív/mappa"));
  EXPECT_EQ(service.path(), u"relatív/mappa");
}

}  // namespace
}  // namespace zorvek
