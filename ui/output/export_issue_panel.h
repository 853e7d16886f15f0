#pragma once

#include "exporting/preflight_result.h"

#include <QStringList>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace zorvek {

class ExportCardLabels;
class SecondaryButton;

// What keeps the KRÉTA export back: one row per blocker, opened into the lessons it touches,
// and the button that shows the chosen row's lessons in the timetable.
class ExportIssuePanel : public QWidget {
  Q_OBJECT

 public:
  explicit ExportIssuePanel(QWidget* parent = nullptr);

  // The blockers of a preflight, the lessons named by the labels; none without a result.
  // The panel shows itself only when there is a blocker.
  void fill(const ExportPreflightResult* result, const ExportCardLabels* labels);

  QTreeWidget* const tree;
  SecondaryButton* const show_affected_button;

 signals:
  void affectedLessonsRequested(const QStringList& card_ids, const QString& message);

 private:
  void update_affected_button();
  void request_affected_lessons(const QTreeWidgetItem* item);
};

}  // namespace zorvek
