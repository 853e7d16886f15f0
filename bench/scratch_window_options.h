#pragma once

#include "application/project/demo_catalog.h"
#include "application/project/settings_store.h"
#include "ui/shell/main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace zorvek {

// A main window's options for a benchmark: its settings, project folder and recovery snapshots
// in a scratch folder, no question asked, and the demonstration files found beside the
// program, one folder up from bench/.
inline MainWindowOptions scratch_window_options(const QTemporaryDir& folder) {
  auto settings = std::make_shared<QSettingsStore>(
      std::make_unique<QSettings>(folder.filePath("beallitasok.ini"), QSettings::IniFormat));
  settings->setValue(QStringLiteral("files/preferredProjectFolder"), folder.filePath("Projektek"));
  const QString build_root = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("..");
  return {.recovery_directory = folder.filePath("recovery"),
          .settings = settings,
          .interactive_prompts = false,
          .demo_locations = DemoSearchLocations{.package_data_folder = QString(),
                                                .executable_folder = build_root,
                                                .source_root = QString()}};
}

}  // namespace zorvek
