#pragma once

#include "domain/project_aggregate.h"
#include "ui/data/master_page_base.h"

#include <QString>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QStackedWidget;

namespace zorvek {

class ComboField;
class EditingSession;
class MasterDataDetailsPanel;
class MasterDataEmptyState;
class MasterDataSearchBar;
class MasterDataTable;
class PrimaryButton;
class RoomEditorDialog;
class RoomsModel;
class RoomsProxy;
class SecondaryButton;
class ZorvekTableFooter;

// The "Termek" list of the data center: rooms with their site, home class, type, capacity and
// lesson cards, filters, details and every room operation. Room records change through the
// room service (not undoable); availability through the session's undoable constraint edit.
// The page reloads from the project after each write and selects the room concerned.
class RoomsPage : public MasterPageBase {
  Q_OBJECT

 public:
  RoomsPage(MasterDataService* service, EditingSession* session = nullptr, bool interactive_prompts = true,
            QWidget* parent = nullptr);

  void refresh(const std::optional<QString>& preserve_id = std::nullopt);
  bool select_room(const QString& identifier);
  std::optional<QString> selected_id() const;
  std::optional<Room> selected_item() const;
  bool create_room();
  bool edit_selected();
  bool copy_selected();
  bool toggle_active_selected();
  bool safe_delete_selected();
  bool delete_selected();
  bool open_availability();
  void apply_width_mode(int width);

  // Runs a modal dialog (editor or availability); true when accepted. Tests answer in place.
  std::function<bool(QDialog&)> dialog_runner;

  EditingSession* const session;
  MasterDataSearchBar* search = nullptr;
  ComboField* site_filter = nullptr;
  ComboField* type_filter = nullptr;
  SecondaryButton* details_toggle = nullptr;
  PrimaryButton* new_button = nullptr;
  MasterDataTable* table = nullptr;
  RoomsModel* model = nullptr;
  RoomsProxy* proxy = nullptr;
  QStackedWidget* table_stack = nullptr;
  MasterDataEmptyState* empty_state = nullptr;
  ZorvekTableFooter* footer = nullptr;
  QLabel* count = nullptr;
  MasterDataDetailsPanel* details_panel = nullptr;

 protected:
  void show_row_menu(const QModelIndex& index, const QPoint& global_position) override;
  void row_action(const QString& key) override;

 private:
  void build();
  void populate_filters();
  void filters_changed();
  void select_first();
  void refresh_details();
  bool run_dialog(QDialog& dialog);
  bool referenced(const QString& room_id) const;
  // A refusal of the page itself (no service call): shown as a refusal whatever the notice
  // showed before, with no box and no time-out.
  void refuse(const QString& text);
  // Writes the editor's values as a new room; the title names the failure.
  bool add_from_editor(const RoomEditorDialog& editor, const QString& failure_title);
};

}  // namespace zorvek
