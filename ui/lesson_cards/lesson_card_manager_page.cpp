// The lesson-card manager page: its parts, connections, width modes and counts, then its side
// of the filters and the create action, and its answers to the selection.
#include "ui/lesson_cards/lesson_card_manager_page.h"

#include "application/editing/group_link_planner.h"
#include "editing_session/lesson_card_manager_model.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "ui/lesson_cards/lesson_card_details_pane.h"
#include "ui/lesson_cards/lesson_card_filter_bar.h"
#include "ui/lesson_cards/lesson_card_manager_selection.h"
#include "ui/lesson_cards/lesson_card_manager_summary.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"
#include "ui/lesson_cards/lesson_card_planning_delegate.h"
#include "ui/lesson_cards/lesson_card_selection_bar.h"
#include "ui/lesson_cards/lesson_card_teacher_list.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/details_panel.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/flow_layout.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/page_headers.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"
#include "ui_system/responsive.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvek {

namespace {

// Joins the filter bar, the teacher list, the table, the details and the summary around one model,
// and passes the user's requests on as signals. A filter choice first notes the selected card and
// then changes the model; when the model resets or changes its layout, the counts are redone and a
// row is selected again, which in turn refreshes the details. Who sets the teacher filter depends
// on the view: the teacher list in the tasks view, the bar's teacher combo in the cards view.
// Session changes that arrive while the model is not live just mark the filter options as stale,
// and they are rebuilt when the page is shown again.
constexpr int ACTION_COLUMN = LessonCardManagerModel::ACTION_COLUMN;
constexpr int PLANNING_COLUMN = LessonCardManagerModel::PLANNING_COLUMN;

}  // namespace

// The order of construction matters. The bar needs the model, the selection helper needs the model
// and the table, and connect_widgets() dereferences the parts and the table's selection model. The
// first fill comes after all of these because it applies filters, and apply_filter() uses the
// selection helper.
LessonCardManagerPage::LessonCardManagerPage(LessonCardManagerSession session_, QWidget* parent)
    : QWidget(parent),
      session(session_),
      model(new LessonCardManagerModel(session_, this)),
      table(new LessonCardManagerTable()) {
  setObjectName(QStringLiteral("LessonCardManagerPage"));
  setAccessibleName(QStringLiteral("Órakártyák kezelése"));
  auto* layout = vertical_box(this, {20, 14, 20, 14}, 12);
  build_heading(layout);
  summary = new LessonCardManagerSummary(this);
  layout->addWidget(summary);
  filters = new LessonCardFilterBar(*model, this);
  layout->addWidget(filters);
  build_body(layout);
  selection = new LessonCardManagerSelection(session.commands, *model, *table, this);
  connect_widgets();

  populate_filter_options();
  // Column 1 is the data of the sort combo's first entry, so the table starts in the order the
  // combo shows.
  table->sortByColumn(1, Qt::AscendingOrder);
  sync_create_action();
  // Called directly so that the counts and the first selected row are in place even if none of the
  // steps above made the model announce a reset.
  after_model_reset();
}

LessonCardManagerPage::~LessonCardManagerPage() = default;

void LessonCardManagerPage::build_heading(QVBoxLayout* layout) {
  auto* row = new QHBoxLayout();
  row->setSpacing(12);
  heading = new PageHeader(QStringLiteral("Órakártyák kezelése"),
                           QStringLiteral("Az összes kézi és TTF-ből létrehozott órakártya egy helyen."), this);
  back_button = secondary_button_with_icon(QStringLiteral("Vissza az órarendhez"), QStringLiteral("left"), this);
  back_button->setToolTip(QStringLiteral("Visszatérés a heti órarendhez"));
  // The button starts without a text. sync_create_action() supplies it, since the wording depends
  // on the view and the chosen teacher.
  create_button = new PrimaryButton(QString(), this);
  create_button->set_icon_kind(QStringLiteral("plus"));
  row->addWidget(heading, 1);
  // Inside the data center the heading is hidden: the buttons keep their own width at the end.
  row->addStretch(0);
  row->addWidget(back_button);
  row->addWidget(create_button);
  layout->addLayout(row);
}

