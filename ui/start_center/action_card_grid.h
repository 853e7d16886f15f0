#pragma once

#include <QGridLayout>
#include <QList>

namespace zorvek::start_center {

class ActionCard;

// Lays the start center's ways into work out in one, two or three columns. With two, the
// last card spans the second row so that no half row is left empty.
class ActionCardGrid : public QGridLayout {
  Q_OBJECT

 public:
  explicit ActionCardGrid(QList<ActionCard*> cards);

  void place(int columns);
  // Each card's compact form, for narrow windows.
  void set_cards_compact(bool compact);
  const QList<ActionCard*>& cards() const { return cards_; }

 private:
  QList<ActionCard*> cards_;
};

}  // namespace zorvek::start_center
