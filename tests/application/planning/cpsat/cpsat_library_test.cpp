/*
 * Loading the solver's shared library is checked here in both directions. The shared instance
 * supplies a folder known to work, which the tests use as a source of files and as a fallback.
 * Temporary folders then stand for places where loading fails, and the error is read both by its
 * message and by the exception stored inside it.
 */
#include "application/planning/cpsat/cp_sat_library.h"

#include "application/planning/cpsat/solver_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zorvek {
namespace {

// The cause is held as an exception pointer, so its text can be read only by throwing it again. An
// error without a cause breaks this helper's precondition.
std::string cause_text(const ZorvekError& error) {
  try {
    std::rethrow_exception(error.cause());
  } catch (const std::exception& cause) {
    return cause.what();
  }
}

QString solver_folder() { return QFileInfo(CpSatLibrary::shared().path()).path(); }

TEST(CpSatLibrary, LoadsFromTheFetchedFolder) {
  const CpSatLibrary& library = CpSatLibrary::shared();
  EXPECT_TRUE(library.path().endsWith(QStringLiteral("/libortools.so.9")));
  EXPECT_EQ(&CpSatLibrary::shared(), &library) << "loaded once per process";
}

TEST(CpSatLibrary, UnusableFolderGivesTheHungarianErrorWithTheReason) {
  struct Case {
    const char* name;
    std::function<void(const QDir&)> prepare;
    const char* reason;
  };
  const Case cases[] = {
      {"no library", [](const QDir&) {}, "libortools.so.9"},
      {"not a shared object",
       [](const QDir& folder) {
         QFile file(folder.filePath(QStringLiteral("libortools.so.9")));
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("not a library");
       },
       "libortools.so.9"},
      {"a library without the solver's interface",
       [](const QDir& folder) {
         // zlib is a genuine shared object, so opening it succeeds and the failure must come from
         // the later symbol lookup. The expected reason is therefore a function name instead of
         // the file name.
         ASSERT_TRUE(QFile::link(QDir(solver_folder()).filePath(QStringLiteral("libz.so.1")),
                                 folder.filePath(QStringLiteral("libortools.so.9"))));
       },
       "SolveCpNewEnv"},
  };
  for (const Case& c : cases) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A failed ASSERT inside prepare leaves only that lambda, so the loop would still go on to
    // construct the library.
    c.prepare(QDir(folder.path()));
    try {
      CpSatLibrary library({folder.path()});
      ADD_FAILURE() << c.name << ": loaded " << library.path().toStdString();
    } catch (const SolverError& error) {
      EXPECT_EQ(error.message(), QStringLiteral("A CP-SAT megoldó könyvtára nem tölthető be."))
          << c.name;
      const std::string cause = cause_text(error);
      EXPECT_NE(cause.find(c.reason), std::string::npos) << c.name << ": " << cause;
      EXPECT_NE(cause.find(folder.path().toStdString()), std::string::npos)
          << c.name << ": " << cause;
    }
  }
}

TEST(CpSatLibrary, LaterFolderIsTriedWhenAnEarlierOneFails) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  const CpSatLibrary library({empty.path(), solver_folder()});
  EXPECT_EQ(library.path(), CpSatLibrary::shared().path());
}

}  // namespace
}  // namespace zorvek
