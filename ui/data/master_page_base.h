#pragma once

#include "ui/data/master_data_details_panel.h"
#include "ui/data/master_data_session.h"

#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QAbstractButton;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QVBoxLayout;

namespace zorvek {

class DataSectionHeader;
class InlineNotice;
class MasterDataFilterBar;
class MasterDataService;
class ZorvekDataTable;
class ZorvekDetailsDrawer;
class ZorvekRowOverflowMenu;
class ZorvekTableFooter;

// The texts of a status change; in the question %1 stands for the verb and %2 for the name.
struct StatusChangeTexts {
  QString title{};
  QString question{};
  QString failure_title{};
};

// The common base of the master-data list pages: the notice line with its time-out, the
// filter row that moves below the header when the header row does not fit, the details panel
// beside the table or in an overlay drawer by width, and confirmations and error reports that
// either ask the user or, with prompts off, pass without a modal box.
//
// A page builds its widgets after the base, places `notice` below its header row, sets
// `header` and `filters`, installs the filter row and the details surfaces, and in its
// apply_width_mode sets the compact flag from the shared width policy and calls
// apply_details_mode and, with a filter row, fit_filter_row.
class MasterPageBase : public QWidget {
  Q_OBJECT

 public:
  MasterPageBase(MasterDataService* service, bool interactive_prompts, QWidget* parent = nullptr);

  MasterDataService* const service;
  bool interactive_prompts;
  QString last_error;
  InlineNotice* const notice;
  DataSectionHeader* header = nullptr;
  MasterDataFilterBar* filters = nullptr;
  ZorvekDetailsDrawer* details_drawer = nullptr;
  ZorvekRowOverflowMenu* row_menu = nullptr;
  QWidget* filter_row = nullptr;
  QHBoxLayout* body_layout = nullptr;
  QWidget* action_panel = nullptr;
  QAbstractButton* panel_toggle = nullptr;

  bool filters_stacked() const { return filter_row != nullptr && stacked_; }
  bool compact() const { return compact_; }

  // The editors' small helpers: select the item carrying a value (unchanged when none does),
  // read an optional count (a negative spin value means none), and a scrolling form body
  // between an editor's header card and its button row.
  static void combo_select(QComboBox* combo, const QVariant& value);
  static std::optional<int> optional_count(const QSpinBox* spin);
  static std::pair<QVBoxLayout*, QScrollArea*> add_editor_scroll_body(QVBoxLayout* root_layout);

 signals:
  void changed();

 protected:
  // The row menu request of the table, connected by install_details_surfaces.
  virtual void show_row_menu(const QModelIndex& index, const QPoint& global_position) = 0;

  // One entry of a row menu with what choosing it runs.
  struct RowAction {
    QString key{};
    QString text{};
    QString icon{};
    std::function<void()> handler{};
    bool enabled = true;
    bool danger = false;
  };
  // Opens the row menu with these entries; a chosen entry runs its handler.
  void offer_row_actions(const QList<RowAction>& actions, const QPoint& global_position);
  // Runs the handler of the entry under `key`; none runs for a key the table lacks.
  static void run_action_in(const QList<RowAction>& actions, const QString& key);
  // The details panel's buttons for the same entries, so that the panel and the row menu
  // offer one set of keys, texts and icons.
  static QList<DetailsAction> panel_actions_of(const QList<RowAction>& actions);

  void show_notice(const QString& text, const QString& tone = QStringLiteral("error"), bool transient = false);
  void clear_notice();

  void install_filter_row(QVBoxLayout* layout, const QList<QWidget*>& widgets);
  // The list card of a page: its table and empty state on one stack above the row-count footer.
  struct ListCard {
    QFrame* card;
    QStackedWidget* stack;
    ZorvekTableFooter* footer;
  };
  static ListCard build_list_card(QWidget* table, QWidget* empty_state);
  // Fixes the given columns at their widths, each at least as wide as its header's text, so a
  // narrow screen scrolls the table sideways rather than cutting a header short.
  static void fix_columns_to_headers(ZorvekDataTable* table, std::initializer_list<std::pair<int, int>> widths);
  // Ctrl+F anywhere on the page focuses its search field.
  void install_find_shortcut(QWidget* search);
  void fit_filter_row(int width);
  // The width the header row needs with every filter in it.
  int required_header_width() const;

