#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zorvek {

class ComboField;
class PlanningSelectionList;
class PrimaryButton;
class SearchField;

// One entry of a choice list: the text shown and the key or id it stands for.
struct PlanningChoice {
  QString label{};
  QString value{};

  bool operator==(const PlanningChoice&) const = default;
};

// What the planning page offers in its start dialog.
struct PlanningModeDialogOptions {
  int current_index = 1;  // the depth shown first; outside the four depths the default
  QString action_label = QStringLiteral("Terv készítése");
  QList<PlanningChoice> scope_options{};  // (label, key) of the scope kinds, in order
  // The selectable entities of a scope kind as (label, id); a kind without an entry has no list.
  QHash<QString, QList<PlanningChoice>> scope_entities_by_key{};
  QString initial_scope_key = QStringLiteral("view");
  QStringList initial_selected_ids{};  // preselected under the initial kind
  bool unplaced_only = true;
  bool scope_locked = false;  // the kind and the unplaced-only box cannot be changed
  QString regeneration_summary{};  // shown above the choices when not empty
  // What the chosen scope holds, said before the run ("9.A · 25 óra a 96-ból"): given the
  // kind's key, the chosen ids, the unplaced-only switch, the names of the chosen entities
  // (empty for a kind without a list) and the kind's own label. Without it nothing is said.
  std::function<QString(const QString& key, const QStringList& ids, bool unplaced_only, const QString& name,
                        const QString& kind_label)>
      describe_scope{};
};

// The compact modal dialog before a placement or regeneration run: which lessons the run may
// touch and how thoroughly it searches. It changes nothing; the page reads the four choices
// after the user accepted, which is possible only while the choice is valid.
class PlanningModeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PlanningModeDialog(PlanningModeDialogOptions options = {}, QWidget* parent = nullptr);

  int selected_index() const;
  QString selected_scope_key() const;
  // The sorted ids of every selected row of the list shown now, rows hidden by the filter
  // included; empty for a kind without a list.
  QStringList selected_scope_ids() const;
  bool unplaced_only_selected() const;

  QLabel* const title;
  QLabel* const introduction;
  QLabel* const regeneration_summary;
  ComboField* const scope_selector;
  SearchField* const search_field;
  PlanningSelectionList* const entities;
  QLabel* const selection_hint;
  QCheckBox* const unplaced_only;
  QLabel* const scope_count;
  ComboField* const depth_selector;
  QLabel* const depth_description;
  QPushButton* const cancel_button;
  PrimaryButton* const start_button;

 public slots:
  void accept() override;

 private:
  void change_scope_kind();
  void update_start_button();
  void show_scope_count();
  void filter_entities(const QString& search_text);
  void show_depth_description();
  bool shown_kind_has_list() const;
  bool choice_is_valid() const;

  const PlanningModeDialogOptions options_;
  QHash<QString, QStringList> remembered_ids_{};
  QString shown_key_{};
};

}  // namespace zorvek
