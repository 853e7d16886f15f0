#pragma once

#include "domain/rule_records.h"
#include "editing_session/rule_wizard_catalogue.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <map>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTableWidget;

namespace zorvek {

class ProjectService;
class RuleService;

// The four-step editor of one timetable rule ("kapcsolat"): type, affected entities,
// settings, summary. It works on a detached draft: accepting changes nothing; the caller
// reads draft() and saves it through the session or the rule service. An edit merges the
// settings into the stored configuration, so keys the wizard does not show survive.
class RuleWizardDialog : public QDialog {
  Q_OBJECT

 public:
  RuleWizardDialog(RuleService& service, const ProjectService& projects, QWidget* parent = nullptr,
                   const std::optional<TimetableRule>& rule = std::nullopt);

  // A plain room pool rule belongs to its own editor and has no wizard type.
  static bool opens_in_wizard(const TimetableRule& rule);

  TimetableRule draft() const;
  QJsonObject config() const;
  // Fills the dialog from a stored rule (the constructor's edit, and a copy's prefill).
  void load(const std::optional<TimetableRule>& rule);
  void next();
  void back();
  QString current_type() const;
  int current_step() const;

  QStackedWidget* pages = nullptr;
  QListWidget* step_rail = nullptr;
  QLabel* error_label = nullptr;
  QPushButton* cancel_button = nullptr;
  QPushButton* back_button = nullptr;
  QPushButton* next_button = nullptr;
  QComboBox* category = nullptr;
  QComboBox* rule_type = nullptr;
  QLabel* example = nullptr;
  QLineEdit* name = nullptr;
  QComboBox* level = nullptr;
  QCheckBox* active = nullptr;
  QSlider* priority = nullptr;
  QLabel* priority_value = nullptr;
  QLineEdit* notes = nullptr;
  QLabel* primary_title = nullptr;
  QLabel* primary_help = nullptr;
  QSpinBox* primary_value = nullptr;
  QSpinBox* weekday = nullptr;
  QLineEdit* start = nullptr;
  QLineEdit* end = nullptr;
  QSpinBox* block_size = nullptr;
  QComboBox* week_mode = nullptr;
  QComboBox* measurement = nullptr;
  QComboBox* period = nullptr;
  QComboBox* break_choice = nullptr;
  QComboBox* structure = nullptr;
  QComboBox* first_card = nullptr;
  QComboBox* second_card = nullptr;
  QCheckBox* include_empty = nullptr;
  QComboBox* group_mode = nullptr;
  QList<QCheckBox*> weekday_boxes;
  QListWidget* group_periods = nullptr;
  QSpinBox* buffer = nullptr;
  QTableWidget* room_table = nullptr;
  QLabel* summary = nullptr;

  // The selector of one target kind: its frame, list and counter.
  struct TargetSelector {
    QFrame* frame = nullptr;
    QListWidget* list = nullptr;
    QLabel* count = nullptr;
    QList<QCheckBox*> boxes;
  };
  std::map<QString, TargetSelector> selectors;
  QFormLayout* settings_form = nullptr;

 private:
  QWidget* build_type_page();
  QWidget* build_targets_page();
  QWidget* build_settings_page();
  QWidget* build_summary_page();
  void build_selector(const QString& kind, const QString& title, const QList<std::pair<QString, QString>>& records);
  void category_changed();
  void rule_type_changed();
  void apply_type();
  void reflow_targets();
  void update_group_fields();
  void page_changed();
  bool check_summary();
  RuleWizardValues values() const;
  RuleTargets selected_targets() const;
  void set_field_row(WizardField field, QWidget* row_widget);

  RuleService& service_;
  const ProjectService& projects_;
  std::optional<TimetableRule> rule_;
  // The configuration of the loaded rule and its wizard type, merged under an edit of that type.
  QJsonObject loaded_config_;
  QString loaded_type_;
  bool building_ = true;
  std::map<WizardField, QWidget*> field_rows_;
  QGridLayout* target_grid_ = nullptr;
};

}  // namespace zorvek
