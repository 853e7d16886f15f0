#pragma once

// A paint device that draws nothing and records where each text run and each image would
// stand, in device units: for tests that measure drawn text against the box it belongs to,
// including the parts that a clip would hide.

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <climits>
#include <vector>

namespace zorvek::testing {

struct DrawnText {
  QString text;
  QRectF box;  // its advance from the baseline's start, ascent to descent
};

class RecordingEngine final : public QPaintEngine {
 public:
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override {
    images.push_back(painter()->combinedTransform().mapRect(rect));
  }
  void drawImage(const QRectF& rect, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    images.push_back(painter()->combinedTransform().mapRect(rect));
  }
  void drawTextItem(const QPointF& origin, const QTextItem& item) override {
    const QFontMetricsF metrics(item.font(), paintDevice());
    const QRectF advance(origin.x(), origin.y() - metrics.ascent(), metrics.horizontalAdvance(item.text()),
                         metrics.ascent() + metrics.descent());
    texts.push_back({item.text(), painter()->combinedTransform().mapRect(advance)});
  }
  Type type() const override { return QPaintEngine::User; }

  std::vector<DrawnText> texts;
  std::vector<QRectF> images;
};

// A page of the given size in device units at the given resolution.
class RecordingDevice final : public QPaintDevice {
 public:
  RecordingDevice(int width, int height, int dpi) : width_(width), height_(height), dpi_(dpi) {}

  QPaintEngine* paintEngine() const override { return &engine_; }
  RecordingEngine& engine() const { return engine_; }

 protected:
  int metric(PaintDeviceMetric which) const override {
    switch (which) {
      case PdmWidth: return width_;
      case PdmHeight: return height_;
      case PdmWidthMM: return static_cast<int>(width_ * 25.4 / dpi_);
      case PdmHeightMM: return static_cast<int>(height_ * 25.4 / dpi_);
      case PdmNumColors: return INT_MAX;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return dpi_;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: break;
    }
    return 0;
  }

 private:
  int width_;
  int height_;
  int dpi_;
  mutable RecordingEngine engine_;
};

}  // namespace zorvek::testing
