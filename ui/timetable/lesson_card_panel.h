#pragma once

#include "ui/timetable/card_shelf_panel.h"
#include "ui/timetable/menu_runner.h"

#include <QHash>
#include <QString>

#include <optional>

class QAction;
class QActionGroup;
class QHBoxLayout;
class QLabel;
class QMenu;
class QVBoxLayout;

namespace zorvek {

class CountBadge;
class IconButton;
class LessonCardListView;
class LessonCardModel;
class LessonListDelegate;
class EditingSession;
class SearchField;
class SecondaryButton;

// The shelf of unplaced lesson cards over one card model of the session: search, category
// and planning-exclusion filters, in drawer mode also the class, teacher, subject and room
// filters; one selected card whose placement preview the main window shows; a context menu
// of card commands. Every user action leaves as a request signal; the panel itself calls the
// session only for undo and redo and for the lock and planning switches of its menu. Card
// ids in signals are empty for "no card".
class LessonCardPanel : public CardShelfPanel {
  Q_OBJECT

 public:
  LessonCardPanel(EditingSession& session, LessonCardModel& model, QWidget* parent = nullptr,
                  MenuRunner menu_runner = popup_menu_runner());

  LessonCardModel& model() const noexcept { return model_; }
  int visible_card_count() const override;

  // Switches to the drawer form once, for the panel's whole life; false does nothing.
  void set_drawer_mode(bool enabled = true);
  bool drawer_mode() const noexcept { return drawer_mode_; }
  void set_compact_drawer_mode(bool compact) override;
  void set_aggregate_view_mode(const QString& mode);
  const QString& aggregate_view_mode() const noexcept { return aggregate_view_mode_; }
  void set_color_basis(const QString& basis, const QString& target_entity_id = {});
  void sync_relation_filter_controls();
  void reset_category_filter();

  std::optional<QString> current_lesson_id() const;
  bool select_lesson(const std::optional<QString>& lesson_id);
  void clear_placement_selection();
  std::optional<QString> select_next_after(const std::optional<QString>& source);
  void refresh_workflow_state();

  // The category entries of the filter menu by key, and the relation filter buttons by kind.
  QAction* category_action(const QString& key) const { return category_actions_.value(key); }
  QAction* excluded_action() const noexcept { return excluded_action_; }
  IconButton* filter_button() const noexcept { return filter_button_; }
  IconButton* relation_button(const QString& kind) const { return relation_buttons_.value(kind); }
  IconButton* excluded_button() const noexcept { return excluded_button_; }
  IconButton* clear_filters_button() const noexcept { return clear_filters_button_; }
  IconButton* height_button() const noexcept { return height_button_; }
  IconButton* collapse_button() const noexcept { return collapse_button_; }
  CountBadge* count_badge() const noexcept { return count_badge_; }
  QWidget* title_row() const noexcept { return title_row_; }
  QWidget* search_row() const noexcept { return search_row_; }
  QWidget* relation_row() const noexcept { return relation_row_; }
  // The relation filter menu of a kind, built afresh; the caller owns it.
  QMenu* build_relation_menu(const QString& kind);
  // The card menu of a list row, built afresh; the caller owns it.
  QMenu* build_card_menu(const QString& lesson_id);

  SearchField* const search;
  LessonCardListView* const list_view;
  IconButton* const undo_button;
  IconButton* const redo_button;
  SecondaryButton* const batch_plan_button;
  SecondaryButton* const create_button;
  SecondaryButton* const manage_button;

 signals:
  void createRequested();
  void manageRequested();
  void placeRequested(const QString& lesson_id);
  void suggestRequested();
  void batchPlanRequested();
  void editRequested(const QString& lesson_id);
  void duplicateRequested(const QString& lesson_id);
  void deleteRequested(const QString& lesson_id);
  void previewRequested(const QString& lesson_id);
  void workflowRefreshed();
  void cardReturned(const QString& lesson_id);
  void lessonHovered(const QString& lesson_id);

 private:
  void build_title_row();
  void build_search_row();
  void build_relation_row();
  void build_list();
  void build_buttons();
  void connect_parts();
  void rows_changed(bool reset);
  void selection_changed();
  void refresh_category_counts();
  void refresh_history_buttons();
  void refresh_relation_buttons();
  void show_card_menu(const QPoint& position);
  void show_relation_menu(const QString& kind);

  EditingSession& session_;
  LessonCardModel& model_;
  MenuRunner menu_runner_;
  QVBoxLayout* layout_ = nullptr;
  LessonListDelegate* delegate_ = nullptr;
  QString aggregate_view_mode_ = QStringLiteral("all_classes");
  bool drawer_mode_ = false;
  bool selecting_ = false;  // the panel moves the current row itself and reports it once
  std::optional<QString> last_selected_;
  QWidget* title_row_ = nullptr;
  QWidget* search_row_ = nullptr;
  QWidget* relation_row_ = nullptr;
  QHBoxLayout* relation_layout_ = nullptr;
  CountBadge* count_badge_ = nullptr;
  IconButton* height_button_ = nullptr;
  IconButton* collapse_button_ = nullptr;
  IconButton* filter_button_ = nullptr;
  QMenu* category_menu_ = nullptr;
  QHash<QString, QAction*> category_actions_;
  QAction* excluded_action_ = nullptr;
  QHash<QString, IconButton*> relation_buttons_;
  IconButton* excluded_button_ = nullptr;
  IconButton* clear_filters_button_ = nullptr;
};

}  // namespace zorvek
