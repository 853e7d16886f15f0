// The view state of the timetable editor: the stored view preferences, the handlers of the
// header's and the timetable widgets' view requests, the first class of a new project, and
// the selection resets that the placement handlers and the jumps use.
#include "application/project/project_service.h"
#include "application/project/settings_store.h"
#include "application/timetable/timetable_view_state.h"
#include "models/aggregate_timetable_model.h"
#include "models/editing_session.h"
#include "models/timetable_model.h"
#include "sorting/hungarian_natural_key.h"
#include "ui/timetable/aggregate_day_header.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/bottom_card_drawer.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_controller.h"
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
  static const QHash<QString, QString> MODES{{QStringLiteral("summary"), QStringLiteral("all_classes")},
                                            {QStringLiteral("all_teachers"), QStringLiteral("all_teachers")},
                                            {QStringLiteral("all_subjects"), QStringLiteral("all_subjects")},
                                            {QStringLiteral("all_rooms"), QStringLiteral("all_rooms")}};
  return MODES;
}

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
  if (keyed.empty()) return std::nullopt;
  return std::get<1>(*std::ranges::min_element(keyed));
}

}  // namespace

void TimetableEditorController::read_timetable_preferences() {
  timetable_color_basis_ = stored_color_basis(*settings_);
  timetable_full_layout_ = stored_full_view_layout(*settings_);
  timetable_day_class_grades_ = stored_day_class_grades(*settings_);
  editor_page_->view()->set_color_basis(timetable_color_basis_);
  editor_page_->panel()->set_color_basis(timetable_color_basis_);
  editor_page_->drawer_panel()->set_color_basis(timetable_color_basis_);
  AggregateTimetableModel* full_view = editor_page_->aggregate_model();
  full_view->set_color_basis(timetable_color_basis_);
  full_view->set_layout_mode(timetable_full_layout_);
  full_view->set_day_class_grades(timetable_day_class_grades_);
  view_controls_->set_color_basis(timetable_color_basis_);
  view_controls_->set_full_view_layout(timetable_full_layout_);
  view_controls_->set_full_view_grades(timetable_day_class_grades_);
  // The full view's density and row header width belong to the view; they are stored on every
  // change.
  static const QStringList DENSITIES{QStringLiteral("normal"), QStringLiteral("detailed"), QStringLiteral("overview")};
  const QString density = settings_->value(QStringLiteral("timetable/fullViewDensity")).toString().trimmed();
  AggregateTimetableView* view = editor_page_->aggregate_view();
  view->set_density(DENSITIES.contains(density) ? density : QStringLiteral("normal"));
  editor_page_->drawer()->set_compact_mode(view->density() == QLatin1String("overview"));
  bool width_ok = false;
  const int width =
      settings_->value(QStringLiteral("timetable/fullViewRowHeaderWidth"), 104).toString().trimmed().toInt(&width_ok);
  view->row_header()->set_resizable_width(width_ok ? width : 104);
  view_controls_->set_full_view_density(view->density());
}

void TimetableEditorController::aggregate_density_changed(const QString& density) {
  view_controls_->set_full_view_density(density);
  editor_page_->drawer()->set_compact_mode(density == QLatin1String("overview"));
  settings_->setValue(QStringLiteral("timetable/fullViewDensity"), density);
}

bool TimetableEditorController::choose_default_view(const ProjectAggregate& project, SessionView& view) {
  const QString& project_id = project.metadata.id;
  const TimetableViewFilters& filters = view.filters;
  const bool unfiltered = filters.class_id.isEmpty() && filters.teacher_id.isEmpty() && filters.room_id.isEmpty() &&
                          filters.group_id.isEmpty() && filters.subject_id.isEmpty();
  if (project_id == default_editor_view_project_id_ || !unfiltered ||
      !(host_.project_is_file_backed() || project_id == pending_default_editor_view_project_id_)) {
    return false;
  }
  const std::optional<QString> first = first_class_of_profile(project, view.schedule_profile_id);
  if (!first) return false;
  default_editor_view_project_id_ = project_id;
  pending_default_editor_view_project_id_.clear();
  view.filters.class_id = *first;
  return true;
}

