#pragma once

#include <QFrame>

class QLabel;

namespace zorvek {

class SecondaryButton;
struct ProjectAggregate;

// The strip of counts above the lesson-card filters (all, placed, unplaced, imported cards)
// with the bulk edit of the cards that the filters let through.
class LessonCardManagerSummary : public QFrame {
  Q_OBJECT

 public:
  explicit LessonCardManagerSummary(QWidget* parent = nullptr);

  // The project's counts and how many cards the filters currently let through.
  void show_counts(const ProjectAggregate& project, int visible_cards);

  QLabel* metric_total = nullptr;
  QLabel* metric_placed = nullptr;
  QLabel* metric_unplaced = nullptr;
  QLabel* metric_imported = nullptr;
  SecondaryButton* bulk_button = nullptr;
};

}  // namespace zorvek
