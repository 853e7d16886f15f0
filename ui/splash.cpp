/*
 * Draws the start-up window and runs it from placing and showing to fading out or closing. The
 * timer only asks for repaints; what moves in a frame follows from the phase that paintEvent reads
 * from the running clock. paintEvent draws the shadow first and then the surface from top to
 * bottom, where the logo's lower end places the product name, and the rule under the name places
 * the subtitle, the ring and the status text. The application object must exist before the window
 * is built, because the constructor already asks for the screen.
 */
#include "ui/splash.h"

#include "ui_system/asset_paths.h"
#include "ui_system/components/event_guard.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <numbers>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace zorvek {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
constexpr int SHADOW_TOTAL = 2 * ZorvekSplash::SHADOW_MARGIN;

// The splash is at most 1000 × 600 points: a screen of one pixel per point gets the picture at
// that size, which decodes and scales in a quarter of the time of the sharp one for dense screens.
QString background_path() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no screen to ask, the sharp picture is taken. A ratio of 1.25 counts as dense too.
  const bool dense = screen == nullptr || screen->devicePixelRatio() > 1.0;
  return assets_dir() + (dense ? QStringLiteral("/splash/splash-background-v2.png")
                               : QStringLiteral("/splash/splash-background-v2-1x.png"));
}

// The logo without its transparent border, so that it centres on what is drawn.
QImage crop_to_visible(const QImage& source) {
  if (source.isNull()) return source;
  // Each pixel is now one 32-bit QRgb whatever the file's format was; the cast of the scan line
  // below relies on that.
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  // The box starts inside out, so the first visible pixel sets all four edges: a lone one at (5,
  // 7) gives left = right = 5 and top = bottom = 7.
  int left = image.width();
  int top = image.height();
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // Still -1 when no pixel is visible; the picture is then kept whole, as there is no box to cut
  // out.
  if (right < 0) return image;
  // A QRect made from two points includes both corners, so a lone visible pixel is copied as 1 ×
  // 1.
  return image.copy(QRect(QPoint(left, top), QPoint(right, bottom)));
}

QFont inter(int pixel_size, QFont::Weight weight) {
  QFont font(QStringLiteral("Inter"));
  // Pixels, not points: the sizes are shares of the surface height and must not change with the
  // font DPI.
  font.setPixelSize(pixel_size);
  font.setWeight(weight);
  return font;
}

// Rounds first, then limits. For the logo, 0.26 × 600 gives 156, while 0.26 × 300 = 78 is raised
// to 112. low must not exceed high.
int clamped_round(double value, int low, int high) { return std::clamp(static_cast<int>(std::lround(value)), low, high); }

}  // namespace

bool animations_enabled() {
#ifdef Q_OS_WIN
  BOOL enabled = TRUE;
  // SPI_GETCLIENTAREAANIMATION
  if (!SystemParametersInfoW(0x1042, 0, &enabled, 0)) return false;
  return enabled != FALSE;
#else
  return true;
#endif
}

ZorvekSplash::ZorvekSplash(bool motion)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus),
      background_(background_path()),
      logo_(crop_to_visible(QImage(asset_logo_path()))),
      motion_(motion),
      frame_timer_(new QTimer(this)) {
  setObjectName(QStringLiteral("ZorvekSplash"));
  // Lets the desktop show through the shadow and around the rounded corners.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAccessibleName(QStringLiteral("ZORVEK Ridevuz betöltése"));
  setAccessibleDescription(QString::fromUtf8(SPLASH_SUBTITLE));
  // The phase counts from here, so the clock has to run before the first paint reads it.
  clock_.start();
  frame_timer_->setTimerType(Qt::PreciseTimer);
  // With motion off the window is still repainted, but four times a second and with the same phase
  // each time.
  frame_timer_->setInterval(motion_ ? FRAME_INTERVAL_MS : STILL_FRAME_INTERVAL_MS);
  connect(frame_timer_, &QTimer::timeout, this, [this] { update(); });
  frame_timer_->start();
}

