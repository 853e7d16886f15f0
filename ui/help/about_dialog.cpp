/*
 * Builds the about window as a header, a content area and a footer, and routes its contact button
 * to a browser opener. The constructor stores the opener, the logo path and the contact page
 * first, because logo_label() and the footer read those fields, and then fills the three parts
 * from top to bottom. Afterwards one button hands the contact page to the opener and the other
 * accepts the dialog.
 */
#include "ui/help/about_dialog.h"

#include "domain/errors.h"
#include "program_version.h"
#include "ui_system/asset_paths.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/icons.h"
#include "ui_system/metrics.h"
#include "ui_system/tokens.h"

#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include <utility>

namespace zorvek {

// True means that the system took the request, not that the page has loaded.
WebPageOpener system_web_page_opener() {
  return [](const QUrl& page) { return QDesktopServices::openUrl(page); };
}

// An empty logo_path falls back to asset_logo_path(). open_page must hold a callable, since the
// click invokes it without a check. When logo_label() throws in here, the QDialog base is already
// complete, so its destructor runs and deletes the child widgets made so far.
AboutDialog::AboutDialog(QWidget* parent, WebPageOpener open_page, const QString& logo_path,
                         const QString& contact_page)
    : QDialog(parent),
      open_page_(std::move(open_page)),
      logo_path_(logo_path.isEmpty() ? asset_logo_path() : logo_path),
      contact_page_(contact_page) {
  setObjectName(QStringLiteral("ZorvekAboutDialog"));
  setWindowTitle(QStringLiteral("ZORVEK Ridevuz"));
  if (parent != nullptr) setWindowIcon(parent->windowIcon());
  setModal(true);
  setMinimumSize(760, 560);
  resize(920, 620);
  setAccessibleName(QStringLiteral("ZORVEK Ridevuz névjegye"));

  auto* root = vertical_box(this, {0, 0, 0, 0}, 0);

  auto* header = named(new QFrame(this), QStringLiteral("ZorvekAboutHeader"));
  auto* header_layout = horizontal_box(header, {SPACING.x8, SPACING.x3, SPACING.x8, SPACING.x3}, SPACING.x3);
  // The first of two logo_label() calls, so a logo that cannot be loaded stops the construction
  // before the content and footer are built.
  header_layout->addWidget(logo_label(32, QStringLiteral("ZorvekAboutHeaderLogo")));
  auto* header_title = named_label(QStringLiteral("ZORVEK Ridevuz"), QStringLiteral("ZorvekAboutHeaderTitle"), header);
  header_layout->addWidget(header_title);
  header_layout->addStretch(1);
  root->addWidget(header);

  auto* content = named(new QWidget(this), QStringLiteral("ZorvekAboutContent"));
  auto* content_layout = vertical_box(content, {SPACING.x10, SPACING.x8, SPACING.x10, SPACING.x8}, SPACING.x8);
  auto* intro = new QHBoxLayout();
  intro->setSpacing(SPACING.x10);

  auto* logo_card = named(new QFrame(content), QStringLiteral("ZorvekAboutLogoCard"));
  logo_card->setFixedSize(210, 210);
  auto* card_layout = new QVBoxLayout(logo_card);
  card_layout->setContentsMargins(SPACING.x6, SPACING.x6, SPACING.x6, SPACING.x6);
  card_layout->addWidget(logo_label(154, QStringLiteral("ZorvekAboutProductLogo")), 0, Qt::AlignCenter);
  intro->addWidget(logo_card, 0, Qt::AlignTop);

  auto* text_column = new QVBoxLayout();
  text_column->setSpacing(SPACING.x3);
  // This stretch and the one after the description share the spare height, which centres the text
  // beside the 210 px logo card.
  text_column->addStretch(1);
  auto* product_name = named_label(QStringLiteral("ZORVEK Ridevuz"), QStringLiteral("ZorvekAboutProductName"), content);
  text_column->addWidget(product_name);
  auto* version_row = new QHBoxLayout();
  version_row->setSpacing(SPACING.x3);
  version_row->addWidget(icon_label(QStringLiteral("info"), QString(COLORS.teal_600), QStringLiteral("Verzióinformáció"),
                                    QStringLiteral("ZorvekAboutMetaIcon")));
  auto* version = named_label(QStringLiteral("Verzió: %1").arg(QString::fromLatin1(PROGRAM_VERSION)),
                              QStringLiteral("ZorvekAboutVersion"), content);
  version_row->addWidget(version);
  version_row->addStretch(1);
  text_column->addLayout(version_row);
  auto* divider = named(new QFrame(content), QStringLiteral("ZorvekAboutDescriptionDivider"));
  divider->setFrameShape(QFrame::HLine);
  text_column->addWidget(divider);
  auto* description = named_label(QStringLiteral("Iskolai órarendek létrehozásához, ellenőrzéséhez és kiadásához."),
                                  QStringLiteral("ZorvekAboutDescription"), content, true);
  description->setMaximumWidth(500);
  text_column->addWidget(description);
  text_column->addStretch(1);
  // The logo card has a fixed width, so the text column takes all the width that is left.
  intro->addLayout(text_column, 1);
  content_layout->addLayout(intro);
  content_layout->addStretch(1);
  // Only the content has a stretch factor, so a taller window gives its extra height to it while
  // the header and footer keep theirs.
  root->addWidget(content, 1);

  auto* footer = named(new QFrame(this), QStringLiteral("ZorvekAboutFooter"));
  auto* footer_layout = new QHBoxLayout(footer);
  footer_layout->setContentsMargins(SPACING.x10, SPACING.x4, SPACING.x10, SPACING.x4);
  footer_layout->addStretch(1);
  if (!contact_page_.isEmpty()) {
    auto* contact = new SecondaryButton(QStringLiteral("Kapcsolat"), footer, QStringLiteral("large"));
    contact->setObjectName(QStringLiteral("ZorvekAboutContact"));
    contact->set_icon_kind(QStringLiteral("external"));
    contact->setMinimumWidth(150);
    contact->setAccessibleDescription(
        QStringLiteral("Megnyitja a ZORVEK kapcsolat oldalát az alapértelmezett böngészőben."));
    // An auto-default button becomes the dialog's default while it has the focus; this keeps that
    // part with "Rendben".
    contact->setAutoDefault(false);
    connect(contact, &QPushButton::clicked, this,
            [this] { run_guarded("AboutDialog contact", [this] { open_contact_page(); }); });
    footer_layout->addWidget(contact);
    footer_layout->addSpacing(SPACING.x3);
    contact_button = contact;
  }
  auto* ok = new PrimaryButton(QStringLiteral("Rendben"), footer, QStringLiteral("large"));
  ok->setObjectName(QStringLiteral("ZorvekAboutOk"));
  ok->setMinimumWidth(150);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  footer_layout->addWidget(ok);
  root->addWidget(footer);

  ok_button = ok;
  // The contact button is created earlier and would come first in the tab order, so the starting
  // focus is set explicitly.
  ok->setFocus();
}

// The browser's answer is not reported either way: the dialog only offers the page.
void AboutDialog::open_contact_page() { open_page_(QUrl(contact_page_)); }

// Loads the logo from logo_path_ on each call and fits it into a square of `size` pixels. The
// proportions are kept: a 400 × 200 picture asked for at 32 becomes 32 × 16 and is centred in the
// 32 × 32 label. The label starts as a child of the dialog and moves to the widget whose layout it
// is added to.
QLabel* AboutDialog::logo_label(int size, const QString& object_name) {
  const QPixmap logo(logo_path_);
  // QPixmap reports a missing or unreadable file only by being null, so the check turns that into
  // an error that names the path.
  if (logo.isNull()) {
    throw ZorvekError(QStringLiteral("A ZORVEK-logó nem tölthető be: %1").arg(logo_path_));
  }
  auto* label = named(new QLabel(this), object_name);
  label->setFixedSize(size, size);
  label->setAlignment(Qt::AlignCenter);
  label->setAccessibleName(QStringLiteral("ZORVEK-logó"));
  label->setPixmap(logo.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return label;
}

// The icon is drawn at 20 px in a 24 px label, which leaves 2 px free on each side.
QLabel* AboutDialog::icon_label(const QString& icon_name, const QString& colour, const QString& accessible_name,
                                const QString& object_name) {
  auto* label = named(new QLabel(this), object_name);
  label->setFixedSize(24, 24);
  label->setAlignment(Qt::AlignCenter);
  label->setAccessibleName(accessible_name);
  label->setPixmap(ZorvekIconRegistry::pixmap(icon_name, IconRole::Inline, colour, false, 20));
  return label;
}

}  // namespace zorvek
