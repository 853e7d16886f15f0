// The lesson-card manager page's filter options, teacher list, create action, menu of
// further filters, sort and reset.
#include "sorting/hungarian_natural_key.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_manager_model.h"
#include "ui/lesson_cards/bounded_filter_menu.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"
#include "ui/lesson_cards/lesson_card_teacher_metrics.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/text_fields.h"

#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

namespace zorvek {

namespace {

const QString ALL = QStringLiteral("all");

struct Choice {
  QString data;
  QString label;
  HungarianSortKey key;
};

// Every list of names that the user reads follows Hungarian alphabetical order ("9.A"
// before "10.A", "Á" right after "A"); equal names fall back to their data.
void sort_choices(std::vector<Choice>& choices) {
  std::sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
    return std::tie(a.key, a.data) < std::tie(b.key, b.data);
  });
}

void add_choice(std::vector<Choice>& choices, QSet<QString>& seen, const QString& data, const QString& label) {
  if (seen.contains(data)) return;
  seen.insert(data);
  choices.push_back({.data = data, .label = label, .key = hungarian_natural_key(label)});
}

// Fills a combo with signals blocked: the "all" entry, then the choices; the remembered data
// stays selected while it is offered.
void fill_combo(ComboField* combo, const QString& all_label, const std::vector<Choice>& choices,
                const QString& remembered) {
  const QSignalBlocker blocker(combo);
  combo->clear();
  combo->addItem(all_label, ALL);
  for (const Choice& choice : choices) combo->addItem(choice.label, choice.data);
  const int found = combo->findData(remembered);
  combo->setCurrentIndex(found >= 0 ? found : 0);
}

QString combo_data(const ComboField* combo) {
  const QVariant data = combo->currentData();
  return data.isValid() ? data.toString() : ALL;
}

// The active teachers by Hungarian name order, then id.
std::vector<const Teacher*> active_teachers(const ProjectAggregate& project) {
  std::vector<std::pair<HungarianSortKey, const Teacher*>> keyed;
  for (const auto& [id, teacher] : project.teachers) {
    if (teacher.active) keyed.emplace_back(hungarian_natural_key(teacher.name), &teacher);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first, a.second->id) < std::tie(b.first, b.second->id);
  });
  std::vector<const Teacher*> teachers;
  teachers.reserve(keyed.size());
  for (const auto& entry : keyed) teachers.push_back(entry.second);
  return teachers;
}

}  // namespace

bool LessonCardManagerPage::tasks_view() const { return model->view_mode() != u"cards"; }

void LessonCardManagerPage::apply_filter(void (LessonCardManagerModel::*setter)(const QString&),
                                         const QString& value) {
  remember_selected();
  (model->*setter)(value);
}

void LessonCardManagerPage::apply_combo_filter(ComboField* combo) {
  const QString value = combo_data(combo);
  if (combo == location_filter) {
    apply_filter(&LessonCardManagerModel::set_location_filter, value);
  } else if (combo == source_filter) {
    apply_filter(&LessonCardManagerModel::set_source_filter, value);
  } else if (combo == target_filter) {
    apply_filter(&LessonCardManagerModel::set_target_filter, value);
  } else if (combo == subject_filter) {
    apply_filter(&LessonCardManagerModel::set_subject_filter, value);
  } else if (combo == teacher_filter) {
    // In the tasks view the teacher list, not this combo, chooses the teacher.
    if (!tasks_view()) apply_filter(&LessonCardManagerModel::set_teacher_filter, value);
  } else if (combo == week_filter) {
    apply_filter(&LessonCardManagerModel::set_week_filter, value);
  }
}