void TimetableEditorController::refresh_timetable_controls() {
  if (!editor_page_ || !view_controls_) return;
  const ProjectAggregate& project = session_->project();
  SessionView default_view = session_->view();
  if (choose_default_view(project, default_view)) {
    // The filter change signals the session's change again, which refreshes the rest.
    session_->set_view_filters(default_view.filters.class_id, QString(), QString(), QString(), QString());
    return;
  }
  view_controls_->configure(project, *session_);
  view_controls_->set_full_view_layout(timetable_full_layout_);
  view_controls_->set_full_view_grades(timetable_day_class_grades_);
  // The row keeps only the grades the profile offers; without any offered grade (no project
  // yet) the stored choice waits for one.
  if (!profile_grade_keys(project, session_->view().schedule_profile_id).isEmpty()) {
    timetable_day_class_grades_ = view_controls_->full_view_grades();
  }
  editor_page_->aggregate_model()->set_day_class_grades(timetable_day_class_grades_);
  const QString view_type = view_controls_->view_type_combo->currentData().toString();
  change_primary_timetable_view(view_type.isEmpty() ? QStringLiteral("summary") : view_type,
                                view_controls_->entity_combo->currentData().toString());
}

bool TimetableEditorController::show_timetable_view(const QString& view_type, const QString& entity_id) {
  ComboField* types = view_controls_->view_type_combo;
  const int type_index = types->findData(view_type);
  if (type_index < 0) return false;
  // Each move emits the row's own signals: the filter reaches the session, whose change
  // notice reconfigures the row, and the primary view follows.
  if (types->currentIndex() != type_index) types->setCurrentIndex(type_index);
  if (entity_id.isEmpty()) return true;
  ComboField* entities = view_controls_->entity_combo;
  const int entity_index = entities->findData(entity_id);
  if (entity_index < 0) return false;
  if (entities->currentIndex() != entity_index) entities->setCurrentIndex(entity_index);
  return entities->currentData().toString() == entity_id;
}

bool TimetableEditorController::change_view_teaching_period(const QString& period_id) {
  return session_->set_view_teaching_period(period_id);
}

bool TimetableEditorController::change_view_filters(const QVariantMap& filters) {
  const auto text = [&](const char* key) { return filters.value(QString::fromLatin1(key)).toString(); };
  return session_->set_view_filters(text("class_id"), text("teacher_id"), text("room_id"), text("group_id"),
                                    text("subject_id"));
}

bool TimetableEditorController::change_primary_timetable_view(const QString& view_type, const QString& entity_id) {
  const std::pair<QString, QString> context{view_type, entity_id};
  const bool context_changed = timetable_selection_context_ != context;
  timetable_selection_context_ = context;
  const auto full_mode = full_view_modes().constFind(view_type);
  if (full_mode != full_view_modes().constEnd()) {
    if (*full_mode != QLatin1String("all_classes") && timetable_full_layout_ == QLatin1String("day_class")) {
      change_full_view_layout(QStringLiteral("weekly"));
    }
    AggregateTimetableModel* full_view = editor_page_->aggregate_model();
    full_view->set_mode(*full_mode);
    editor_page_->drawer_panel()->set_aggregate_view_mode(*full_mode);
    editor_page_->drawer_panel()->set_color_basis(timetable_color_basis_);
    full_view->rebuild();
    editor_page_->editor_views()->setCurrentIndex(TimetableEditorPage::FullViewIndex);
    if (context_changed) clear_aggregate_placement_state();
    return true;
  }
  editor_page_->editor_views()->setCurrentIndex(TimetableEditorPage::IndividualViewIndex);
  editor_page_->view()->set_color_view_type(view_type);
  editor_page_->view()->set_color_basis(timetable_color_basis_, entity_id);
  editor_page_->panel()->set_aggregate_view_mode(side_panel_mode(view_type));
  editor_page_->panel()->set_color_basis(timetable_color_basis_, entity_id);
  if (context_changed) clear_individual_selection_state();
  return true;
}

bool TimetableEditorController::change_full_view_layout(const QString& layout_mode) {
  const QString layout = normalized_full_view_layout(layout_mode);
  const bool changed = layout != timetable_full_layout_;
  AggregateTimetableModel* full_view = editor_page_->aggregate_model();
  if (layout == QLatin1String("day_class")) {
    ComboField* types = view_controls_->view_type_combo;
    const int summary = types->findData(QStringLiteral("summary"));
    if (summary >= 0 && types->currentIndex() != summary) types->setCurrentIndex(summary);
    full_view->set_mode(QStringLiteral("all_classes"));
    editor_page_->drawer_panel()->set_aggregate_view_mode(QStringLiteral("all_classes"));
  }
  timetable_full_layout_ = layout;
  view_controls_->set_full_view_layout(layout);
  full_view->set_layout_mode(layout);
  clear_aggregate_placement_state();
  store_full_view_layout(*settings_, layout);
  show_status(QStringLiteral("Teljes órarend elrendezése: %1.")
                  .arg(layout == QLatin1String("day_class") ? QStringLiteral("Nap × osztály")
                                                            : QStringLiteral("Heti áttekintő")),
              3000);
  return changed;
}

