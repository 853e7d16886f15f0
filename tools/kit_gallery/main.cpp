// Shows the widget kit with the program's own look: Fusion style, Inter fonts, the
// application stylesheet and the light palette, installed in the start-up order.
#include "tools/kit_gallery/kit_gallery.h"
#include "ui_system/font_loader.h"
#include "ui_system/theme.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  zorvek::register_inter_fonts(app);
  app.setStyleSheet(zorvek::application_stylesheet());
  QApplication::setPalette(zorvek::light_application_palette());

  zorvek::KitGallery gallery;
  gallery.setWindowTitle(QStringLiteral("ZORVEK elemkészlet"));
  gallery.resize(1280, 900);
  gallery.show();
  return QApplication::exec();
}
