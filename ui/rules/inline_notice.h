#pragma once

#include <QLabel>
#include <QString>

class QTimer;

namespace zorvek {

// The notice line of a list page (object name "DataInlineNotice"): its `tone` ("error",
// "info", "success") selects the look. Error and information notices stay until replaced or
// cleared; transient ones vanish after 5000 ms, or when the owner clears them on hiding.
class InlineNotice : public QLabel {
  Q_OBJECT

 public:
  static constexpr int TRANSIENT_MS = 5000;

  explicit InlineNotice(QWidget* parent = nullptr);

  void show_notice(const QString& text, const QString& tone = QStringLiteral("error"), bool transient = false);
  void clear_notice();
  // Clears the notice when it is a transient one.
  void clear_transient();
  bool transient() const { return transient_; }
  QTimer* timer() const { return timer_; }

 private:
  QTimer* timer_;
  bool transient_ = false;
};

}  // namespace zorvek
