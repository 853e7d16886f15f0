#pragma once

#include "editing_session/lesson_card_manager_model.h"

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class QListWidgetItem;
class QVBoxLayout;

namespace zorvek {

class LessonCardDetailsPane;
class LessonCardFilterBar;
class LessonCardManagerSelection;
class LessonCardManagerSummary;
class LessonCardManagerTable;
class LessonCardSelectionBar;
class LessonCardTeacherList;
class PageHeader;
class PrimaryButton;
class SecondaryButton;
class SectionCard;
class ZorvekTableFooter;

// Every lesson card of the open project in one table, grouped into teaching tasks or one row
// per card, with a search, filters, the teacher to whom new tasks are added, a selection bar,
// a row menu and a details panel. The page writes the project in two places only, both one
// undo step through the session: the table's planning column and the linking of parallel
// groups. Every other command leaves as a request signal for the main window.
//
// While the page is hidden it does no work on session changes: its model only notes that it
// is stale, and the filter options are rebuilt when it shows again.
class LessonCardManagerPage : public QWidget {
  Q_OBJECT

 public:
  // Opens the group settings of the first group with the others as its initial parallel
  // partners, modally; true when the dialog was accepted (it saves itself).
  using GroupParallelSettingsOpener =
      std::function<bool(const QString& group_id, const QStringList& partner_ids, QWidget* parent)>;

  explicit LessonCardManagerPage(LessonCardManagerSession session, QWidget* parent = nullptr);
  ~LessonCardManagerPage() override;

  // Keeps the selected card, rebuilds the filter options and the teacher list and refreshes
  // the model.
  void refresh();
  // Clears the search and every filter; the view and the sort stay, and in the tasks view
  // the teacher chosen in the teacher list applies again.
  void reset_filters();
  // Lays the page out for a main-window width: compact up to 1365 px.
  void apply_width_mode(int window_width);
  bool is_compact() const { return compact_; }
  // A hidden page does no work on session changes; showing it catches up once.
  void set_live(bool live);

  // Links four A/B group tasks as one bundle (one undo step), or opens the group settings of
  // the first selected group; true when something was linked or saved.
  bool open_parallel_groups();
  // The cards view limited to the given cards (the selected ones when none are given) that
  // share the first card's subject, primary teacher and target.
  void show_individual_cards(const std::optional<QStringList>& card_ids = std::nullopt);

  // Installed by the window once the group settings dialog exists; without it, a selection
  // that is no A/B bundle cannot be linked from here.
  GroupParallelSettingsOpener open_group_parallel_settings;

  const LessonCardManagerSession session;
  LessonCardManagerModel* const model;
  LessonCardManagerTable* const table;

  PageHeader* heading = nullptr;
  SecondaryButton* back_button = nullptr;
  PrimaryButton* create_button = nullptr;
  LessonCardManagerSummary* summary = nullptr;
  LessonCardFilterBar* filters = nullptr;
  LessonCardTeacherList* teachers = nullptr;
  SectionCard* table_card = nullptr;
  LessonCardSelectionBar* selection_bar = nullptr;
  ZorvekTableFooter* footer = nullptr;
  LessonCardDetailsPane* details = nullptr;
  // The table's selection, its row menu and the commands on it; its requests leave as the
  // page's signals.
  LessonCardManagerSelection* selection = nullptr;

 signals:
  void backRequested();
  void createRequested();
  void createTaskRequested(const QString& teacher_id);
  void editRequested(const QString& card_id);
  void duplicateRequested(const QString& card_id);
  void deleteRequested(const QString& card_id);
  void jumpRequested(const QString& card_id);
  void bulkEditRequested(const QStringList& card_ids);
  void taskEditRequested(const QStringList& card_ids);
  void duplicateTaskRequested(const QStringList& card_ids);
  void deleteTaskRequested(const QStringList& card_ids);
  void createStructureRequested(const QStringList& card_ids);
  // A write of the page itself failed; the project is as it was. The window shows it.
  void actionFailed(const QString& title, std::exception_ptr error);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void build_heading(QVBoxLayout* layout);
  void build_body(QVBoxLayout* layout);
  void connect_widgets();

  // Filters, teacher list and create action.
  void session_changed();
  void populate_filter_options();
  void teacher_list_changed(QListWidgetItem* item);
  void sync_create_action();
  void create_current_view();
  void apply_filter(void (LessonCardManagerModel::*setter)(const QString&), const QString& value);
  bool tasks_view() const;

  // Selection, details and the model's resets.
  void after_model_reset();
  void update_summary();
  void restore_selection();
  void selection_changed();
  void show_details(int row);
  void details_action(const QString& key);
  void open_row_details(const QModelIndex& index);

  bool compact_ = false;
  bool options_stale_ = false;
};

}  // namespace zorvek
