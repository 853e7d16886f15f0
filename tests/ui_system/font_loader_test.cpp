/*
 * Registers the Inter font files with the running QApplication and checks both the success and the
 * ways it can fail. The failure tests build a temporary folder in which a file is missing, broken
 * or of another family, and compare the Hungarian sentence the user would read. The application
 * font is shared by the whole test process, so a test that changes it has to put it back.
 */
#include "domain/user_failure_text.h"
#include "ui_system/asset_paths.h"
#include "ui_system/font_loader.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The cast gives null if the process runs a plain QCoreApplication, so the test runner must have
// created a QApplication first.
QApplication& app() { return *qobject_cast<QApplication*>(QCoreApplication::instance()); }

// A private copy of the shipped font folder, with the named files left out.
QString font_folder_without(QTemporaryDir& folder, const QStringList& left_out) {
  // The folder belongs to the caller, because QTemporaryDir deletes its directory when destroyed
  // and the returned path would then lead nowhere.
  for (const char* name : INTER_STATIC_FILES) {
    const QString file = QString::fromLatin1(name);
    if (!left_out.contains(file)) {
      // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot stand in a
      // function that returns one.
      EXPECT_TRUE(QFile::copy(inter_asset_dir() + "/" + file, folder.filePath(file))) << name;
    }
  }
  return folder.path();
}

// What the person reads of the failure: a broken installation is the program's own error
// kind, so its Hungarian sentence arrives whole rather than the general program-fault text.
QString failure_of(const QString& font_dir) {
  try {
    register_inter_fonts(app(), font_dir);
  } catch (...) {
    return user_failure_text(std::current_exception());
  }
  // A marker no real message equals, so a registration that wrongly succeeds shows up as a text
  // mismatch.
  return QStringLiteral("<no error>");
}

TEST(FontLoader, RegistersInterAsTheApplicationFont) {
  const FontRegistration registration = register_inter_fonts(app());
  EXPECT_TRUE(registration.loaded);
  EXPECT_EQ(registration.families.count(QStringLiteral("Inter")), 1);
  QStringList unique = registration.families;
  // removeDuplicates() edits the list in place and returns how many it dropped, hence the copy; 0
  // means each family is listed once.
  EXPECT_EQ(unique.removeDuplicates(), 0);
  EXPECT_GE(registration.elapsed_ms, 0.0);

  const QFont font = QApplication::font();
  EXPECT_EQ(font.pixelSize(), 13);
  EXPECT_EQ(font.weight(), QFont::Normal);
  EXPECT_EQ(font.families(), (QStringList{"Inter", "Segoe UI Variable", "Segoe UI"}));
  // QFont only repeats what was asked for, while QFontInfo names the font really matched, so this
  // rules out a silent fallback.
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Inter"));

  // The registration is also kept as a property of the application, where later code can read it.
  const auto stored = app().property("zorvekInterRegistration").value<FontRegistration>();
  EXPECT_TRUE(stored.loaded);
  EXPECT_EQ(stored.families, registration.families);
}

TEST(FontLoader, MissingFileStopsAtTheFirstFailureAndKeepsTheFont) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // SemiBold is missing too: the message must still name Medium, the first one in order.
  const QString font_dir = font_folder_without(folder, {"Inter-Medium.ttf", "Inter-SemiBold.ttf"});
  QFont before(QStringLiteral("Serif"));
  // 21 px differs from the 13 px a successful registration sets, so any change of the font would
  // be noticed.
  before.setPixelSize(21);
  const QFont kept = QApplication::font();
  QApplication::setFont(before);

  EXPECT_EQ(failure_of(font_dir),
            QStringLiteral("A hivatalos Inter betűkészlet nem tölthető be: ") + folder.filePath("Inter-Medium.ttf"));
  EXPECT_EQ(QApplication::font().pixelSize(), 21);
  // The checks above do not abort the test, so this line is reached and later tests get their font
  // back.
  QApplication::setFont(kept);
}

TEST(FontLoader, FilesOfAnotherFamilyAreRefused) {
  const QString other = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!QFile::exists(other)) {
    GTEST_SKIP() << "no font of another family on this machine";
  }
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const char* name : INTER_STATIC_FILES) {
    // Valid font files under Inter's names: each one loads, so it is the family check that has to
    // refuse them.
    ASSERT_TRUE(QFile::copy(other, folder.filePath(QString::fromLatin1(name))));
  }
  EXPECT_EQ(failure_of(folder.path()),
            QStringLiteral("A csomagolt Inter 4.1 fájlok nem az Inter betűcsaládot regisztrálták."));
}

TEST(FontLoader, FileThatIsNoFontIsRefused) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString font_dir = font_folder_without(folder, {"Inter-Regular.ttf"});
  QFile broken(folder.filePath("Inter-Regular.ttf"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a font");
  // Closing flushes the text to disk before the registration reads the file.
  broken.close();
  EXPECT_EQ(failure_of(font_dir),
            QStringLiteral("A hivatalos Inter betűkészlet nem tölthető be: ") + folder.filePath("Inter-Regular.ttf"));
}

}  // namespace
}  // namespace zorvek
