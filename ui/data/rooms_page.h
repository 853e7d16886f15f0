#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/record_list_page.h"

#include <QString>

#include <optional>

namespace zorvek {

class ComboField;
class RoomEditorDialog;
class RoomsModel;
class RoomsProxy;

using RoomsListPage = RecordListPage<Room, RoomsModel, RoomsProxy, RoomEditorDialog>;
extern template class RecordListPage<Room, RoomsModel, RoomsProxy, RoomEditorDialog>;

// The "Termek" list of the data center: rooms with their site, home class, type, capacity and
// lesson cards, filters, details and every room operation. Room records change through the
// room service (not undoable); availability through the session's undoable constraint edit.
// The page reloads from the project after each write and selects the room concerned.
class RoomsPage : public RoomsListPage {
  Q_OBJECT

 public:
  RoomsPage(MasterDataService* service, MasterDataSession session = nullptr, bool interactive_prompts = true,
            QWidget* parent = nullptr);

  // The names the window's guided entry and its jumps call.
  bool create_room() { return create_record(); }
  bool select_room(const QString& identifier) { return select_record(identifier); }

  bool edit_selected() override;
  bool open_availability();

  ComboField* site_filter = nullptr;
  ComboField* type_filter = nullptr;

 protected:
  void populate_filters() override;
  void apply_filters() override;
  void refresh_details() override;
  bool add_from_editor(RoomEditorDialog& editor, const QString& failure_title) override;
};

}  // namespace zorvek
