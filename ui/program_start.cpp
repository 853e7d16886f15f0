#include "ui/program_start.h"

#include "local_logging/crash_log.h"
#include "local_logging/local_logging.h"
#include "program_version.h"
#include "ui/main_window/foundation_main_window.h"
#include "ui/splash.h"
#include "ui_system/asset_paths.h"
#include "ui_system/components/dialog_localizer.h"
#include "ui_system/font_loader.h"
#include "ui_system/theme.h"

#include <QApplication>
#include <QIcon>
#include <QStyleFactory>

#include <memory>

namespace zorvek {

void configure_logging() {
  configure_local_logging();
  enable_crash_log();
}

void set_up_application(QApplication& app) {
  QCoreApplication::setOrganizationName(QStringLiteral("ZORVEK"));
  QCoreApplication::setApplicationName(QStringLiteral("ZORVEK Ridevuz"));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(PROGRAM_VERSION));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("ZORVEK Ridevuz"));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  register_inter_fonts(app);
  app.setStyleSheet(application_stylesheet());
  QApplication::setWindowIcon(QIcon(asset_logo_path()));
  QApplication::setPalette(light_application_palette());
  install_dialog_localization(app);
}

int run_main_window(QApplication& app) {
  auto splash = std::make_unique<ZorvekSplash>();
  splash->show_centered();
  QCoreApplication::processEvents();
  std::unique_ptr<FoundationMainWindow> window;
  try {
    window = std::make_unique<FoundationMainWindow>();
    // Shown at once with its first layout done, never half drawn.
    window->setWindowOpacity(0.0);
    window->showMaximized();
    QCoreApplication::processEvents();
    window->setWindowOpacity(1.0);
    QCoreApplication::processEvents();
  } catch (...) {
    splash->close();
    throw;
  }
  splash->finish(window.get());
  window->raise();
  window->activateWindow();
  return app.exec();
}

}  // namespace zorvek
