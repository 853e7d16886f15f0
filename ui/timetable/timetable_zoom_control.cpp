/*
 * Offers the zoom as two step buttons, a slider and a percent label, with the slider's value as
 * the only stored state. The buttons and a double click on the label go through set_zoom, which
 * moves the slider. The slider's valueChanged then updates the texts and buttons and emits
 * zoomChanged, so a drag by the user takes the same path. A drag is not snapped, so zoomChanged
 * can carry a value such as 73.
 */
#include "ui/timetable/timetable_zoom_control.h"

#include "ui/timetable/stack_layout.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/tokens.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>

#include <algorithm>

namespace zorvek {

ZoomStepButton::ZoomStepButton(const QString& operation, QWidget* parent)
    : QToolButton(parent), operation_(operation) {
  setObjectName(QStringLiteral("TimetableZoomButton"));
  // A held button emits clicked again after 350 ms and then every 90 ms, so holding it walks
  // through the zoom steps.
  setAutoRepeat(true);
  setAutoRepeatDelay(350);
  setAutoRepeatInterval(90);
  setFixedSize(24, 24);
}

void ZoomStepButton::paintEvent(QPaintEvent* event) {
  // The base class paints the styled button first; the glyph has to come after it to lie on top.
  QToolButton::paintEvent(event);
  run_guarded("ZoomStepButton::paintEvent", [&] {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The disabled colour is tested first, so a button at its limit does not light up under the
    // pointer.
    const QLatin1String colour = !isEnabled() ? COLORS.disabled : underMouse() ? COLORS.teal_700 : COLORS.text_secondary;
    painter.setPen(QPen(QColor(colour), 1.6, Qt::SolidLine, Qt::RoundCap));
    const QPointF centre = QRectF(rect()).center();
    // In the 24 pixel button the centre is at 12, so the glyph is drawn around 7.5 and the plus
    // reaches from 3.25 to 11.75.
    const double gy = centre.y() + GLYPH_VERTICAL_OFFSET;
    painter.drawLine(QPointF(centre.x() - 4.25, gy), QPointF(centre.x() + 4.25, gy));
    if (operation_ == QStringLiteral("plus")) {
      painter.drawLine(QPointF(centre.x(), gy - 4.25), QPointF(centre.x(), gy + 4.25));
    }
  });
}

TimetableZoomControl::TimetableZoomControl(QWidget* parent)
    : QFrame(parent),
      zoom_out_(new ZoomStepButton(QStringLiteral("minus"), this)),
      slider_(new QSlider(Qt::Horizontal, this)),
      value_(new QLabel(QStringLiteral("100%"), this)),
      zoom_in_(new ZoomStepButton(QStringLiteral("plus"), this)) {
  setObjectName(QStringLiteral("TimetableZoomControl"));
  setAccessibleName(QStringLiteral("Órarend nagyítása"));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* layout = horizontal_box(this, {4, 0, 4, 0}, 3);
  // The layout holds the control at its size hint, so it neither stretches nor shrinks with its
  // surroundings.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  zoom_out_->setAccessibleName(QStringLiteral("Kicsinyítés"));
  zoom_out_->setToolTip(QStringLiteral("Az órarend kicsinyítése 10 százalékkal"));

  slider_->setObjectName(QStringLiteral("TimetableZoomSlider"));
  slider_->setRange(MINIMUM, MAXIMUM);
  slider_->setSingleStep(STEP);
  slider_->setPageStep(STEP);
  slider_->setTickInterval(STEP);
  slider_->setFixedWidth(112);
  slider_->setValue(DEFAULT);
  slider_->setAccessibleName(QStringLiteral("Órarend nagyításának beállítása"));
  slider_->setToolTip(QStringLiteral("Órarend nagyítása: 100%"));

  value_->setObjectName(QStringLiteral("TimetableZoomValue"));
  value_->setAlignment(Qt::AlignCenter);
  // The fixed width keeps the plus button in place when the text changes between "90%" and "100%".
  value_->setFixedWidth(42);
  value_->setAccessibleName(QStringLiteral("Aktuális nagyítás: 100 százalék"));
  value_->setToolTip(QStringLiteral("Az órarend aktuális nagyítása. Dupla kattintással visszaállítható."));
  // QLabel has no double-click signal, so the reset is caught in eventFilter.
  value_->installEventFilter(this);

  zoom_in_->setAccessibleName(QStringLiteral("Nagyítás"));
  zoom_in_->setToolTip(QStringLiteral("Az órarend nagyítása 10 százalékkal"));

  layout->addWidget(zoom_out_);
  layout->addWidget(slider_);
  layout->addWidget(value_);
  layout->addWidget(zoom_in_);
  connect(zoom_out_, &QToolButton::clicked, this,
          guarded("TimetableZoomControl zoom out", [this] { set_zoom(zoom() - STEP); }));
  // From a dragged value the step lands on a multiple of ten: 73 plus 10 is 83, which set_zoom
  // snaps to 80.
  connect(zoom_in_, &QToolButton::clicked, this,
          guarded("TimetableZoomControl zoom in", [this] { set_zoom(zoom() + STEP); }));
  // Connected after the start value was set, so that building the control emits nothing.
  connect(slider_, &QSlider::valueChanged, this,
          [this](int percent) { run_guarded("TimetableZoomControl value", [&] { value_changed(percent); }); });
  // No valueChanged reaches this control while it is built, so the buttons get their first state
  // here.
  update_buttons(DEFAULT);
}

int TimetableZoomControl::zoom() const { return slider_->value(); }

void TimetableZoomControl::set_zoom(int percent) {
  const int bounded = std::clamp(percent, MINIMUM, MAXIMUM);
  // 87 becomes 8.7, then 9, then 90. The limits are multiples of ten themselves, so snapping
  // cannot leave the range. If the slider already has the value, it emits nothing and no
  // zoomChanged follows.
  slider_->setValue(zoom_pixels(bounded / static_cast<double>(STEP)) * STEP);
}

void TimetableZoomControl::reset_zoom() { set_zoom(DEFAULT); }

// Takes only a left double click on the label; all other events go on to the base class.
bool TimetableZoomControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == value_ && event->type() == QEvent::MouseButtonDblClick &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    run_guarded("TimetableZoomControl reset", [&] { reset_zoom(); });
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

void TimetableZoomControl::value_changed(int percent) {
  value_->setText(QStringLiteral("%1%").arg(percent));
  value_->setAccessibleName(QStringLiteral("Aktuális nagyítás: %1 százalék").arg(percent));
  slider_->setToolTip(QStringLiteral("Órarend nagyítása: %1%").arg(percent));
  // The buttons are updated before the signal, so a receiver of zoomChanged finds the whole
  // control at the new value.
  update_buttons(percent);
  emit zoomChanged(percent);
}

void TimetableZoomControl::update_buttons(int percent) {
  zoom_out_->setEnabled(percent > MINIMUM);
  zoom_in_->setEnabled(percent < MAXIMUM);
}

}  // namespace zorvek