QRect ZorvekSplash::centered_geometry(const QRect& available) {
  // The shadow keeps its width at any scale, so it is taken off before the scale is found. An area
  // of 1024 × 768 leaves 901.12 - 36 = 865.12 across, which gives a scale of 0.865, a content of
  // 865 × 519 and a window of 901 × 555. The lower limit of 0.1 keeps the content at 100 × 60 or
  // more, even where that is over 88 % of a tiny area.
  const double width_scale =
      std::max(0.1, (available.width() * 0.88 - SHADOW_TOTAL) / TARGET_CONTENT_SIZE.width());
  const double height_scale =
      std::max(0.1, (available.height() * 0.88 - SHADOW_TOTAL) / TARGET_CONTENT_SIZE.height());
  const double scale = std::min({1.0, width_scale, height_scale});
  const int width = std::max(1, static_cast<int>(std::lround(TARGET_CONTENT_SIZE.width() * scale))) + SHADOW_TOTAL;
  const int height = std::max(1, static_cast<int>(std::lround(TARGET_CONTENT_SIZE.height() * scale))) + SHADOW_TOTAL;
  // floor also rounds down when the window is wider than the area and the difference is negative;
  // a plain cast would round towards zero.
  const int left = available.x() + static_cast<int>(std::floor((available.width() - width) / 2.0));
  const int top = available.y() + static_cast<int>(std::floor((available.height() - height) / 2.0));
  return {left, top, width, height};
}

QString ZorvekSplash::loading_text(double phase) {
  // Phase 0.12 gives one stop, 0.5 gives floor(1.5) = 1 and so two, 0.9 gives three. The remainder
  // turns a phase of exactly 1 back to one stop.
  const int dots = 1 + static_cast<int>(std::floor(3.0 * phase)) % 3;
  return QStringLiteral("Betöltés") + QString(dots, QLatin1Char('.'));
}

double ZorvekSplash::animation_phase() const {
  if (!motion_) return STILL_PHASE;
  // The remainder is taken in whole milliseconds, which keeps the result below 1: after 3000 ms it
  // is 600 / 2400 = 0.25.
  return static_cast<double>(clock_.elapsed() % ANIMATION_PERIOD_MS) / ANIMATION_PERIOD_MS;
}

void ZorvekSplash::show_centered() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    setGeometry(centered_geometry(screen->availableGeometry()));
  } else {
    // Without a screen there is nothing to centre on, so the window gets its full size and no
    // position.
    resize(TARGET_CONTENT_SIZE.width() + SHADOW_TOTAL, TARGET_CONTENT_SIZE.height() + SHADOW_TOTAL);
  }
  show();
  raise();
}

void ZorvekSplash::fade_out(std::function<void()> finished) {
  // fade_ is not cleared when the fade ends, so a later call is ignored as well and its callback
  // does not run.
  if (fade_ != nullptr) return;
  // No more frames are asked for during the fade; only the opacity changes.
  frame_timer_->stop();
  fade_ = new QPropertyAnimation(this, "windowOpacity", this);
  fade_->setDuration(FADE_DURATION_MS);
  fade_->setStartValue(1.0);
  fade_->setEndValue(0.0);
  fade_->setEasingCurve(QEasingCurve::OutCubic);
  // The connection owns the callback from here on, since the fade ends long after this function
  // has returned. An empty callback is allowed.
  connect(fade_, &QPropertyAnimation::finished, this, [finished = std::move(finished)] {
    run_guarded("ZorvekSplash fade", [&finished] {
      if (finished) finished();
    });
  });
  fade_->start();
}

void ZorvekSplash::finish(QWidget* main_window) {
  frame_timer_->stop();
  // This hides the window but does not delete it, as no delete-on-close attribute is set here; the
  // owner still has to destroy it.
  close();
  if (main_window != nullptr) main_window->raise();
}

void ZorvekSplash::paintEvent(QPaintEvent*) {
  run_guarded("ZorvekSplash::paintEvent", [this] {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF surface = QRectF(rect()).adjusted(SHADOW_MARGIN, SHADOW_MARGIN, -SHADOW_MARGIN, -SHADOW_MARGIN);
    painter.setPen(Qt::NoPen);
    // Three translucent layers, widest first, overlap so that the shadow is darkest next to the
    // surface. The widest reaches out 14 pixels and so stays within the margin of 18.
    for (const auto& [grow, alpha] : {std::pair{14, 15}, std::pair{9, 24}, std::pair{4, 36}}) {
      painter.setBrush(QColor(0, 7, 24, alpha));
      painter.drawRoundedRect(surface.adjusted(-grow, -grow, grow, grow), CORNER_RADIUS + grow, CORNER_RADIUS + grow);
    }
    // Read once per frame, so that logo, ring and status text show the same moment.
    const double phase = animation_phase();
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(surface, CORNER_RADIUS, CORNER_RADIUS);
    painter.setClipPath(clip);
    // The helpers below count from the surface's corner, not the window's. The clip was set before
    // this shift, in window coordinates like the surface itself.
    painter.translate(surface.topLeft());
    const QSizeF size = surface.size();
    paint_background(painter, size);
    const double logo_end = paint_logo(painter, size, phase);
    const double rule_y = paint_product_name(painter, size, logo_end);
    paint_loading(painter, size, rule_y, phase);
    // Drops the clip and the shift: the border is given in window coordinates, and half of its
    // line lies outside the clipped surface.
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(61, 213, 222, 78), 1.0));
    painter.drawRoundedRect(surface, CORNER_RADIUS, CORNER_RADIUS);
  });
}

