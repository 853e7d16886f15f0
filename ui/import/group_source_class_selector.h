#pragma once

#include "domain/project_aggregate.h"
#include "ui/import/class_selection.h"
#include "ui_system/components/cards.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;

namespace zorvek {

class SearchField;

// One class the reviewer may choose as a source class of a group.
struct GroupSourceClassChoice {
  QString class_id{};
  QString label{};
  QString supporting_text{};  // code, branch and site joined by " · "
  std::optional<int> grade{};
  bool active = true;
  friend bool operator==(const GroupSourceClassChoice&, const GroupSourceClassChoice&) = default;
};

// Every class of the project, active or not, by case-folded name, as the selector shows them.
std::vector<GroupSourceClassChoice> group_source_class_choices(const ProjectAggregate& project);

// The grade of a class: the first stand-alone run of one or two digits of its grade label, or
// of its code when the label is empty, or of its name when both are empty.
std::optional<int> class_grade_number(const NamedEntity& school_class);

// Lets the reviewer choose the classes a group's students come from: one toggle per class, a
// search, one quick button per grade, removable chips and the suggestion of the current row.
// It changes nothing by itself; the caller reads `selected_ids` when the row is saved.
class GroupSourceClassSelector : public SectionCard, public ClassSelection {
  Q_OBJECT

 public:
  static constexpr int IdRole = Qt::UserRole;
  static constexpr int SearchRole = Qt::UserRole + 1;
  static constexpr int GradeRole = Qt::UserRole + 2;
  static constexpr int LabelRole = Qt::UserRole + 3;

  explicit GroupSourceClassSelector(QWidget* parent = nullptr);

  // Replaces every class; checks the active ones among `selected_ids`. Emits nothing.
  void set_items(const std::vector<GroupSourceClassChoice>& items, const QStringList& selected_ids = {});
  QStringList selected_ids() const override;
  // Emits `selectionChanged` once.
  void set_selected_ids(const QStringList& ids) override;
  void select_grade(int grade);

  SearchField* search = nullptr;
  // The buttons as they stand, for the callers' focus handling and the tests.
  const QHash<QString, QToolButton*>& class_buttons() const { return class_buttons_; }
  const QList<QToolButton*>& grade_buttons() const { return grade_buttons_; }
  QList<QToolButton*> chips() const;
  QGridLayout* chip_grid() const { return chip_grid_; }
  QGridLayout* grade_grid() const { return grade_grid_; }

 signals:
  void selectionChanged();
  void escapeRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 protected:
  bool selectable(const QString& class_id) const override;

 private:
  QListWidgetItem* entry_for(const QString& class_id) const;
  void rebuild_class_buttons();
  void rebuild_grade_buttons();
  void entry_changed();
  void sync_class_buttons();
  void refresh_chips();
  void apply_search(const QString& text);
  void remove_class(const QString& class_id);

  QListWidget* entries_ = nullptr;
  QLabel* selected_title_ = nullptr;
  QGridLayout* chip_grid_ = nullptr;
  QLabel* empty_note_ = nullptr;
  QGridLayout* class_grid_ = nullptr;
  QGridLayout* grade_grid_ = nullptr;
  QList<int> grades_;
  QList<QToolButton*> grade_buttons_;
  QHash<QString, QToolButton*> class_buttons_;
  QList<QToolButton*> chips_;
};

}  // namespace zorvek
