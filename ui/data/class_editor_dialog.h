#pragma once

#include "domain/project_aggregate.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QPlainTextEdit;
class QSpinBox;

namespace zorvek {

class ComboField;
class DataDialogButtonBox;
class EntityColorEditor;
class MasterDataService;
class TextField;

// The staged editor of one class: new, edit of `item`, or a copy of it. Accepting writes
// nothing; the classes page reads the fields and calls the service, which trims and checks
// uniqueness again.
class ClassEditorDialog : public QDialog {
  Q_OBJECT

 public:
  ClassEditorDialog(MasterDataService& service, QWidget* parent = nullptr,
                    const std::optional<NamedEntity>& item = std::nullopt, bool copy_mode = false);

  // Accepts when the required fields and the colour are valid; else shows the first problem.
  void validate();
  void rebuild_sites();

  TextField* name = nullptr;
  TextField* code = nullptr;
  TextField* grade = nullptr;
  ComboField* branch = nullptr;
  ComboField* site = nullptr;
  ComboField* teacher = nullptr;
  QSpinBox* student_count = nullptr;
  ComboField* status = nullptr;
  QPlainTextEdit* notes = nullptr;
  EntityColorEditor* color_editor = nullptr;
  QLabel* error = nullptr;
  DataDialogButtonBox* buttons = nullptr;

 private:

  MasterDataService& service_;
};

}  // namespace zorvek
