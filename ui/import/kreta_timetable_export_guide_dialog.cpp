/*
 * Builds a modal, scrollable page of numbered steps with two drawings, and leaves the outcome to
 * two buttons below it. The buttons stay outside the scroll area, so they remain in view while the
 * text scrolls. Accepting only closes the dialog with a result: no file is chosen or read here.
 * The dialog is sized last, once its content is in place.
 */
#include "ui/import/kreta_timetable_export_guide_dialog.h"

#include "ui/import/kreta_timetable_dialog_buttons.h"
#include "ui/import/kreta_timetable_dialog_fit.h"
#include "ui/import/kreta_timetable_guide_image.h"
#include "ui/import/kreta_timetable_labels.h"
#include "ui_system/asset_paths.h"
#include "ui_system/components/buttons.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// The widest each drawing is shown. The image class renders a scalable drawing that is naturally
// narrower than twice this at the doubled width: 440 and 1740 pixels.
constexpr int MENU_IMAGE_WIDTH = 220;
constexpr int EXPORT_IMAGE_WIDTH = 870;

}  // namespace

QString KretaTimetableExportGuideDialog::menu_image_path() {
  return assets_dir() + QStringLiteral("/kreta_timetable_guide/kreta_timetable_menu.svg");
}

QString KretaTimetableExportGuideDialog::export_image_path() {
  return assets_dir() + QStringLiteral("/kreta_timetable_guide/kreta_timetable_export.svg");
}

KretaTimetableExportGuideDialog::KretaTimetableExportGuideDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Kész órarend importálása a KRÉTÁ-ból"));
  setModal(true);

  // The page starts without a parent; the scroll area takes ownership of it in setWidget below.
  auto* page = new QWidget();
  auto* steps = new QVBoxLayout(page);
  steps->setSpacing(14);
  steps->addWidget(timetable_label(QStringLiteral("Így töltsd le a kész órarendet"), true));
  steps->addWidget(timetable_label(QStringLiteral(
      "1. A KRÉTA felületén nyisd meg az ÓRAREND IMPORTÁLÁS menüt, és válaszd az Excel import lehetőséget.")));
  menu_image = new KretaTimetableGuideImage(menu_image_path(), QStringLiteral("KRÉTA: Órarend importálás → Excel import"),
                                            MENU_IMAGE_WIDTH);
  steps->addWidget(menu_image);
  steps->addWidget(timetable_label(QStringLiteral(
      "2. Görgess az oldal aljára, és nyisd le az Export részt. Add meg az exportálás kezdetét és végét. Olyan "
      "időszakot válassz, amelyben ugyanaz a heti órarend érvényes; az eltérő időszakok órái különben egymásra "
      "kerülhetnek.")));
  steps->addWidget(timetable_label(QStringLiteral(
      "3. Hagyd bejelölve az Egyedi nap óráinak kihagyása lehetőséget. Ha a tanévnél szűkebb időszakot választasz, "
      "jelöld be az Időszakon kívüli elemek megjelenítése lehetőséget is: így az egész tanévben érvényes, a "
      "kiválasztott időszakra is eső órák bekerülnek. Enélkül csak a teljes érvényességükkel az időszakon belül lévő "
      "órák kerülnek a fájlba. Kattints az AKTUÁLIS ADATOK EXPORTÁLÁSA gombra.")));
  export_image = new KretaTimetableGuideImage(
      export_image_path(), QStringLiteral("Az oldal alján az Export panel és az Aktuális adatok exportálása gomb"),
      EXPORT_IMAGE_WIDTH);
  steps->addWidget(export_image);
  steps->addWidget(timetable_label(QStringLiteral(
      "4. Válaszd ki itt a letöltött .xlsx fájlt (például OrarendExport.xlsx). Ellenőrizd az előnézetet és a "
      "csoportok osztálykapcsolatait. A ZORVEK új projektet hoz létre az órák meglévő helyével együtt.")));
  steps->addWidget(timetable_label(QStringLiteral(
      "Az export nem tartalmaz intézményrészeket és csengetési időket. Importálás után ezeket az Adatok felületen "
      "állíthatod be, majd a Nyomtatás / export felületen kiválaszthatod a szükséges órarendeket.")));
  // Takes up the spare height, so the steps stay together at the top when the page is shorter than
  // the view.
  steps->addStretch(1);

  scroll = new QScrollArea(this);
  // Lets the page follow the width of the view. Without it the page would keep its own size, and
  // the wrapped texts and drawings would not adapt to the dialog.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(page);

  cancel_button = new SecondaryButton(QStringLiteral("Mégse"), this);
  choose_button = new PrimaryButton(QStringLiteral("Letöltött fájl kiválasztása"), this);

  auto* layout = new QVBoxLayout(this);
  // The stretch of 1 gives the extra height to the steps and none to the button row.
  layout->addWidget(scroll, 1);
  layout->addLayout(timetable_dialog_buttons(this, cancel_button, choose_button));

  fit_timetable_dialog(this, 960, 760);
}

}  // namespace zorvek