bool TimetableEditorController::change_day_class_grades(const QStringList& grade_keys) {
  QStringList grades;
  for (const QString& key : grade_keys) {
    if (!key.trimmed().isEmpty() && !grades.contains(key.trimmed())) grades.append(key.trimmed());
  }
  view_controls_->set_full_view_grades(grades);
  AggregateTimetableModel* full_view = editor_page_->aggregate_model();
  full_view->set_day_class_grades(view_controls_->full_view_grades());
  const QSet<QString>& shown = full_view->day_class_grades();
  view_controls_->set_full_view_grades(QStringList(shown.begin(), shown.end()));
  grades = view_controls_->full_view_grades();
  const bool changed = grades != timetable_day_class_grades_;
  timetable_day_class_grades_ = grades;
  clear_aggregate_placement_state();
  store_day_class_grades(*settings_, grades);
  return changed;
}

bool TimetableEditorController::change_timetable_color_basis(const QString& basis) {
  const QString normalized = normalized_color_basis(basis);
  const bool changed = normalized != timetable_color_basis_;
  timetable_color_basis_ = normalized;
  view_controls_->set_color_basis(normalized);
  QString target;
  if (timetable_selection_context_ && !full_view_modes().contains(timetable_selection_context_->first)) {
    target = timetable_selection_context_->second;
  }
  editor_page_->view()->set_color_basis(normalized, target);
  editor_page_->panel()->set_color_basis(normalized, target);
  editor_page_->aggregate_model()->set_color_basis(normalized);
  editor_page_->drawer_panel()->set_color_basis(normalized);
  store_color_basis(*settings_, normalized);
  static const QHash<QString, QString> LABELS{{QStringLiteral("auto"), QStringLiteral("automatikus")},
                                             {QStringLiteral("class"), QStringLiteral("osztály szerinti")},
                                             {QStringLiteral("subject"), QStringLiteral("tantárgy szerinti")},
                                             {QStringLiteral("teacher"), QStringLiteral("tanár szerinti")}};
  show_status(QStringLiteral("Órakártyák színezése: %1.").arg(LABELS.value(normalized)), 3500);
  return changed;
}

void TimetableEditorController::clear_aggregate_placement_state() {
  if (!editor_page_) return;
  editor_page_->drawer_panel()->clear_placement_selection();
  AggregateTimetableModel* full_view = editor_page_->aggregate_model();
  full_view->set_active_lesson(std::nullopt);
  full_view->set_hover_index(-1, -1);
  AggregateTimetableView* view = editor_page_->aggregate_view();
  view->clearSelection();
  view->setCurrentIndex(QModelIndex());
  TimetableInteractionBar* bar = editor_page_->interaction_bar();
  bar->set_selected(std::nullopt);
  bar->set_hovered(std::nullopt);
  bar->set_target(std::nullopt, std::nullopt);
  bar->clear_pin(true);
  clear_issue_highlight();
}

void TimetableEditorController::clear_individual_selection_state() {
  if (!editor_page_) return;
  editor_page_->panel()->clear_placement_selection();
  editor_page_->view()->clear_selection_state();
  clear_issue_highlight();
}

void TimetableEditorController::clear_all_timetable_selections() {
  clear_individual_selection_state();
  clear_aggregate_placement_state();
}

void TimetableEditorController::clear_selection_after_placement(const GridTarget& old_cell, const GridTarget& new_cell) {
  // A reorder keeps the card in its cell and keeps the selection.
  if (old_cell != new_cell) clear_all_timetable_selections();
}

void TimetableEditorController::clear_issue_highlight() {
  if (timetable_attention_timer_) timetable_attention_timer_->stop();
  if (!editor_page_) return;
  editor_page_->aggregate_model()->set_attention_lessons({});
  editor_page_->grid_model()->set_issue_highlights({});
  editor_page_->issue_banner()->hide();
}

}  // namespace zorvek
