#pragma once

#include "application/editing/lesson_card_plans.h"
#include "domain/project_aggregate.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;

namespace zorvek {

class ComboField;
class EntityEditorDialogShell;
class PrimaryButton;
class SecondaryButton;
class TextField;

// The shared data of several lesson cards changed in one step: room, notes, planning
// participation, lock and daily-load counting, each only when its toggle is ticked. Where the
// cards disagree, a choice field starts on "— válassz —", which keeps the dialog from being
// submitted until a real value is chosen: ticking a toggle alone never sets every card to
// whatever the first entry happens to be. The dialog writes nothing.
class BulkLessonCardEditDialog : public QDialog {
  Q_OBJECT

 public:
  BulkLessonCardEditDialog(const ProjectAggregate& project, const QStringList& card_ids, QWidget* parent = nullptr);

  // The ticked rows with their set flags raised; every row carries its field's value.
  BulkLessonCardChanges changes() const;
  const QStringList& card_ids() const { return card_ids_; }

  EntityEditorDialogShell* const shell;
  QLabel* const summary;
  QCheckBox* const room_toggle;
  ComboField* const room;
  QCheckBox* const notes_toggle;
  TextField* const notes;
  QCheckBox* const planning_toggle;
  ComboField* const planning;
  QCheckBox* const lock_toggle;
  ComboField* const lock;
  QCheckBox* const daily_load_toggle;
  ComboField* const daily_load;
  QLabel* const preview;
  QLabel* const safety_note;
  SecondaryButton* const cancel_button;
  PrimaryButton* const submit_button;

 private:
  void update_submit_state();
  // The number of cards the edit covers: the chosen ones and, when planning participation
  // changes, every card of their mandatory linked units.
  int affected_count() const;

  const ProjectAggregate& project_;
  QStringList card_ids_;
  QList<const LessonCard*> cards_;
};

}  // namespace zorvek
