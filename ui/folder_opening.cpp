/*
 * Checks that a path names an existing directory and passes its absolute, cleaned form to the
 * opener as a file URL.
 */
#include "ui/folder_opening.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace zorvek {

SystemUrlOpener system_url_opener() {
  return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool open_folder_in_file_manager(const QString& folder, const SystemUrlOpener& open) {
  const QFileInfo info(folder);
  // isDir() is also false for a path that does not exist.
  if (folder.isEmpty() || !info.isDir()) return false;
  return open(QUrl::fromLocalFile(QDir::cleanPath(info.absoluteFilePath())));
}

}  // namespace zorvek
