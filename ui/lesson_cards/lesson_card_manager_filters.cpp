// The lesson-card manager page's side of its filters: what the filter bar and the teacher
// list choose goes to the model, and the create action follows the view and the teacher.
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_manager_model.h"
#include "ui/lesson_cards/lesson_card_filter_bar.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"
#include "ui/lesson_cards/lesson_card_teacher_list.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"

#include <QListWidget>

namespace zorvek {

bool LessonCardManagerPage::tasks_view() const { return model->view_mode() != u"cards"; }

void LessonCardManagerPage::apply_filter(void (LessonCardManagerModel::*setter)(const QString&),
                                         const QString& value) {
  remember_selected();
  (model->*setter)(value);
}

void LessonCardManagerPage::apply_combo_filter(ComboField* combo) {
  const QString value = LessonCardFilterBar::value_of(combo);
  if (combo == filters->location_filter) {
    apply_filter(&LessonCardManagerModel::set_location_filter, value);
  } else if (combo == filters->source_filter) {
    apply_filter(&LessonCardManagerModel::set_source_filter, value);
  } else if (combo == filters->target_filter) {
    apply_filter(&LessonCardManagerModel::set_target_filter, value);
  } else if (combo == filters->subject_filter) {
    apply_filter(&LessonCardManagerModel::set_subject_filter, value);
  } else if (combo == filters->teacher_filter) {
    // In the tasks view the teacher list, not this combo, chooses the teacher.
    if (!tasks_view()) apply_filter(&LessonCardManagerModel::set_teacher_filter, value);
  } else if (combo == filters->week_filter) {
    apply_filter(&LessonCardManagerModel::set_week_filter, value);
  }
}

void LessonCardManagerPage::populate_filter_options() {
  options_stale_ = false;
  filters->fill_choices(session.project());
  // A combo that no longer offers the value the model filters by shows "Minden …": the model
  // follows what is shown, so the table never filters on a value nobody can see.
  const QString target = LessonCardFilterBar::value_of(filters->target_filter);
  if (model->target_filter() != target) apply_filter(&LessonCardManagerModel::set_target_filter, target);
  const QString subject = LessonCardFilterBar::value_of(filters->subject_filter);
  if (model->subject_filter() != subject) apply_filter(&LessonCardManagerModel::set_subject_filter, subject);
  const QString teacher = LessonCardFilterBar::value_of(filters->teacher_filter);
  if (!tasks_view() && model->teacher_filter() != teacher) {
    apply_filter(&LessonCardManagerModel::set_teacher_filter, teacher);
  }
  populate_teacher_list();
}

void LessonCardManagerPage::populate_teacher_list() {
  const QString remembered = selected_teacher_id();
  teachers->populate(session.project());
  filters->fill_teacher_picker(session.project(), remembered);
  teacher_list_changed(teachers->list->currentItem());
}

void LessonCardManagerPage::compact_teacher_changed() {
  teachers->select_entry(LessonCardFilterBar::value_of(filters->compact_teacher_picker));
}

void LessonCardManagerPage::teacher_list_changed(QListWidgetItem* item) {
  const QString teacher_id = item != nullptr ? item->data(Qt::UserRole).toString() : any_filter_value();
  if (tasks_view()) apply_filter(&LessonCardManagerModel::set_teacher_filter, teacher_id);
  // The compact picker shows the same teacher, so a later switch to compact widths shows
  // the teacher that the table is filtered by.
  filters->show_teacher_in_picker(teacher_id);
  sync_create_action();
}

QString LessonCardManagerPage::selected_teacher_id() const { return teachers->selected_teacher_id(); }

QString LessonCardManagerPage::selected_teacher_name() const {
  const Teacher* teacher = session.project().teachers.find(selected_teacher_id());
  return teacher != nullptr ? teacher->name : QString();
}

void LessonCardManagerPage::sync_create_action() {
  if (tasks_view()) {
    teachers->setVisible(!compact_);
    filters->compact_teacher_picker->setVisible(compact_);
    filters->teacher_filter->hide();
    const QString teacher_id = selected_teacher_id();
    apply_filter(&LessonCardManagerModel::set_teacher_filter, teacher_id.isEmpty() ? any_filter_value() : teacher_id);
    const QString name = selected_teacher_name();
    create_button->setText(name.isEmpty() ? QStringLiteral("Új óra") : QStringLiteral("Új óra · %1").arg(name));
    create_button->setToolTip(name.isEmpty() ? QStringLiteral("A tanárt a megnyíló ablakban választhatod ki")
                                             : QStringLiteral("Tanár, tantárgy, osztály vagy csoport és heti óraszám "
                                                              "megadása"));
    create_button->setAccessibleName(QStringLiteral("Új tanítási feladat létrehozása"));
  } else {
    teachers->hide();
    filters->compact_teacher_picker->hide();
    filters->teacher_filter->show();
    apply_filter(&LessonCardManagerModel::set_teacher_filter, LessonCardFilterBar::value_of(filters->teacher_filter));
    create_button->setText(QStringLiteral("Új órakártya"));
    create_button->setToolTip(QStringLiteral("Egyetlen különleges kézi órakártya létrehozása"));
    create_button->setAccessibleName(QStringLiteral("Új egyedi órakártya létrehozása"));
  }
  create_button->show();
  create_button->setEnabled(true);
}

void LessonCardManagerPage::create_current_view() {
  if (tasks_view()) {
    emit createTaskRequested(selected_teacher_id());
  } else {
    emit createRequested();
  }
}

void LessonCardManagerPage::apply_sort() {
  const QVariant column = filters->sort_combo->currentData();
  table->sortByColumn(column.isValid() ? column.toInt() : 0, Qt::AscendingOrder);
}

void LessonCardManagerPage::reset_filters() {
  remember_selected();
  filters->clear_values();
  model->reset_filters();
  if (tasks_view()) teacher_list_changed(teachers->list->currentItem());
}

}  // namespace zorvek
