#pragma once

#include "ui/import/teaching_assignment_relation_entries.h"

#include <QFrame>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QCheckBox;
class QPushButton;

namespace zorvek {

class PersistentSelectionPopup;

// One open decision or automatic group link of the relationship step: what it names, how many
// lesson cards it affects and, for a group, the chosen classes as removable chips with a
// class picker, or else a picker of one project entity. The card changes nothing itself; it
// reports the reviewer's actions by the first cell of its decision.
class TeachingAssignmentRelationCard : public QFrame {
  Q_OBJECT

 public:
  TeachingAssignmentRelationCard(TeachingAssignmentRelationEntry entry, QWidget* parent = nullptr);

  const TeachingAssignmentRelationEntry& entry() const { return entry_; }

  QPushButton* class_picker = nullptr;  // group relations only
  QPushButton* create_class = nullptr;
  QPushButton* confirm = nullptr;
  QPushButton* remove = nullptr;
  PersistentSelectionPopup* class_popup = nullptr;  // made on the picker's first click

 signals:
  void entityPicked(const QString& source_cell_id, AssignmentEntityType type, const QString& target_id);
  void draftClassToggled(const QString& source_cell_id, const QString& class_id, bool selected, const QStringList& shown_ids);
  void classMenuFinished(const QString& source_cell_id, bool accepted, const QStringList& original_ids);
  void chipRemoved(const QString& source_cell_id, const QString& class_id, const QStringList& shown_ids);
  void logicalClassRequested(const QString& source_cell_id, const QStringList& shown_ids);
  void confirmRequested(const QString& source_cell_id, const QStringList& shown_ids);
  void deleteRequested(const QString& source_cell_id);

 private:
  QWidget* build_details();
  QWidget* build_relation();
  void add_group_controls(QWidget* column);
  void add_entity_picker(QWidget* column);
  void open_class_popup();

  TeachingAssignmentRelationEntry entry_;
  std::vector<std::pair<QString, QCheckBox*>> class_options_{};
};

}  // namespace zorvek
