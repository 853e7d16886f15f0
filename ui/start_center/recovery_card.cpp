/*
 * Offers unsaved work found in a recovery snapshot, with buttons to restore or discard it.
 * show_snapshot_of drives the card: it looks for a snapshot, reads its summary, has
 * update_recovery fill the labels and decides whether the card is visible. The buttons just emit
 * signals, so loading or deleting the snapshot is up to the receiver.
 */
#include "ui/start_center/recovery_card.h"

#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "ui/start_center/soft_shadow.h"
#include "ui/start_center/start_center_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <filesystem>

namespace zorvek::start_center {

// The base class is written as zorvek::RecoveryCard because this class has the same name in the
// inner namespace. The name and time labels are given no text and the card isn't hidden here, so
// show_snapshot_of has to run to fill or hide it.
RecoveryCard::RecoveryCard(QWidget* parent) : zorvek::RecoveryCard(parent) {
  setObjectName(QStringLiteral("RecoveryCard"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  add_soft_shadow(this);
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(24, 20, 24, 20);
  layout_->setSpacing(10);

  auto* heading = new QHBoxLayout();
  auto* icon = new QLabel(this);
  icon->setFixedSize(26, 26);
  icon->setPixmap(zorvek_icon(QStringLiteral("warning"), IconRole::Action, COLORS.recovery).pixmap(26, 26));
  heading->addWidget(icon);
  auto* title = plain_text_label(QStringLiteral("StartSectionTitle"), QStringLiteral("Helyreállítható munka"), this);
  heading->addWidget(title);
  heading->addStretch();
  layout_->addLayout(heading);

  auto* description =
      plain_text_label(QStringLiteral("RecoveryDescription"),
                       QStringLiteral("A ZORVEK egy megszakadt projekt mentetlen módosításait találta meg."), this);
  description->setWordWrap(true);
  layout_->addWidget(description);
  name_ = plain_label(QStringLiteral("RecoveryProjectName"), this);
  layout_->addWidget(name_);
  auto* meta = plain_text_label(QStringLiteral("RecoveryMeta"), QStringLiteral("Még nem mentett új projekt"), this);
  layout_->addWidget(meta);
  time_ = plain_label(QStringLiteral("RecoveryMeta"), this);
  layout_->addWidget(time_);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  auto* discard = new SecondaryButton(QStringLiteral("Eldobás"), this);
  discard->setAccessibleDescription(QStringLiteral("Csak a helyreállítási pillanatképet törli."));
  connect(discard, &QPushButton::clicked, this, &RecoveryCard::discardRequested);
  buttons->addWidget(discard);
  auto* restore = new PrimaryButton(QStringLiteral("Helyreállítás"), this);
  restore->setProperty("accent", QStringLiteral("recovery"));
  restore->setAccessibleDescription(QStringLiteral("A helyreállítható projektet betölti a szerkesztőbe."));
  connect(restore, &QPushButton::clicked, this, &RecoveryCard::restoreRequested);
  buttons->addWidget(restore);
  layout_->addLayout(buttons);
}

// The timestamp is in seconds since the epoch, which is what show_snapshot_of passes from the
// snapshot file's modification time.
void RecoveryCard::update_recovery(const ProjectSummary& summary, qint64 timestamp) {
  name_->setText(summary.display_name);
  name_->setToolTip(summary.display_name);
  time_->setText(QStringLiteral("Pillanatkép: ") + local_minute_text(timestamp));
}

// The vertical size policy is fixed, so the card's height follows its layout; smaller margins and
// spacing are enough to shrink it.
void RecoveryCard::set_compact(bool compact) {
  if (compact) {
    layout_->setContentsMargins(16, 13, 16, 13);
  } else {
    layout_->setContentsMargins(24, 20, 24, 20);
  }
  layout_->setSpacing(compact ? 6 : 10);
}

void RecoveryCard::show_snapshot_of(const ProjectService& project_service, ProjectSummaryService& summary_service) {
  const auto& store = project_service.recovery_store();
  // The store is tested before exists() is called on it, as there may be no recovery store at all.
  if (!store || !store->exists()) {
    hide();
    return;
  }
  try {
    // The read has to succeed before the labels change and the card appears. A snapshot that can't
    // be read hides the card just as a missing one does, with no message; exceptions of other
    // types pass to the caller.
    const ProjectSummary summary = summary_service.from_file(store->path(), true);
    update_recovery(summary, QFileInfo(store->path()).lastModified().toSecsSinceEpoch());
    show();
  } catch (const ZorvekError&) {
    hide();
  } catch (const std::filesystem::filesystem_error&) {
    hide();
  }
}

}  // namespace zorvek::start_center
