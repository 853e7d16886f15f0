#pragma once

#include "ui/data/master_page_base.h"
#include "ui/data/record_editor_dialog.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QDialog;
class QHeaderView;
class QSortFilterProxyModel;
class QStackedWidget;

namespace zorvek {

class ComboField;
class MasterDataDetailsPanel;
class MasterDataEmptyState;
class MasterDataSearchBar;
class MasterDataTable;
class PrimaryButton;
class SecondaryButton;
class ZorvekTableFooter;

// A minimum width as the page is built, and as the width mode sets it on a wide and on a
// compact screen; zero leaves the widget's own.
struct ListWidth {
  int built = 0;
  int wide = 0;
  int compact = 0;
};

// One filter combo of the header row.
struct ListFilter {
  QString accessible_name{};
  ListWidth width{};
};

// What a master-data list page shows and says: its header, search, filters and buttons, its
// table's narrow-mode columns, the noun of its row count, and the texts of its status change,
// its refusals, its permanent delete and its failed additions.
struct MasterListDescription {
  QString object_name{};
  QString title{};
  QString subtitle{};
  ListWidth header_width{};
  QString search_hint{};
  QString search_name{};
  ListWidth search_width{};
  QList<ListFilter> filters{};
  QString details_icon{};
  QString details_name{};
  QString new_text{};
  QString new_name{};
  ListWidth new_width{};
  QString notice_name{};
  QString table_name{};
  QString table_description{};
  // The "nothing yet" texts and icon of the empty list; with no title the empty state's own.
  QString empty_title{};
  QString empty_message{};
  QString empty_icon{};
  QString count_noun{};
  int id_role = 0;
  int name_column = 0;
  QList<int> columns_hidden_when_compact{};
  QList<int> columns_hidden_below_wide{};
  // A changed search or filter selects the first row shown even when the current one stays.
  bool filter_change_selects_first = false;
  StatusChangeTexts status{};
  // The icon of the "Újraaktiválás" entry of the row menu.
  QString reactivate_icon = QStringLiteral("check");
  // Why a referenced inactive record stays on a safe delete, and why a referenced one is not
  // deleted for good; with `refusal_title` in a box of that title, else in the default one,
  // or with `refusals_on_notice` only on the notice line.
  QString inactive_refusal{};
  QString delete_refusal{};
  QString refusal_title{};
  bool refusals_on_notice = false;
  QString delete_title{};
  // A yes-or-no question before the permanent delete; none asks through the safe delete dialog
  // that names the record.
  QString delete_question{};
  QString delete_failure_title{};
  // The titles of a failed new record and of a failed copy.
  QString create_failure_title{};
  QString copy_failure_title{};
};

// What the list operations need of the selected record.
struct ListedRecord {
  QString id{};
  QString name{};
  bool active = true;
};

// The service calls behind a list's status change and safe delete.
struct ListOperations {
  std::function<bool(const QString&)> is_referenced{};
  std::function<void(const QString&, bool)> set_active{};
  std::function<void(const QString&)> remove{};
};

// The operations as the members of the master data service or of one of its family services,
// which is made over the master data service at each call (it keeps nothing else).
template <class Service>
ListOperations list_operations(MasterDataService* service, bool (Service::*is_referenced)(const QString&) const,
                               void (Service::*set_active)(const QString&, bool),
                               void (Service::*remove)(const QString&)) {
  const auto call = [service](auto member, const auto&... arguments) {
    if constexpr (std::is_same_v<Service, MasterDataService>) {
      return (service->*member)(arguments...);
    } else {
      return (Service(*service).*member)(arguments...);
    }
  };
  return {.is_referenced = [call, is_referenced](const QString& id) { return call(is_referenced, id); },
          .set_active = [call, set_active](const QString& id, bool active) { call(set_active, id, active); },
          .remove = [call, remove](const QString& id) { call(remove, id); }};
}

// The master-data list page built from its description: the header row with the search, the
// filters, the details toggle and the new button; the table over the page's filtered rows with
// the footer count and the empty state; the details panel beside it or in the drawer; the row
// menu from the page's own actions between edit and copy and the status change and safe delete;
// the width modes; and the status change, safe delete and permanent delete over the page's
// operations. A page supplies its models and details panel, fills and applies its filters,
// shows the selected record's details and runs its editors.
class MasterListPage : public MasterPageBase {
  Q_OBJECT

