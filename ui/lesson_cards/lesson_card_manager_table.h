#pragma once

#include "ui_system/components/data_table.h"

namespace zorvek {

// The kit's data table with the lesson-card manager's keys: Escape clears the selection,
// Return and Enter ask for the activation of the selection (also with nothing selected),
// and Space on the planning column toggles it like a click on its box.
class LessonCardManagerTable : public ZorvekDataTable {
  Q_OBJECT

 public:
  explicit LessonCardManagerTable(QWidget* parent = nullptr);

 signals:
  void editRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zorvek
