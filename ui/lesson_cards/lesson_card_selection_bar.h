#pragma once

#include <QFrame>

class QLabel;

namespace zorvek {

class PrimaryButton;
class SecondaryButton;

// The bar over the lesson-card table while more than one card is selected: how many are
// selected, and the bulk edit, the structure from the selection, the parallel groups and
// the clearing of the selection.
class LessonCardSelectionBar : public QFrame {
  Q_OBJECT

 public:
  explicit LessonCardSelectionBar(QWidget* parent = nullptr);

  // The count line: several tasks, several cards, or the cards of one task row.
  void show_count(int selected_rows, int selected_cards, bool task_selection);
  // "Párhuzamosan tartandó", or the linking of A/B pairs when the groups form such a bundle.
  void offer_parallel(bool visible, bool enabled, bool bundle);
  // The structure made of the selected cards, enabled when they can form one.
  void offer_structure(bool visible, bool compatible);

  QLabel* selection_label = nullptr;
  PrimaryButton* selection_bulk = nullptr;
  SecondaryButton* selection_structure = nullptr;
  SecondaryButton* selection_parallel = nullptr;
  SecondaryButton* selection_clear = nullptr;
};

}  // namespace zorvek
