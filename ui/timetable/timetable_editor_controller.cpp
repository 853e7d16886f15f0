// The controller's frame: what it is built over, its parts, and the connections between the
// timetable editor's widgets, the session and the window's editor handlers.
#include "ui/timetable/timetable_editor_controller.h"
#include "application/editing/rule_change_impact.h"
#include "application/project/settings_store.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"
#include "ui/timetable/aggregate_day_header.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/full_view_page.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_host.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_interaction_bar.h"
#include "ui/timetable/timetable_view.h"
#include "ui/timetable/timetable_zoom_control.h"
#include "ui/timetable/undo_step_notices.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/text_fields.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QSplitter>

namespace zorvek {

// Members are initialised in the order the header declares them, whatever order is written here.
// Each part receives context_ and often parts declared before it, such as feedback_ in view_state_
// or jumps_ in panel_placement_, so moving a field in the header could hand a part an object that
// is not built yet. Only the decisions inside `options` are moved out, so motion_enabled can still
// be read afterwards; empty decisions fall back to the modal boxes.
TimetableEditorController::TimetableEditorController(TimetableEditorHost& host, TimetableEditorParts session,
                                                     SettingsStore& settings, TimetableEditorPage* page,
                                                     ViewControls* view_controls, TimetableEditorOptions options)
    : context_{.host = host,
               .session = session,
               .settings = settings,
               .page = page,
               .view_controls = view_controls,
               .decisions = options.decisions ? std::move(*options.decisions) : modal_editor_decisions()},
      feedback_(context_, options.motion_enabled),
      view_state_(context_, feedback_),
      jumps_(context_, view_state_, feedback_),
      room_commands_(context_, feedback_),
      decisions_(context_, context_.session.placement_parts()),
      panel_placement_(context_, context_.session.placement_parts(), feedback_, view_state_, jumps_, decisions_),
      full_view_placement_(context_, context_.session.placement_parts(), view_state_, jumps_, decisions_) {
  decisions_.install_session_hooks();
  // Preferences are read before the page and the row are connected, so signals they send while
  // being filled do not come back through the handlers below as if the user had made a choice.
  view_state_.read_preferences();
  connect_editor_requests();
  connect_view_controls();
  connect_session();
  // The connection to SessionEvents::changed was made just now and reports later changes only, so
  // the first refresh is called by hand.
  view_state_.refresh_timetable_controls();
  // The undo shortcut belongs to the window; the editor names what it took back.
  new UndoStepNotices(
      context_.session.commands.undo_stack(), [this](const QString& text) { context_.show_status(text, 6000); }, this);
}

TimetableEditorController::~TimetableEditorController() = default;

// feedback_ is built before jumps_ and is not given it, so the jump travels as a callback. It
// captures the controller and receives the lesson ids from feedback_ when the notice is answered.
void TimetableEditorController::show_rule_change_impact(const RuleChangeImpact& impact) {
  feedback_.show_rule_change_impact(impact, [this](const QStringList& lesson_ids) {
    jumps_.show_lesson_cards_in_editor(lesson_ids, QStringLiteral("A legutóbbi szabálymódosítás által érintett órák."));
  });
}

// Requests from the single grid and its side panel go to panel_placement_, those from the full
// view and its drawer to full_view_placement_, and cancelling in the full view or pressing Escape
// to view_state_. Handlers run through context_.guarded, because an exception must not escape from
// a slot into Qt's event loop. A new connection should keep to that unless it binds a signal
// straight to a widget's own method.
void TimetableEditorController::connect_editor_requests() {
  const QString failure = QStringLiteral("A művelet nem sikerült");
  // Wraps a body without arguments for a signal. The title and the body are held by value, since
  // the locals of this function are gone by the time a signal fires.
  const auto slot = [this, failure](std::function<void()> body) {
    return [this, failure, body = std::move(body)] { context_.guarded(failure, body); };
  };
  // The same for signals that carry one id. The inner lambda holds the id by reference, so this
  // relies on guarded running the body before it returns; a host that queued the work would read a
  // dead string.
  const auto id_slot = [this, failure](std::function<void(const QString&)> body) {
    return [this, failure, body = std::move(body)](const QString& id) {
      context_.guarded(failure, [&] { body(id); });
    };
  };
  TimetableView* view = context_.page->view();
  LessonCardPanel* panel = context_.page->panel();
  LessonCardPanel* drawer_panel = context_.page->drawer_panel();

  // Signals with several arguments fit neither adapter, so they are wrapped in place and copy
  // their arguments into the body. This request names the target cell and passes true as the third
  // argument, while the panel's own request below passes only the id and leaves the rest at the
  // defaults.
  connect(view, &TimetableView::placeRequested, this, [this, failure](const QString& id, int row, int column) {
    context_.guarded(failure, [=, this] {
      panel_placement_.place_selected_panel_card(id, GridCell{.row = row, .column = column}, true);
    });
  });
  connect(view, &TimetableView::nextCardRequested, this, slot([this] { panel_placement_.select_next_panel_card(); }));
  connect(view, &TimetableView::suggestTargetRequested, this,
          slot([this] { panel_placement_.recommend_panel_target(); }));
  connect(view, &TimetableView::cancelPlacementRequested, this,
          slot([this] { panel_placement_.cancel_panel_placement(); }));
  // A card can be returned through the grid or through the side panel; both signals end in the
  // same call, so the follow-up is the same whichever widget reports it.
  connect(view, &TimetableView::cardReturned, this,
          id_slot([this](const QString& id) { panel_placement_.card_returned_to_panel(id); }));
  connect(view, &TimetableView::swapCandidatesRequested, this,
          id_slot([this](const QString& id) { panel_placement_.show_individual_swap_candidates(id); }));
  connect(view, &TimetableView::swapRequested, this, [this, failure](const QString& source, const QString& partner) {
    context_.guarded(failure, [=, this] { panel_placement_.confirm_individual_lesson_swap(source, partner); });
  });
  connect(panel, &LessonCardPanel::placeRequested, this,
          id_slot([this](const QString& id) { panel_placement_.place_selected_panel_card(id); }));
  connect(panel, &LessonCardPanel::suggestRequested, this,
          slot([this] { panel_placement_.recommend_panel_target(); }));
  connect(panel, &LessonCardPanel::batchPlanRequested, this,
          slot([this] { panel_placement_.show_batch_placement_plan(); }));
  connect(panel, &LessonCardPanel::cardReturned, this,
          id_slot([this](const QString& id) { panel_placement_.card_returned_to_panel(id); }));
  // The drawer reports "no lesson" as an empty string, while the full view placement expects an
  // empty optional: "" becomes nullopt and "L1" becomes optional("L1").
  const auto optional_id = [](const QString& id) { return id.isEmpty() ? std::nullopt : std::optional(id); };
  // Only the drawer's preview is wired here. The side panel's previewRequested is handled by the
  // page itself, which sets the session's preview directly.
  connect(drawer_panel, &LessonCardPanel::previewRequested, this,
          id_slot([=, this](const QString& id) {
            full_view_placement_.set_aggregate_preview_lesson(optional_id(id));
          }));
  connect(drawer_panel, &LessonCardPanel::lessonHovered, this,
          id_slot([=, this](const QString& id) { full_view_placement_.show_aggregate_panel_hover(optional_id(id)); }));
  connect(drawer_panel, &LessonCardPanel::placeRequested, this,
          id_slot([this](const QString& id) { full_view_placement_.place_aggregate_panel_card(id); }));
  connect(drawer_panel, &LessonCardPanel::cardReturned, this,
          id_slot([this](const QString& id) { full_view_placement_.aggregate_card_returned_to_panel(id); }));
  AggregateTimetableView* full_view = context_.page->aggregate_view();
  connect(full_view, &AggregateTimetableView::placementRequested, this,
          [this, failure](const QString& id, int row, int column) {
            context_.guarded(failure, [=, this] {
              full_view_placement_.request_aggregate_placement(id, GridCell{.row = row, .column = column});
            });
          });
  connect(full_view, &AggregateTimetableView::cardReturned, this,
          id_slot([this](const QString& id) { full_view_placement_.aggregate_card_returned_to_panel(id); }));
  // Both values are optional and are passed on as they come, so a hover without a preview or a
  // context still reaches the handler, which has to deal with the empty case.
  connect(full_view, &AggregateTimetableView::targetHovered, this,
          [this, failure](const std::optional<PreviewCellStatus>& preview,
                          const std::optional<AggregateTargetContext>& context) {
            context_.guarded(failure,
                             [=, this] { full_view_placement_.show_aggregate_target_preview(preview, context); });
          });
  // Cancelling in the view and pressing Escape on the full view page run the same clearing, so
  // both leave the same state behind.
  connect(full_view, &AggregateTimetableView::placementCancelled, this,
          slot([this] { view_state_.clear_aggregate_placement_state(); }));
  connect(full_view, &AggregateTimetableView::entityActivated, this,
          id_slot([this](const QString& id) { full_view_placement_.open_aggregate_entity(id); }));
  connect(full_view->verticalHeader(), &QHeaderView::sectionClicked, this, [this, failure](int row) {
    context_.guarded(failure, [=, this] { full_view_placement_.aggregate_row_filter_clicked(row); });
  });
  // This hears the density the view reports, including one requested from the control row, which
  // is sent to the view and not to view_state_. So view_state_ learns of a density only after the
  // view has taken it.
  connect(full_view, &AggregateTimetableView::densityChanged, this, [this, failure](const QString& density) {
    context_.guarded(failure, [=, this] { view_state_.density_changed(density); });
  });
  // The width goes straight into the settings on every reported change, without passing through
  // view_state_.
  connect(full_view->row_header(), &AggregateDayHeader::widthChanged, this, [this, failure](int width) {
    context_.guarded(
        failure, [=, this] { context_.settings.setValue(QStringLiteral("timetable/fullViewRowHeaderWidth"), width); });
  });
  connect(context_.page->interaction_bar(), &TimetableInteractionBar::detailsRequested, this,
          slot([this] { full_view_placement_.show_aggregate_target_diagnostic(); }));
  // One zoom control drives both grids: the page connects the same signal to the single grid, and
  // this line adds the full view. It is a direct link from widget to widget, so no guard is
  // involved.
  connect(context_.page->zoom_control(), &TimetableZoomControl::zoomChanged, full_view,
          &AggregateTimetableView::set_zoom_percent);
  connect(context_.page->issue_banner_return(), &QPushButton::clicked, this,
          slot([this] { context_.host.show_checks(); }));

  auto* individual_escape = new QShortcut(QKeySequence(Qt::Key_Escape), context_.page->splitter());
  // The shortcut fires only while the splitter or one of its children has the focus. A window-wide
  // context would also take Escape from the rest of the window and clear the selection there.
  individual_escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(individual_escape, &QShortcut::activated, this,
          slot([this] { view_state_.clear_individual_selection_state(); }));
  // The full view page has its own Escape because a different state must be cleared: the pending
  // placement of the full view and not the selection of the single grid.
  auto* aggregate_escape = new QShortcut(QKeySequence(Qt::Key_Escape), context_.page->aggregate_page());
  aggregate_escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(aggregate_escape, &QShortcut::activated, this,
          slot([this] { view_state_.clear_aggregate_placement_state(); }));
}

// Lets the session's events drive the feedback and the view state. The editor does not update
// itself after a command; it waits for these signals, so changes made elsewhere in the session
// reach it by the same path.
void TimetableEditorController::connect_session() {
  const QString failure = QStringLiteral("A művelet nem sikerült");
  const auto slot = [this, failure](std::function<void()> body) {
    return [this, failure, body = std::move(body)] { context_.guarded(failure, body); };
  };
  SessionEvents* events = &context_.session.events;
  // Builds a handler from a feedback method and a fixed flag, so that six signals share three
  // methods. placementBlocked("x") ends as show_placement_feedback("x", true), and
  // placementAdvisory("x") as the same call with false.
  const auto feedback = [this, failure](void (EditorFeedback::*handler)(const QString&, bool), bool blocked) {
    return [this, failure, handler, blocked](const QString& message) {
      context_.guarded(failure, [=, this] { (feedback_.*handler)(message, blocked); });
    };
  };
  connect(events, &SessionEvents::placementBlocked, this,
          feedback(&EditorFeedback::show_placement_feedback, true));
  connect(events, &SessionEvents::placementAdvisory, this,
          feedback(&EditorFeedback::show_placement_feedback, false));
  connect(events, &SessionEvents::lessonEditBlocked, this,
          feedback(&EditorFeedback::show_lesson_edit_feedback, true));
  connect(events, &SessionEvents::lessonEditAdvisory, this,
          feedback(&EditorFeedback::show_lesson_edit_feedback, false));
  connect(events, &SessionEvents::lessonLifecycleBlocked, this,
          feedback(&EditorFeedback::show_lesson_lifecycle_feedback, true));
  connect(events, &SessionEvents::lessonLifecycleAdvisory, this,
          feedback(&EditorFeedback::show_lesson_lifecycle_feedback, false));
  // The impact is copied into the body, so the handler does not depend on the lifetime of the
  // sender's object.
  connect(events, &SessionEvents::ruleChangeImpact, this, [this, failure](const RuleChangeImpact& impact) {
    context_.guarded(failure, [=, this] { show_rule_change_impact(impact); });
  });
  connect(events, &SessionEvents::changed, this,
          slot([this] { view_state_.refresh_timetable_controls(); }));
  // The grid keeps this function, and the session outlives the controller. Unlike a connection, a
  // stored function is not dropped when its receiver dies, so it holds a QPointer: once the
  // controller is gone the pointer is null and first_view stays as the grid passed it in.
  context_.session.grid.set_first_view_chooser([controller = QPointer<TimetableEditorController>(this)](
                                             const ProjectAggregate& project, SessionView& first_view) {
    if (controller) controller->view_state_.choose_default_view(project, first_view);
  });
  connect(events, &SessionEvents::placementChanged, this,
          [this, failure](const QString& lesson_id, const std::optional<Placement>&,
                          const std::optional<Placement>& new_placement, const GridTarget& old_cell,
                          const GridTarget& new_cell, int) {
            context_.guarded(failure, [=, this] {
              // An empty new placement means the lesson no longer has a place, so there is no
              // placed card to note. The selection is cleared in both cases, with the old and the
              // new cell handed over.
              if (new_placement) feedback_.note_card_changed_in_step(lesson_id);
              view_state_.clear_selection_after_placement(old_cell, new_cell);
            });
          });
}

void TimetableEditorController::connect_view_controls() {
  const QString failure = QStringLiteral("A művelet nem sikerült");
  ViewControls* controls = context_.view_controls;
  LessonCardPanel* panel = context_.page->panel();
  LessonCardPanel* drawer_panel = context_.page->drawer_panel();
  // The row hosts the drawer's history buttons and the side panel's actions; the side
  // panel's own history buttons would only repeat them.
  controls->install_history_buttons(drawer_panel->undo_button, drawer_panel->redo_button);
  // The buttons still belong to the panels' interface, but the row now shows them. Code that
  // enables or connects them through the panel keeps working on the same objects.
  controls->install_editor_actions(panel->batch_plan_button, panel->create_button, panel->manage_button);
  panel->undo_button->hide();
  panel->redo_button->hide();

  // Takes any EditorViewState method with one string parameter, so the period, the layout and the
  // colour basis need no lambda of their own. A returned value would be dropped.
  const auto text_slot = [this, failure](auto handler) {
    return [this, failure, handler](const QString& value) {
      context_.guarded(failure, [=, this] { (view_state_.*handler)(value); });
    };
  };
  connect(controls, &ViewControls::periodChanged, this,
          text_slot(&EditorViewState::change_view_teaching_period));
  // The row sends plain strings and view_state_ takes variants, so the map is copied entry by
  // entry under the same keys. An empty map stays empty and is still passed on.
  connect(controls, &ViewControls::filtersChanged, this, [this, failure](const QMap<QString, QString>& filters) {
    QVariantMap values;
    for (auto it = filters.cbegin(); it != filters.cend(); ++it) values.insert(it.key(), it.value());
    context_.guarded(failure, [=, this] { view_state_.change_view_filters(values); });
  });
  connect(controls, &ViewControls::primaryViewChanged, this,
          [this, failure](const QString& view_type, const QString& entity_id) {
            context_.guarded(failure, [=, this] { view_state_.change_primary_timetable_view(view_type, entity_id); });
          });
  connect(controls, &ViewControls::fullViewLayoutChanged, this,
          text_slot(&EditorViewState::change_full_view_layout));
  connect(controls, &ViewControls::fullViewGradesChanged, this, [this, failure](const QStringList& grades) {
    context_.guarded(failure, [=, this] { view_state_.change_day_class_grades(grades); });
  });
  connect(controls, &ViewControls::colorBasisChanged, this,
          text_slot(&EditorViewState::change_timetable_color_basis));
  // The full view accepts or refuses the density; an accepted change comes back through its
  // densityChanged.
  connect(controls, &ViewControls::fullViewDensityChanged, context_.page->aggregate_view(),
          &AggregateTimetableView::set_density);
  // Which panel is on show is asked when the search is requested, not when the signal is
  // connected, because the user can switch views in between. Focusing the hidden panel's field
  // would leave the typing without a visible target.
  connect(controls, &ViewControls::searchRequested, this, [this, failure] {
    context_.guarded(failure, [this] {
      LessonCardPanel* shown =
          context_.page->shows_full_view() ? context_.page->drawer_panel() : context_.page->panel();
      shown->search->setFocus(Qt::ShortcutFocusReason);
    });
  });
  connect(controls, &ViewControls::bulkRoomRequested, this,
          [this, failure] { context_.guarded(failure, [this] { room_commands_.assign_room_to_visible_lessons(); }); });
  connect(controls, &ViewControls::clearTimetableRequested, this,
          [this, failure] { context_.guarded(failure, [this] { room_commands_.clear_timetable_placements(); }); });
}

}  // namespace zorvek