void ZorvekSplash::paint_background(QPainter& painter, const QSizeF& surface) const {
  const double width = surface.width();
  const double height = surface.height();
  if (background_.isNull()) {
    painter.fillRect(QRectF(QPointF(0, 0), surface), QColor(QStringLiteral("#03132B")));
    return;
  }
  // The larger ratio fills the surface without distortion, and the clip cuts off what sticks out.
  // A picture of 1600 × 900 on 1000 × 600 is scaled by 0.667 to 1067 × 600, with about 33 lost on
  // either side.
  const double scale = std::max(width / background_.width(), height / background_.height());
  const QSizeF scaled(background_.width() * scale, background_.height() * scale);
  painter.drawImage(QRectF(QPointF((width - scaled.width()) / 2, (height - scaled.height()) / 2), scaled), background_);
  QRadialGradient vignette(QPointF(0.5 * width, 0.46 * height), 0.72 * width);
  vignette.setColorAt(0.0, QColor(0, 20, 46, 0));
  vignette.setColorAt(0.72, QColor(0, 9, 28, 35));
  vignette.setColorAt(1.0, QColor(0, 5, 20, 118));
  painter.fillRect(QRectF(QPointF(0, 0), surface), vignette);
}

double ZorvekSplash::paint_logo(QPainter& painter, const QSizeF& surface, double phase) const {
  const double width = surface.width();
  // On a surface 600 high the logo starts at 78 and is 156 in size, so the name is placed from 234
  // on.
  const double top = std::max(34.0, 0.13 * surface.height());
  const int logo_size = clamped_round(0.26 * surface.height(), 112, 280);
  // Swings between 0 and 1 once per turn, and with it the glow's radius from 0.78 to 0.83 of the
  // logo size and its alpha from 58 to 80.
  const double pulse = 0.5 + 0.5 * std::sin(TWO_PI * phase);
  const QPointF glow_centre(width / 2, top + 0.52 * logo_size);
  const double glow_radius = logo_size * (0.78 + 0.05 * pulse);
  QRadialGradient glow(glow_centre, glow_radius);
  glow.setColorAt(0.0, QColor(28, 211, 220, static_cast<int>(std::lround(58 + 22 * pulse))));
  glow.setColorAt(0.45, QColor(0, 117, 255, 28));
  glow.setColorAt(1.0, QColor(0, 68, 140, 0));
  painter.setPen(Qt::NoPen);
  painter.setBrush(glow);
  painter.drawEllipse(glow_centre, glow_radius, glow_radius);
  if (!logo_.isNull()) {
    // The longer side fills the square. A wide logo is centred across but keeps to the top of the
    // square.
    const double scale = std::min(static_cast<double>(logo_size) / logo_.width(),
                                  static_cast<double>(logo_size) / logo_.height());
    const QSizeF scaled(logo_.width() * scale, logo_.height() * scale);
    // The logo bobs by up to 2 pixels either way, in whole pixels because of the rounding.
    const QPointF origin(std::round((width - scaled.width()) / 2), std::round(top + 2 * std::sin(TWO_PI * phase)));
    painter.drawImage(QRectF(origin, scaled), logo_);
  }
  // Neither the bobbing nor a missing logo changes this, so the text below stays in place.
  return top + logo_size;
}