void LessonCardManagerPage::build_body(QVBoxLayout* layout) {
  auto* body = new QHBoxLayout();
  body->setSpacing(12);

  teachers = new LessonCardTeacherList(this);
  body->addWidget(teachers);

  table_card = named(new SectionCard(this), QStringLiteral("LessonCardManagerTableCard"));
  auto* table_layout = vertical_box(table_card, {0, 0, 0, 0}, 0);

  selection_bar = new LessonCardSelectionBar(table_card);

  // The constructor made the table without a parent, and from here on the card owns it.
  table->setParent(table_card);
  // setModel() gives the view a new selection model. Connections to table->selectionModel() must
  // therefore be made after this line, as connect_widgets() does, and a later setModel() would
  // leave them on the old one.
  table->setModel(model);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->configure_presentation(-1, ACTION_COLUMN, true);
  // The planning delegate paints like the kit's and replaces the one just installed.
  QAbstractItemDelegate* kit_delegate = table->itemDelegate();
  table->setItemDelegate(new LessonCardPlanningDelegate(table, PLANNING_COLUMN, -1, ACTION_COLUMN, true));
  // setItemDelegate() does not delete the delegate it replaces, so the earlier one is disposed of
  // here.
  kit_delegate->deleteLater();
  table->setAccessibleName(QStringLiteral("Az összes órakártya"));
  table->setAccessibleDescription(QStringLiteral(
      "Fel és le nyíllal választhatsz. Enter vagy dupla kattintás: szerkesztés. Az Órarend oszlopban Szóközzel "
      "kapcsolhatod, hogy az órakártyát el kell-e helyezni."));
  // Double click and Enter are meant to open the editing of a card through selection->activate().
  // With the default triggers the view could try to open an editor in the cell instead.
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->fit_columns();

  footer = new ZorvekTableFooter(table_card, QStringLiteral("A TTF-kártyák forráskapcsolata megmarad."));
  table_layout->addWidget(selection_bar);
  table_layout->addWidget(table, 1);
  table_layout->addWidget(footer);
  body->addWidget(table_card, 1);

  details = new LessonCardDetailsPane(session.commands, *model, this);
  // Just the scroll area joins the layout. The drawer is a child of the page outside any layout,
  // which is why resizeEvent() has to let it follow the page.
  body->addWidget(details->scroll);
  layout->addLayout(body, 1);
}

