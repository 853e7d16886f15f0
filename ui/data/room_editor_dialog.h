#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/record_editor_dialog.h"

#include <QString>

#include <optional>

class QSpinBox;

namespace zorvek {

class ComboField;
class MasterDataService;
class TextField;

// The staged editor of one room: new, edit of `item`, or a copy of it. Accepting writes
// nothing; the rooms page reads the fields and calls the service, which trims and checks
// uniqueness, the site and the home class again. The home class is offered among the active
// classes of the chosen site.
class RoomEditorDialog : public RecordEditorDialog {
  Q_OBJECT

 public:
  // The type entries offered to every room.
  static const QStringList ROOM_TYPES;

  RoomEditorDialog(MasterDataService& service, QWidget* parent = nullptr, const std::optional<Room>& item = std::nullopt,
                   bool copy_mode = false);

  // Accepts when the required fields are filled; else shows the first problem.
  void validate();
  // No value while the spin box stands at its "Nincs megadva" value.
  std::optional<int> capacity_value() const;

  TextField* code = nullptr;
  ComboField* site = nullptr;
  ComboField* home_class = nullptr;
  ComboField* room_type = nullptr;
  QSpinBox* capacity = nullptr;
  TextField* notes = nullptr;

 private:
  void refresh_home_classes();

  MasterDataService& service_;
  std::optional<QString> initial_home_class_;
};

}  // namespace zorvek
