// The lesson-card manager's filter bar: its widgets, the options it offers and its menu of
// further filters.
#include "ui/lesson_cards/lesson_card_filter_bar.h"

#include "domain/project_aggregate.h"
#include "editing_session/lesson_card_manager_model.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/lesson_cards/bounded_filter_menu.h"
#include "ui/lesson_cards/lesson_card_teacher_metrics.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/flow_layout.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/text_fields.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QSet>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace zorvek {

namespace {

// Turns the choices made in the search field and the combos into filters on the model, and refills
// those combos from the project's cards. The combos are the shared state: a change to one runs
// through apply_combo() and apply(), which announces the change before the model's setter runs.
// Refilling and clearing work with signals blocked, so there the model is brought into line by an
// explicit call, either here or by the owner of the bar. The compact menu is built over the same
// combos, which therefore keep their values while they are hidden. The view, the sort and the
// compact teacher picker are not connected here, and their owner has to listen to them.
struct Choice {
  QString data;
  QString label;
  HungarianSortKey key;
};

// Every list of names that the user reads follows Hungarian alphabetical order ("9.A"
// before "10.A", "Á" right after "A"); equal names fall back to their data.
void sort_choices(std::vector<Choice>& choices) {
  // The data breaks ties, so two teachers with the same name but different ids get a fixed order
  // however the cards are stored.
  std::sort(choices.begin(), choices.end(), [](const Choice& a, const Choice& b) {
    return std::tie(a.key, a.data) < std::tie(b.key, b.data);
  });
}

// Duplicates are judged by data, not by label: a second card of the same subject adds nothing,
// while two classes that share a name both stay. The sort key is computed once here instead of in
// each comparison of the sort.
void add_choice(std::vector<Choice>& choices, QSet<QString>& seen, const QString& data, const QString& label) {
  if (seen.contains(data)) return;
  seen.insert(data);
  choices.push_back({.data = data, .label = label, .key = hungarian_natural_key(label)});
}

// Fills a combo with signals blocked: the "all" entry, then the choices; the remembered data
// stays selected while it is offered.
void fill_combo(ComboField* combo, const QString& all_label, const std::vector<Choice>& choices,
                const QString& remembered) {
  // clear() and the first addItem() both move the current index. Unblocked, a refill would reach
  // apply_combo() and overwrite the model's filter halfway through.
  const QSignalBlocker blocker(combo);
  combo->clear();
  combo->addItem(all_label, any_filter_value());
  for (const Choice& choice : choices) combo->addItem(choice.label, choice.data);
  // Entry 0 carries "all", so a remembered "all" finds itself there, and a value that is no longer
  // offered falls back to the same entry.
  const int found = combo->findData(remembered);
  combo->setCurrentIndex(found >= 0 ? found : 0);
}

// Combos whose content depends on the project are made without entries, and value_of() reads such
// a combo as "all" until fill_choices() has run. The data is a QVariant because the filters carry
// strings while the sort combo carries column numbers.
ComboField* filter_combo(QWidget* parent, int minimum_width, const QString& accessible_name,
                         const QList<std::pair<QString, QVariant>>& entries = {}) {
  auto* field = new ComboField(parent);
  field->setMinimumWidth(minimum_width);
  field->setAccessibleName(accessible_name);
  for (const auto& [label, data] : entries) field->addItem(label, data);
  return field;
}

}  // namespace

// The widgets are built before anything is connected: connect_filters() dereferences them, and the
// index changes caused by their first entries must not reach the model.
LessonCardFilterBar::LessonCardFilterBar(LessonCardManagerModel& model, QWidget* parent)
    : QFrame(parent), model_(model) {
  setObjectName(QStringLiteral("LessonCardManagerFilters"));
  auto* rows = vertical_box(this, {12, 10, 12, 10}, 8);
  build_first_row(rows);
  build_facets(rows);
  connect_filters();
}

