#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/record_editor_dialog.h"

#include <QString>

#include <optional>

class QPlainTextEdit;
class QSpinBox;

namespace zorvek {

class ComboField;
class EntityColorEditor;
class MasterDataService;
class TextField;

// The staged editor of one class: new, edit of `item`, or a copy of it. Accepting writes
// nothing; the classes page reads the fields and calls the service, which trims and checks
// uniqueness again.
class ClassEditorDialog : public RecordEditorDialog {
  Q_OBJECT

 public:
  ClassEditorDialog(MasterDataService& service, QWidget* parent = nullptr,
                    const std::optional<NamedEntity>& item = std::nullopt, bool copy_mode = false);

  // Accepts when the required fields and the colour are valid; else shows the first problem.
  void validate();
  void rebuild_sites();

  TextField* code = nullptr;
  TextField* grade = nullptr;
  ComboField* branch = nullptr;
  ComboField* site = nullptr;
  ComboField* teacher = nullptr;
  QSpinBox* student_count = nullptr;
  QPlainTextEdit* notes = nullptr;
  EntityColorEditor* color_editor = nullptr;

 private:

  MasterDataService& service_;
};

}  // namespace zorvek
