#pragma once

#include <QMenu>

class QTimer;

namespace zorvek {

// A popup menu holding one panel, for choosing several items in a row: it stays open while the
// user clicks on the panel, and closes once the pointer has been outside it for 120 ms.
class PersistentSelectionMenu : public QMenu {
  Q_OBJECT

 public:
  static constexpr int LEAVE_CLOSE_MS = 120;

  PersistentSelectionMenu(QWidget* panel, QWidget* parent = nullptr);

  QWidget* panel() const { return panel_; }
  QTimer* leave_timer() const { return leave_timer_; }

 protected:
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void close_when_left();

  QWidget* panel_;
  QTimer* leave_timer_;
};

}  // namespace zorvek