void LessonCardManagerPage::connect_widgets() {
  connect(back_button, &QPushButton::clicked, this, [this] { run_guarded("back", [this] { emit backRequested(); }); });
  connect(create_button, &QPushButton::clicked, this, [this] { run_guarded("create", [this] { create_current_view(); }); });
  connect(summary->bulk_button, &QPushButton::clicked, this, [this] { run_guarded("bulk visible", [this] { selection->bulk_edit_visible(); }); });
  connect(selection_bar->selection_bulk, &QPushButton::clicked, this,
          [this] { run_guarded("selection bulk", [this] { selection->bulk_edit(); }); });
  // The card ids are read at the moment of the click, so the request covers what is selected then
  // and not what was selected when the bar appeared.
  connect(selection_bar->selection_structure, &QPushButton::clicked, this, [this] {
    run_guarded("selection structure", [this] { emit createStructureRequested(selection->card_ids()); });
  });
  connect(selection_bar->selection_parallel, &QPushButton::clicked, this,
          [this] { run_guarded("selection parallel", [this] { open_parallel_groups(); }); });
  connect(selection_bar->selection_clear, &QPushButton::clicked, this,
          [this] { run_guarded("selection clear", [this] { table->clearSelection(); }); });

  // The details panel and the row menu send the same kind of action key, and both end in
  // details_action(), so a new action has to be added just once there.
  connect(details->panel, &ZorvekDetailsPanel::actionRequested, this,
          [this](const QString& key) { run_guarded("details action", [&] { details_action(key); }); });
  connect(selection->row_menu, &ZorvekRowOverflowMenu::actionRequested, this,
          [this](const QString& key) { run_guarded("row menu action", [&] { details_action(key); }); });
  // The bar emits this before it calls the model's setter, and the direct connection runs
  // remember() in between, while the selection still exists.
  connect(filters, &LessonCardFilterBar::filterAboutToChange, this,
          [this] { run_guarded("filter", [this] { selection->remember(); }); });
  connect(filters->view_mode, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("view mode", [this] {
      // The view must be set on the model before sync_create_action() runs, because tasks_view()
      // reads it back from there.
      apply_filter(&LessonCardManagerModel::set_view_mode, filters->view_mode->currentData().toString());
      sync_create_action();
    });
  });
  connect(filters->sort_combo, &QComboBox::currentIndexChanged, this, [this] {
    run_guarded("sort", [this] {
      const QVariant column = filters->sort_combo->currentData();
      table->sortByColumn(column.isValid() ? column.toInt() : 0, Qt::AscendingOrder);
    });
  });
  connect(filters->clear_filters, &QPushButton::clicked, this, [this] { run_guarded("reset", [this] { reset_filters(); }); });
  connect(filters, &LessonCardFilterBar::resetRequested, this,
          [this] { run_guarded("reset from menu", [this] { reset_filters(); }); });
  connect(table, &QAbstractItemView::doubleClicked, this,
          [this] { run_guarded("activation", [this] { selection->activate(); }); });
  connect(table, &LessonCardManagerTable::editRequested, this,
          [this] { run_guarded("activation", [this] { selection->activate(); }); });
  connect(table, &ZorvekDataTable::rowActionRequested, this,
          [this](const QModelIndex& index, const QPoint& point) {
            run_guarded("row menu", [&] { selection->show_row_menu(index, point); });
          });
  connect(table, &ZorvekDataTable::rowInfoRequested, this,
          [this](const QModelIndex& index) { run_guarded("row details", [&] { open_row_details(index); }); });
  // The current row drives the details, while the signal below covers the selected set. Both are
  // needed, since extending a selection and moving the current row are separate events for the
  // view.
  connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { run_guarded("current row", [&] { show_details(current.row()); }); });
  connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { run_guarded("selection", [this] { selection_changed(); }); });
  // A reset loses the table's selection: whatever resets the model (an edit elsewhere, an
  // undo, the planning column) keeps the selected card unless an action chose another.
  connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
    run_guarded("model about to reset", [this] {
      if (!selection->keeps_a_card()) selection->remember();
    });
  });
  connect(model, &QAbstractItemModel::modelReset, this, [this] { run_guarded("model reset", [this] { after_model_reset(); }); });
  // A move patches the moved card's row without a reset; the counts follow it all the same.
  connect(model, &QAbstractItemModel::dataChanged, this, [this] { run_guarded("model data", [this] { update_summary(); }); });
  // Sorting moves rows without a reset, so no card need have been remembered beforehand.
  // restore_selection() then falls back to the table's current row.
  connect(model, &QAbstractItemModel::layoutChanged, this,
          [this] { run_guarded("model layout", [this] { after_model_reset(); }); });
  // One handler serves every kind of session change, so the filter options are refilled as a whole
  // instead of being patched.
  connect(&session.events, &SessionEvents::changed, this, [this] { run_guarded("session change", [this] { session_changed(); }); });
  connect(selection, &LessonCardManagerSelection::editRequested, this, &LessonCardManagerPage::editRequested);
  connect(selection, &LessonCardManagerSelection::duplicateRequested, this, &LessonCardManagerPage::duplicateRequested);
  connect(selection, &LessonCardManagerSelection::deleteRequested, this, &LessonCardManagerPage::deleteRequested);
  connect(selection, &LessonCardManagerSelection::jumpRequested, this, &LessonCardManagerPage::jumpRequested);
  connect(selection, &LessonCardManagerSelection::bulkEditRequested, this, &LessonCardManagerPage::bulkEditRequested);
  connect(selection, &LessonCardManagerSelection::taskEditRequested, this, &LessonCardManagerPage::taskEditRequested);
  connect(selection, &LessonCardManagerSelection::duplicateTaskRequested, this,
          &LessonCardManagerPage::duplicateTaskRequested);
  connect(selection, &LessonCardManagerSelection::deleteTaskRequested, this,
          &LessonCardManagerPage::deleteTaskRequested);
  // The signal also carries the previous item, which is not used. The item can be null when the
  // list has no current entry, and teacher_list_changed() handles that.
  connect(teachers->list, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* item) { run_guarded("teacher", [&] { teacher_list_changed(item); }); });
  // The picker does not touch the model itself. It moves the teacher list, whose change then sets
  // the filter, so the list remains the one source of the teacher even while it is hidden at
  // compact widths.
  connect(filters->compact_teacher_picker, &QComboBox::currentIndexChanged, this,
          [this] { run_guarded("compact teacher", [this] {
            teachers->select_entry(LessonCardFilterBar::value_of(filters->compact_teacher_picker));
          }); });
}

