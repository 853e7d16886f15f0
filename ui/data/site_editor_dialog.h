#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/record_editor_dialog.h"

#include <optional>

class QScrollArea;

namespace zorvek {

class EntityMultiSelector;
class MasterDataService;
class TextField;

// The staged editor of one site (new, edit of `item`, or a copy of it) with its linked
// education branches. Accepting writes nothing; the site list reads the fields and saves them.
class SiteEditorDialog : public RecordEditorDialog {
  Q_OBJECT

 public:
  SiteEditorDialog(MasterDataService& service, QWidget* parent = nullptr, const std::optional<Site>& item = std::nullopt,
                   bool copy_mode = false);

  void validate();

  TextField* short_name = nullptr;
  TextField* address = nullptr;
  TextField* notes = nullptr;
  EntityMultiSelector* branches = nullptr;
  QScrollArea* scroll_area = nullptr;
};

}  // namespace zorvek
