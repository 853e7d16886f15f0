#pragma once

#include "ui/import/class_selection.h"

#include <QFrame>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QMouseEvent;
class QScrollArea;

namespace zorvek {

class ComboField;
class SearchField;
class SecondaryButton;

// One class as the selector offers it.
struct KretaClassItem {
  QString id{};               // what selected_ids() returns
  QString label{};            // the row's text and its check box's accessible name
  QString supporting_text{};  // tooltip and accessible description; searched with the label
  std::optional<int> grade{};
  bool active = true;  // an inactive row is shown disabled and is never selected
};

// One check row of the selector. Its `checked` property mirrors the check box for the
// stylesheet; a click anywhere on the row toggles the box.
class KretaClassRow : public QFrame {
  Q_OBJECT

 public:
  KretaClassRow(const QString& label, const QString& supporting_text, QWidget* parent = nullptr);

  QCheckBox* const checkbox;
  QLabel* const label;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A compact, searchable multi-select of classes in a grid of up to six columns. It holds no
// project data: the caller gives items, selection and suggestion and reads the selection
// back. selectionChanged comes once per change made by the user or by a setter, never from
// set_items.
class KretaTimetableClassSelector : public QFrame, public ClassSelection {
  Q_OBJECT

 public:
  explicit KretaTimetableClassSelector(QWidget* parent = nullptr);

  // The title; an empty name reads "Válassz egy csoportot".
  void set_group_name(const QString& name);
  // Replaces every row; checks the given active items; keeps the grade choice when the grade
  // still occurs and the part of the suggestion that still names enabled rows.
  void set_items(const std::vector<KretaClassItem>& items, const QStringList& selected_ids = {});
  // Hidden rows included.
  QStringList selected_ids() const override;
  void set_selected_ids(const QStringList& identifiers) override;
  // Adds every enabled row of the grade to the selection, whether the search shows it or not.
  void select_grade(std::optional<int> grade);

  KretaClassRow* row(const QString& id) const;
  // The grid's current number of columns.
  int column_count() const { return columns_; }
  // The columns for a viewport this wide: as many as fit at 104 px each plus 4 px spacing,
  // one to six.
  static int columns_for_width(int width);

  QLabel* group_title = nullptr;
  SearchField* search = nullptr;
  ComboField* grade_filter = nullptr;
  SecondaryButton* add_grade = nullptr;
  QScrollArea* scroll = nullptr;
  QGridLayout* rows_layout = nullptr;
  QLabel* empty_label = nullptr;
  QLabel* selected_count = nullptr;

 signals:
  void selectionChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool selectable(const QString& id) const override;

 private:
  struct RowEntry {
    QString id;
    KretaClassRow* row = nullptr;
    QString search_text;  // label and supporting text, case-folded
    std::optional<int> grade;
  };

  void selection_changed();
  void refresh_count();
  void apply_filter();
  void reflow_rows();
  void rebuild_grade_filter();
  std::optional<int> chosen_grade() const;
  const RowEntry* entry(const QString& id) const;

  QWidget* viewport_ = nullptr;  // the scroll area's, whose width sets the columns
  std::vector<RowEntry> rows_;    // in item order
  bool updating_ = false;
  int columns_ = 1;
};

}  // namespace zorvek
