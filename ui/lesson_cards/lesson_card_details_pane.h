#pragma once

#include <QObject>
#include <QStringList>

class QScrollArea;
class QWidget;

namespace zorvek {

class SessionCommands;
class LessonCardManagerModel;
class ZorvekDetailsDrawer;
class ZorvekDetailsPanel;

// The details of the lesson card, task or multi-selection at the table's current row, with
// their actions. At full widths the panel stands in a scroll area beside the table; at compact
// widths it moves into a drawer that opens over the table on request.
class LessonCardDetailsPane : public QObject {
  Q_OBJECT

 public:
  // The panel, its scroll area and the drawer are children of the page.
  LessonCardDetailsPane(SessionCommands& session, const LessonCardManagerModel& model, QWidget* page);

  // Shows the row's first card; the counts and the actions cover the selected cards (the
  // row's when none are selected) and, in the tasks view, one selected task row.
  void show_row(int row, const QStringList& selected_cards, int selected_row_count, bool tasks_view);
  void clear();
  // Moves the panel between the scroll area and the drawer.
  void set_compact(bool compact);
  // Opens the drawer over the table when the panel lives in it.
  void open_over(QWidget* table);
  void follow_page_geometry();

  ZorvekDetailsPanel* const panel;
  // Holds the panel beside the table, so that a low window scrolls the panel rather than
  // squeezing its rows and buttons over each other.
  QScrollArea* const scroll;
  ZorvekDetailsDrawer* const drawer;

 private:
  SessionCommands& session_;
  const LessonCardManagerModel& model_;
  QWidget* const page_;
};

}  // namespace zorvek
