#pragma once

#include "ui/data/master_data_session.h"
#include "ui/data/master_page_base.h"
#include "ui/data/structure_model.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QStackedWidget;

namespace zorvek {

class ComboField;
class MasterDataDetailsPanel;
class MasterDataEmptyState;
class MasterDataTable;
class PrimaryButton;
class SecondaryButton;
class ZorvekTableFooter;

// One list of the school section, built once per kind: the education branches ("branches"),
// the sites ("sites") or the schedule profiles ("profiles"), with a status filter, details
// and every operation of the kind. All writes go through the master data service; the edit of
// an existing profile or branch on a page with a session is an undoable step of the session.
class StructurePage : public MasterPageBase {
  Q_OBJECT

 public:
  struct KindTexts {
    QString title;
    QString subtitle;
    QString label;
  };
  static KindTexts config(const QString& kind);

  StructurePage(MasterDataService* service, const QString& kind, MasterDataSession session = nullptr,
                bool interactive_prompts = true, QWidget* parent = nullptr);

  void refresh(const std::optional<QString>& preserve_id = std::nullopt);
  std::optional<QString> selected_id() const;
  std::optional<StructureRecord> selected_item() const;
  bool select_entity(const QString& identifier);
  bool create_entity();
  bool edit_selected();
  bool copy_selected();
  bool toggle_active_selected();
  bool safe_delete_selected();
  bool delete_selected();
  void apply_width_mode(int width);
  // Whether the record of this kind must be deactivated instead of deleted.
  bool is_referenced(const QString& identifier) const;

  // Runs a modal editor; true when accepted. Tests answer in place.
  std::function<bool(QDialog&)> dialog_runner;

  const QString kind;
  const QString entity_label;
  const MasterDataSession session;
  ComboField* status_filter = nullptr;
  SecondaryButton* details_toggle = nullptr;
  PrimaryButton* create_button = nullptr;
  MasterDataTable* table = nullptr;
  StructureModel* model = nullptr;
  StructureProxy* proxy = nullptr;
  QStackedWidget* table_stack = nullptr;
  MasterDataEmptyState* empty_state = nullptr;
  ZorvekTableFooter* footer = nullptr;
  MasterDataDetailsPanel* details_panel = nullptr;

 protected:
  void show_row_menu(const QModelIndex& index, const QPoint& global_position) override;

 private:
  void build();
  void filters_changed();
  void refresh_details();
  bool run_dialog(QDialog& dialog);
  // The kind's editor for a new record (no item), an edit, or a copy.
  std::unique_ptr<QDialog> make_editor(const std::optional<StructureRecord>& item, bool copy_mode);
  // Saves an accepted editor: an identifier edits that record, none creates one. Returns the
  // saved record's id, or none when the person declined to take placed lessons off the grid.
  std::optional<QString> save(QDialog& dialog, const std::optional<QString>& identifier);
  bool run_editor(const std::optional<StructureRecord>& item, bool copy_mode, const QString& failure_title);
};

}  // namespace zorvek
