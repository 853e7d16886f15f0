/*
 * Builds the top and bottom bars of a wizard window and turns button clicks into signals of the
 * bars themselves. Neither bar closes, navigates or creates anything: the owner connects to the
 * signals and acts on them. The buttons are public so that the owner can show, hide or enable
 * them.
 */
#include "ui_system/components/wizard_bars.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace zorvek {

WizardHeader::WizardHeader(QWidget* parent)
    : QFrame(parent), title(plain_label(QStringLiteral("WizardShellTitle"), this)), close_button(new QToolButton(this)) {
  setObjectName(QStringLiteral("WizardTitleBar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(26, 10, 18, 10);
  title->setText(QStringLiteral("Új projekt létrehozása"));
  close_button->setObjectName(QStringLiteral("WizardClose"));
  // The button can be reached with Tab, but a mouse click does not move the focus away from the
  // field being edited.
  close_button->setFocusPolicy(Qt::TabFocus);
  close_button->setIcon(zorvek_icon(QStringLiteral("close"), IconRole::Inline, QString(COLORS.navy_950)));
  close_button->setToolTip(QStringLiteral("Varázsló bezárása"));
  close_button->setAccessibleName(QStringLiteral("Varázsló bezárása és mégse"));
  row->addWidget(title);
  // The stretch takes the spare width and so holds the close button at the right edge.
  row->addStretch(1);
  row->addWidget(close_button);
  connect(close_button, &QToolButton::clicked, this, &WizardHeader::closeRequested);
}

namespace {

// Works for any button class whose constructor takes the text, the parent and a size name. The
// width is only a minimum, so a longer text can still widen the button.
template <typename Button>
Button* footer_button(const QString& text, int minimum_width, QWidget* parent) {
  auto* button = new Button(text, parent, QStringLiteral("large"));
  button->setMinimumWidth(minimum_width);
  return button;
}

}  // namespace

// The buttons are created in the order in which they stand in the row, which is also Qt's default
// Tab order. Their minimum widths add up to 112 + 118 + 136 + 190 = 556 pixels when all four are
// shown.
WizardFooterBar::WizardFooterBar(QWidget* parent)
    : QFrame(parent),
      cancel_button(footer_button<SecondaryButton>(QStringLiteral("Mégse"), 112, this)),
      back_button(footer_button<SecondaryButton>(QStringLiteral("Vissza"), 118, this)),
      next_button(footer_button<PrimaryButton>(QStringLiteral("Tovább"), 136, this)),
      create_button(footer_button<PrimaryButton>(QStringLiteral("Projekt létrehozása"), 190, this)) {
  setObjectName(QStringLiteral("WizardFooter"));
  auto* row = horizontal_box(this, {20, 9, 20, 9}, 10);
  cancel_button->setAccessibleDescription(QStringLiteral("Bezárja a varázslót; nem hoz létre projektet."));
  back_button->set_icon_kind(QStringLiteral("left"));
  // Primary buttons draw their icons in the inverse text colour; right to left puts the
  // arrow after the text.
  next_button->set_icon_kind(QStringLiteral("right"));
  next_button->setLayoutDirection(Qt::RightToLeft);
  create_button->set_icon_kind(QStringLiteral("check"));
  row->addWidget(cancel_button);
  // Cancel stays alone on the left. A hidden button takes no room in the layout, so the others on
  // the right close up against the edge.
  row->addStretch(1);
  row->addWidget(back_button);
  row->addWidget(next_button);
  row->addWidget(create_button);
  connect(cancel_button, &QPushButton::clicked, this, &WizardFooterBar::cancelRequested);
  connect(back_button, &QPushButton::clicked, this, &WizardFooterBar::backRequested);
  connect(next_button, &QPushButton::clicked, this, &WizardFooterBar::nextRequested);
  connect(create_button, &QPushButton::clicked, this, &WizardFooterBar::createRequested);
}

}  // namespace zorvek
