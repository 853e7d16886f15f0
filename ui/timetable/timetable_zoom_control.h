#pragma once

#include <QFrame>
#include <QString>
#include <QToolButton>

class QLabel;
class QSlider;

namespace zorvek {

// The minus and plus button of the zoom control; it draws its glyph with straight strokes
// so that it sits the same on every font.
class ZoomStepButton : public QToolButton {
 public:
  // The glyph sits this far above the button's centre, where it looks centred beside the
  // slider's handle.
  static constexpr double GLYPH_VERTICAL_OFFSET = -4.5;

  // `operation` is "minus" or "plus".
  ZoomStepButton(const QString& operation, QWidget* parent = nullptr);

  const QString& operation() const noexcept { return operation_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString operation_;
};

// The zoom of both timetable views, in whole percent: minus, slider, value, plus. It only
// changes how the timetables are shown and stores nothing, so every start begins at 100 %.
class TimetableZoomControl : public QFrame {
  Q_OBJECT

 public:
  static constexpr int MINIMUM = 60;
  static constexpr int MAXIMUM = 160;
  static constexpr int STEP = 10;
  static constexpr int DEFAULT = 100;

  explicit TimetableZoomControl(QWidget* parent = nullptr);

  int zoom() const;
  // Bounded to 60..160 and snapped to the nearest multiple of ten (a half to the even one).
  void set_zoom(int percent);
  void reset_zoom();

  ZoomStepButton* zoom_out_button() const noexcept { return zoom_out_; }
  ZoomStepButton* zoom_in_button() const noexcept { return zoom_in_; }
  QSlider* slider() const noexcept { return slider_; }
  QLabel* value_label() const noexcept { return value_; }

 signals:
  void zoomChanged(int percent);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void value_changed(int percent);
  void update_buttons(int percent);

  ZoomStepButton* zoom_out_;
  QSlider* slider_;
  QLabel* value_;
  ZoomStepButton* zoom_in_;
};

}  // namespace zorvek
