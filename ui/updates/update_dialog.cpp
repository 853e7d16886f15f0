/*
 * Builds the whole update window in the constructor and afterwards only shows, hides and relabels
 * its parts as the download moves on. A click on the download button switches to the downloading
 * state and emits a request; the owner answers through set_progress and then set_verified,
 * set_error or set_cancelled. These states share the status panel, the progress bar, the four
 * footer buttons and downloading_, which decides whether rejecting the dialog also emits a cancel
 * request.
 */
#include "ui/updates/update_dialog.h"

#include "domain/errors.h"
#include "ui/updates/release_notes_view.h"
#include "ui_system/asset_paths.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/icons.h"
#include "ui_system/metrics.h"
#include "ui_system/tokens.h"

#include <QColor>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zorvek {

namespace {

// The tone is a dynamic property that style rules can select on. Nothing is repolished here, so it
// is set while the widget is being built, before it is first shown.
void set_tone(QWidget* widget, const QString& tone) { widget->setProperty("versionTone", tone); }

// QString::number formats in the C locale, with a point and no group separators.
QString one_decimal(double value) { return QString::number(value, 'f', 1); }

}  // namespace

// The unit is chosen by the byte count before rounding, so 1048575 is still below the MiB limit
// and reads "1024.0 KiB", while 1048576 reads "1.0 MiB". 1536 gives "1.5 KiB"; a count below 1024
// is written without decimals.
QString update_size_text(qint64 value) {
  if (value >= 1048576) return one_decimal(static_cast<double>(value) / 1048576.0) + QStringLiteral(" MiB");
  if (value >= 1024) return one_decimal(static_cast<double>(value) / 1024.0) + QStringLiteral(" KiB");
  return QString::number(value) + QStringLiteral(" B");
}