void LessonCardManagerPage::populate_filter_options() {
  options_stale_ = false;
  const ProjectAggregate& project = session.project();
  const QString target_data = combo_data(target_filter);
  const QString subject_data = combo_data(subject_filter);
  const QString teacher_data = combo_data(teacher_filter);
  std::vector<Choice> targets;
  std::vector<Choice> subjects;
  std::vector<Choice> teachers;
  QSet<QString> seen_targets;
  QSet<QString> seen_subjects;
  QSet<QString> seen_teachers;
  for (const auto& [id, card] : project.lesson_cards) {
    const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr;
    if (group != nullptr) {
      add_choice(targets, seen_targets, QStringLiteral("group:") + group->id, group->name);
    } else {
      for (const QString& class_id : card.all_class_ids()) {
        if (const NamedEntity* school_class = project.classes.find(class_id)) {
          add_choice(targets, seen_targets, QStringLiteral("class:") + class_id, school_class->name);
        }
      }
    }
    if (const NamedEntity* subject = project.subjects.find(card.subject_id)) {
      add_choice(subjects, seen_subjects, subject->id, subject->name);
    }
    for (const QString& teacher_id : card.all_teacher_ids()) {
      if (const Teacher* teacher = project.teachers.find(teacher_id)) {
        add_choice(teachers, seen_teachers, teacher->id, teacher->name);
      }
    }
  }
  for (std::vector<Choice>* choices : {&targets, &subjects, &teachers}) sort_choices(*choices);
  fill_combo(target_filter, QStringLiteral("Minden osztály/csoport"), targets, target_data);
  fill_combo(subject_filter, QStringLiteral("Minden tantárgy"), subjects, subject_data);
  fill_combo(teacher_filter, QStringLiteral("Minden tanár"), teachers, teacher_data);
  // A combo that no longer offers the value the model filters by shows "Minden …": the model
  // follows what is shown, so the table never filters on a value nobody can see.
  if (model->target_filter() != combo_data(target_filter)) {
    apply_filter(&LessonCardManagerModel::set_target_filter, combo_data(target_filter));
  }
  if (model->subject_filter() != combo_data(subject_filter)) {
    apply_filter(&LessonCardManagerModel::set_subject_filter, combo_data(subject_filter));
  }
  if (!tasks_view() && model->teacher_filter() != combo_data(teacher_filter)) {
    apply_filter(&LessonCardManagerModel::set_teacher_filter, combo_data(teacher_filter));
  }
  populate_teacher_list();
}

void LessonCardManagerPage::populate_teacher_list() {
  const QString remembered = selected_teacher_id();
  const ProjectAggregate& project = session.project();
  const QHash<QString, TeacherTaskLoad> loads = teacher_loads(project);
  const std::vector<const Teacher*> teachers = active_teachers(project);
  QStringList active_ids;
  for (const Teacher* teacher : teachers) active_ids << teacher->id;
  {
    const QSignalBlocker blocker(teacher_list);
    teacher_list->clear();
    auto* all = new QListWidgetItem(
        QStringLiteral("Összes tanár\n%1").arg(teacher_metric_text(loads, active_ids)), teacher_list);
    all->setData(Qt::UserRole, ALL);
    all->setToolTip(QStringLiteral("Minden tanár tanítási feladata"));
    int current = 0;
    for (const Teacher* teacher : teachers) {
      const QString metric = teacher_metric_text(loads, {teacher->id});
      auto* item = new QListWidgetItem(QStringLiteral("%1\n%2").arg(teacher->name, metric), teacher_list);
      item->setData(Qt::UserRole, teacher->id);
      item->setToolTip(QStringLiteral("%1 · %2").arg(teacher->name, metric));
      if (!remembered.isEmpty() && teacher->id == remembered) current = teacher_list->count() - 1;
    }
    teacher_list->setCurrentRow(current);
  }
  sync_compact_teacher_picker(remembered);
  teacher_list_changed(teacher_list->currentItem());
}

void LessonCardManagerPage::sync_compact_teacher_picker(const QString& teacher_id) {
  const QSignalBlocker blocker(compact_teacher_picker);
  compact_teacher_picker->clear();
  compact_teacher_picker->addItem(QStringLiteral("Összes tanár"), ALL);
  for (const Teacher* teacher : active_teachers(session.project())) {
    compact_teacher_picker->addItem(teacher->name, teacher->id);
  }
  const int found = compact_teacher_picker->findData(teacher_id.isEmpty() ? ALL : teacher_id);
  compact_teacher_picker->setCurrentIndex(found >= 0 ? found : 0);
}