  void install_details_surfaces(QHBoxLayout* body, QWidget* panel, QAbstractButton* toggle, ZorvekDataTable* table);
  void apply_details_mode(bool compact);
  void toggle_panel(bool checked);
  void drawer_closed();

  // With prompts off: true, true, and the error only on the notice line and in last_error.
  bool confirm(const QString& title, const QString& text);
  bool delete_confirm(const QString& title, const QString& name);
  // Writes an edit that can put placed lessons under another schedule profile (a branch's
  // profile, a class's branch). With a session it is tried first: when placed lessons would
  // stay on the old profile's slots, the person is asked, with their number, and on yes the
  // edit and their return to the shelf go in as one undo step titled `undo_text`. Without a
  // session no timetable is open and the edit is written directly. False when declined;
  // failures are thrown for the caller to report.
  bool write_profile_edit(MasterDataSession session, const QString& undo_text,
                          const std::function<void(MasterDataService&)>& edit);
  void report_error(const QString& title, std::exception_ptr error);
  // The texts of one write through the session: the failure's title, and the passing notice
  // after a write that changed something or after one that found nothing to change.
  struct SessionWriteTexts {
    QString failure_title;
    QString changed;
    QString unchanged;
  };
  // Runs `write`, which answers whether it changed anything. A failure is reported under the
  // title and answers no value; otherwise the notice line tells whether anything changed and
  // the answer is that.
  std::optional<bool> write_through_session(const std::function<bool()>& write, const SessionWriteTexts& texts);
  // The failure on the notice line and in last_error only, for a failure shown where it happened.
  void note_error(const QString& title, std::exception_ptr error);
  void info(const QString& text, const QString& title = QStringLiteral("Biztonságos adatkezelés"));

  // Whether a successful write clears the notice line: an editor's write does, so an earlier
  // error about the same record does not linger; a status change or a delete leaves it.
  enum class AfterWrite { ClearNotice, KeepNotice };

  // One write of a page: `write` calls the service and answers the id to select afterwards
  // (none selects the first row). A failure is reported under the title and answers false with
  // the list untouched; a success reloads the page keeping that id and announces the change.
  template <typename Page, typename Write>
  bool write_and_reload(Page& page, const QString& failure_title, Write&& write,
                        AfterWrite after = AfterWrite::ClearNotice, void (Page::*announce)() = &Page::changed) {
    std::optional<QString> keep_id;
    try {
      keep_id = std::forward<Write>(write)();
    } catch (...) {
      report_error(failure_title, std::current_exception());
      return false;
    }
    if (after == AfterWrite::ClearNotice) clear_notice();
    page.refresh(keep_id);
    emit (page.*announce)();
    return true;
  }

  // Asks before flipping a record's active flag, then writes it through `set_active(id, active)`
  // keeping the record selected.
  template <typename Page, typename Record, typename SetActive>
  bool toggle_status(Page& page, const Record& item, const StatusChangeTexts& texts, SetActive&& set_active,
                     void (Page::*announce)() = &Page::changed) {
    const QString verb = item.active ? QStringLiteral("inaktiválod") : QStringLiteral("újraaktiválod");
    if (!confirm(texts.title, texts.question.arg(verb, item.name))) return false;
    return write_and_reload(
        page, texts.failure_title,
        [&] {
          set_active(item.id, !item.active);
          return item.id;
        },
        AfterWrite::KeepNotice, announce);
  }

  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  bool compact_ = false;

 private:
  void set_filters_stacked(bool stacked);

  QList<QPointer<QWidget>> filter_widgets_;
  QList<RowAction> row_actions_;
  bool stacked_ = false;
};

// The details panel of the classes and groups pages: the linked list shows a class's groups
// or a group's source classes.
class EntityActionPanel : public MasterDataDetailsPanel {
  Q_OBJECT

 public:
  EntityActionPanel(const QString& entity_label, const QString& manage_label,
                    const QString& secondary_manage_label = QString(), QWidget* parent = nullptr);
};

}  // namespace zorvek
