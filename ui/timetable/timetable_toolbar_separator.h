#pragma once

#include <QFrame>

namespace zorvek {

// The 1 × 24 px line between groups of controls in the control row.
class TimetableToolbarSeparator : public QFrame {
  Q_OBJECT

 public:
  explicit TimetableToolbarSeparator(QWidget* parent = nullptr);
};

}  // namespace zorvek
