#pragma once

#include <QFrame>
#include <QString>

class QMenu;
class QVBoxLayout;

namespace zorvek {

class ComboField;
class LessonCardManagerModel;
class SearchField;
class SecondaryButton;
struct ProjectAggregate;

// The data of a filter entry that lets every card through.
inline QString any_filter_value() { return QStringLiteral("all"); }

// The search, the filter combos, the view and sort choices and the menu that holds the facets
// at compact widths, above the lesson-card table. The search and the facets go to the model
// as they change; the view, the sort and the teacher of the tasks view are the page's.
class LessonCardFilterBar : public QFrame {
  Q_OBJECT

 public:
  LessonCardFilterBar(LessonCardManagerModel& model, QWidget* parent = nullptr);

  // The data of a combo's current entry, or "all" when it shows none.
  static QString value_of(const ComboField* combo);

  // Offers the classes, groups, subjects and teachers that some card names, in Hungarian
  // order; a remembered choice stays selected while it is still offered. A combo that no
  // longer offers the model's value shows "Minden …", and the model follows it.
  void fill_choices(const ProjectAggregate& project);
  // Fills the compact teacher picker with the active teachers and shows the given one (empty
  // or "all" for every teacher). Signals are blocked.
  void fill_teacher_picker(const ProjectAggregate& project, const QString& teacher_id);
  // Shows a teacher in the compact picker without announcing it.
  void show_teacher_in_picker(const QString& teacher_id);
  // Selects the entry of the given data, when the combo offers it.
  static void select_value(ComboField* combo, const QString& value);
  // Empties the search and sets every filter combo back to its first entry, signals blocked.
  void clear_values();
  // Compact widths hide the facets behind the "További szűrők" menu.
  void set_compact(bool compact);

  SearchField* search = nullptr;
  ComboField* location_filter = nullptr;
  ComboField* view_mode = nullptr;
  ComboField* compact_teacher_picker = nullptr;
  SecondaryButton* more_filters_button = nullptr;
  QMenu* more_filters_menu = nullptr;
  QWidget* facet_container = nullptr;
  ComboField* target_filter = nullptr;
  ComboField* subject_filter = nullptr;
  ComboField* source_filter = nullptr;
  ComboField* teacher_filter = nullptr;
  ComboField* week_filter = nullptr;
  ComboField* sort_combo = nullptr;
  SecondaryButton* clear_filters = nullptr;

 signals:
  // A filter of the model is about to change, so the selected card can be kept.
  void filterAboutToChange();
  // "Szűrők törlése" in the menu of further filters was chosen.
  void resetRequested();

 private:
  void connect_filters();
  void apply(void (LessonCardManagerModel::*setter)(const QString&), const QString& value);
  void apply_combo(ComboField* combo);
  bool tasks_view() const;

  void build_first_row(QVBoxLayout* rows);
  void build_facets(QVBoxLayout* rows);
  // The submenus of the facets are made anew on each opening, so that they show the
  // current entries.
  void rebuild_more_filters_menu();

  LessonCardManagerModel& model_;
};

}  // namespace zorvek
