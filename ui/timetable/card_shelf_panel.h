#pragma once

#include <QFrame>

namespace zorvek {

// What the panel containers need of a card shelf: its physical card count, its compact
// drawer form and the requests of its buttons. The lesson card panel is the one shelf; the
// seam keeps the containers free of the session.
class CardShelfPanel : public QFrame {
  Q_OBJECT

 public:
  using QFrame::QFrame;

  // The cards listed, every stack counted by its members.
  virtual int visible_card_count() const = 0;
  virtual void set_compact_drawer_mode(bool compact) = 0;

 signals:
  void collapseRequested();
  void countChanged(int count);
  void heightCycleRequested();
};

}  // namespace zorvek
