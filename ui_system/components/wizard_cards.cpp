/*
 * Provides the building blocks of wizard pages: option cards, titled sections, profile tabs and an
 * error line. An option card turns mouse and key input into one signal, and its selected state
 * comes back from outside through setSelected, which updates the property, marker and accessible
 * text together. The other types mostly fix their look and focus behaviour at construction and
 * leave content and state to the owner.
 */
#include "ui_system/components/wizard_cards.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zorvek {

WizardSelectableCard::WizardSelectableCard(const QString& title_text, const QString& description_text,
                                           const QIcon& icon_image, const QString& accessible_name, QWidget* parent)
    : ActionCard(parent),
      marker(plain_label(QStringLiteral("WizardSelectableMarker"), this)),
      icon(plain_label(QStringLiteral("WizardSelectableIcon"), this)),
      title(plain_label(QStringLiteral("WizardSelectableTitle"), this)),
      description(plain_label(QStringLiteral("WizardSelectableDescription"), this)) {
  setObjectName(QStringLiteral("WizardSelectableCard"));
  // Tab focus is what lets the card receive the keys handled in keyPressEvent; a plain frame takes
  // no focus by itself.
  setFocusPolicy(Qt::TabFocus);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(accessible_name);
  setMinimumHeight(116);
  // The card fills the available width but keeps the height of its size hint, never less than the
  // 116 pixels set above.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = horizontal_box(this, {14, 16, 16, 16}, 12);
  marker->setText(QStringLiteral("○"));
  marker->setFixedWidth(22);
  marker->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  marker->setAccessibleName(QStringLiteral("Kiválasztási állapot"));
  icon->setFixedSize(62, 62);
  icon->setAlignment(Qt::AlignCenter);
  // A 46-pixel image centred in the 62-pixel label leaves 8 pixels on each side.
  icon->setPixmap(icon_image.pixmap(46, 46));
  title->setText(title_text);
  title->setWordWrap(true);
  description->setText(description_text);
  description->setWordWrap(true);
  auto* text = new QVBoxLayout;
  text->setSpacing(4);
  text->addWidget(title);
  text->addWidget(description);
  text->addStretch(1);
  row->addWidget(marker, 0, Qt::AlignTop);
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addLayout(text, 1);
  // Runs last because it writes to the marker and restyles the labels; it also gives the
  // "selected" property and the accessible description their first values.
  setSelected(false);
}

// The property must be set before the repolish calls, since stylesheet selectors are matched again
// only then. Screen readers learn the state from the card's description, as the marker's
// accessible name stays the same.
void WizardSelectableCard::setSelected(bool selected) {
  selected_ = selected;
  setProperty("selected", selected);
  marker->setText(selected ? QStringLiteral("●") : QStringLiteral("○"));
  setAccessibleDescription(selected ? QStringLiteral("Kiválasztva") : QStringLiteral("Nincs kiválasztva"));
  // The marker and the icon are styled through the card's state.
  repolish(this);
  repolish(marker);
  repolish(icon);
}

void WizardSelectableCard::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // The signal goes out before the base class sees the release, so a directly connected slot
    // must not delete the card; deleteLater is the way to drop it from there.
    run_guarded("WizardSelectableCard click", [this] { emit activated(); });
  }
  ActionCard::mouseReleaseEvent(event);
}

void WizardSelectableCard::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
    // An accepted key goes no further, so Return on a card does not also reach the window around
    // it. Other keys take the base class's path.
    event->accept();
    run_guarded("WizardSelectableCard key", [this] { emit activated(); });
    return;
  }
  ActionCard::keyPressEvent(event);
}

// Both layouts are created without a parent and pass to the column when they are added to it. With
// an empty title the icon kind is not used at all.
WizardSectionCard::WizardSectionCard(const QString& title_text, const QString& icon_kind, QWidget* parent)
    : SectionCard(parent), header_layout(new QHBoxLayout), body_layout(new QVBoxLayout) {
  setObjectName(QStringLiteral("WizardSectionCard"));
  auto* column = vertical_box(this, {14, 12, 14, 12}, 9);
  if (!title_text.isEmpty()) {
    auto* icon = plain_label(QStringLiteral("WizardSectionIcon"), this);
    icon->setFixedSize(30, 30);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(ZorvekIconRegistry::pixmap(icon_kind, IconRole::Inline, QString(COLORS.teal_700), false, 20));
    auto* title = plain_label(QStringLiteral("WizardSectionTitle"), this);
    title->setText(title_text);
    header_layout->addWidget(icon);
    header_layout->addWidget(title);
    header_layout->addStretch(1);
  }
  // An empty header row takes no room, so the body starts at the top of an untitled card.
  column->addLayout(header_layout);
  body_layout->setSpacing(8);
  // The stretch factor gives the body all the height that the header leaves.
  column->addLayout(body_layout, 1);
}

// The name "A" with the subtitle "B" gives the button text "A\nB", while the accessible name
// carries only the profile name.
WizardProfileTab::WizardProfileTab(const QString& name, const QString& subtitle, QWidget* parent)
    : QPushButton(subtitle.isEmpty() ? name : name + QLatin1Char('\n') + subtitle, parent) {
  setObjectName(QStringLiteral("WizardProfileTab"));
  setCheckable(true);
  setFocusPolicy(Qt::TabFocus);
  setMinimumHeight(52);
  setAccessibleName(QStringLiteral("Órarendi profil: %1").arg(name));
}

WizardValidationBanner::WizardValidationBanner(QWidget* parent) : ErrorBanner(QString(), parent) {
  setObjectName(QStringLiteral("WizardValidation"));
  setWordWrap(true);
  setFocusPolicy(Qt::ClickFocus);
  // An explicit hide keeps the banner hidden when its parent is shown later; it appears only after
  // its own show or setVisible call.
  hide();
}

}  // namespace zorvek