 public:
  void refresh(const std::optional<QString>& preserve_id = std::nullopt);
  bool select_record(const QString& identifier);
  std::optional<QString> selected_id() const;
  virtual bool create_record() = 0;
  virtual bool edit_selected() = 0;
  virtual bool copy_selected() = 0;
  bool toggle_active_selected();
  bool safe_delete_selected();
  bool delete_selected();
  void apply_width_mode(int width);

  // Runs a modal dialog (an editor or a setting); true when accepted. Tests answer in place.
  std::function<bool(QDialog&)> dialog_runner;

  const MasterDataSession session;
  const MasterListDescription description;
  MasterDataSearchBar* search = nullptr;
  QList<ComboField*> filter_combos;
  SecondaryButton* details_toggle = nullptr;
  PrimaryButton* new_button = nullptr;
  MasterDataTable* table = nullptr;
  QStackedWidget* table_stack = nullptr;
  MasterDataEmptyState* empty_state = nullptr;
  ZorvekTableFooter* footer = nullptr;
  MasterDataDetailsPanel* details_panel = nullptr;

 protected:
  MasterListPage(MasterDataService* service, MasterDataSession session, bool interactive_prompts,
                 MasterListDescription description, ListOperations operations, QWidget* parent);

  // A row action of the page's own; `offered` says whether the menu enables it for the
  // selected record (without it, always).
  struct OwnAction {
    RowAction action{};
    std::function<bool()> offered{};
  };

  // Builds the page over the models; `extras` stand in the header row after the details
  // toggle, and `own_actions` are the page's row actions: the details panel's manage action
  // runs the first, its secondary manage action the second.
  void build(QAbstractItemModel* model, QSortFilterProxyModel* proxy, MasterDataDetailsPanel* panel,
             QList<OwnAction> own_actions, const QList<QWidget*>& extras = {});
  // Draws the table's status and action columns (and a check box column at 0 or more) as such
  // and sorts it by the name column; answers its header, no section stretched to the table's
  // edge, for the page to size its columns.
  QHeaderView* present_table(int status_column, int action_column, int check_column = -1);

  virtual std::optional<ListedRecord> selected_record() const = 0;
  virtual void populate_filters() {}
  virtual void reload_rows() = 0;
  virtual void apply_filters() = 0;
  virtual void refresh_details() = 0;
  // What a page sets beyond the description when the width mode changes.
  virtual void fit_page_to_width(int) {}

  // Refills a filter combo with the "all" entry and then the rows (text, value), keeping the
  // chosen value while it is offered, without announcing a change.
  static void refill_filter(ComboField* combo, const QString& all_text,
                            const std::vector<std::pair<QString, QString>>& rows);
  bool run_dialog(QDialog& dialog);
  // Runs `editor` with the write of its values inside it: `write` calls the service and answers
  // the id to select afterwards, or none when the person declined what it would bring along. The
  // editor's primary button writes, and a refusal keeps the editor open with the reason on its
  // error line and all that was typed. An editor accepted without its own button is written once
  // it has closed, a refusal then reported under `failure_title`. After a write the page reloads
  // keeping that id and announces the change.
  template <typename Page, typename Write>
  bool write_from_editor(Page& page, RecordEditorDialog& editor, const QString& failure_title, Write&& write) {
    std::optional<QString> keep_id;
    editor.write = [&] {
      try {
        keep_id = write();
      } catch (...) {
        // The page's notice line says it too; the editor shows it where it can be mended.
        note_error(failure_title, std::current_exception());
        throw;
      }
      return keep_id.has_value();
    };
    if (!run_dialog(editor)) return false;
    if (!editor.written()) {
      try {
        keep_id = write();
      } catch (...) {
        report_error(failure_title, std::current_exception());
        return false;
      }
      if (!keep_id) return false;
    }
    clear_notice();
    page.refresh(keep_id);
    emit page.changed();
    return true;
  }
  // Opens the session's setting dialog of the selected record, made as Dialog(session, id,
  // parent), which writes for itself; once it is accepted the page passes on `done_text`,
  // announces the change and shows the details anew.
  template <typename Dialog>
  bool open_record_setting(const QString& done_text) {
    const std::optional<QString> id = selected_id();
    if (!id || session == nullptr) return false;
    Dialog dialog(session, *id, this);
    if (!run_dialog(dialog)) return false;
    show_notice(done_text, QStringLiteral("success"), true);
    emit changed();
    refresh_details();
    return true;
  }
  void filters_changed();
  void select_first();

 private:
  void show_row_menu(const QModelIndex& index, const QPoint& global_position) override;
  void run_own_action(int position);
  void refuse(const QString& text);

  const ListOperations operations_;
  QList<OwnAction> own_actions_;
};

}  // namespace zorvek
