// The lesson-card manager page's side of its filters: what the filter bar and the teacher
// list choose goes to the model, and the create action follows the view and the teacher.
#include "editing_session/session_commands.h"
#include "editing_session/lesson_card_manager_model.h"
#include "ui/lesson_cards/lesson_card_filter_bar.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_manager_selection.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"
#include "ui/lesson_cards/lesson_card_teacher_list.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"

#include <QListWidget>

namespace zorvek {

bool LessonCardManagerPage::tasks_view() const { return model->view_mode() != u"cards"; }

void LessonCardManagerPage::apply_filter(void (LessonCardManagerModel::*setter)(const QString&),
                                         const QString& value) {
  selection->remember();
  (model->*setter)(value);
}

void LessonCardManagerPage::populate_filter_options() {
  options_stale_ = false;
  filters->fill_choices(session.commands.project());
  // The picker offers what the list offers, and both keep the teacher that was current.
  const QString remembered = teachers->selected_teacher_id();
  teachers->populate(session.commands.project());
  filters->fill_teacher_picker(session.commands.project(), remembered);
  teacher_list_changed(teachers->list->currentItem());
}

void LessonCardManagerPage::teacher_list_changed(QListWidgetItem* item) {
  const QString teacher_id = item != nullptr ? item->data(Qt::UserRole).toString() : any_filter_value();
  if (tasks_view()) apply_filter(&LessonCardManagerModel::set_teacher_filter, teacher_id);
  // The compact picker shows the same teacher, so a later switch to compact widths shows
  // the teacher that the table is filtered by.
  filters->show_teacher_in_picker(teacher_id);
  sync_create_action();
}

void LessonCardManagerPage::sync_create_action() {
  if (tasks_view()) {
    teachers->setVisible(!compact_);
    filters->compact_teacher_picker->setVisible(compact_);
    filters->teacher_filter->hide();
    const QString teacher_id = teachers->selected_teacher_id();
    apply_filter(&LessonCardManagerModel::set_teacher_filter, teacher_id.isEmpty() ? any_filter_value() : teacher_id);
    const QString name = teachers->selected_teacher_name(session.commands.project());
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
    emit createTaskRequested(teachers->selected_teacher_id());
  } else {
    emit createRequested();
  }
}

void LessonCardManagerPage::reset_filters() {
  selection->remember();
  filters->clear_values();
  model->reset_filters();
  if (tasks_view()) teacher_list_changed(teachers->list->currentItem());
}

}  // namespace zorvek
