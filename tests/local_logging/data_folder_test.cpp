/*
 * Checks where the data and recovery folders go: under LOCALAPPDATA when it has a value, under
 * AppData/Local of the home folder when it is empty.
 */
#include "local_logging/data_folder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Restores an environment variable when the test ends.
class ScopedVariable {
 public:
  // Members initialise in declaration order, so had_ and old_ hold the former state before qputenv
  // overwrites it.
  ScopedVariable(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedVariable() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

TEST(DataFolder, FollowsLocalAppDataElseTheHomeFolder) {
  QTemporaryDir home;
  const ScopedVariable home_variable("HOME", home.path().toUtf8());
  {
    const ScopedVariable local("LOCALAPPDATA", home.filePath("Local").toUtf8());
    EXPECT_EQ(default_recovery_directory(), home.filePath("Local/ZORVEK V2/recovery"));
  }
  const ScopedVariable empty("LOCALAPPDATA", QByteArray());
  EXPECT_EQ(default_data_folder(), home.filePath("AppData/Local/ZORVEK V2"));
  EXPECT_EQ(default_recovery_directory(), home.filePath("AppData/Local/ZORVEK V2/recovery"));
  // Asking for the paths must only compute them, without creating a folder.
  EXPECT_FALSE(QDir(home.filePath("AppData")).exists());
}

}  // namespace
}  // namespace zorvek