// The selected card is noted first, because both refilling the options and refreshing the model
// can lead to a reset that clears the selection.
void LessonCardManagerPage::refresh() {
  selection->remember();
  populate_filter_options();
  model->refresh();
}

// The model goes live before the options are rebuilt. The flag limits the work: three session
// changes while the page was hidden set it once each, and showing the page again refills the
// options a single time.
void LessonCardManagerPage::set_live(bool live) {
  model->set_live(live);
  if (live && options_stale_) {
    selection->remember();
    populate_filter_options();
  }
}

void LessonCardManagerPage::session_changed() {
  if (!model->is_live()) {
    // Refilling the combos for a page nobody sees would be wasted on each edit, so it is put off
    // until set_live(true).
    options_stale_ = true;
    return;
  }
  populate_filter_options();
}

void LessonCardManagerPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  run_guarded("show", [this] { set_live(true); });
}

void LessonCardManagerPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  run_guarded("hide", [this] { set_live(false); });
}

void LessonCardManagerPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  run_guarded("resize", [this] {
    // Below full HD the teacher list keeps its least width, so that the table gets the rest.
    teachers->fit_to_page_width(width());
    // Must run on each resize, since no layout moves the drawer.
    details->follow_page_geometry();
  });
}

// Expects the width of the window, not of the page. compact_ has to be stored before the last two
// calls, because they decide by it which teacher control is visible and which selection actions
// are offered.
void LessonCardManagerPage::apply_width_mode(int window_width) {
  const bool compact = responsive_policy.is_compact(window_width);
  compact_ = compact;
  const int side = responsive_policy.page_margin(window_width);
  // The wide value, 14, equals the vertical margin the constructor set, so the first switch to a
  // full width does not shift the content vertically.
  const int vertical = compact ? 10 : 14;
  layout()->setContentsMargins(side, vertical, side, vertical);
  heading->set_compact(compact);
  filters->set_compact(compact);
  table->set_compact(compact);
  table->set_compact_rows(compact);
  footer->note_label()->setVisible(!compact);
  details->set_compact(compact);
  sync_create_action();
  // The offers in the selection bar depend on the width, and the panel may just have moved between
  // the scroll area and the drawer, so both are brought up to date without any change in the
  // selection.
  selection_changed();
}

void LessonCardManagerPage::after_model_reset() {
  update_summary();
  restore_selection();
}

// Works with two different counts. The summary and the footer count cards in both views, while the
// note counts rows, which are tasks in the tasks view: if 3 task rows stand for 12 cards, the
// footer gets 12 and the note says "3 tanítási feladat".
void LessonCardManagerPage::update_summary() {
  const ProjectAggregate& project = session.commands.project();
  const int total = static_cast<int>(project.lesson_cards.size());
  const int visible_cards = static_cast<int>(model->visible_card_ids().size());
  summary->show_counts(project, visible_cards);
  footer->set_count(visible_cards, total, QStringLiteral("órakártya"));
  const QString noun = tasks_view() ? QStringLiteral("tanítási feladat") : QStringLiteral("órakártya");
  footer->note_label()->setText(
      QStringLiteral("%1 %2 · A TTF-kártyák forráskapcsolata megmarad.").arg(QString::number(model->rowCount()), noun));
  footer->note_label()->setVisible(!compact_);
}

