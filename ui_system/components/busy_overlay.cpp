/*
 * Covers a parent widget with a wash and a centred card while work runs, and turns a click on the
 * card's button into a cancel signal. The constructor builds the card once, hidden, and starts
 * watching the parent's resizes; start fills in the texts and brings the surface to the front.
 * Cancelling only updates the card and emits the signal, so the overlay stays up until the host
 * calls finish. After finish the object is queued for deletion and must not be used again.
 */
#include "ui_system/components/busy_overlay.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <stdexcept>

namespace zorvek {

namespace {

// Runs inside the base-class initializer, so a null parent throws before any child widget exists
// and before the later code dereferences the parent.
QWidget* required_parent(QWidget* parent) {
  if (parent == nullptr) {
    throw std::logic_error("ZorvekBusyOverlay needs the widget that it covers as its parent");
  }
  return parent;
}

const QString DEFAULT_DETAIL = QStringLiteral("A ZORVEK ellenőrzi és előkészíti a munkafüzet adatait.");

}  // namespace

// The card is declared first in the class and therefore initialized first; the other child widgets
// take it as their parent.
ZorvekBusyOverlay::ZorvekBusyOverlay(QWidget* parent)
    : QWidget(required_parent(parent)),
      card(new QFrame(this)),
      icon(new QLabel(card)),
      title_label(plain_label(QStringLiteral("ZorvekBusyTitle"), card)),
      detail_label(plain_label(QStringLiteral("ZorvekBusyDetail"), card)),
      progress(new QProgressBar(card)),
      cancel_button(new SecondaryButton(QStringLiteral("Megszakítás"), card)) {
  setObjectName(QStringLiteral("ZorvekBusyOverlay"));
  setAttribute(Qt::WA_StyledBackground);
  setFocusPolicy(Qt::StrongFocus);

  card->setObjectName(QStringLiteral("ZorvekBusyCard"));
  card->setMaximumWidth(520);
  icon->setObjectName(QStringLiteral("ZorvekBusyIcon"));
  icon->setFixedSize(44, 44);
  icon->setAlignment(Qt::AlignCenter);
  show_icon(QStringLiteral("import"));
  title_label->setText(QStringLiteral("Adatok feldolgozása"));
  detail_label->setText(QStringLiteral("Kis türelmet…"));
  detail_label->setWordWrap(true);
  progress->setObjectName(QStringLiteral("ZorvekBusyProgress"));
  // An equal minimum and maximum of 0 puts QProgressBar in its indeterminate mode, as no
  // percentage is known.
  progress->setRange(0, 0);
  progress->setTextVisible(false);
  cancel_button->set_icon_kind(QStringLiteral("close"));
  connect(cancel_button, &QPushButton::clicked, this,
          guarded("ZorvekBusyOverlay cancel", [this] { request_cancel(); }));

  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  texts->addWidget(title_label);
  texts->addWidget(detail_label);
  auto* heading = new QHBoxLayout;
  heading->setSpacing(12);
  heading->addWidget(icon, 0, Qt::AlignTop);
  heading->addLayout(texts, 1);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  actions->addWidget(cancel_button);
  auto* card_layout = vertical_box(card, {28, 24, 28, 22}, 12);
  card_layout->addLayout(heading);
  card_layout->addWidget(progress);
  card_layout->addLayout(actions);

  // The card takes the width first, up to its maximum; the two stretches share the rest and
  // keep it centred.
  card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(card, 100);
  row->addStretch(1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 24, 24, 24);
  outer->addStretch(1);
  outer->addLayout(row);
  // Spare height is split 1:2, so the card sits above the middle: with 300 px left over, 100 go
  // above it and 200 below.
  outer->addStretch(2);

  hide();
  // The filter lets the overlay follow the parent's size, since no layout of the parent manages
  // it.
  parent->installEventFilter(this);
}

void ZorvekBusyOverlay::show_icon(const QString& icon_name) {
  icon->setPixmap(ZorvekIconRegistry::pixmap(icon_name, IconRole::Action, QString(COLORS.teal_700), false, 30, 0.0,
                                             QString(COLORS.teal_500)));
}

void ZorvekBusyOverlay::start(const QString& title, const QString& detail, const QString& icon_name) {
  // An empty name keeps the icon already shown, which is "import" until a call replaces it.
  if (!icon_name.isEmpty()) {
    show_icon(icon_name);
  }
  title_label->setText(title);
  detail_label->setText(detail.isEmpty() ? DEFAULT_DETAIL : detail);
  // Undoes what request_cancel left behind, so a second start accepts a new cancellation.
  cancel_button->setEnabled(true);
  cancel_button->setText(QStringLiteral("Megszakítás"));
  // The parent may have got its size before the filter was installed, so the geometry is taken
  // afresh here.
  setGeometry(parentWidget()->rect());
  show();
  // Siblings created after the overlay would otherwise be stacked above it.
  raise();
  setFocus(Qt::OtherFocusReason);
}

void ZorvekBusyOverlay::set_detail(const QString& detail) { detail_label->setText(detail); }

void ZorvekBusyOverlay::finish() {
  hide();
  // Deferred deletion lets a handler of the overlay's own signal call finish without destroying
  // the object while it is still emitting.
  deleteLater();
}

void ZorvekBusyOverlay::request_cancel() {
  // The button's enabled state doubles as the "already requested" flag. It is cleared before the
  // signal goes out, so a repeated call returns here until start enables the button again.
  if (!cancel_button->isEnabled()) {
    return;
  }
  cancel_button->setEnabled(false);
  cancel_button->setText(QStringLiteral("Megszakítás folyamatban…"));
  detail_label->setText(QStringLiteral("A folyamat biztonságos leállítása folyamatban van; a projekt nem változik."));
  emit cancelRequested();
}

bool ZorvekBusyOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
  }
  // The event is only observed; passing it to the base class lets the parent still handle its own
  // resize.
  return QWidget::eventFilter(watched, event);
}

}  // namespace zorvek
