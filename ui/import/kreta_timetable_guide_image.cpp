/*
 * Loads a picture once, then rescales it from that stored copy whenever the label's width changes,
 * so repeated resizing does not add up blur. If loading fails, the label keeps its description as
 * text and scaling does nothing.
 */
#include "ui/import/kreta_timetable_guide_image.h"

#include "ui_system/components/event_guard.h"

#include <QImageReader>
#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>

namespace zorvek {

namespace {

// Drawings are rendered at twice the widest size they are shown at, so that scaling them
// down stays sharp on high-density screens too.
constexpr int RENDER_FACTOR = 2;

QImage load_image(const QString& path, int maximum_width) {
  QImageReader reader(path);
  const QSize natural = reader.size();
  // Only narrower scalable drawings are enlarged: with a maximum of 870, one that is 400 wide gets
  // the factor 1740 / 400 = 4.35.
  if (reader.supportsOption(QImageIOHandler::ScaledSize) && natural.isValid() &&
      natural.width() < maximum_width * RENDER_FACTOR) {
    const double factor = static_cast<double>(maximum_width * RENDER_FACTOR) / natural.width();
    reader.setScaledSize((QSizeF(natural) * factor).toSize());
  }
  return reader.read();
}

}  // namespace

KretaTimetableGuideImage::KretaTimetableGuideImage(const QString& path, const QString& description,
                                                   int maximum_width, QWidget* parent)
    : QLabel(parent), image_(load_image(path, maximum_width)) {
  setAccessibleName(description);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMaximumWidth(maximum_width);
  setMinimumWidth(1);
  // Ignored keeps the current pixmap's width from holding the label wide when the layout needs to
  // shrink it.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  if (image_.isNull()) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(description);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  resize(maximum_width, height());
  show_scaled(maximum_width);
}

void KretaTimetableGuideImage::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  run_guarded("KretaTimetableGuideImage::resizeEvent", [&] { show_scaled(event->size().width()); });
}

void KretaTimetableGuideImage::show_scaled(int width) {
  if (image_.isNull()) return;
  const qreal ratio = devicePixelRatioF();
  const int target = std::max(1, width);
  // Scaled in device pixels: a width of 870 at ratio 1.5 gives 1305 pixels, and the height is
  // divided back below.
  QImage scaled = image_.scaledToWidth(std::max(1, qRound(target * ratio)), Qt::SmoothTransformation);
  scaled.setDevicePixelRatio(ratio);
  // The height depends on the width alone, so the resize event this may cause arrives at the same
  // height and the chain ends.
  setFixedHeight(std::max(1, qRound(scaled.height() / ratio)));
  setPixmap(QPixmap::fromImage(scaled));
}

}  // namespace zorvek