// The lesson-card manager page's side of its filters: what the filter bar and the teacher
// list choose goes to the model, and the create action follows the view and the teacher.
bool LessonCardManagerPage::tasks_view() const { return model->view_mode() != u"cards"; }

void LessonCardManagerPage::apply_filter(void (LessonCardManagerModel::*setter)(const QString&),
                                         const QString& value) {
  // Has to come before the setter: a setter that resets the model takes the table's selection with
  // it, and restore_selection() would find no card to return to.
  selection->remember();
  (model->*setter)(value);
}

void LessonCardManagerPage::populate_filter_options() {
  // Cleared first, as the refill below covers the changes that made the options stale.
  options_stale_ = false;
  filters->fill_choices(session.commands.project());
  // The picker offers what the list offers, and both keep the teacher that was current.
  const QString remembered = teachers->selected_teacher_id();
  // The current teacher was read above because refilling the list can change its current item.
  teachers->populate(session.commands.project());
  filters->fill_teacher_picker(session.commands.project(), remembered);
  // Called directly, since the list might report no change when the same teacher stays current,
  // yet the model, the picker and the button still have to match the refilled project.
  teacher_list_changed(teachers->list->currentItem());
}

void LessonCardManagerPage::teacher_list_changed(QListWidgetItem* item) {
  // A null item means that the list has no current entry, and it is treated like the choice of
  // every teacher.
  const QString teacher_id = item != nullptr ? item->data(Qt::UserRole).toString() : any_filter_value();
  if (tasks_view()) apply_filter(&LessonCardManagerModel::set_teacher_filter, teacher_id);
  // The compact picker shows the same teacher, so a later switch to compact widths shows
  // the teacher that the table is filtered by.
  filters->show_teacher_in_picker(teacher_id);
  sync_create_action();
}

// Does more than label the button: it hands the teacher filter to the control that owns it in the
// current view, shows that control and hides the others. It must therefore run after each change
// of the view, the width or the teacher. It can be repeated freely, as it derives everything from
// the current state.
void LessonCardManagerPage::sync_create_action() {
  if (tasks_view()) {
    teachers->setVisible(!compact_);
    filters->compact_teacher_picker->setVisible(compact_);
    filters->teacher_filter->hide();
    const QString teacher_id = teachers->selected_teacher_id();
    // The list reports an empty id when no single teacher is chosen, while the model expects "all"
    // for that.
    apply_filter(&LessonCardManagerModel::set_teacher_filter, teacher_id.isEmpty() ? any_filter_value() : teacher_id);
    const QString name = teachers->selected_teacher_name(session.commands.project());
    // With a teacher called X the button reads "Új óra · X". An empty name gives the plain text
    // and a tooltip saying that the teacher is chosen later.
    create_button->setText(name.isEmpty() ? QStringLiteral("Új óra") : QStringLiteral("Új óra · %1").arg(name));
    create_button->setToolTip(name.isEmpty() ? QStringLiteral("A tanárt a megnyíló ablakban választhatod ki")
                                             : QStringLiteral("Tanár, tantárgy, osztály vagy csoport és heti óraszám "
                                                              "megadása"));
    create_button->setAccessibleName(QStringLiteral("Új tanítási feladat létrehozása"));
  } else {
    teachers->hide();
    filters->compact_teacher_picker->hide();
    filters->teacher_filter->show();
    // Returning to the cards view brings back the combo's own choice: if the list stood on one
    // teacher and the combo on "Minden tanár", the model's filter goes from that teacher to "all".
    apply_filter(&LessonCardManagerModel::set_teacher_filter, LessonCardFilterBar::value_of(filters->teacher_filter));
    create_button->setText(QStringLiteral("Új órakártya"));
    create_button->setToolTip(QStringLiteral("Egyetlen különleges kézi órakártya létrehozása"));
    create_button->setAccessibleName(QStringLiteral("Új egyedi órakártya létrehozása"));
  }
  create_button->show();
  create_button->setEnabled(true);
}

