/*
 * Opens a produced file, or the folder holding it, through a replaceable opener. Both functions
 * resolve the path first, so the opener is called only for an existing regular file, and its
 * refusal becomes an exception.
 */
#include "exporting/os_open.h"

#include "exporting/errors.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace zorvek {
namespace {

// The produced file itself, every link followed.
QFileInfo produced_file(const QString& path) {
  const QFileInfo given(path);
  const QString resolved = given.canonicalFilePath();
  const QFileInfo file(resolved);
  // Qt returns an empty canonical path for a file that does not exist; isFile then turns away a
  // folder.
  if (resolved.isEmpty() || !file.isFile()) {
    throw OutputFileError(OutputFileError::Kind::NotFound, QStringLiteral("A létrehozott kimeneti fájl nem található."));
  }
  return file;
}

}  // namespace

SystemOpener& SystemOpener::standard() {
  // Created on first use and shared by later callers.
  static SystemOpener opener;
  return opener;
}

bool SystemOpener::open_url(const QUrl& url) { return QDesktopServices::openUrl(url); }

void open_output_file(const QString& path, SystemOpener& opener) {
  const QFileInfo file = produced_file(path);
  if (!opener.open_url(QUrl::fromLocalFile(file.absoluteFilePath()))) {
    throw OutputFileError(OutputFileError::Kind::FileSystem, QStringLiteral("A fájl megnyitása nem sikerült."));
  }
}

void open_output_folder(const QString& path, SystemOpener& opener) {
  const QFileInfo file = produced_file(path);
  if (!opener.open_url(QUrl::fromLocalFile(file.absolutePath()))) {
    throw OutputFileError(OutputFileError::Kind::FileSystem, QStringLiteral("A mappa megnyitása nem sikerült."));
  }
}

}  // namespace zorvek
