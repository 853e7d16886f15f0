/*
 * Builds the start center's bottom strip and passes its two button clicks on as signals. The
 * constructor sets no path text; show_folder() reads the path from the folder service and has to
 * be called again after the folder changes.
 */
#include "ui/start_center/start_center_footer.h"

#include "application/project/project_folder.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/plain_text_labels.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zorvek::start_center {

// Keeps a reference to the folder service, which therefore has to outlive the footer.
StartCenterFooter::StartCenterFooter(ProjectFolderService& folder_service, QWidget* parent)
    : QFrame(parent), folder_service_(folder_service) {
  setObjectName(QStringLiteral("StartFooter"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(14, 7, 14, 7);
  auto* info = plain_text_label(QStringLiteral("StartFooterInfo"), QStringLiteral("ZORVEK Ridevuz"), this);
  layout->addWidget(info);
  layout->addStretch();
  auto* caption = plain_text_label(QString(), QStringLiteral("Alapértelmezett projektmappa:"), this);
  layout->addWidget(caption);
  folder_label_ = plain_label(QStringLiteral("ProjectFolderPath"), this);
  folder_label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  folder_label_->setMinimumWidth(210);
  folder_label_->setMaximumWidth(360);
  layout->addWidget(folder_label_);
  auto* change = new IconButton(QStringLiteral("settings"), QStringLiteral("Projektek mappájának módosítása"), this);
  connect(change, &QToolButton::clicked, this, &StartCenterFooter::folderChangeRequested);
  layout->addWidget(change);
  auto* open = new SecondaryButton(QStringLiteral("Mappa megnyitása"), this);
  // The path is read at the click, so the request carries the service's current folder even if the
  // label still shows an earlier one.
  connect(open, &QPushButton::clicked, this, [this] {
    run_guarded("StartCenterPage folder", [this] { emit folderOpenRequested(folder_service_.path()); });
  });
  layout->addWidget(open);
}

void StartCenterFooter::show_folder() {
  const QString folder = folder_service_.path();
  folder_label_->setText(folder);
  // The label is at most 360 pixels wide, so the tooltip carries the full path.
  folder_label_->setToolTip(folder);
}

}  // namespace zorvek::start_center
