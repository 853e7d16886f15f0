#pragma once

#include <QObject>
#include <QString>

class QAction;

namespace zorvek {

class IconButton;
class LessonCardModel;

// The two switches for the cards excluded from planning: the entry of the category menu and
// the button of the drawer's relation row. Either one shows or hides those cards in the card
// model; both tell how many there are and whether they are shown.
class PlanningExclusionToggles : public QObject {
  Q_OBJECT

 public:
  PlanningExclusionToggles(LessonCardModel& model, QAction& action, IconButton& button);

  void refresh();
  // The state in words, e.g. "2 kizárt kártya elrejtve".
  QString hint() const;

 private:
  LessonCardModel& model_;
  QAction& action_;
  IconButton& button_;
};

}  // namespace zorvek
