#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>

class QGuiApplication;

namespace zorvek {

inline constexpr const char* INTER_VERSION = "4.1";
// The three static weights that the typography roles use, loaded in this order.
inline constexpr std::array<const char*, 3> INTER_STATIC_FILES{
    "Inter-Regular.ttf", "Inter-Medium.ttf", "Inter-SemiBold.ttf"};

// What a successful registration loaded; also stored on the application object as the
// dynamic property "zorvekInterRegistration".
struct FontRegistration {
  bool loaded = false;
  QStringList families;  // without repeats, in first-seen order
  double elapsed_ms = 0.0;
};

// Loads the Inter files from `font_dir` (the shipped assets/fonts/inter unless given) into
// the application's font database and makes Inter 13 px, normal weight, the application
// font. A file that cannot be loaded or names no family, or files that do not register
// "Inter", are logged and thrown as InstallationError with the Hungarian message; the
// first failure stops the loop and leaves the application font unchanged.
FontRegistration register_inter_fonts(QGuiApplication& app, const QString& font_dir = QString());

}  // namespace zorvek

Q_DECLARE_METATYPE(zorvek::FontRegistration)