void LessonCardManagerPage::compact_teacher_changed() {
  const QString wanted = combo_data(compact_teacher_picker);
  for (int row = 0; row < teacher_list->count(); ++row) {
    if (teacher_list->item(row)->data(Qt::UserRole).toString() == wanted) {
      teacher_list->setCurrentRow(row);
      return;
    }
  }
}

void LessonCardManagerPage::teacher_list_changed(QListWidgetItem* item) {
  const QString teacher_id = item != nullptr ? item->data(Qt::UserRole).toString() : ALL;
  if (tasks_view()) apply_filter(&LessonCardManagerModel::set_teacher_filter, teacher_id);
  // The compact picker shows the same teacher, so a later switch to compact widths shows
  // the teacher that the table is filtered by.
  {
    const QSignalBlocker blocker(compact_teacher_picker);
    const int found = compact_teacher_picker->findData(teacher_id);
    if (found >= 0) compact_teacher_picker->setCurrentIndex(found);
  }
  sync_create_action();
}

QString LessonCardManagerPage::selected_teacher_id() const {
  const QListWidgetItem* item = teacher_list->currentItem();
  if (item == nullptr) return {};
  const QString id = item->data(Qt::UserRole).toString();
  return id == ALL ? QString() : id;
}

QString LessonCardManagerPage::selected_teacher_name() const {
  const Teacher* teacher = session.project().teachers.find(selected_teacher_id());
  return teacher != nullptr ? teacher->name : QString();
}

void LessonCardManagerPage::sync_create_action() {
  if (tasks_view()) {
    teacher_list_card->setVisible(!compact_);
    compact_teacher_picker->setVisible(compact_);
    teacher_filter->hide();
    const QString teacher_id = selected_teacher_id();
    apply_filter(&LessonCardManagerModel::set_teacher_filter, teacher_id.isEmpty() ? ALL : teacher_id);
    const QString name = selected_teacher_name();
    create_button->setText(name.isEmpty() ? QStringLiteral("Új óra") : QStringLiteral("Új óra · %1").arg(name));
    create_button->setToolTip(name.isEmpty() ? QStringLiteral("A tanárt a megnyíló ablakban választhatod ki")
                                             : QStringLiteral("Tanár, tantárgy, osztály vagy csoport és heti óraszám "
                                                              "megadása"));
    create_button->setAccessibleName(QStringLiteral("Új tanítási feladat létrehozása"));
  } else {
    teacher_list_card->hide();
    compact_teacher_picker->hide();
    teacher_filter->show();
    apply_filter(&LessonCardManagerModel::set_teacher_filter, combo_data(teacher_filter));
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

void LessonCardManagerPage::rebuild_more_filters_menu() {
  // The submenus of the last opening go with their entries.
  for (QMenu* previous : more_filters_menu->findChildren<BoundedFilterMenu*>(Qt::FindDirectChildrenOnly)) {
    previous->deleteLater();
  }
  more_filters_menu->clear();
  const std::pair<const char*, ComboField*> submenus[] = {
      {"Osztály / csoport", target_filter}, {"Tantárgy", subject_filter}, {"Tanár", teacher_filter},
      {"Forrás", source_filter},           {"Hétmód", week_filter},      {"Rendezés", sort_combo}};
  for (const auto& [title, field] : submenus) {
    more_filters_menu->addMenu(new BoundedFilterMenu(QString::fromUtf8(title), field, more_filters_menu));
  }
  more_filters_menu->addSeparator();
  more_filters_menu->addAction(QStringLiteral("Szűrők törlése"), this,
                               [this] { guarded("reset from menu", [this] { reset_filters(); }); });
}

void LessonCardManagerPage::apply_sort() {
  const QVariant column = sort_combo->currentData();
  table->sortByColumn(column.isValid() ? column.toInt() : 0, Qt::AscendingOrder);
}

void LessonCardManagerPage::reset_filters() {
  remember_selected();
  {
    const QSignalBlocker search_blocker(search);
    search->clear();
  }
  for (ComboField* field :
       {location_filter, source_filter, target_filter, subject_filter, teacher_filter, week_filter}) {
    const QSignalBlocker blocker(field);
    field->setCurrentIndex(0);
  }
  model->reset_filters();
  if (tasks_view()) teacher_list_changed(teacher_list->currentItem());
}

}  // namespace zorvek