void LessonCardManagerPage::create_current_view() {
  if (tasks_view()) {
    // The id may be empty, so a receiver must be ready to let the user choose the teacher.
    emit createTaskRequested(teachers->selected_teacher_id());
  } else {
    emit createRequested();
  }
}

void LessonCardManagerPage::reset_filters() {
  selection->remember();
  // The widgets are cleared silently, so the model needs its own reset on the next line. Leaving
  // out either call would make the bar and the table disagree.
  filters->clear_values();
  model->reset_filters();
  // The teacher list is not part of the cleared filters. Its current teacher is applied again here
  // and so survives a reset in the tasks view.
  if (tasks_view()) teacher_list_changed(teachers->list->currentItem());
}

// The lesson-card manager page's answers to its selection: the selection bar, the details and
// row menu actions, the parallel-group flow, the individual cards of a task and the selection
// restore.
void LessonCardManagerPage::details_action(const QString& key) {
  // The keys must match those sent by the details panel and the row menu. An unknown key falls
  // through without any effect.
  if (key == u"edit") {
    selection->edit();
  } else if (key == u"task_edit") {
    selection->edit_task();
  } else if (key == u"duplicate") {
    selection->duplicate();
  } else if (key == u"jump") {
    selection->jump();
  } else if (key == u"expand") {
    show_individual_cards();
  } else if (key == u"delete") {
    selection->delete_cards();
  }
}

// --- Parallel groups -----------------------------------------------------------------------

bool LessonCardManagerPage::open_parallel_groups() {
  // Groups are needed in pairs or more, so a smaller selection ends below with no message. When
  // the planner accepts the groups they are linked at once; otherwise the settings callback takes
  // over. The result is true when one of these paths reported success, and the page is then
  // refreshed.
  const QStringList groups = selection->parallel_group_ids();
  if (groups.size() < 2) return false;
  if (GroupLinkPlanner(session.commands.rule_service()).can_plan_alternating_parallel_bundle(groups)) {
    bool linked = false;
    try {
      linked = session.rules.link_alternating_parallel_bundle(groups);
    } catch (...) {
      // Only a rule validation can still refuse the bundle here; the project stays as it was.
      emit actionFailed(QStringLiteral("Az A/B párok nem kapcsolhatók össze"), std::current_exception());
      return false;
    }
    // A plain false means that nothing was linked, so there is nothing to refresh and no failure
    // is announced.
    if (!linked) return false;
    refresh();
    return true;
  }
  // The callback is optional. Without one, groups that cannot form an alternating bundle are left
  // as they are.
  if (!open_group_parallel_settings) return false;
  // The first group is the one the settings open for and the rest are its partners: g1, g2, g3
  // become g1 with the list g2, g3.
  if (!open_group_parallel_settings(groups.front(), groups.mid(1), this)) return false;
  refresh();
  return true;
}

// --- Individual cards ----------------------------------------------------------------------

void LessonCardManagerPage::show_individual_cards(const std::optional<QStringList>& card_ids) {
  // A missing or empty list means the selected cards. The ids are copied here because the steps
  // below reset filters and change the view, after which the selection may be a different one.
  const QStringList cards = card_ids && !card_ids->isEmpty() ? *card_ids : selection->card_ids();
  if (cards.isEmpty()) return;
  const QString reference_id = cards.front();
  selection->keep(reference_id);
  reset_filters();
  const LessonCard* reference = session.commands.project().lesson_cards.find(reference_id);
  // The view is switched before the facets are chosen, because the bar ignores its teacher combo
  // in the tasks view. The change is announced, so the model has followed by the time the next
  // line runs.
  LessonCardFilterBar::select_value(filters->view_mode, QStringLiteral("cards"));
  model->set_card_scope(cards);
  // If the card is no longer in the project, the scope still applies, and the facets simply stay
  // at the values the reset gave them.
  if (reference == nullptr) return;
  // These selections are announced and reach the model through the bar. A value that a combo does
  // not offer leaves it at "all".
  LessonCardFilterBar::select_value(filters->subject_filter, reference->subject_id);
  LessonCardFilterBar::select_value(filters->teacher_filter, reference->teacher_id);
  // Builds the data exactly as fill_choices() does: a card of group g1 looks for "group:g1", and
  // one without a group, in class c1, for "class:c1".
  LessonCardFilterBar::select_value(filters->target_filter, reference->group_id
                                                                ? QStringLiteral("group:") + *reference->group_id
                                                                : QStringLiteral("class:") + reference->class_id);
}

