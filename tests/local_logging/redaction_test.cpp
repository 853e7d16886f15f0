/*
 * Registers folders as private and checks how redact_diagnostic_text replaces them, and the
 * folders it knows without registration, by placeholders. No test takes a registration back, so
 * those that register a real folder use a temporary one of their own, whose path cannot turn up in
 * another test's text.
 */
#include "local_logging/redaction.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Resolves links in the path, as the temporary folder may itself be reached through one. The path
// must exist, or the result is empty.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

TEST(RedactionTest, RegisteredFolderIsReplacedWhateverItsLetterCaseOrSeparators) {
  QTemporaryDir base;
  const QString folder = canonical(base.path()) + QStringLiteral("/Tanév 2025");
  ASSERT_TRUE(QDir().mkpath(folder));
  register_private_path(folder);

  EXPECT_EQ(redact_diagnostic_text(QStringLiteral("megnyitva: ") + folder + QStringLiteral("/a.zorvek")),
            QStringLiteral("megnyitva: <PROJEKTMAPPA>/a.zorvek"));
  // Upper-casing changes the whole path, "é" included, so the match has to ignore case beyond
  // ASCII.
  EXPECT_EQ(redact_diagnostic_text(folder.toUpper() + QStringLiteral("/a.zorvek")),
            QStringLiteral("<PROJEKTMAPPA>/a.zorvek"));
  // A registered folder reached through a link is the same folder.
  const QString link = canonical(base.path()) + QStringLiteral("/hivatkozás");
  ASSERT_TRUE(QFile::link(folder, link));
  const QString other = canonical(base.path()) + QStringLiteral("/Másik");
  ASSERT_TRUE(QDir().mkpath(other));
  // The link and its target are neighbours, so ".." leads to the same parent whether the link is
  // resolved first or not.
  register_private_path(link + QStringLiteral("/../Másik"));
  EXPECT_EQ(redact_diagnostic_text(other + QStringLiteral("/b.zorvek")), QStringLiteral("<PROJEKTMAPPA>/b.zorvek"));
}

TEST(RedactionTest, DefaultAndUserFoldersBecomePlaceholders) {
  struct Case {
    const char* name;
    QString text;
    QString expected;
  };
  const QString temp = canonical(QDir::tempPath());
  const QString home = canonical(QDir::homePath());
  // Only the part up to the user's name is replaced: the separators after it stay as written, and
  // quotes around a path survive.
  const std::vector<Case> cases = {
      {"temporary folder", temp + QStringLiteral("/zorvek-x/a.zorvek"), QStringLiteral("<IDEIGLENES_MAPPA>/zorvek-x/a.zorvek")},
      {"home folder", QStringLiteral("fájl: ") + home + QStringLiteral("/Dokumentumok/a.zorvek"),
       QStringLiteral("fájl: %USERPROFILE%/Dokumentumok/a.zorvek")},
      {"other Windows user", QStringLiteral(R"(C:\Users\Kovacs.Bela\Documents\a.zorvek)"),
       QStringLiteral(R"(%USERPROFILE%\Documents\a.zorvek)")},
      {"other Windows user, forward slashes, lower case", QStringLiteral("e:/users/anna/x.zorvek"),
       QStringLiteral("%USERPROFILE%/x.zorvek")},
      {"POSIX home", QStringLiteral("'/home/bela/tervek/x.zorvek'"), QStringLiteral("'%USERPROFILE%/tervek/x.zorvek'")},
      {"macOS home", QStringLiteral("\"/Users/anna\" és /users/bela/y"), QStringLiteral("\"%USERPROFILE%\" és %USERPROFILE%/y")},
      {"no private folder", QStringLiteral("/usr/share/zorvek/assets"), QStringLiteral("/usr/share/zorvek/assets")},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(redact_diagnostic_text(test.text), test.expected) << test.name;
  }
}

TEST(RedactionTest, AFolderInsideAnotherKeepsItsOwnPlaceholder) {
  QTemporaryDir base;
  const QString outer = canonical(base.path()) + QStringLiteral("/kulso");
  const QString inner = outer + QStringLiteral("/belso");
  ASSERT_TRUE(QDir().mkpath(inner));
  register_private_path(outer, QStringLiteral("<KULSO>"));
  register_private_path(inner);
  // The inner folder must win over the outer one; otherwise the first path would become
  // "<KULSO>/belso/a". Registration without a placeholder gives "<PROJEKTMAPPA>".
  EXPECT_EQ(redact_diagnostic_text(inner + QStringLiteral("/a ") + outer + QStringLiteral("/b")),
            QStringLiteral("<PROJEKTMAPPA>/a <KULSO>/b"));
}

TEST(RedactionTest, TheFilesystemRootIsNeverRegistered) {
  register_private_path(QStringLiteral("/"));
  register_private_path(QString());
  // Had "/" been accepted, the start of this and of every other absolute path would be replaced.
  EXPECT_EQ(redact_diagnostic_text(QStringLiteral("/usr/lib/x")), QStringLiteral("/usr/lib/x"));
}

}  // namespace
}  // namespace zorvek
