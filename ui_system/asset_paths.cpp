/*
 * Looks up the asset folder anew on each call and appends fixed subpaths to it, without checking
 * that they exist.
 */
#include "ui_system/asset_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zorvek {

QString assets_dir() {
  // applicationDirPath needs a live application object; a call before one exists goes straight to
  // the source folder.
  if (QCoreApplication::instance() != nullptr) {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("assets"));
    if (QFileInfo(beside).isDir()) {
      return QDir::cleanPath(QFileInfo(beside).absoluteFilePath());
    }
  }
  return QDir::cleanPath(QFileInfo(QStringLiteral(ZORVEK_SOURCE_ASSETS_DIR)).absoluteFilePath());
}

QString inter_asset_dir() { return assets_dir() + QStringLiteral("/fonts/inter"); }

QString icon_asset_dir() { return assets_dir() + QStringLiteral("/icons/phosphor"); }

QString asset_logo_path() { return assets_dir() + QStringLiteral("/logo/logo.png"); }

}  // namespace zorvek
