#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QAction;
class QWidget;

namespace zorvek {

class IconButton;
class LessonCardModel;
class SearchField;

// The search row of the side panel: the search field and the menu of card categories, which
// also holds the switch for the cards excluded from planning. Both filter the card model.
class LessonCardSearchBar : public QObject {
  Q_OBJECT

 public:
  // The row is made in the panel; the search field, which the panel exposes, moves into it.
  LessonCardSearchBar(QWidget& panel, SearchField& search, LessonCardModel& model);

  QWidget* row() const noexcept { return row_; }
  IconButton* filter_button() const noexcept { return filter_button_; }
  // The category entries of the menu by key; the exclusion switch among them.
  QAction* category_action(const QString& key) const { return category_actions_.value(key); }
  QAction* excluded_action() const noexcept { return excluded_action_; }

  void reset_category();
  // The counts of the category entries and the summary of the filter button, which ends with
  // the state of the excluded cards in words.
  void refresh(const QString& exclusion_hint);

 private:
  LessonCardModel& model_;
  QWidget* row_ = nullptr;
  IconButton* filter_button_ = nullptr;
  QHash<QString, QAction*> category_actions_;
  QAction* excluded_action_ = nullptr;
};

}  // namespace zorvek
