#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/record_editor_dialog.h"

#include <QStringList>

#include <optional>

class QScrollArea;
class QSpinBox;

namespace zorvek {

class ComboField;
class EntityMultiSelector;
class MasterDataService;
class TextField;

// The staged editor of one education branch (new, edit of `item`, or a copy of it) with its
// sites. Accepting writes nothing; the branch list reads the fields and saves them.
class BranchEditorDialog : public RecordEditorDialog {
  Q_OBJECT

 public:
  static const QStringList BRANCH_TYPES;

  BranchEditorDialog(MasterDataService& service, QWidget* parent = nullptr,
                     const std::optional<EducationBranch>& item = std::nullopt, bool copy_mode = false);

  // The grade bounds; a spin box at -1 ("Nincs megadva") means not set.
  std::optional<int> grade_from_value() const;
  std::optional<int> grade_to_value() const;
  void validate();

  TextField* short_name = nullptr;
  ComboField* branch_type = nullptr;
  QSpinBox* grade_from = nullptr;
  QSpinBox* grade_to = nullptr;
  TextField* grade_label = nullptr;
  ComboField* profile = nullptr;
  TextField* notes = nullptr;
  EntityMultiSelector* sites = nullptr;
  QScrollArea* scroll_area = nullptr;
};

}  // namespace zorvek
