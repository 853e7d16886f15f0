#pragma once

#include "ui/data/constraints_dialog.h"
#include "ui/data/master_data_session.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QTimeEdit;
class QTreeWidget;

namespace zorvek {


// A subject's time window and the arrangement of its lessons for the chosen classes and
// groups, saved through the session as one undoable step; closes only on success.
class SubjectSchedulingDialog : public ConstraintsDialog {
  Q_OBJECT

 public:
  SubjectSchedulingDialog(MasterDataSession session, const QString& subject_id, QWidget* parent = nullptr);

  void save();
  void update_enabled();

  const MasterDataSession session;
  const QString subject_id;
  QTreeWidget* targets = nullptr;
  QCheckBox* use_time_window = nullptr;
  QTimeEdit* earliest = nullptr;
  QTimeEdit* latest = nullptr;
  QComboBox* arrangement = nullptr;
  QSpinBox* block_size = nullptr;
  QComboBox* level = nullptr;
};

}  // namespace zorvek
