#pragma once

#include "application/project/demo_catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <stdexcept>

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

// The built file of a demonstration school; throws when the build wrote none, so that the test
// says why instead of loading nothing.
inline QString built_demo_file(const DemoDescriptor& descriptor) {
  const QString folder = built_demo_folder();
  if (folder.isEmpty()) throw std::runtime_error("the build writes demo-projects beside the program");
  return QDir(folder).absoluteFilePath(descriptor.filename);
}

}  // namespace zorvek::testing
