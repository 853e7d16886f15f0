#pragma once

#include "domain/project_aggregate.h"
#include "editing_session/rule_wizard_catalogue.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <map>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QSlider;
class QSpinBox;
class QTableWidget;

namespace zorvek {

// The settings step of the rule wizard: the rule's name, level, state, priority and notes,
// and every parameter a rule type may take, each in a form row that shows only for the
// types that use it. The choices (periods, breaks, structures, cards, rooms) come from the
// project as it is when the wizard opens.
class RuleSettingsPage : public QWidget {
  Q_OBJECT

 public:
  RuleSettingsPage(const ProjectAggregate& project, const QString& title, const QString& subtitle,
                   QWidget* parent = nullptr);

  // Shows the rows of the type's parameters, with its wording of the main value and its
  // measurement options; a measurement chosen before stays while the type still offers it.
  void show_fields_of(const QString& type);
  // The parameters as the controls hold them, for every type alike.
  RuleWizardValues values() const;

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
  QFormLayout* settings_form = nullptr;

 private:
  void set_field_row(WizardField field, QWidget* row_widget);
  // The group placement's period list or its waiting time, by the placement mode.
  void update_group_fields();

  std::map<WizardField, QWidget*> field_rows_;
  QString shown_type_;
};

}  // namespace zorvek
