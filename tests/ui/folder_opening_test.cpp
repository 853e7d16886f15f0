/*
 * Checks that open_folder_in_file_manager calls the opener it is given only for a path that is an
 * existing directory, and that it returns false when that opener does. The openers are lambdas
 * that record or refuse, so the tests start no file manager.
 */
#include "ui/folder_opening.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(FolderOpeningTest, OnlyAnExistingDirectoryReachesTheSystem) {
  QTemporaryDir base;
  const QString folder = base.filePath(QStringLiteral("Projektek"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = base.filePath(QStringLiteral("iskola.zorvek"));
  QFile(file).open(QIODevice::WriteOnly);
  const QString script = base.filePath(QStringLiteral("futtat.sh"));
  QFile(script).open(QIODevice::WriteOnly);
  // The owner's execute bit makes this a runnable file, and the link below leads to it, so neither
  // may reach the opener.
  QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
  const QString link_to_file = base.filePath(QStringLiteral("hivatkozas"));
  ASSERT_TRUE(QFile::link(script, link_to_file));

  struct Case {
    QString path;
    bool handed_over;
  };
  for (const Case& test : {Case{folder, true}, Case{folder + QStringLiteral("/"), true}, Case{file, false},
                           Case{script, false}, Case{link_to_file, false},
                           Case{base.filePath(QStringLiteral("nincs")), false}, Case{QString(), false}}) {
    QList<QUrl> asked;
    const bool opened = open_folder_in_file_manager(test.path, [&asked](const QUrl& url) {
      asked << url;
      return true;
    });
    EXPECT_EQ(opened, test.handed_over) << test.path.toStdString();
    ASSERT_EQ(asked.size(), test.handed_over ? 1 : 0) << test.path.toStdString();
    if (test.handed_over) {
      // Both accepted spellings must give the same URL: the path with a trailing slash arrives as
      // the one without it.
      EXPECT_EQ(asked.front(), QUrl::fromLocalFile(folder));
    }
  }
}

TEST(FolderOpeningTest, TheSystemsRefusalIsReported) {
  QTemporaryDir base;
  EXPECT_FALSE(open_folder_in_file_manager(base.path(), [](const QUrl&) { return false; }));
}

}  // namespace
}  // namespace zorvek
