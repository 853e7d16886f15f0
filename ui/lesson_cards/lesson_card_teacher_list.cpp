// The lesson-card manager's teacher list.
#include "ui/lesson_cards/lesson_card_teacher_list.h"

#include "domain/project_aggregate.h"
#include "ui/lesson_cards/lesson_card_filter_bar.h"
#include "ui/lesson_cards/lesson_card_teacher_metrics.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zorvek {

// The list is created in the initializer because its pointer is const; it is public so that others
// can connect to its signals.
LessonCardTeacherList::LessonCardTeacherList(QWidget* parent)
    : SectionCard(parent), list(new QListWidget(this)) {
  setObjectName(QStringLiteral("LessonCardTeacherListCard"));
  auto* layout = vertical_box(this, {12, 12, 12, 12}, 8);
  auto* title = named_label(QStringLiteral("Tanárok"), QStringLiteral("SectionTitle"), this);
  auto* helper = named_label(QStringLiteral("Válassz tanárt, majd add hozzá a tanítási feladatát."),
                             QStringLiteral("HelperText"), this, true);
  list->setObjectName(QStringLiteral("LessonCardTeacherList"));
  list->setAccessibleName(QStringLiteral("Tanárok tanítási feladatok szerint"));
  list->setAccessibleDescription(
      QStringLiteral("Fel és le nyíllal választhatsz tanárt. Az új feladat a kiválasztott tanárhoz készül."));
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setMinimumWidth(205);
  list->setMaximumWidth(250);
  layout->addWidget(title);
  layout->addWidget(helper);
  layout->addWidget(list, 1);
}

void LessonCardTeacherList::populate(const ProjectAggregate& project) {
  // This has to be read before the list is cleared, since clearing drops the current item. It is
  // empty when the entry for all teachers was current.
  const QString remembered = selected_teacher_id();
  const QHash<QString, TeacherTaskLoad> loads = teacher_loads(project);
  const std::vector<const Teacher*> teachers = active_teachers(project);
  QStringList active_ids;
  for (const Teacher* teacher : teachers) active_ids << teacher->id;
  // Clearing and choosing the row again would otherwise report changes of the current entry
  // halfway through the rebuild. The final choice is silent too, so a caller that depends on the
  // teacher must ask for selected_teacher_id afterwards.
  const QSignalBlocker blocker(list);
  list->clear();
  // An item constructed with the list as its parent appends itself and belongs to the list, so no
  // addItem or delete follows.
  auto* all = new QListWidgetItem(QStringLiteral("Összes tanár\n%1").arg(all_teachers_metric_text(project, active_ids)), list);
  all->setData(Qt::UserRole, any_filter_value());
  all->setToolTip(QStringLiteral("Minden tanár tanítási feladata"));
  // Row 0 is the entry for all teachers, which stays the choice when the remembered teacher is
  // gone or no longer active.
  int current = 0;
  for (const Teacher* teacher : teachers) {
    const QString metric = teacher_metric_text(loads, {teacher->id});
    auto* item = new QListWidgetItem(QStringLiteral("%1\n%2").arg(teacher->name, metric), list);
    item->setData(Qt::UserRole, teacher->id);
    item->setToolTip(QStringLiteral("%1 · %2").arg(teacher->name, metric));
    // The new item is already in the list, so its row is the count less one: for the second
    // teacher the count is 3 and the row is 2.
    if (!remembered.isEmpty() && teacher->id == remembered) current = list->count() - 1;
  }
  list->setCurrentRow(current);
}

// The marker stored on the first entry is turned into an empty id here, so callers need not know
// the filter's special value.
QString LessonCardTeacherList::selected_teacher_id() const {
  const QListWidgetItem* item = list->currentItem();
  if (item == nullptr) return {};
  const QString id = item->data(Qt::UserRole).toString();
  return id == any_filter_value() ? QString() : id;
}

// The name comes from the project rather than from the item, whose text also carries the metric on
// a second line.
QString LessonCardTeacherList::selected_teacher_name(const ProjectAggregate& project) const {
  const Teacher* teacher = project.teachers.find(selected_teacher_id());
  return teacher != nullptr ? teacher->name : QString();
}

// The comparison uses the raw stored data, so the entry for all teachers is found by
// any_filter_value(), not by the empty id that selected_teacher_id returns. Signals are not
// blocked here: a real change of row is announced. Without a match the current entry stays.
void LessonCardTeacherList::select_entry(const QString& entry_data) {
  for (int row = 0; row < list->count(); ++row) {
    if (list->item(row)->data(Qt::UserRole).toString() == entry_data) {
      list->setCurrentRow(row);
      return;
    }
  }
}

// At 1599 pixels the maximum equals the minimum of 205, which fixes the width; from 1600 on the
// list may grow to 250.
void LessonCardTeacherList::fit_to_page_width(int page_width) {
  list->setMaximumWidth(page_width < 1600 ? list->minimumWidth() : 250);
}

}  // namespace zorvek
