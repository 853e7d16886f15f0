#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <QElapsedTimer>
#include <functional>

class QPropertyAnimation;
class QTimer;

namespace zorvek {

// Whether the system allows client-area animation; true where the platform has no such
// setting.
bool animations_enabled();

// The start-up window: the product name and a loading ring on a rounded surface with a
// shadow. Every animated quantity is a function of animation_phase() alone, so a late frame
// never drifts.
class ZorvekSplash : public QWidget {
  Q_OBJECT

 public:
  static constexpr int FRAME_INTERVAL_MS = 16;
  static constexpr int STILL_FRAME_INTERVAL_MS = 250;
  static constexpr int FADE_DURATION_MS = 320;
  static constexpr QSize TARGET_CONTENT_SIZE{1000, 600};
  static constexpr int SHADOW_MARGIN = 18;
  static constexpr double CORNER_RADIUS = 24.0;
  static constexpr int ANIMATION_PERIOD_MS = 2400;
  static constexpr double STILL_PHASE = 0.12;
  static constexpr const char* SPLASH_SUBTITLE = "Órarendkészítés, ellenőrzések és export egy helyen";

  // `motion` is read once; it defaults to the system's animation setting.
  explicit ZorvekSplash(bool motion = animations_enabled());

  // The window rectangle for an available screen area: the surface at full size, or scaled
  // down to fit 88 % of the area, plus the shadow margins, centred.
  static QRect centered_geometry(const QRect& available);
  // "Betöltés" with one to three full stops, each count for a third of a turn.
  static QString loading_text(double phase);

  // A number from 0 to below 1; constant with motion off.
  double animation_phase() const;
  void show_centered();
  // Fades the window out and then calls `finished`; a second call while fading is ignored.
  void fade_out(std::function<void()> finished);
  // Closes at once and raises the main window.
  void finish(QWidget* main_window);
  QPropertyAnimation* fade_animation() const { return fade_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void paint_background(QPainter& painter, const QSizeF& surface) const;
  double paint_logo(QPainter& painter, const QSizeF& surface, double phase) const;
  double paint_product_name(QPainter& painter, const QSizeF& surface, double top) const;
  void paint_loading(QPainter& painter, const QSizeF& surface, double rule_y, double phase) const;

  QImage background_;
  QImage logo_;
  QElapsedTimer clock_;
  bool motion_;
  QTimer* frame_timer_;
  QPropertyAnimation* fade_ = nullptr;
};

}  // namespace zorvek
