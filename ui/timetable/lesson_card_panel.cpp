/*
 * Assembles the card shelf from its parts and keeps them in step with the card model. Model
 * changes arrive in rows_changed(), which refreshes the counts and, after a reset, restores a
 * selection; during a placement batch they are only noted and handled once at its end. Selection
 * changes, by the person or by code, end in announce_selection(), which asks for a preview and
 * refreshes the workflow state. Drawer mode rearranges the same widgets instead of building new
 * ones.
 */
#include "ui/timetable/lesson_card_panel.h"

#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_model.h"
#include "ui/timetable/lesson_card_list_view.h"
#include "ui_system/components/badges.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/metrics.h"

#include <QVBoxLayout>

namespace zorvek {

// The order matters: the exclusion toggles take controls from the search and relation bars,
// connect_parts() needs the card menu and the list's selection model, and the first refresh needs
// the toggles and bars. Layout order is also screen order, from the title down to the buttons.
LessonCardPanel::LessonCardPanel(SessionEvents& events, SessionCommands& commands, const SessionGrid& grid,
                                 CardEdits& cards, LessonCardModel& model, QWidget* parent,
                                 MenuRunner menu_runner)
    : CardShelfPanel(parent),
      search(new SearchField(QStringLiteral("Keresés az órák között…"), this)),
      list_view(new LessonCardListView(commands, grid, this)),
      undo_button(new IconButton(QStringLiteral("undo"), QStringLiteral("Visszavonás"), this,
                                 QStringLiteral("ghost"), true)),
      redo_button(new IconButton(QStringLiteral("redo"), QStringLiteral("Ismétlés"), this, QStringLiteral("ghost"),
                                 true)),
      batch_plan_button(new SecondaryButton(QStringLiteral("Automatikus terv"), this)),
      create_button(new SecondaryButton(QStringLiteral("Új óra létrehozása"), this)),
      manage_button(new SecondaryButton(QStringLiteral("Órakártyák kezelése"), this)),
      grid_(grid),
      session_events_(events),
      model_(model) {
  // The kit's details frame: its name, width and styled background.
  setObjectName(QStringLiteral("ZorvekDetailsPanel"));
  setMinimumWidth(CONTROLS.details_panel);
  setMaximumWidth(320);
  setAttribute(Qt::WA_StyledBackground, true);
  setAccessibleName(QStringLiteral("Órakártyák panel"));
  layout_ = vertical_box(this, {12, 12, 12, 12}, 8);
  title_bar_ = std::make_unique<LessonCardTitleBar>(*this, *undo_button, *redo_button, commands.undo_stack());
  layout_->addWidget(title_bar_->row());
  search_bar_ = std::make_unique<LessonCardSearchBar>(*this, *search, model_);
  layout_->addWidget(search_bar_->row());
  relation_filters_ = std::make_unique<LessonRelationFilterBar>(*this, model_, commands, grid,
                                                               events, menu_runner);
  layout_->addWidget(relation_filters_->row());
  exclusion_toggles_ = std::make_unique<PlanningExclusionToggles>(model_, *search_bar_->excluded_action(),
                                                                  *relation_filters_->excluded_button());
  tiles_ = std::make_unique<LessonCardTiles>(*list_view, model_, commands);
  layout_->addWidget(list_view, 1);
  selection_ = std::make_unique<LessonCardSelection>(*list_view, model_, commands);
  // The last use of menu_runner, as it is moved from here; the relation filter bar had to be given
  // it earlier.
  card_menu_ = std::make_unique<LessonCardMenu>(*this, *list_view, commands, cards,
                                                 std::move(menu_runner));
  build_buttons();
  connect_parts();
  // An owner cannot have connected yet, so it gets neither a countChanged nor the first
  // workflowRefreshed from here and has to read the starting state itself.
  refresh_counts();
  refresh_workflow_state();
}

int LessonCardPanel::visible_card_count() const { return model_.visible_card_count(); }

void LessonCardPanel::build_buttons() {
  create_button->set_icon_kind(QStringLiteral("plus"));
  create_button->setMinimumHeight(48);
  create_button->setAccessibleName(QStringLiteral("Új óra létrehozása"));
  batch_plan_button->set_icon_kind(QStringLiteral("checks"));
  batch_plan_button->setToolTip(QStringLiteral("Több elhelyezetlen órakártya előnézeti megtervezése"));
  batch_plan_button->setAccessibleDescription(QStringLiteral(
      "Írásmentes többkártyás tervet készít, amely csak külön megerősítés után módosítja a projektet."));
  manage_button->set_icon_kind(QStringLiteral("edit"));
  manage_button->setAccessibleName(QStringLiteral("Az összes órakártya kezelése"));
  manage_button->setAccessibleDescription(
      QStringLiteral("Megnyitja az elhelyezett és elhelyezetlen órakártyák teljes listáját."));
  manage_button->setToolTip(QStringLiteral("Az összes kézi és TTF-ből létrehozott órakártya megnyitása"));
  layout_->addWidget(create_button);
  layout_->addWidget(batch_plan_button);
  layout_->addWidget(manage_button);
}

void LessonCardPanel::connect_parts() {
  connect(title_bar_->height_button(), &QToolButton::clicked, this, &CardShelfPanel::heightCycleRequested);
  connect(title_bar_->collapse_button(), &QToolButton::clicked, this, &CardShelfPanel::collapseRequested);
  connect(create_button, &QPushButton::clicked, this, &LessonCardPanel::createRequested);
  connect(batch_plan_button, &QPushButton::clicked, this, &LessonCardPanel::batchPlanRequested);
  connect(manage_button, &QPushButton::clicked, this, &LessonCardPanel::manageRequested);
  // Activating a row asks for that very card to be placed, whether or not it is the current one. A
  // row without a lesson is passed over.
  connect(list_view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
    run_guarded("LessonCardPanel activate", [&] {
      const QVariant lesson = index.data(LessonCardModel::LessonRole);
      if (lesson.canConvert<LessonDisplay>()) emit placeRequested(lesson.value<LessonDisplay>().id);
    });
  });
  // setModel() gives a view a new selection model. The list must have its model by now, and one
  // set later would leave this connection on the old selection.
  connect(list_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          guarded("LessonCardPanel selection", [this] { selection_changed(); }));
  connect(list_view, &LessonCardListView::cardReturned, this, &LessonCardPanel::cardReturned);
  connect(list_view, &LessonCardListView::lessonHovered, this, &LessonCardPanel::lessonHovered);
  // The panel's suggestRequested carries no id, so the card is made current first. If it cannot be
  // selected, no request goes out, since it would concern another card.
  connect(card_menu_.get(), &LessonCardMenu::suggestRequested, this, [this](const QString& lesson_id) {
    run_guarded("LessonCardPanel card menu", [&] {
      if (select_lesson(lesson_id)) emit suggestRequested();
    });
  });
  connect(card_menu_.get(), &LessonCardMenu::editRequested, this, &LessonCardPanel::editRequested);
  connect(card_menu_.get(), &LessonCardMenu::duplicateRequested, this, &LessonCardPanel::duplicateRequested);
  connect(card_menu_.get(), &LessonCardMenu::deleteRequested, this, &LessonCardPanel::deleteRequested);
  // From here until the batch finishes, rows_changed() only takes notes.
  connect(&session_events_, &SessionEvents::placementBatchStarted, this, [this] { in_placement_batch_ = true; });
  connect(&session_events_, &SessionEvents::placementBatchFinished, this,
          guarded("LessonCardPanel batch", [this] { placement_batch_finished(); }));
  connect(&model_, &QAbstractItemModel::modelReset, this,
          guarded("LessonCardPanel reset", [this] { rows_changed(true); }));
  connect(&model_, &QAbstractItemModel::rowsInserted, this,
          guarded("LessonCardPanel rows", [this] { rows_changed(false); }));
  connect(&model_, &QAbstractItemModel::rowsRemoved, this,
          guarded("LessonCardPanel rows", [this] { rows_changed(false); }));
  connect(&model_, &QAbstractItemModel::dataChanged, this,
          guarded("LessonCardPanel rows", [this] { rows_changed(false); }));
}

