// The view state of the timetable editor: the stored view preferences, the handlers of the
// header's and the timetable widgets' view requests, the first class of a new project, and
// the selection resets that the placement handlers and the jumps use.
#include "ui/timetable/editor_view_state.h"
#include "application/project/project_service.h"
#include "application/project/settings_store.h"
#include "application/timetable/timetable_view_state.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "editing_session/session_view.h"
#include "editing_session/timetable_model.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/timetable/aggregate_day_header.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/bottom_card_drawer.h"
#include "ui/timetable/editor_feedback.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_context.h"
#include "ui/timetable/timetable_editor_host.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_interaction_bar.h"
#include "ui/timetable/timetable_view.h"
#include "ui/timetable/timetable_view_preferences.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/combo_fields.h"

#include <QFrame>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <tuple>
#include <vector>

namespace zorvek {

namespace {

// The full views and the mode each shows.
const QHash<QString, QString>& full_view_modes() {
  // The keys also serve as the test for a full view: a type found here is shown in the aggregate
  // table, any other in the individual one. "summary" is the one key whose mode has a different
  // name. The static local is built at first use.
  static const QHash<QString, QString> MODES{{QStringLiteral("summary"), QStringLiteral("all_classes")},
                                            {QStringLiteral("all_teachers"), QStringLiteral("all_teachers")},
                                            {QStringLiteral("all_subjects"), QStringLiteral("all_subjects")},
                                            {QStringLiteral("all_rooms"), QStringLiteral("all_rooms")}};
  return MODES;
}

// The card panel beside a single view follows that view's kind. Every type not named here, "class"
// included, gets the mode of all classes.
QString side_panel_mode(const QString& view_type) {
  if (view_type == QLatin1String("teacher")) return QStringLiteral("all_teachers");
  if (view_type == QLatin1String("subject")) return QStringLiteral("all_subjects");
  if (view_type == QLatin1String("room")) return QStringLiteral("all_rooms");
  return QStringLiteral("all_classes");
}

// The first active class of the profile's scope by its Hungarian natural name, then id.
std::optional<QString> first_class_of_profile(const ProjectAggregate& project, const QString& profile_id) {
  const QSet<QString> scope = timetable_profile_scope(project, profile_id).class_ids;
  std::vector<std::tuple<HungarianSortKey, QString>> keyed;
  for (const auto& [id, school_class] : project.classes) {
    if (school_class.active && scope.contains(id)) keyed.emplace_back(hungarian_natural_key(school_class.name), id);
  }
  // An empty list has to leave here, because min_element would return the end iterator and the
  // next line reads through it.
  if (keyed.empty()) return std::nullopt;
  // Tuples compare by the sort key first and by id second, so two classes with the same name still
  // give the same choice every time.
  return std::get<1>(*std::ranges::min_element(keyed));
}

}  // namespace

EditorViewState::EditorViewState(TimetableEditorContext& context, EditorFeedback& feedback)
    : context_(context), feedback_(feedback) {}

// Recording the id marks the project as already served, so choose_default_view() turns it down and
// the filters it opened with stay.
void EditorViewState::project_opened(const QString& project_id) {
  default_view_project_id_ = project_id;
  refresh_timetable_controls();
}

// A new project may have no file behind it yet. The pending id lets choose_default_view() accept
// it all the same.
void EditorViewState::project_created(const QString& project_id) {
  pending_default_view_project_id_ = project_id;
  refresh_timetable_controls();
}

// Loads the stored values into the fields and hands them to every widget that shows them. Nothing
// is written back to the settings here.
void EditorViewState::read_preferences() {
  color_basis_ = stored_color_basis(context_.settings);
  full_layout_ = stored_full_view_layout(context_.settings);
  day_class_grades_ = stored_day_class_grades(context_.settings);
  context_.page->view()->set_color_basis(color_basis_);
  context_.page->panel()->set_color_basis(color_basis_);
  context_.page->drawer_panel()->set_color_basis(color_basis_);
  AggregateTimetableModel* full_view = context_.page->aggregate_model();
  full_view->set_color_basis(color_basis_);
  full_view->set_layout_mode(full_layout_);
  full_view->set_day_class_grades(day_class_grades_);
  context_.view_controls->set_color_basis(color_basis_);
  context_.view_controls->set_full_view_layout(full_layout_);
  context_.view_controls->set_full_view_grades(day_class_grades_);
  // The full view's density and row header width belong to the view; they are stored on every
  // change.
  static const QStringList DENSITIES{QStringLiteral("normal"), QStringLiteral("detailed"), QStringLiteral("overview")};
  const QString density = context_.settings.value(QStringLiteral("timetable/fullViewDensity")).toString().trimmed();
  AggregateTimetableView* view = context_.page->aggregate_view();
  // A stored density outside the three known names falls back to "normal". The drawer and the
  // header row then take the density from the view, not from the stored text.
  view->set_density(DENSITIES.contains(density) ? density : QStringLiteral("normal"));
  context_.page->drawer()->set_compact_mode(view->density() == QLatin1String("overview"));
  bool width_ok = false;
  // The width is parsed from text: " 120 " gives 120, while a word leaves width_ok false. The 104
  // appears twice because the first covers a missing setting and the second an unreadable one.
  const int width = context_.settings.value(QStringLiteral("timetable/fullViewRowHeaderWidth"), 104)
                        .toString()
                        .trimmed()
                        .toInt(&width_ok);
  view->row_header()->set_resizable_width(width_ok ? width : 104);
  context_.view_controls->set_full_view_density(view->density());
}

// The view's density is not set here; the handler only passes it on to the header row, the drawer
// and the settings. The text is stored unchecked, since read_preferences() checks it when loading.
void EditorViewState::density_changed(const QString& density) {
  context_.view_controls->set_full_view_density(density);
  context_.page->drawer()->set_compact_mode(density == QLatin1String("overview"));
  context_.settings.setValue(QStringLiteral("timetable/fullViewDensity"), density);
}

// Picks the first class as filter for a project that has not had its default yet, has no filter
// set, and is either file-backed or just created. It changes only the view it is given, which the
// caller passes as a copy, and the caller applies the filter to the session.
bool EditorViewState::choose_default_view(const ProjectAggregate& project, SessionView& view) {
  const QString& project_id = project.metadata.id;
  const TimetableViewFilters& filters = view.filters;
  const bool unfiltered = filters.class_id.isEmpty() && filters.teacher_id.isEmpty() && filters.room_id.isEmpty() &&
                          filters.group_id.isEmpty() && filters.subject_id.isEmpty();
  if (project_id == default_view_project_id_ || !unfiltered ||
      !(context_.host.project_is_file_backed() || project_id == pending_default_view_project_id_)) {
    return false;
  }
  const std::optional<QString> first = first_class_of_profile(project, view.schedule_profile_id);
  // Without an active class in the profile both ids stay as they are, so a later refresh tries
  // again once such a class exists.
  if (!first) return false;
  // Recorded before the caller sets the filter, because that change leads to another refresh. It
  // also means that a filter emptied later by hand is not filled in again for this project.
  default_view_project_id_ = project_id;
  pending_default_view_project_id_.clear();
  view.filters.class_id = *first;
  return true;
}

// Brings the header row and the shown view in line with the session. A first default filter takes
// precedence and ends the call early; otherwise the row is configured, the stored choices are put
// back on it, and the view is chosen from what the row then holds.
void EditorViewState::refresh_timetable_controls() {
  // A project can be opened or created before the page and its controls exist, and then there is
  // nothing to refresh.
  if (!context_.page || !context_.view_controls) return;
  const ProjectAggregate& project = context_.session.commands.project();
  SessionView default_view = context_.session.grid.view();
  if (choose_default_view(project, default_view)) {
    // The filter change signals the session's change again, which refreshes the rest.
    context_.session.grid.set_view_filters(default_view.filters.class_id, QString(), QString(), QString(), QString());
    return;
  }
  context_.view_controls->configure(project, context_.session.grid);
  context_.view_controls->set_full_view_layout(full_layout_);
  context_.view_controls->set_full_view_grades(day_class_grades_);
  // The row keeps only the grades the profile offers; without any offered grade (no project
  // yet) the stored choice waits for one.
  if (!profile_grade_keys(project, context_.session.grid.view().schedule_profile_id).isEmpty()) {
    day_class_grades_ = context_.view_controls->full_view_grades();
  }
  context_.page->aggregate_model()->set_day_class_grades(day_class_grades_);
  const QString view_type = context_.view_controls->view_type_combo->currentData().toString();
  // A refresh passes through here even when the view is the same. change_primary_timetable_view()
  // compares type and entity with the last ones, so an ordinary refresh keeps the selection.
  change_primary_timetable_view(view_type.isEmpty() ? QStringLiteral("summary") : view_type,
                                context_.view_controls->entity_combo->currentData().toString());
}

// Switches the view by moving the header's own fields, so the same signals run as for a choice
// made by hand. False means that the type or the entity is not offered. If only the entity is
// missing, the type has already been switched and stays so.
bool EditorViewState::show_timetable_view(const QString& view_type, const QString& entity_id) {
  ComboField* types = context_.view_controls->view_type_combo;
  const int type_index = types->findData(view_type);
  if (type_index < 0) return false;
  // Each move emits the row's own signals: the filter reaches the session, whose change
  // notice reconfigures the row, and the primary view follows.
  if (types->currentIndex() != type_index) types->setCurrentIndex(type_index);
  if (entity_id.isEmpty()) return true;
  // The entity is looked up only after the type has moved, because the list of entities follows
  // the type.
  ComboField* entities = context_.view_controls->entity_combo;
  const int entity_index = entities->findData(entity_id);
  if (entity_index < 0) return false;
  if (entities->currentIndex() != entity_index) entities->setCurrentIndex(entity_index);
  // The signals may have reconfigured the row, so success is judged by what the field holds now,
  // not by the index that was set.
  return entities->currentData().toString() == entity_id;
}

bool EditorViewState::change_view_teaching_period(const QString& period_id) {
  // The grid shows one calendar week; a period that does not meet it would show no card at
  // all, so the view moves to the period's first week.
  const QDate week_start =
      week_start_showing_period(context_.session.commands.project(), context_.session.grid.view(), period_id);
  // The week is worked out from the view as it was before the period changes. If the session
  // refuses the period, the week is left alone.
  if (!context_.session.grid.set_view_teaching_period(period_id)) return false;
  return context_.session.grid.set_view_week_start(week_start);
}

bool EditorViewState::change_view_filters(const QVariantMap& filters) {
  // A missing key gives an empty text, so the map replaces all five filters and does not merge
  // with them. A map with only class_id also clears teacher, room, group and subject.
  const auto text = [&](const char* key) { return filters.value(QString::fromLatin1(key)).toString(); };
  return context_.session.grid.set_view_filters(text("class_id"), text("teacher_id"), text("room_id"),
                                                  text("group_id"), text("subject_id"));
}

// Routes a view type to the aggregate or the individual table, sets mode and colours there, and
// brings that page to the front. The selection is reset only when type or entity differs from the
// previous call.
bool EditorViewState::change_primary_timetable_view(const QString& view_type, const QString& entity_id) {
  const std::pair<QString, QString> context{view_type, entity_id};
  // Before the first call the optional is empty and compares unequal to any pair, so the first
  // view counts as a change.
  const bool context_changed = selection_context_ != context;
  selection_context_ = context;
  const auto full_mode = full_view_modes().constFind(view_type);
  if (full_mode != full_view_modes().constEnd()) {
    // The day by class layout is kept for the classes only. Going from it to "all_rooms" switches
    // the layout to "weekly", and since change_full_view_layout() also stores it, a return to
    // "summary" stays weekly.
    if (*full_mode != QLatin1String("all_classes") && full_layout_ == QLatin1String("day_class")) {
      change_full_view_layout(QStringLiteral("weekly"));
    }
    AggregateTimetableModel* full_view = context_.page->aggregate_model();
    full_view->set_mode(*full_mode);
    context_.page->drawer_panel()->set_aggregate_view_mode(*full_mode);
    context_.page->drawer_panel()->set_color_basis(color_basis_);
    // The rebuild comes after the mode is set, so the table is filled for the new mode before its
    // page is shown.
    full_view->rebuild();
    context_.page->editor_views()->setCurrentIndex(TimetableEditorPage::FullViewIndex);
    if (context_changed) clear_aggregate_placement_state();
    return true;
  }
  context_.page->editor_views()->setCurrentIndex(TimetableEditorPage::IndividualViewIndex);
  context_.page->view()->set_color_view_type(view_type);
  // The individual view and its panel also get the entity's id along with the colour basis; the
  // full views have no single entity and get the basis alone.
  context_.page->view()->set_color_basis(color_basis_, entity_id);
  context_.page->panel()->set_aggregate_view_mode(side_panel_mode(view_type));
  context_.page->panel()->set_color_basis(color_basis_, entity_id);
  if (context_changed) clear_individual_selection_state();
  return true;
}

// Applies, stores and announces the layout even when it is the current one, and clears the
// selection either way. Only the return value tells whether it differed.
bool EditorViewState::change_full_view_layout(const QString& layout_mode) {
  const QString layout = normalized_full_view_layout(layout_mode);
  const bool changed = layout != full_layout_;
  AggregateTimetableModel* full_view = context_.page->aggregate_model();
  if (layout == QLatin1String("day_class")) {
    ComboField* types = context_.view_controls->view_type_combo;
    const int summary = types->findData(QStringLiteral("summary"));
    // Moving the type row emits its signals while full_layout_ still holds the old layout. A
    // refresh during that move would put the old layout back on the row, so the field and the row
    // are set only afterwards.
    if (summary >= 0 && types->currentIndex() != summary) types->setCurrentIndex(summary);
    // Set directly as well, so the model is in the class mode even if the row offers no "summary"
    // entry.
    full_view->set_mode(QStringLiteral("all_classes"));
    context_.page->drawer_panel()->set_aggregate_view_mode(QStringLiteral("all_classes"));
  }
  full_layout_ = layout;
  context_.view_controls->set_full_view_layout(layout);
  full_view->set_layout_mode(layout);
  clear_aggregate_placement_state();
  store_full_view_layout(context_.settings, layout);
  context_.show_status(QStringLiteral("Teljes órarend elrendezése: %1.")
                           .arg(layout == QLatin1String("day_class") ? QStringLiteral("Nap × osztály")
                                                                     : QStringLiteral("Heti áttekintő")),
                       3000);
  return changed;
}

// Cleans the list, then passes it through the row, the model and the row again. Each may keep
// fewer grades than it was given, and what the row holds at the end is compared, kept and stored.
bool EditorViewState::change_day_class_grades(const QStringList& grade_keys) {
  QStringList grades;
  for (const QString& key : grade_keys) {
    // Blank and repeated keys are dropped after trimming: " 9", "9", "" and "10" become "9" and
    // "10".
    if (!key.trimmed().isEmpty() && !grades.contains(key.trimmed())) grades.append(key.trimmed());
  }
  context_.view_controls->set_full_view_grades(grades);
  AggregateTimetableModel* full_view = context_.page->aggregate_model();
  full_view->set_day_class_grades(context_.view_controls->full_view_grades());
  const QSet<QString>& shown = full_view->day_class_grades();
  // The model's set has no fixed order, so the list made from it is only handed to the row, and
  // the row's own list is read back for the comparison below.
  context_.view_controls->set_full_view_grades(QStringList(shown.begin(), shown.end()));
  grades = context_.view_controls->full_view_grades();
  // Lists compare with their order, so the same grades in another order also count as a change.
  const bool changed = grades != day_class_grades_;
  day_class_grades_ = grades;
  clear_aggregate_placement_state();
  store_day_class_grades(context_.settings, grades);
  return changed;
}

bool EditorViewState::change_timetable_color_basis(const QString& basis) {
  const QString normalized = normalized_color_basis(basis);
  const bool changed = normalized != color_basis_;
  color_basis_ = normalized;
  context_.view_controls->set_color_basis(normalized);
  // Only a single view has an entity to colour by. In a full view, or before any view was chosen,
  // the target stays empty.
  QString target;
  if (selection_context_ && !full_view_modes().contains(selection_context_->first)) {
    target = selection_context_->second;
  }
  context_.page->view()->set_color_basis(normalized, target);
  context_.page->panel()->set_color_basis(normalized, target);
  context_.page->aggregate_model()->set_color_basis(normalized);
  context_.page->drawer_panel()->set_color_basis(normalized);
  store_color_basis(context_.settings, normalized);
  static const QHash<QString, QString> LABELS{{QStringLiteral("auto"), QStringLiteral("automatikus")},
                                             {QStringLiteral("class"), QStringLiteral("osztály szerinti")},
                                             {QStringLiteral("subject"), QStringLiteral("tantárgy szerinti")},
                                             {QStringLiteral("teacher"), QStringLiteral("tanár szerinti")}};
  context_.show_status(QStringLiteral("Órakártyák színezése: %1.").arg(LABELS.value(normalized)), 3500);
  return changed;
}

// Takes back everything a started placement leaves in the full view: the card chosen in the
// drawer, the active and hovered marks of the model, the table's selection and the interaction
// bar.
void EditorViewState::clear_aggregate_placement_state() {
  if (!context_.page) return;
  context_.page->drawer_panel()->clear_placement_selection();
  AggregateTimetableModel* full_view = context_.page->aggregate_model();
  full_view->set_active_lesson(std::nullopt);
  full_view->set_hover_index(-1, -1);
  AggregateTimetableView* view = context_.page->aggregate_view();
  view->clearSelection();
  // Clearing the selection of a Qt view leaves its current index in place, so that is reset
  // separately.
  view->setCurrentIndex(QModelIndex());
  TimetableInteractionBar* bar = context_.page->interaction_bar();
  bar->set_selected(std::nullopt);
  bar->set_hovered(std::nullopt);
  bar->set_target(std::nullopt, std::nullopt);
  bar->clear_pin(true);
  feedback_.clear_issue_highlight();
}

// The counterpart for the single view and its side panel. The issue highlight belongs to the
// shared feedback object, so both resets clear it.
void EditorViewState::clear_individual_selection_state() {
  if (!context_.page) return;
  context_.page->panel()->clear_placement_selection();
  context_.page->view()->clear_selection_state();
  feedback_.clear_issue_highlight();
}

// Clears both tables whichever is in front, so no old selection is waiting in the hidden one when
// the view changes.
void EditorViewState::clear_all_timetable_selections() {
  clear_individual_selection_state();
  clear_aggregate_placement_state();
}

void EditorViewState::clear_selection_after_placement(const GridTarget& old_cell, const GridTarget& new_cell) {
  // A card put back where it was keeps its selection; only a real change of cell resets both
  // views.
  if (old_cell != new_cell) clear_all_timetable_selections();
}

}  // namespace zorvek
