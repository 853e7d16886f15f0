#pragma once

#include "ui/data/constraints_dialog.h"
#include "ui/data/master_data_session.h"
#include "ui/rules/target_scheduling_editor.h"

#include <QString>

#include <memory>

class QComboBox;
class QTabWidget;

namespace zorvek {


// A class's blocked times, loads and day shape, saved through the session as one undoable
// step; the dialog closes only when the save succeeds (or found nothing to change).
class ClassSchedulingDialog : public ConstraintsDialog {
  Q_OBJECT

 public:
  ClassSchedulingDialog(MasterDataSession session, const QString& class_id, QWidget* parent = nullptr);

  void save();

  const MasterDataSession session;
  const QString class_id;
  QTabWidget* tabs = nullptr;
  std::unique_ptr<TargetSchedulingEditor> editor;
  QComboBox* daily_max = nullptr;
  QComboBox* level = nullptr;
};

}  // namespace zorvek