// The manifest must not be null: its version and notes are read while the window is built. The
// parameter is moved from first, so the body has to use manifest_. When logo_label throws, no
// dialog comes into being, and the children made so far are deleted with the QDialog base.
UpdateDialog::UpdateDialog(const QString& current_version, UpdateManifestPtr manifest, QWidget* parent,
                           const QString& logo_path)
    : QDialog(parent), manifest_(std::move(manifest)) {
  setObjectName(QStringLiteral("ZorvekUpdateDialog"));
  setWindowTitle(QStringLiteral("ZORVEK frissítés"));
  if (parent != nullptr) setWindowIcon(parent->windowIcon());
  setModal(true);
  setWindowModality(Qt::ApplicationModal);
  setMinimumSize(720, 560);
  resize(800, 640);
  setMaximumWidth(920);
  setAccessibleName(QStringLiteral("Új ZORVEK-verzió érhető el"));

  auto* root = vertical_box(this, {SPACING.x6, SPACING.x5, SPACING.x6, SPACING.x6}, 0);
  auto* surface = named(new QFrame(this), QStringLiteral("ZorvekUpdateSurface"));
  auto* shadow = new QGraphicsDropShadowEffect(surface);
  shadow->setBlurRadius(26);
  shadow->setOffset(0, 6);
  shadow->setColor(QColor(6, 26, 51, 42));
  surface->setGraphicsEffect(shadow);
  root->addWidget(surface, 1);

  auto* layout = vertical_box(surface, {SPACING.x8, SPACING.x6, SPACING.x8, SPACING.x5}, SPACING.x4);

  auto* header = named(new QFrame(surface), QStringLiteral("ZorvekUpdateHeader"));
  auto* header_layout = horizontal_box(header, {0, 0, 0, 0}, 20);
  header_layout->addWidget(logo_label(logo_path.isEmpty() ? asset_logo_path() : logo_path));
  auto* heading = new QVBoxLayout();
  heading->setSpacing(8);
  auto* title =
      named_label(QStringLiteral("Új ZORVEK-verzió érhető el"), QStringLiteral("ZorvekUpdateTitle"), header, true);
  auto* subtitle =
      named_label(QStringLiteral("Új verzió érhető el, amely most letölthető és telepíthető a ZORVEK-ból."),
                  QStringLiteral("ZorvekUpdateSubtitle"), header, true);
  heading->addWidget(title);
  heading->addWidget(subtitle);
  header_layout->addLayout(heading, 1);
  layout->addWidget(header);
  layout->addWidget(divider());

  auto* versions = new QHBoxLayout();
  versions->setSpacing(20);
  versions->addWidget(version_card(QStringLiteral("Jelenlegi verzió"), current_version, QStringLiteral("current"),
                                   QStringLiteral("download"), &current_version_value),
                      1);
  versions->addWidget(version_card(QStringLiteral("Elérhető verzió"), manifest_->version().text(),
                                   QStringLiteral("available"), QStringLiteral("upgrade"), &available_version_value),
                      1);
  layout->addLayout(versions);
  layout->addWidget(divider());

  auto* notes_heading = named(new QFrame(surface), QStringLiteral("ZorvekUpdateNotesHeading"));
  auto* notes_heading_layout = horizontal_box(notes_heading, {0, 0, 0, 0}, 12);
  auto* notes_icon = named(new QLabel(notes_heading), QStringLiteral("ZorvekUpdateNotesIcon"));
  notes_icon->setFixedSize(30, 30);
  notes_icon->setAlignment(Qt::AlignCenter);
  notes_icon->setAccessibleName(QStringLiteral("Frissítési megjegyzések"));
  notes_icon->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("document"), IconRole::Inline, QString(COLORS.teal_600), false, 24));
  auto* notes_title =
      named_label(QStringLiteral("A frissítés tartalma"), QStringLiteral("ZorvekUpdateNotesTitle"), notes_heading);
  notes_heading_layout->addWidget(notes_icon);
  notes_heading_layout->addWidget(notes_title);
  notes_heading_layout->addStretch(1);
  layout->addWidget(notes_heading);
  notes = new ReleaseNotesView(manifest_->release_notes(), surface);
  layout->addWidget(notes, 1);

  // The panel, the status and the bar are each hidden on their own. Showing the panel does not
  // reveal a child that was hidden itself, so the state operations show the panel and also the
  // parts they need.
  progress_panel = named(new QFrame(surface), QStringLiteral("ZorvekUpdateProgressPanel"));
  auto* panel_layout = vertical_box(progress_panel, {16, 12, 16, 12}, 8);
  status_label = named(new QLabel(progress_panel), QStringLiteral("ZorvekUpdateStatus"));
  status_label->setWordWrap(true);
  status_label->hide();
  progress = named(new QProgressBar(progress_panel), QStringLiteral("ZorvekUpdateProgress"));
  // Thousandths give finer steps than percent and keep byte counts, which may not fit an int, out
  // of QProgressBar.
  progress->setRange(0, 1000);
  progress->setValue(0);
  progress->setTextVisible(true);
  progress->hide();
  panel_layout->addWidget(status_label);
  panel_layout->addWidget(progress);
  progress_panel->hide();
  layout->addWidget(progress_panel);

  auto* footer = named(new QFrame(surface), QStringLiteral("ZorvekUpdateFooter"));
  auto* footer_layout = horizontal_box(footer, {0, 16, 0, 0}, 12);
  footer_layout->addStretch(1);
  auto* cancel = new SecondaryButton(QStringLiteral("Letöltés megszakítása"), footer, QStringLiteral("large"));
  cancel->setObjectName(QStringLiteral("ZorvekCancelUpdateDownloadButton"));
  cancel->setMinimumWidth(190);
  cancel->hide();
  auto* later = new SecondaryButton(QStringLiteral("Később"), footer, QStringLiteral("large"));
  later->setObjectName(QStringLiteral("ZorvekUpdateLaterButton"));
  later->setMinimumWidth(140);
  auto* download = new PrimaryButton(QStringLiteral("Letöltés és frissítés"), footer, QStringLiteral("large"));
  download->setObjectName(QStringLiteral("ZorvekDownloadUpdateButton"));
  download->set_icon_kind(QStringLiteral("download"));
  download->setMinimumWidth(230);
  download->setDefault(true);
  auto* install = new PrimaryButton(QStringLiteral("Telepítés indítása"), footer, QStringLiteral("large"));
  install->setObjectName(QStringLiteral("ZorvekInstallUpdateButton"));
  install->setMinimumWidth(210);
  install->setDefault(true);
  install->hide();
  for (QPushButton* button : {static_cast<QPushButton*>(cancel), static_cast<QPushButton*>(later),
                              static_cast<QPushButton*>(download), static_cast<QPushButton*>(install)}) {
    footer_layout->addWidget(button);
  }
  layout->addWidget(footer);
  cancel_download_button = cancel;
  later_button = later;
  download_button = download;
  install_button = install;

  // The state changes before the signal goes out: a slot called directly may already report an
  // error, and the state it sets must be the last one to stand.
  connect(download, &QPushButton::clicked, this, [this] {
    run_guarded("UpdateDialog download", [this] {
      set_downloading();
      emit downloadRequested();
    });
  });
  // Here too the state comes first, so downloading() is already false when the owner hears of the
  // cancel.
  connect(cancel, &QPushButton::clicked, this, [this] {
    run_guarded("UpdateDialog cancel", [this] {
      set_cancelled();
      emit cancelDownloadRequested();
    });
  });
  connect(later, &QPushButton::clicked, this, [this] { emit laterRequested(); });
  connect(install, &QPushButton::clicked, this, [this] { emit installRequested(); });
  download->setFocus();
}