void LessonCardFilterBar::connect_filters() {
  connect(more_filters_menu, &QMenu::aboutToShow, this,
          [this] { run_guarded("more filters", [this] { rebuild_more_filters_menu(); }); });
  connect(search, &QLineEdit::textChanged, this, [this](const QString& text) {
    run_guarded("search", [&] { apply(&LessonCardManagerModel::set_query, text); });
  });
  // The sort combo, the view combo and the compact picker are left out on purpose of this loop,
  // since apply_combo() has no setter for them. A new facet needs an entry here, in apply_combo()
  // and in clear_values().
  for (ComboField* field :
       {location_filter, source_filter, target_filter, subject_filter, teacher_filter, week_filter}) {
    connect(field, &QComboBox::currentIndexChanged, this,
            [this, field] { run_guarded("filter", [&] { apply_combo(field); }); });
  }
}

bool LessonCardFilterBar::tasks_view() const { return model_.view_mode() != u"cards"; }

// The signal goes out before the setter because its receiver has to note the selected card while
// the table still has its selection. Swapping the two lines would let a model reset drop the
// selection first.
void LessonCardFilterBar::apply(void (LessonCardManagerModel::*setter)(const QString&), const QString& value) {
  emit filterAboutToChange();
  (model_.*setter)(value);
}

// The combo's identity picks the setter, and a combo that matches no branch changes nothing.
void LessonCardFilterBar::apply_combo(ComboField* combo) {
  const QString value = value_of(combo);
  if (combo == location_filter) {
    apply(&LessonCardManagerModel::set_location_filter, value);
  } else if (combo == source_filter) {
    apply(&LessonCardManagerModel::set_source_filter, value);
  } else if (combo == target_filter) {
    apply(&LessonCardManagerModel::set_target_filter, value);
  } else if (combo == subject_filter) {
    apply(&LessonCardManagerModel::set_subject_filter, value);
  } else if (combo == teacher_filter) {
    // In the tasks view the teacher list, not this combo, chooses the teacher.
    if (!tasks_view()) apply(&LessonCardManagerModel::set_teacher_filter, value);
  } else if (combo == week_filter) {
    apply(&LessonCardManagerModel::set_week_filter, value);
  }
}

void LessonCardFilterBar::build_first_row(QVBoxLayout* rows) {
  auto* first = new QHBoxLayout();
  first->setSpacing(8);
  search = new SearchField(QStringLiteral("Keresés tantárgy, osztály, csoport vagy tanár szerint…"), this);
  search->setAccessibleName(QStringLiteral("Órakártyák keresése"));
  location_filter = filter_combo(this, 170, QStringLiteral("Elhelyezési állapot szűrő"),
                                 {{QStringLiteral("Minden elhelyezés"), QStringLiteral("all")},
                                  {QStringLiteral("Elhelyezett"), QStringLiteral("placed")},
                                  {QStringLiteral("Elhelyezetlen"), QStringLiteral("unplaced")}});
  view_mode = filter_combo(this, 170, QStringLiteral("Órakártya-nézet"),
                           {{QStringLiteral("Tanítási feladatok"), QStringLiteral("tasks")},
                            {QStringLiteral("Egyedi kártyák"), QStringLiteral("cards")}});
  compact_teacher_picker = filter_combo(this, 190, QStringLiteral("Tanár kiválasztása tanítási feladathoz"));
  // Visibility depends on both the view and the width, so the picker starts hidden and the page
  // shows it once it knows them.
  compact_teacher_picker->hide();
  more_filters_button = secondary_button_with_icon(QStringLiteral("További szűrők"), QStringLiteral("filter"), this);
  more_filters_menu = new QMenu(more_filters_button);
  more_filters_menu->setAccessibleName(QStringLiteral("További órakártya-szűrők"));
  more_filters_button->setMenu(more_filters_menu);
  more_filters_button->hide();
  first->addWidget(search, 1);
  first->addWidget(location_filter);
  first->addWidget(view_mode);
  first->addWidget(compact_teacher_picker);
  first->addWidget(more_filters_button);
  rows->addLayout(first);
}