// The flag falls first, or rows_changed() would merely take another note. The note is cleared
// before the call too, so the next batch starts with none. A batch that touched no rows ends
// without a refresh.
void LessonCardPanel::placement_batch_finished() {
  in_placement_batch_ = false;
  if (!rows_changed_in_batch_) return;
  const bool reset = *rows_changed_in_batch_;
  rows_changed_in_batch_.reset();
  rows_changed(reset);
}

void LessonCardPanel::rows_changed(bool reset) {
  if (in_placement_batch_) {
    // Once a reset is noted it stays noted: a data change, a reset and a removal give false, true,
    // true, and the batch ends in a single rows_changed(true). No value at all means that no rows
    // changed.
    rows_changed_in_batch_ = rows_changed_in_batch_.value_or(false) || reset;
    return;
  }
  refresh_counts();
  emit countChanged(model_.visible_card_count());
  // Inserted, removed or changed rows need no selection repair here; a current row that moves is
  // reported by the selection model itself.
  if (!reset) return;
  // A reset leaves the list without a current row: the last card comes back, or the next.
  if (const std::optional<QString> last = selection_->last_selected()) {
    if (select_lesson(last)) return;
    // Reached when the last card could not be selected. If it has no row any more, the model's
    // recommended successor takes over; if it still has one, the selection is left alone and only
    // the workflow state is refreshed.
    if (model_.row_for_lesson(*last) < 0) {
      select_next_after(last);
      return;
    }
  }
  refresh_workflow_state();
}

void LessonCardPanel::selection_changed() {
  // While the selection helper moves the current row itself, its caller announces the result
  // afterwards. Without this check one step would ask for two previews.
  if (selection_->is_moving()) return;
  announce_selection(selection_->remember_current().value_or(QString()));
}

