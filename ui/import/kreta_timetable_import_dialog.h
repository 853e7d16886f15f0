#pragma once

#include "importing/services/kreta_timetable_import_service.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

class QLabel;
class QSplitter;
class QTabWidget;
class QTableWidget;

namespace zorvek {

class KretaTimetableClassSelector;
class KretaTimetableLessonsPreview;
class PrimaryButton;
class SearchField;
class SecondaryButton;
class TextField;

// The review of a weekly timetable before it becomes a new project: the user names the
// institution and the project, links every group to its classes (suggestions from the
// group names are only offered), may leave groups out with their lessons (undoably, last
// first) and add classes the file lacks. It accepts only when the project build's own
// checks will pass. It writes nothing; the caller reads the results after it has closed.
class KretaTimetableImportDialog : public QDialog {
  Q_OBJECT

 public:
  // `school_year` is the default school year of a new project, which the dialog shows and
  // the project name starts with.
  KretaTimetableImportDialog(const KretaTimetablePreview& preview, const QString& school_year,
                             QWidget* parent = nullptr);

  // The name fields' texts as typed; the build takes them trimmed (project_details).
  QString institution_name() const;
  QString display_name() const;
  const QString& school_year() const { return school_year_; }
  // The lessons of excluded groups left out, added classes included.
  const KretaTimetablePreview& preview() const { return preview_; }
  // Group name to its classes, the file's first; excluded groups are not in it.
  const std::map<QString, QStringList>& group_classes() const { return group_classes_; }
  // Everything the project build takes besides the preview, names trimmed.
  KretaTimetableProjectDetails project_details() const;
  // Groups left out, in the order they were left out.
  const QStringList& excluded_groups() const { return excluded_; }
  const std::optional<QString>& current_group() const { return current_group_; }

  // Closes accepted only while the create button is enabled, so Enter cannot bypass it.
  void accept() override;

  // The actions behind the buttons.
  void exclude_group(const QString& group);
  void undo_exclusion();
  void apply_visible_suggestions();
  void select_next_missing();
  // Asks for a class name and adds it.
  void add_class();
  // Adds the answer of the class name question, trimmed; an empty one changes nothing.
  void add_class_named(const QString& answer);
  // Asks the class of each teacher's rows of the current group and splits it by class.
  void split_current_group();
  // Takes the split preview of a group (KretaTimetableSplitDialog) as the file's content.
  void take_split(const QString& group, const KretaTimetablePreview& split);

  TextField* institution_field = nullptr;
  TextField* project_name_field = nullptr;
  QLabel* school_year_label = nullptr;
  QLabel* summary = nullptr;
  QTabWidget* tabs = nullptr;
  KretaTimetableLessonsPreview* lessons_preview = nullptr;
  SearchField* group_search = nullptr;
  SecondaryButton* add_class_button = nullptr;
  SecondaryButton* apply_suggestions_button = nullptr;
  SecondaryButton* next_missing_button = nullptr;
  SecondaryButton* undo_exclusion_button = nullptr;
  QSplitter* splitter = nullptr;
  QTableWidget* group_table = nullptr;
  KretaTimetableClassSelector* class_selector = nullptr;
  // Shown for a group whose own rows prove it several groups: the rows and the split.
  QLabel* split_offer = nullptr;
  SecondaryButton* split_button = nullptr;
  QLabel* readiness = nullptr;
  SecondaryButton* cancel_button = nullptr;
  PrimaryButton* import_button = nullptr;

  // The columns of the group table.
  static constexpr int GROUP_COLUMN = 0;
  static constexpr int CLASSES_COLUMN = 1;
  static constexpr int SUGGESTION_COLUMN = 2;
  static constexpr int EXCLUDE_COLUMN = 3;

 private:
  QWidget* build_groups_tab();
  void fill_group_rows();
  void select_group(int row);
  void save_group();
  void filter_groups(const QString& text);
  void refresh_exclusions(const std::optional<QString>& group_to_select);
  void make_current(int row);
  void show_group_classes(int row);
  void refresh_summary();
  void refresh_lessons();
  void update_ready();
  void show_split_offer(const QString& group);
  void count_source_lessons();
  QString group_at(int row) const;
  int row_of(const QString& group) const;
  bool lacks_classes(const QString& group) const;

  KretaTimetablePreview source_;  // the file's content, with the groups split on this page
  KretaTimetablePreview preview_;
  const QString school_year_;
  QHash<QString, qsizetype> source_lesson_counts_;
  QStringList excluded_;
  QHash<QString, QStringList> excluded_classes_;
  std::map<QString, QStringList> group_classes_;
  std::optional<QString> current_group_;
};

}  // namespace zorvek
