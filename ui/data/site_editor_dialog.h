#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/dialog_screen_fit.h"

#include <optional>

class QLabel;
class QScrollArea;

namespace zorvek {

class ComboField;
class DataDialogButtonBox;
class EntityMultiSelector;
class MasterDataService;
class TextField;

// The staged editor of one site (new, edit of `item`, or a copy of it) with its linked
// education branches. Accepting writes nothing; the site list reads the fields and saves them.
class SiteEditorDialog : public ScreenFittedDialog {
  Q_OBJECT

 public:
  SiteEditorDialog(MasterDataService& service, QWidget* parent = nullptr, const std::optional<Site>& item = std::nullopt,
                   bool copy_mode = false);

  void validate();

  TextField* name = nullptr;
  TextField* short_name = nullptr;
  TextField* address = nullptr;
  ComboField* status = nullptr;
  TextField* notes = nullptr;
  EntityMultiSelector* branches = nullptr;
  QScrollArea* scroll_area = nullptr;
  QLabel* error = nullptr;
  DataDialogButtonBox* buttons = nullptr;
};

}  // namespace zorvek
