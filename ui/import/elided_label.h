#pragma once

#include <QLabel>
#include <QString>

namespace zorvek {

// A one-line label that cuts its text with an ellipsis to the width it is given and keeps the
// whole text in its tool tip, for descriptions too long for the row they sit in.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

  // Hides QLabel::setText on purpose: the base label only ever receives the shortened text.
  void setText(const QString& text);
  QString fullText() const { return full_text_; }

  // Only the ellipsis is needed, so a layout can narrow the label again after it grew.
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh_shown_text();

  QString full_text_;
};

}  // namespace zorvek
