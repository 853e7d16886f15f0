#pragma once

#include <QString>

namespace zorvek {

class SettingsStore;

// The folder that the file dialogs offer for projects, kept in the settings.
class ProjectFolderService {
 public:
  static constexpr const char* KEY = "files/preferredProjectFolder";

  explicit ProjectFolderService(SettingsStore& settings);

  // "ZORVEK Projektek" in the "Documents" folder of the user's home folder.
  static QString default_path();
  // The stored folder as stored, or the default when nothing or an empty text is stored.
  QString path() const;
  // Stores the folder with "~" expanded and links and ".." resolved, syncs the settings and
  // returns what was stored. The folder is not created.
  QString set_path(const QString& path);

 private:
  SettingsStore& settings_;
};

}  // namespace zorvek
