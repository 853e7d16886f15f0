#pragma once

#include "ui_system/components/data_table.h"

#include <QList>

namespace zorvek {

// The kit's data table with the lesson-card manager's keys: Escape clears the selection,
// Return and Enter ask for the activation of the selection (also with nothing selected),
// and Space on the planning column toggles it like a click on its box.
//
// The table lays out its own columns whenever its width changes: the fixed columns keep their
// widths, the title, target and teacher columns share the rest and are never narrower than
// their header. Where the room is too small for that, the source and week columns (both are
// also in the details panel and in each row's tooltip) give way first; where even that is not
// enough, every column keeps its least width and the table scrolls sideways. A cell too narrow
// for its text shortens it with an ellipsis; the row's tooltip holds it whole.
class LessonCardManagerTable : public ZorvekDataTable {
  Q_OBJECT

 public:
  // The columns that share the spare width, and the columns that give way first.
  static const QList<int> FLEXIBLE_COLUMNS;
  static const QList<int> OPTIONAL_COLUMNS;

  explicit LessonCardManagerTable(QWidget* parent = nullptr);

  // At compact widths the optional columns stay hidden whatever the room.
  void set_compact(bool compact);
  // Fits the columns to the table's width as described above.
  void fit_columns();

 signals:
  void editRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The width that the longest word of the column's rows in view needs, with the cell's frame:
  // the least that shows them, broken between words.
  int longest_word_width(int column) const;

  bool compact_ = false;
};

}  // namespace zorvek
