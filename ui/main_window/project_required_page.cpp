/*
 * Builds the page seen while no project is open: a card with a title and two buttons, centred in
 * the free space by equal stretches. Clicking a button does no project work here; it is passed on
 * as a signal of the page, so the receiver decides what creating or opening means.
 */
#include "ui/main_window/project_required_page.h"

#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

ProjectRequiredPage::ProjectRequiredPage(QWidget* parent)
    : QWidget(parent),
      new_button_(new PrimaryButton(QStringLiteral("Új projekt létrehozása"))),
      open_button_(new SecondaryButton(QStringLiteral("Projekt megnyitása"))) {
  setObjectName(QStringLiteral("DataCenterNoProjectPage"));
  // A QWidget subclass does not paint a style sheet background by itself; this attribute makes it
  // do so.
  setAttribute(Qt::WA_StyledBackground, true);

  auto* card = new SectionCard(this);
  card->setMaximumWidth(520);
  auto* card_layout = new QVBoxLayout(card);
  card_layout->setContentsMargins(28, 24, 28, 24);
  card_layout->setSpacing(14);
  auto* title = new QLabel(QStringLiteral("Nincs megnyitott projekt"), card);
  title->setObjectName(QStringLiteral("DataCenterNoProjectTitle"));
  title->setAlignment(Qt::AlignCenter);
  card_layout->addWidget(title);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  buttons->addStretch(1);
  buttons->addWidget(new_button_);
  buttons->addWidget(open_button_);
  buttons->addStretch(1);
  // Both buttons were created without a parent; adding their row to the card's layout makes the
  // card their parent and owner.
  card_layout->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->addStretch(1);
  layout->addWidget(card, 0, Qt::AlignHCenter);
  layout->addStretch(1);

  connect(new_button_, &QPushButton::clicked, this, &ProjectRequiredPage::newRequested);
  connect(open_button_, &QPushButton::clicked, this, &ProjectRequiredPage::openRequested);
}

}  // namespace zorvek
