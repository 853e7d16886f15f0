#pragma once

#include <QImage>
#include <QLabel>
#include <QString>

namespace zorvek {

// A guidance picture that fills the width it is given, up to `maximum_width`, keeping its
// proportions; its height follows. A picture that cannot be loaded is replaced by its
// description, so the step it illustrates still reads.
class KretaTimetableGuideImage : public QLabel {
  Q_OBJECT

 public:
  KretaTimetableGuideImage(const QString& path, const QString& description, int maximum_width,
                           QWidget* parent = nullptr);

  bool has_image() const { return !image_.isNull(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void show_scaled(int width);

  QImage image_;
};

}  // namespace zorvek