void LessonCardFilterBar::build_facets(QVBoxLayout* rows) {
  // One container holds the facets so that set_compact() can hide them together.
  facet_container = new QWidget(this);
  // The facets wrap onto a second row where one row cannot hold them at their natural widths.
  auto* second = new FlowLayout(facet_container);
  target_filter = filter_combo(facet_container, 180, QStringLiteral("Osztály vagy csoport szűrő"));
  subject_filter = filter_combo(facet_container, 160, QStringLiteral("Tantárgy szűrő"));
  source_filter = filter_combo(facet_container, 150, QStringLiteral("Órakártya forrásának szűrője"),
                               {{QStringLiteral("Minden forrás"), QStringLiteral("all")},
                                {QStringLiteral("TTF-import"), QStringLiteral("imported")},
                                {QStringLiteral("Kézi"), QStringLiteral("manual")}});
  teacher_filter = filter_combo(facet_container, 170, QStringLiteral("Tanár szűrő"));
  week_filter = filter_combo(facet_container, 150, QStringLiteral("Hétmód szűrő"),
                             {{QStringLiteral("Minden hétmód"), QStringLiteral("all")},
                              {QStringLiteral("Minden héten"), QStringLiteral("every")},
                              {QStringLiteral("A hét"), QStringLiteral("A")},
                              {QStringLiteral("B hét"), QStringLiteral("B")},
                              {QStringLiteral("A/B választandó"), QStringLiteral("pending")}});
  // The data here is the table column to sort by, not a filter value: choosing "Tanár szerint"
  // yields 2. The first entry carries column 1, which is also the column the page sorts by at the
  // start, so the combo and the table agree from the beginning.
  sort_combo = filter_combo(facet_container, 180, QStringLiteral("Órakártyák rendezése"),
                            {{QStringLiteral("Osztály/csoport szerint"), 1},
                             {QStringLiteral("Tantárgy szerint"), 0},
                             {QStringLiteral("Tanár szerint"), 2},
                             {QStringLiteral("Elhelyezés szerint"), 3}});
  clear_filters =
      secondary_button_with_icon(QStringLiteral("Szűrők törlése"), QStringLiteral("close"), facet_container);
  clear_filters->setAccessibleDescription(QStringLiteral("Törli a keresést és minden órakártya-szűrőt."));
  for (QWidget* widget : std::initializer_list<QWidget*>{target_filter, subject_filter, source_filter, teacher_filter,
                                                         week_filter, sort_combo, clear_filters}) {
    second->addWidget(widget);
  }
  rows->addWidget(facet_container);
}

// A combo with no current entry returns an invalid QVariant. Mapping it to "all" lets callers
// compare the result with the model's filter without a special case.
QString LessonCardFilterBar::value_of(const ComboField* combo) {
  const QVariant data = combo->currentData();
  return data.isValid() ? data.toString() : any_filter_value();
}

