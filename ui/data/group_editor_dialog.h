#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/record_editor_dialog.h"

#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QSpinBox;

namespace zorvek {

class ComboField;
class EntityMultiSelector;
class MasterDataService;
class TextField;

// The staged editor of one group: new, edit of `item`, or a copy of it. Accepting writes
// nothing; the groups page reads the fields and calls the service, which trims and checks
// uniqueness again.
class GroupEditorDialog : public RecordEditorDialog {
  Q_OBJECT

 public:
  // The group types in the order the editor offers them.
  static const QStringList TYPES;

  GroupEditorDialog(MasterDataService& service, QWidget* parent = nullptr,
                    const std::optional<Group>& item = std::nullopt, bool copy_mode = false);

  // Accepts when the name, the code and, for an active group, a source class are given;
  // else shows the first problem.
  void validate();
  // The checked source classes: the group's stored ones that stay checked keep their stored
  // order, so an unchanged save keeps the group's own class; newly checked ones follow in
  // list order.
  QStringList source_class_ids() const;
  void update_branch_summary();

  TextField* code = nullptr;
  ComboField* group_type = nullptr;
  ComboField* subject = nullptr;
  ComboField* teacher = nullptr;
  QSpinBox* student_count = nullptr;
  QPlainTextEdit* notes = nullptr;
  EntityMultiSelector* selector = nullptr;
  QLabel* branch_summary = nullptr;

 private:

  MasterDataService& service_;
  QStringList stored_sources_;
};

}  // namespace zorvek
