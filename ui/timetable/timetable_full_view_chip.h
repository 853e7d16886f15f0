#pragma once

#include <QFrame>

class QLabel;

namespace zorvek {

// The chip of the full view: how many active entities of the kind it shows.
class TimetableFullViewChip : public QFrame {
  Q_OBJECT

 public:
  explicit TimetableFullViewChip(QWidget* parent = nullptr);

  void set_summary(const QString& entity_kind, int count);
  QLabel* text_label() const noexcept { return text_; }

 private:
  QLabel* icon_;
  QLabel* text_;
};

}  // namespace zorvek