void LessonCardPanel::announce_selection(const QString& lesson_id) {
  emit previewRequested(lesson_id);
  refresh_workflow_state();
}

std::optional<QString> LessonCardPanel::current_lesson_id() const { return selection_->current_lesson_id(); }

// Relies on select() refusing a missing id, because the id is dereferenced right after. On false
// nothing is announced, and the earlier preview stands.
bool LessonCardPanel::select_lesson(const std::optional<QString>& lesson_id) {
  if (!selection_->select(lesson_id)) return false;
  announce_selection(*lesson_id);
  return true;
}

void LessonCardPanel::clear_placement_selection() {
  selection_->clear();
  announce_selection(QString());
}

// Without a recommendation the selection is forgotten and the preview emptied. Otherwise the
// returned id is what the model recommended; current_lesson_id() tells what is really current.
std::optional<QString> LessonCardPanel::select_next_after(const std::optional<QString>& source) {
  const std::optional<QString> next = model_.recommended_next_lesson(source);
  if (!next) {
    selection_->forget();
    announce_selection(QString());
    return std::nullopt;
  }
  select_lesson(next);
  return next;
}

void LessonCardPanel::refresh_workflow_state() {
  // Depends on the grid's lessons, not on the visible rows, so a search that hides every card
  // leaves batch planning available.
  batch_plan_button->setEnabled(!grid_.lessons().empty());
  emit workflowRefreshed();
}

void LessonCardPanel::reset_category_filter() { search_bar_->reset_category(); }

void LessonCardPanel::refresh_counts() {
  // The toggles go first, as the search bar puts their hint into its tooltip.
  exclusion_toggles_->refresh();
  search_bar_->refresh(exclusion_toggles_->hint());
  title_bar_->set_count(model_.visible_card_count());
}

void LessonCardPanel::sync_relation_filter_controls() { relation_filters_->refresh(); }

void LessonCardPanel::set_aggregate_view_mode(const QString& mode) { tiles_->set_display_mode(mode); }

void LessonCardPanel::set_color_basis(const QString& basis, const QString& target_entity_id) {
  tiles_->set_color_basis(basis, target_entity_id);
}

void LessonCardPanel::set_drawer_mode(bool enabled) {
  if (!enabled || drawer_mode_) return;
  drawer_mode_ = true;
  card_menu_->use_drawer_form();
  model_.set_stacked(true);
  setObjectName(QStringLiteral("LessonCardDrawerPanel"));
  // Lifts the side panel's width limits, the maximum of 320 among them; QWIDGETSIZE_MAX is Qt's
  // value for no maximum. The height is bounded instead, between 108 and 320.
  setMinimumWidth(0);
  setMaximumWidth(QWIDGETSIZE_MAX);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  layout_->setContentsMargins(10, 8, 10, 8);
  layout_->setSpacing(5);
  setMinimumHeight(108);
  setMaximumHeight(320);
  tiles_->use_drawer_form();
  // The title and search rows disappear as a whole, but the search field, count badge, height and
  // collapse buttons from them are handed to the relation row below.
  for (QWidget* hidden : std::initializer_list<QWidget*>{batch_plan_button, create_button, manage_button,
                                                          search_bar_->filter_button(), title_bar_->row(),
                                                          search_bar_->row()}) {
    hidden->hide();
  }
  // Its row is hidden by now, so this only clears the button's own hidden state ahead of the
  // handover.
  title_bar_->height_button()->show();
  QWidget* relation_row = relation_filters_->row();
  relation_row->show();
  // Removing and adding again moves the row from above the list to the end of the layout, below
  // it.
  layout_->removeWidget(relation_row);
  layout_->addWidget(relation_row);
  search->setMinimumWidth(260);
  CountBadge* count_badge = title_bar_->count_badge();
  count_badge->setToolTip(QStringLiteral("A szűrésnek megfelelő elhelyezetlen órakártyák száma"));
  relation_filters_->take_drawer_controls(*search, *count_badge, *title_bar_->height_button(),
                                          *title_bar_->collapse_button());
}

// The roomy values repeat those of set_drawer_mode(), so false restores that look: spacing goes
// from 5 to 3 and back, the search field's minimum width from 260 to 200 and back. Change both
// places together. Outside drawer mode the call does nothing.
void LessonCardPanel::set_compact_drawer_mode(bool compact) {
  if (!drawer_mode_) return;
  layout_->setContentsMargins(compact ? QMargins(8, 5, 8, 5) : QMargins(10, 8, 10, 8));
  layout_->setSpacing(compact ? 3 : 5);
  tiles_->set_compact(compact);
  search->setMinimumWidth(compact ? 200 : 260);
  setProperty("compactDrawer", compact);
  // Qt does not re-evaluate style sheet rules when a dynamic property changes, so a rule on
  // compactDrawer takes effect only after a repolish.
  repolish(this);
  updateGeometry();
}

}  // namespace zorvek