// Collects the choices from the cards rather than from the project's own lists, so a subject
// without a card is not offered. Ids that the project cannot resolve are skipped.
void LessonCardFilterBar::fill_choices(const ProjectAggregate& project) {
  // The current values are read before fill_combo() clears the combos, because afterwards there
  // would be nothing left to restore.
  const QString target_data = value_of(target_filter);
  const QString subject_data = value_of(subject_filter);
  const QString teacher_data = value_of(teacher_filter);
  std::vector<Choice> targets;
  std::vector<Choice> subjects;
  std::vector<Choice> teachers;
  QSet<QString> seen_targets;
  QSet<QString> seen_subjects;
  QSet<QString> seen_teachers;
  for (const auto& [id, card] : project.lesson_cards) {
    // A card whose group resolves is offered under that group alone, not under its classes. A card
    // without a group, or with a group id that is not found, falls back to its classes.
    const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr;
    if (group != nullptr) {
      // The prefix keeps groups and classes apart in one combo: a group and a class that both have
      // the id 7 become "group:7" and "class:7". Code that selects a target from outside must
      // build the same strings.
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
  // The model follows what is shown, so the table never filters on a value nobody can see.
  if (model_.target_filter() != value_of(target_filter)) {
    apply(&LessonCardManagerModel::set_target_filter, value_of(target_filter));
  }
  // The refill was silent, so the difference has to be looked for. If the model still filters on a
  // subject whose last card was deleted, the combo has fallen back to "all", the two differ, and
  // the setter runs. When they agree, no change is announced.
  if (model_.subject_filter() != value_of(subject_filter)) {
    apply(&LessonCardManagerModel::set_subject_filter, value_of(subject_filter));
  }
  // In the tasks view the model's teacher comes from the teacher list, so a difference from this
  // combo is expected there and must not be evened out.
  if (!tasks_view() && model_.teacher_filter() != value_of(teacher_filter)) {
    apply(&LessonCardManagerModel::set_teacher_filter, value_of(teacher_filter));
  }
}

void LessonCardFilterBar::fill_teacher_picker(const ProjectAggregate& project, const QString& teacher_id) {
  // The page answers this picker's index changes by moving the teacher list, so an unblocked
  // refill would change the chosen teacher.
  const QSignalBlocker blocker(compact_teacher_picker);
  compact_teacher_picker->clear();
  compact_teacher_picker->addItem(QStringLiteral("Összes tanár"), any_filter_value());
  for (const Teacher* teacher : active_teachers(project)) {
    compact_teacher_picker->addItem(teacher->name, teacher->id);
  }
  // An empty id stands for no single teacher and is looked up as "all". A teacher who is no longer
  // among the active ones also ends at entry 0.
  const int found = compact_teacher_picker->findData(teacher_id.isEmpty() ? any_filter_value() : teacher_id);
  compact_teacher_picker->setCurrentIndex(found >= 0 ? found : 0);
}

void LessonCardFilterBar::show_teacher_in_picker(const QString& teacher_id) {
  // The list and the picker follow each other. Blocking the signal here ends the circle, so a
  // choice in the list does not come back to it through the picker.
  const QSignalBlocker blocker(compact_teacher_picker);
  const int found = compact_teacher_picker->findData(teacher_id);
  if (found >= 0) compact_teacher_picker->setCurrentIndex(found);
}

// Signals stay on, unlike in the fill methods: selecting an entry is meant to travel on to the
// model just as a user's choice does. A value that is not offered leaves the combo as it is, and
// selecting the current entry again announces nothing.
void LessonCardFilterBar::select_value(ComboField* combo, const QString& value) {
  const int found = combo->findData(value);
  if (found >= 0) combo->setCurrentIndex(found);
}

// Changes the widgets alone. The caller must reset the model as well, or the table would go on
// filtering by values the bar no longer shows. The view, the sort and the compact picker keep
// their entries.
void LessonCardFilterBar::clear_values() {
  {
    const QSignalBlocker search_blocker(search);
    search->clear();
  }
  for (ComboField* field :
       {location_filter, source_filter, target_filter, subject_filter, teacher_filter, week_filter}) {
    const QSignalBlocker blocker(field);
    field->setCurrentIndex(0);
  }
}

void LessonCardFilterBar::set_compact(bool compact) {
  facet_container->setVisible(!compact);
  more_filters_button->setVisible(compact);
}

void LessonCardFilterBar::rebuild_more_filters_menu() {
  // The submenus of the last opening go with their entries.
  for (QMenu* previous : more_filters_menu->findChildren<BoundedFilterMenu*>(Qt::FindDirectChildrenOnly)) {
    // Clearing the menu removes its entries but does not delete the submenu widgets, which are
    // children of this menu and would pile up with each opening. deleteLater() puts their removal
    // off until control is back in the event loop.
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
  // The menu asks for a reset instead of calling clear_values(), because the page must also note
  // the selection, reset the model and reapply the teacher of the tasks view.
  more_filters_menu->addAction(QStringLiteral("Szűrők törlése"), this,
                               [this] { run_guarded("reset from menu", [this] { emit resetRequested(); }); });
}

}  // namespace zorvek
