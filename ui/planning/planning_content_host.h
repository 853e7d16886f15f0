#pragma once

#include <QFrame>

namespace zorvek {

// The frame under the planning page's centre and right panels, over which the page lays its
// two overlay drawers; it reports each resize so that the page keeps them aligned.
class PlanningContentHost : public QFrame {
  Q_OBJECT

 public:
  explicit PlanningContentHost(QWidget* parent = nullptr);

 signals:
  // After the frame's own resize handling, once per resize event.
  void resized();

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

}  // namespace zorvek
