/*
 * Registers the packaged Inter files with Qt, checks the family names they bring and then switches
 * the application font. A failed check logs and throws before the font is set, but files
 * registered up to then stay in Qt's font database.
 */
#include "ui_system/font_loader.h"

#include "local_logging/library_log.h"
#include "ui_system/asset_paths.h"
#include "ui_system/elapsed_ms.h"
#include "ui_system/installation_error.h"
#include "ui_system/typography.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QVariant>
#include <QtDebug>

namespace zorvek {

namespace {

// Being noreturn, it lets the callers go on without a return or else branch after a failed check.
[[noreturn]] void fail(const QString& message) {
  qCCritical(library_log).noquote() << message;
  throw InstallationError(message);
}

}  // namespace

FontRegistration register_inter_fonts(QGuiApplication& app, const QString& font_dir) {
  QElapsedTimer clock;
  clock.start();
  const QDir folder(font_dir.isEmpty() ? inter_asset_dir() : font_dir);

  QStringList families;
  for (const char* file_name : INTER_STATIC_FILES) {
    const QString path = folder.absoluteFilePath(QString::fromLatin1(file_name));
    const int font_id = QFontDatabase::addApplicationFont(path);
    if (font_id < 0) {
      fail(QStringLiteral("A hivatalos Inter betűkészlet nem tölthető be: %1").arg(path));
    }
    const QStringList registered = QFontDatabase::applicationFontFamilies(font_id);
    if (registered.isEmpty()) {
      fail(QStringLiteral("Az Inter betűcsalád neve nem olvasható ki: %1").arg(path));
    }
    // Several weights can report the same family, so a name is added only once.
    for (const QString& family : registered) {
      if (!families.contains(family)) {
        families.append(family);
      }
    }
  }
  // A readable font file with another family name passes the loop and is stopped only here.
  if (!families.contains(QStringLiteral("Inter"))) {
    fail(QStringLiteral("A csomagolt Inter 4.1 fájlok nem az Inter betűcsaládot regisztrálták."));
  }

  QFont application_font;
  application_font.setFamilies(font_fallbacks());
  application_font.setPixelSize(13);
  application_font.setWeight(QFont::Normal);
  QGuiApplication::setFont(application_font);

  // The time is taken here, so it covers both loading the files and setting the application font.
  const FontRegistration registration{true, families, elapsed_ms(clock)};
  app.setProperty("zorvekInterRegistration", QVariant::fromValue(registration));
  return registration;
}

}  // namespace zorvek
