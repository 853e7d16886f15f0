#pragma once

#include "ui/timetable/card_shelf_panel.h"
#include "ui/timetable/lesson_card_menu.h"
#include "ui/timetable/lesson_card_search_bar.h"
#include "ui/timetable/lesson_card_selection.h"
#include "ui/timetable/lesson_card_tiles.h"
#include "ui/timetable/lesson_card_title_bar.h"
#include "ui/timetable/lesson_relation_filter_bar.h"
#include "ui/timetable/menu_runner.h"
#include "ui/timetable/planning_exclusion_toggles.h"

#include <QString>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace zorvek {

class IconButton;
class LessonCardListView;
class LessonCardModel;
class CardEdits;
class SessionCommands;
class SearchField;
class SecondaryButton;
class SessionEvents;
class SessionGrid;

// The shelf of unplaced lesson cards over one card model of the session: search, category
// and planning-exclusion filters, in drawer mode also the class, teacher, subject and room
// filters; one selected card whose placement preview the main window shows; a context menu
// of card commands. Every user action leaves as a request signal; the panel itself calls the
// session only for undo and redo and for the lock and planning switches of its menu. Card
// ids in signals are empty for "no card".
class LessonCardPanel : public CardShelfPanel {
  Q_OBJECT

 public:
  LessonCardPanel(SessionEvents& events, SessionCommands& commands, const SessionGrid& grid, CardEdits& cards,
                  LessonCardModel& model, QWidget* parent = nullptr,
                  MenuRunner menu_runner = popup_menu_runner());

  LessonCardModel& model() const noexcept { return model_; }
  int visible_card_count() const override;

  // Switches to the drawer form once, for the panel's whole life; false does nothing.
  void set_drawer_mode(bool enabled = true);
  bool drawer_mode() const noexcept { return drawer_mode_; }
  void set_compact_drawer_mode(bool compact) override;
  void set_aggregate_view_mode(const QString& mode);
  const QString& aggregate_view_mode() const noexcept { return tiles_->display_mode(); }
  void set_color_basis(const QString& basis, const QString& target_entity_id = {});
  void sync_relation_filter_controls();
  void reset_category_filter();

  std::optional<QString> current_lesson_id() const;
  bool select_lesson(const std::optional<QString>& lesson_id);
  void clear_placement_selection();
  std::optional<QString> select_next_after(const std::optional<QString>& source);
  void refresh_workflow_state();

  // The rows of the panel and the card menu, each with its own controls.
  LessonCardTitleBar& title_bar() const noexcept { return *title_bar_; }
  LessonCardSearchBar& search_bar() const noexcept { return *search_bar_; }
  LessonRelationFilterBar& relation_filters() const noexcept { return *relation_filters_; }
  LessonCardMenu& card_menu() const noexcept { return *card_menu_; }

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
  void build_buttons();
  void connect_parts();
  void rows_changed(bool reset);
  // Inside a placement batch the rows change card by card: the counts wait for its end.
  void placement_batch_finished();
  void selection_changed();
  // Tells the window which card to preview (none: empty) and refreshes the buttons after it.
  void announce_selection(const QString& lesson_id);
  void refresh_counts();

  const SessionGrid& grid_;
  const SessionEvents& session_events_;
  LessonCardModel& model_;
  QVBoxLayout* layout_ = nullptr;
  bool drawer_mode_ = false;
  bool in_placement_batch_ = false;
  std::optional<bool> rows_changed_in_batch_;  // whether a reset came among them
  std::unique_ptr<LessonCardTitleBar> title_bar_;
  std::unique_ptr<LessonCardSearchBar> search_bar_;
  std::unique_ptr<LessonRelationFilterBar> relation_filters_;
  std::unique_ptr<PlanningExclusionToggles> exclusion_toggles_;
  std::unique_ptr<LessonCardTiles> tiles_;
  std::unique_ptr<LessonCardSelection> selection_;
  std::unique_ptr<LessonCardMenu> card_menu_;
};

}  // namespace zorvek
