/*
 * Lays out a centred card with an icon, a short explanation and two buttons, and passes their
 * clicks on as signals. It holds no project state and opens nothing itself, so whoever shows the
 * page must connect newRequested and openRequested.
 */
#include "ui/data/data_center_no_project_page.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

// The buttons start without a parent. They get one when their row joins the card's layout, and
// from then on the card deletes them.
DataCenterNoProjectPage::DataCenterNoProjectPage(QWidget* parent)
    : QWidget(parent),
      new_button_(new PrimaryButton(QStringLiteral("Új projekt létrehozása"))),
      open_button_(new SecondaryButton(QStringLiteral("Projekt megnyitása"))) {
  setObjectName(QStringLiteral("DataCenterNoProjectPage"));
  // Without this attribute a QWidget subclass does not paint a background set by a stylesheet.
  setAttribute(Qt::WA_StyledBackground, true);

  auto* card = named(new SectionCard(this), QStringLiteral("DataNoProjectCard"));
  card->setMaximumWidth(680);
  auto* card_layout = vertical_box(card, {42, 38, 42, 38}, 14);

  auto* icon = new QLabel(card);
  icon->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("folder"), IconRole::Illustration, QString(), false, 58));
  icon->setFixedSize(58, 58);
  card_layout->addWidget(icon, 0, Qt::AlignHCenter);
  auto* title = new QLabel(QStringLiteral("Nincs megnyitott projekt"), card);
  title->setObjectName(QStringLiteral("DataNoProjectTitle"));
  title->setAlignment(Qt::AlignCenter);
  card_layout->addWidget(title);
  auto* message = new QLabel(QStringLiteral("A törzsadatok egy .zorvek projekthez tartoznak. Hozz létre új projektet, "
                                            "vagy nyiss meg egy meglévőt."),
                             card);
  message->setObjectName(QStringLiteral("DataNoProjectMessage"));
  message->setAlignment(Qt::AlignCenter);
  message->setWordWrap(true);
  card_layout->addWidget(message);

  new_button_->setAccessibleName(QStringLiteral("Új projekt létrehozása a varázslóval"));
  open_button_->setAccessibleName(QStringLiteral("Meglévő ZORVEK projekt megnyitása"));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addStretch(1);
  buttons->addWidget(new_button_);
  buttons->addWidget(open_button_);
  buttons->addStretch(1);
  card_layout->addLayout(buttons);

  // Equal stretches above and below keep the card in the vertical middle, while the alignment
  // centres it sideways up to its maximum width of 680.
  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  layout->addWidget(card, 0, Qt::AlignHCenter);
  layout->addStretch(1);

  // Signal to signal: a click is passed on as a request, with the button's checked flag dropped.
  connect(new_button_, &QPushButton::clicked, this, &DataCenterNoProjectPage::newRequested);
  connect(open_button_, &QPushButton::clicked, this, &DataCenterNoProjectPage::openRequested);
}

}  // namespace zorvek
