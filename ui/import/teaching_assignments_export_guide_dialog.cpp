/*
 * Shows a modal guide that names the required export in words and, when the picture can be loaded,
 * as an image. The constructor builds the whole layout, and the two buttons only end the dialog as
 * accepted or rejected; opening a file is left to the caller, who reads that result. Showing the
 * dialog moves the focus to the choose button.
 */
#include "ui/import/teaching_assignments_export_guide_dialog.h"

#include "ui_system/asset_paths.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// Serves both as the card's heading and as the text in place of the picture, so the two wordings
// cannot drift apart.
const QString EXPORT_CHOICE = QStringLiteral("Export (Kereszttáblás, osztályoszlopokkal)");

}  // namespace

// Only puts the path together. Whether the file can be read shows when the dialog loads it, and a
// failed load is handled there.
QString teaching_assignments_export_guide_image_path() {
  return assets_dir() + QStringLiteral("/import_guides/ttf-export-kereszttablas-osztalyoszlopokkal.png");
}

TeachingAssignmentsExportGuideDialog::TeachingAssignmentsExportGuideDialog(QWidget* parent, const QString& image_path)
    : QDialog(parent),
      image_label(plain_label(QStringLiteral("TeachingAssignmentExportGuideImage"), this)),
      cancel_button(new SecondaryButton(QStringLiteral("Mégse"), this)),
      choose_button(new PrimaryButton(QStringLiteral("Fájl kiválasztása"), this)) {
  setObjectName(QStringLiteral("TeachingAssignmentsExportGuideDialog"));
  setModal(true);
  setWindowTitle(QStringLiteral("Milyen KRÉTA-exportot tölts le?"));
  setAccessibleName(QStringLiteral("A szükséges KRÉTA tantárgyfelosztás-export kiválasztása"));
  setAccessibleDescription(
      QStringLiteral("Az Export menüből a Kereszttáblás, osztályoszlopokkal lehetőséget kell kiválasztani."));
  // The width may vary between 520 and 620, and the 560 asked for at the end of the constructor
  // lies within that range.
  setMinimumWidth(520);
  setMaximumWidth(620);

  auto* layout = vertical_box(this, {24, 22, 24, 20}, 12);

  auto* title = plain_text_label(QStringLiteral("ZorvekSectionTitle"),
                                 QStringLiteral("Ezt az exportot válaszd a KRÉTÁ-ban"), this);
  layout->addWidget(title);
  auto* instruction = wrapped_plain_label(
      QStringLiteral("TeachingAssignmentExportGuideInstruction"),
      QStringLiteral("Nyisd meg a tantárgyfelosztást, kattints az EXPORT menüre, majd válaszd az alábbi lehetőséget:"),
      this);
  layout->addWidget(instruction);

  auto* card = named(new InfoCard(this), QStringLiteral("ZorvekCard"));
  auto* card_layout = vertical_box(card, {16, 14, 16, 14}, 8);
  auto* choice = plain_text_label(QStringLiteral("ZorvekSectionTitle"), EXPORT_CHOICE, card);
  choice->setAlignment(Qt::AlignCenter);
  choice->setWordWrap(true);
  card_layout->addWidget(choice);
  // The label was created as a child of the dialog in the initializer list, because the const
  // member needs its value before the card exists; here it moves into the card.
  image_label->setParent(card);
  image_label->setAlignment(Qt::AlignCenter);
  // Set before the image is tried, so a screen reader gets the same description whether the label
  // ends up with the picture or the text.
  image_label->setAccessibleName(
      QStringLiteral("KRÉTA EXPORT menü: az Export (Kereszttáblás, osztályoszlopokkal) sor piros kerettel kiemelve"));
  // A missing or unreadable image is no failure: the choice is then named in words.
  const QPixmap image(image_path);
  if (image.isNull()) {
    image_label->setText(EXPORT_CHOICE);
  } else {
    image_label->setPixmap(image);
  }
  card_layout->addWidget(image_label, 0, Qt::AlignCenter);
  layout->addWidget(card);

  auto* banner = new InfoBanner(
      QStringLiteral("A ZORVEK-ban csak ez a változat használható, mert ebben az osztályok és a csoportok "
                     "egyértelműen elkülönülnek."),
      this);
  banner->setAccessibleName(QStringLiteral("Fontos: kizárólag a kereszttáblás, osztályoszlopokkal készített export támogatott."));
  layout->addWidget(banner);

  auto* buttons = new QHBoxLayout();
  buttons->setSpacing(10);
  buttons->addStretch();
  buttons->addWidget(cancel_button);
  choose_button->set_icon_kind(QStringLiteral("open"));
  // Enter accepts the guide, unless another button that can become the default, such as the cancel
  // button, has the focus.
  choose_button->setDefault(true);
  choose_button->setAutoDefault(true);
  buttons->addWidget(choose_button);
  layout->addLayout(buttons);

  // Both connections use the dialog as context and end in QDialog's own result codes, so exec() or
  // the finished signal tells the caller which way it went.
  connect(cancel_button, &QPushButton::clicked, this, guarded("guide cancel", [this] { reject(); }));
  connect(choose_button, &QPushButton::clicked, this, guarded("guide accept", [this] { accept(); }));

  // Comes last because sizeHint() has to see the finished layout; the height therefore depends on
  // whether the picture or the text was put in.
  resize(560, sizeHint().height());
}

void TeachingAssignmentsExportGuideDialog::showEvent(QShowEvent* event) {
  // The base class handles the event first, so the focus request reaches a dialog whose own show
  // handling is done.
  QDialog::showEvent(event);
  run_guarded("TeachingAssignmentsExportGuideDialog::showEvent",
              [&] { choose_button->setFocus(Qt::OtherFocusReason); });
}

}  // namespace zorvek