double ZorvekSplash::paint_product_name(QPainter& painter, const QSizeF& surface, double logo_end) const {
  const double width = surface.width();
  const double top = logo_end + std::max(11.0, 0.018 * surface.height());
  const int title_size = clamped_round(0.082 * surface.height(), 34, 92);
  const QFont brand = inter(title_size, QFont::DemiBold);
  const QFont product = inter(title_size, QFont::Normal);
  // The product name is drawn in two weights: the maker's word, then the rest with its blank.
  const QString name = QStringLiteral("ZORVEK Ridevuz");
  const qsizetype split = name.indexOf(QLatin1Char(' '));
  const QString brand_text = name.left(split);
  const QString product_text = name.mid(split);
  const double brand_width = QFontMetricsF(brand).horizontalAdvance(brand_text);
  const double product_width = QFontMetricsF(product).horizontalAdvance(product_text);
  // The two parts are measured in their own fonts and centred as one line; the blank counts
  // towards the second.
  const double left = (width - brand_width - product_width) / 2;
  const double baseline = top + title_size;
  painter.setFont(brand);
  painter.setPen(QColor(QStringLiteral("#F7FBFF")));
  painter.drawText(QPointF(left, baseline), brand_text);
  painter.setFont(product);
  painter.setPen(QColor(QStringLiteral("#24CAE2")));
  painter.drawText(QPointF(left + brand_width, baseline), product_text);

  // For the height of 600 the title is 49 pixels, its baseline lies at 245 + 49 = 294 and the rule
  // at about 317.5.
  const double rule_y = baseline + 0.48 * title_size;
  const double length = std::min(360.0, 0.28 * width);
  const double rule_left = (width - length) / 2;
  QLinearGradient rule(rule_left, rule_y, rule_left + length, rule_y);
  rule.setColorAt(0.0, QColor(20, 198, 209, 0));
  rule.setColorAt(0.42, QColor(20, 198, 209, 155));
  rule.setColorAt(0.5, QColor(155, 249, 255, 245));
  rule.setColorAt(0.58, QColor(24, 123, 255, 155));
  rule.setColorAt(1.0, QColor(24, 123, 255, 0));
  painter.fillRect(QRectF(rule_left, rule_y - 1, length, 2), rule);
  return rule_y;
}

void ZorvekSplash::paint_loading(QPainter& painter, const QSizeF& surface, double rule_y, double phase) const {
  const double width = surface.width();
  const double height = surface.height();
  const int subtitle_size = clamped_round(0.026 * height, 14, 27);
  const QRectF subtitle_band(0, rule_y + 22, width, 1.5 * subtitle_size);
  painter.setFont(inter(subtitle_size, QFont::Normal));
  painter.setPen(QColor(211, 229, 239, 218));
  painter.drawText(subtitle_band, Qt::AlignCenter, QString::fromUtf8(SPLASH_SUBTITLE));

  const double radius = std::clamp(0.03 * height, 18.0, 31.0);
  const QPointF centre(width / 2, subtitle_band.bottom() + radius + 34);
  const double pen_width = std::max(5.0, 0.2 * radius);
  const QRectF square(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(18, 103, 156, 105), pen_width));
  painter.drawEllipse(centre, radius, radius);
  QLinearGradient arc(square.topLeft(), square.bottomRight());
  arc.setColorAt(0.0, QColor(QStringLiteral("#17D4D0")));
  arc.setColorAt(1.0, QColor(QStringLiteral("#1680FF")));
  painter.setPen(QPen(QBrush(arc), pen_width, Qt::SolidLine, Qt::RoundCap));
  // drawArc counts sixteenths of a degree, anticlockwise from three o'clock. The start is thus at
  // the top for phase 0 and moves clockwise, and -3760 spans 235 degrees clockwise from there.
  painter.drawArc(square, static_cast<int>(std::lround((90.0 - 360.0 * phase) * 16)), -3760);
  // Here y grows downwards, so a growing angle runs clockwise; less a quarter turn, the dot sits
  // on the arc's start. At phase 0.25 both are at three o'clock.
  const double angle = TWO_PI * phase - std::numbers::pi / 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(QStringLiteral("#7AF5F2")));
  painter.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), 3.2, 3.2);

  const int status_size = clamped_round(0.023 * height, 14, 24);
  painter.setFont(inter(status_size, QFont::Normal));
  painter.setPen(QColor(220, 235, 243, 222));
  painter.drawText(QRectF(0, centre.y() + radius + 18, width, 1.5 * status_size), Qt::AlignCenter, loading_text(phase));
}

}  // namespace zorvek
