#include "ui/program_start.h"

#include "local_logging/crash_log.h"
#include "local_logging/local_logging.h"
#include "program_version.h"
#include "ui/shell/help_and_notices.h"
#include "ui/shell/main_window.h"
#include "ui/splash.h"
#include "ui/toolkit_translation_supplement.h"
#include "ui_system/asset_paths.h"
#include "ui_system/components/dialog_localizer.h"
#include "ui_system/components/wheel_guard.h"
#include "ui_system/font_loader.h"
#include "ui_system/theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTimer>
#include <QTranslator>

#include <memory>
#include <stdexcept>

namespace zorvek {

namespace {

const char* const TOOLKIT_TRANSLATOR_NAME = "ZorvekToolkitTranslation";

}  // namespace

bool install_toolkit_translation(QApplication& app) {
  if (app.findChild<QTranslator*>(QString::fromLatin1(TOOLKIT_TRANSLATOR_NAME), Qt::FindDirectChildrenOnly)) {
    return true;
  }
  auto translator = std::make_unique<QTranslator>(&app);
  translator->setObjectName(QString::fromLatin1(TOOLKIT_TRANSLATOR_NAME));
  // The toolkit's installation first; a deployed program carries the file beside itself.
  const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
  bool loaded = false;
  for (const QString& folder : folders) {
    if (translator->load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"), QStringLiteral("_"),
                         folder)) {
      QCoreApplication::installTranslator(translator.release());
      loaded = true;
      break;
    }
  }
  // Asked before the toolkit's translation (the last installed is asked first), it fills the
  // texts that one leaves in English, with or without it.
  if (!app.findChild<ToolkitTranslationSupplement*>(QString(), Qt::FindDirectChildrenOnly)) {
    QCoreApplication::installTranslator(new ToolkitTranslationSupplement(&app));
  }
  return loaded;
}

void configure_logging() {
  configure_local_logging();
  enable_crash_log();
}

std::unique_ptr<QApplication> create_application(int& argc, char** argv) {
  std::unique_ptr<QApplication> created;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr && QCoreApplication::instance() != nullptr) {
    throw std::logic_error("the program's windows need a QApplication, not a bare core application");
  }
  if (app == nullptr) {
#ifdef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "windows:darkmode=0");
#endif
    created = std::make_unique<QApplication>(argc, argv);
    app = created.get();
  }
  QCoreApplication::setOrganizationName(QStringLiteral("ZORVEK"));
  QCoreApplication::setApplicationName(QStringLiteral("ZORVEK Ridevuz"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(PROGRAM_VERSION));
  // No display name of its own: the toolkit would append one to every window title, so the
  // main window's "ZORVEK Ridevuz — {project}" would name the product twice. Where the display
  // name is asked for, the toolkit answers with the application name.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  register_inter_fonts(*app);
  app->setStyleSheet(application_stylesheet());
  QApplication::setWindowIcon(QIcon(asset_logo_path()));
  QApplication::setPalette(light_application_palette());
  install_dialog_localization(*app);
  install_wheel_guard(*app);
  install_toolkit_translation(*app);
  return created;
}

std::optional<SplashProcessHandle> start_platform_splash() {
#ifdef Q_OS_WIN
  return start_splash_process(QCoreApplication::applicationFilePath());
#else
  return std::nullopt;
#endif
}

std::unique_ptr<MainWindow> start_main_window(std::optional<SplashProcessHandle> splash_child) {
  std::unique_ptr<ZorvekSplash> splash;
  if (!splash_child) {
    splash = std::make_unique<ZorvekSplash>();
    splash->show_centered();
    QCoreApplication::processEvents();
  }
  std::unique_ptr<MainWindow> window;
  try {
    window = std::make_unique<MainWindow>();
    // Shown at once with its first layout done, never half drawn.
    window->setWindowOpacity(0.0);
    window->showMaximized();
    QCoreApplication::processEvents();
    window->setWindowOpacity(1.0);
    QCoreApplication::processEvents();
  } catch (...) {
    if (splash_child) {
      splash_child->finish();
    } else {
      splash->close();
    }
    throw;
  }
  if (splash_child) {
    splash_child->finish();
  } else {
    splash->finish(window.get());
  }
  window->raise();
  window->activateWindow();
  return window;
}

int run_main_window(std::optional<SplashProcessHandle> splash_child) {
  const std::unique_ptr<MainWindow> window = start_main_window(std::move(splash_child));
  // The start-up notices come once the event loop runs, over the finished window.
  QTimer::singleShot(0, window.get(), [shown = window.get()] {
    try {
      shown->help().show_startup_notices();
    } catch (...) {
      shown->host().show_error(QStringLiteral("A tájékoztató nem jeleníthető meg"), std::current_exception());
    }
  });
  return QApplication::exec();
}

}  // namespace zorvek