// --- Selection bar -------------------------------------------------------------------------

void LessonCardManagerPage::selection_changed() {
  const QList<int> rows = selection->rows();
  const QStringList cards = selection->card_ids();
  // Cards are counted, not rows. A single task row with three cards shows the bar, but it is no
  // task selection, as that needs at least two rows, so linking groups is not offered for it.
  const bool bar_visible = cards.size() > 1;
  selection_bar->setVisible(bar_visible);
  if (bar_visible) {
    const bool task_selection = tasks_view() && rows.size() > 1;
    selection_bar->show_count(static_cast<int>(rows.size()), static_cast<int>(cards.size()), task_selection);
    const QStringList groups = task_selection ? selection->parallel_group_ids() : QStringList();
    const bool enabled = task_selection && groups.size() >= 2;
    // The count is tested first, so the planner is asked just for exactly four groups. The result
    // shapes the offer; open_parallel_groups() asks the planner again when the button is pressed.
    const bool bundle =
        groups.size() == 4 && GroupLinkPlanner(session.commands.rule_service()).can_plan_alternating_parallel_bundle(groups);
    selection_bar->offer_parallel(task_selection && !compact_, enabled, bundle);
    const bool compatible = selection->forms_structure(cards);
    // Building a structure starts from individual cards, so it is offered in the cards view and at
    // full widths, with the compatibility passed along separately.
    selection_bar->offer_structure(!tasks_view() && !compact_, compatible);
  }
  // The details follow the current row even when several rows are selected. With no current row
  // but cards still selected, the panel keeps what it shows.
  const QModelIndex current = table->currentIndex();
  if (current.isValid()) {
    show_details(current.row());
  } else if (cards.isEmpty()) {
    details->clear();
  }
}

// --- Row details ---------------------------------------------------------------------------

void LessonCardManagerPage::open_row_details(const QModelIndex& index) {
  if (!index.isValid()) return;
  // The row is selected before the details are shown, because show_details() reads the selected
  // cards and rows from the selection helper. The explicit call below also covers a row that was
  // already current, for which no signal would come.
  selection->select_row_alone(index.row());
  show_details(index.row());
  details->open_over(table);
}

// --- Selection restore ---------------------------------------------------------------------

void LessonCardManagerPage::restore_selection() {
  // The kept card is taken before the check for an empty table, so it is collected here even when
  // no row is left.
  const std::optional<QString> remembered = selection->take_kept();
  const int rows = model->rowCount();
  if (rows == 0) {
    details->clear();
    selection_bar->hide();
    return;
  }
  // The kept card wins if it still has a row. Otherwise the current row is used while it is in
  // range, and then row 0: with 5 rows left, a current row 2 stays, while 7 or no current row
  // gives 0.
  int row = remembered ? model->row_for_card(*remembered) : -1;
  if (row < 0) {
    const QModelIndex current = table->currentIndex();
    row = current.isValid() && current.row() < rows ? current.row() : 0;
  }
  selection->select_row_alone(row);
  // Selecting a row that is already current need not emit anything, though its content may have
  // changed with the reset, so the details are filled directly.
  show_details(row);
}

// --- Details -------------------------------------------------------------------------------

void LessonCardManagerPage::show_details(int row) {
  // The row may be -1, because the handler of currentRowChanged passes on the row of an invalid
  // index unchanged. The selected cards and the row count are read anew on each call, so the
  // selection has to be up to date before this runs.
  details->show_row(row, selection->card_ids(), static_cast<int>(selection->rows().size()), tasks_view());
}

}  // namespace zorvek
