#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/record_editor_dialog.h"

#include <optional>

namespace zorvek {

class EntityColorEditor;
class MasterDataService;
class RoomPreferenceEditor;
class TextField;

// The staged editor of one subject: new, edit of `item`, or a copy of it, with its colour and
// room pool. Accepting writes nothing; the subjects page reads the fields and calls the
// services.
class SubjectEditorDialog : public RecordEditorDialog {
  Q_OBJECT

 public:
  SubjectEditorDialog(MasterDataService& service, QWidget* parent = nullptr,
                      const std::optional<NamedEntity>& item = std::nullopt, bool copy_mode = false);

  void validate();

  TextField* code = nullptr;
  EntityColorEditor* color_editor = nullptr;
  RoomPreferenceEditor* room_preference = nullptr;
};

}  // namespace zorvek
