// Every name under which a project file can be opened can also be saved, in place and as a
// new file: the temporary files beside it must not make the names too long.
#include "application/project/project_service.h"
#include "domain/errors.h"

#include "persistence/sqlite_project_repository_read_back.h"
#include "tests/application/project/project_service_test_support.h"
#include "tests/support/live_project.h"

#include <QFile>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// A file name of exactly `bytes` bytes in UTF-8, accented letters included, ending in the
// project extension.
QString name_of_bytes(int bytes, QChar filler) {
  QString name = QStringLiteral("Órarend ");
  const QString extension = QStringLiteral(".zorvek");
  while (name.toUtf8().size() + extension.toUtf8().size() + QString(filler).toUtf8().size() <= bytes) {
    name += filler;
  }
  while (name.toUtf8().size() + extension.toUtf8().size() < bytes) name += u'a';
  return name + extension;
}

TEST(ProjectFileNameTest, NamesUpToTheFileSystemLimitSaveInPlaceAndSaveAs) {
  for (const int bytes : {200, 250, 255}) {
    testing::ServiceFixture fixture;
    ProjectService& service = fixture.service;
    const QString first = fixture.file(name_of_bytes(bytes, u'é'));
    const QString second = fixture.file(name_of_bytes(bytes, u'ő'));
    ASSERT_EQ(QFileInfo(first).fileName().toUtf8().size(), bytes);

    service.save(first);  // a new file
    testing::live_project(service).metadata.notes = QStringLiteral("helyben mentve");
    service.mark_domain_changed();
    service.save();  // into the existing file
    EXPECT_EQ(fixture.repository->load(first), read_back_shape(service.project())) << bytes;

    testing::live_project(service).metadata.notes = QStringLiteral("másként mentve");
    service.mark_domain_changed();
    EXPECT_EQ(service.save_as(second), second) << bytes;
    EXPECT_EQ(fixture.repository->load(second).metadata.notes, "másként mentve") << bytes;
    EXPECT_EQ(fixture.repository->load(first).metadata.notes, "helyben mentve") << bytes;

    // The saved files are all that is left, apart from the recovery folder of the fixture.
    QStringList left = testing::files_below(fixture.folder.path());
    left.removeIf([](const QString& name) { return name.startsWith(u"recovery/"); });
    EXPECT_EQ(left, (QStringList{QFileInfo(first).fileName(), QFileInfo(second).fileName()})) << bytes;
  }
}

// A name longer than the file system takes is refused as such, by save as and by the first
// save alike, and nothing is left behind.
TEST(ProjectFileNameTest, ANameTooLongForTheFileSystemIsNamedAsTooLong) {
  testing::ServiceFixture fixture;
  ProjectService& service = fixture.service;
  const QString name = name_of_bytes(256, u'é');
  const QString path = fixture.file(name);
  const QString expected =
      QStringLiteral("A(z) „%1” fájl neve hosszabb, mint amit a fájlrendszer megenged, ezért a ZORVEK semmit sem "
                     "változtatott. Válassz rövidebb nevet.")
          .arg(name);
  EXPECT_EQ(testing::message_of<PersistenceError>([&] { service.save_as(path); }).toStdString(), expected.toStdString());
  EXPECT_EQ(testing::message_of<PersistenceError>([&] { service.save(path); }).toStdString(), expected.toStdString());
  EXPECT_FALSE(service.is_file_backed());
  QStringList left = testing::files_below(fixture.folder.path());
  left.removeIf([](const QString& file) { return file.startsWith(u"recovery/"); });
  EXPECT_EQ(left, QStringList());
}

}  // namespace
}  // namespace zorvek
