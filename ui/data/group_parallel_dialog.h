#pragma once

#include "ui/data/constraints_dialog.h"
#include "ui/data/master_data_session.h"
#include "ui/rules/target_scheduling_editor.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTabWidget;

namespace zorvek {

class CheckableComboField;
class EntityMultiSelector;

// One group's automatic placement policy, load limits, blocked times and parallel partners,
// saved through the session in one call as at most one undoable step. Rules about the group
// that other editors made are never changed; a warning line says they exist.
class GroupParallelDialog : public ConstraintsDialog {
  Q_OBJECT

 public:
  // With initial partners (the lesson-card manager's selection) the list starts with the
  // stored partners and those, so a save never drops a stored pair unasked.
  GroupParallelDialog(MasterDataSession session, const QString& group_id, QWidget* parent = nullptr,
                      const std::optional<QStringList>& initial_partner_group_ids = std::nullopt);

  void save();
  void update_placement_form();
  QList<int> checked_weekdays() const;

  const MasterDataSession session;
  const QString group_id;
  QTabWidget* tabs = nullptr;
  QComboBox* mode = nullptr;
  QComboBox* level = nullptr;
  QComboBox* week_mode = nullptr;
  std::map<int, QCheckBox*> weekdays;
  QSpinBox* buffer = nullptr;
  CheckableComboField* periods = nullptr;
  QLabel* note = nullptr;
  QLabel* warning = nullptr;
  std::unique_ptr<TargetSchedulingEditor> editor;
  EntityMultiSelector* partners = nullptr;

 private:
  QWidget* build_placement_tab();
  QWidget* build_partner_tab(const std::optional<QStringList>& initial_partner_group_ids);
  void load_policy();
  void set_row_visible(QWidget* field, bool visible);

  std::optional<TimetableRule> policy_;
  QStringList relevant_profile_ids_;
  QString profile_summary_;
  QString card_summary_;
};

}  // namespace zorvek
