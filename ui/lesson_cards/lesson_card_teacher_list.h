#pragma once

#include "ui_system/components/cards.h"

#include <QString>

class QListWidget;

namespace zorvek {

struct ProjectAggregate;

// The card beside the lesson-card table that lists "Összes tanár" and every active teacher
// with their teaching tasks and weekly hours. In the tasks view the current entry chooses the
// teacher whom the table shows and to whom a new task goes.
class LessonCardTeacherList : public SectionCard {
  Q_OBJECT

 public:
  explicit LessonCardTeacherList(QWidget* parent = nullptr);

  // Lists the teachers anew with signals blocked; the current teacher stays current while
  // the list still holds them, else "Összes tanár" becomes current.
  void populate(const ProjectAggregate& project);
  // The current entry's teacher id, or empty for "Összes tanár".
  QString selected_teacher_id() const;
  // The current teacher's name, or empty for "Összes tanár".
  QString selected_teacher_name(const ProjectAggregate& project) const;
  // Makes the entry of the given data ("all" or a teacher id) current, when the list holds it.
  void select_entry(const QString& entry_data);
  // Below full HD the list keeps its least width, so that the table gets the rest.
  void fit_to_page_width(int page_width);

  QListWidget* const list;
};

}  // namespace zorvek
