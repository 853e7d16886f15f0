#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace zorvek::testing {

// The "demo-projects" folder the build writes beside the programs, searched upwards from the
// running test program; empty when the demonstration files were not built.
inline QString built_demo_folder() {
  QDir folder(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
  do {
    if (folder.exists(QStringLiteral("demo-projects"))) return folder.absoluteFilePath(QStringLiteral("demo-projects"));
  } while (folder.cdUp());
  return {};
}

}  // namespace zorvek::testing