// The dialog is the parent only until a layout takes the line over.
QFrame* UpdateDialog::divider() {
  auto* line = named(new QFrame(this), QStringLiteral("ZorvekUpdateDivider"));
  line->setFrameShape(QFrame::HLine);
  return line;
}

// A missing and an undecodable image both give a null pixmap, and both throw before a label is
// made. The picture keeps its proportions within 56 by 56: one of 200 by 100 becomes 56 by 28,
// centred in the 60 by 60 label.
QLabel* UpdateDialog::logo_label(const QString& logo_path) {
  const QPixmap logo(logo_path);
  if (logo.isNull()) throw ZorvekError(QStringLiteral("A ZORVEK-logó nem tölthető be: %1").arg(logo_path));
  auto* label = named(new QLabel(this), QStringLiteral("ZorvekUpdateLogo"));
  label->setFixedSize(60, 60);
  label->setAlignment(Qt::AlignCenter);
  label->setAccessibleName(QStringLiteral("ZORVEK"));
  label->setPixmap(logo.scaled(56, 56, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  return label;
}

// Writes the label of the version text to value_label, which must not be null; the card owns that
// label. The tone "current" gives a blue icon, and any other tone a teal one.
QFrame* UpdateDialog::version_card(const QString& title, const QString& version, const QString& tone,
                                   const QString& icon_kind, QLabel** value_label) {
  auto* card = named(new QFrame(this), QStringLiteral("ZorvekUpdateVersionCard"));
  set_tone(card, tone);
  card->setMinimumHeight(104);
  auto* layout = horizontal_box(card, {20, 16, 20, 16}, 16);
  auto* icon = named(new QLabel(card), QStringLiteral("ZorvekUpdateVersionIcon"));
  set_tone(icon, tone);
  icon->setFixedSize(50, 50);
  icon->setAlignment(Qt::AlignCenter);
  icon->setAccessibleName(title);
  const QString colour = tone == QStringLiteral("current") ? QString(COLORS.blue_500) : QString(COLORS.teal_600);
  icon->setPixmap(ZorvekIconRegistry::pixmap(icon_kind, IconRole::Illustration, colour, false, 28));
  layout->addWidget(icon);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(4);
  auto* caption = named_label(title, QStringLiteral("ZorvekUpdateVersionCaption"), card);
  set_tone(caption, tone);
  auto* value = named_label(version, QStringLiteral("ZorvekUpdateVersionValue"), card);
  set_tone(value, tone);
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  value->setAccessibleName(QStringLiteral("%1: %2").arg(title, version));
  texts->addWidget(caption);
  texts->addWidget(value);
  layout->addLayout(texts, 1);
  *value_label = value;
  return card;
}

void UpdateDialog::show_status(const QString& text) {
  progress_panel->show();
  status_label->setText(text);
  status_label->show();
}

// The total is not known yet, so the range 0 to 0 turns the bar into a busy indicator. The later
// button stays in view but disabled, and the focus goes to the cancel button because the download
// button is hidden.
void UpdateDialog::set_downloading() {
  downloading_ = true;
  show_status(QStringLiteral("A telepítő letöltése…"));
  progress->setRange(0, 0);
  progress->show();
  cancel_download_button->show();
  later_button->show();
  later_button->setEnabled(false);
  download_button->hide();
  install_button->hide();
  cancel_download_button->setFocus();
}

// A total of 0 or less counts as unknown and shows the busy indicator. With 524288 of 1048576
// bytes the bar stands at 500 and reads "512.0 KiB / 1.0 MiB".
void UpdateDialog::set_progress(qint64 received, qint64 total) {
  downloading_ = true;
  progress_panel->show();
  status_label->show();
  progress->show();
  if (total > 0) {
    progress->setRange(0, 1000);
    // The product is formed in floating point because received times 1000 could overflow a qint64.
    // The clamp holds a count beyond the total at 1000 and a negative one at 0.
    const qint64 permille = static_cast<qint64>(static_cast<long double>(received) * 1000.0L / static_cast<long double>(total));
    progress->setValue(static_cast<int>(std::clamp<qint64>(permille, 0, 1000)));
    progress->setFormat(QStringLiteral("%1 / %2").arg(update_size_text(received), update_size_text(total)));
  } else {
    progress->setRange(0, 0);
  }
}

// The range is set again because a download without a known total leaves it at 0 to 0, where 1000
// would not show as a full bar. With downloading_ false, rejecting the dialog from here on emits
// no cancel request.
void UpdateDialog::set_verified() {
  downloading_ = false;
  show_status(QStringLiteral("A telepítő biztonsági ellenőrzése sikeres."));
  progress->setRange(0, 1000);
  progress->setValue(1000);
  progress->setFormat(QStringLiteral("Ellenőrzés kész"));
  progress->show();
  cancel_download_button->hide();
  later_button->show();
  later_button->setEnabled(true);
  download_button->hide();
  install_button->show();
  install_button->setFocus();
}

// The common part of set_error and set_cancelled, which choose the texts and then move the focus
// to the button. The bar is hidden but not reset; set_downloading gives it a new range before
// showing it again.
void UpdateDialog::offer_download_again(const QString& status, const QString& download_text) {
  downloading_ = false;
  show_status(status);
  progress->hide();
  cancel_download_button->hide();
  later_button->show();
  later_button->setEnabled(true);
  download_button->setText(download_text);
  download_button->show();
  download_button->setEnabled(true);
}

void UpdateDialog::set_error(const QString& text) {
  offer_download_again(text, QStringLiteral("Újrapróbálás"));
  download_button->setFocus();
}

void UpdateDialog::set_cancelled() {
  offer_download_again(QStringLiteral("A telepítő letöltése megszakítva."), QStringLiteral("Letöltés újra"));
  install_button->hide();
  download_button->setFocus();
}

// The cancel request goes out before QDialog::reject closes the dialog with the rejected result.
// Without a running download, as after set_verified, the dialog just closes.
void UpdateDialog::reject() {
  run_guarded("UpdateDialog reject", [this] {
    if (downloading_) emit cancelDownloadRequested();
  });
  QDialog::reject();
}

}  // namespace zorvek
