#pragma once

#include "application/timetable/grid_cell.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace zorvek {

class EditorFeedback;
struct SessionView;
struct ProjectAggregate;
struct TimetableEditorContext;

// The view state of the timetable editor: the stored view preferences, the handlers of the
// header's and the timetable widgets' view requests, the first class of a new project, and
// the selection resets that the placement handlers and the jumps use.
class EditorViewState {
 public:
  EditorViewState(TimetableEditorContext& context, EditorFeedback& feedback);

  // Reads the stored preferences into the page and the row.
  void read_preferences();
  void density_changed(const QString& density);

  // A project opened from a file keeps the view it was saved with; a new project starts on the
  // first class of its profile once.
  void project_opened(const QString& project_id);
  void project_created(const QString& project_id);
  // A file-backed project's (or a just saved project's) first view shows its first class;
  // true when it set that filter on `view`.
  bool choose_default_view(const ProjectAggregate& project, SessionView& view);
  // The project whose default view the editor last chose; a failed open puts it back.
  const QString& default_view_project_id() const { return default_view_project_id_; }
  void restore_default_view_project_id(const QString& id) { default_view_project_id_ = id; }

  void refresh_timetable_controls();
  // Moves the control row's selectors to a view, so that the row's own signals set the
  // session's filter and apply the view; the row then always shows what the editor shows.
  bool show_timetable_view(const QString& view_type, const QString& entity_id = {});
  bool change_view_teaching_period(const QString& period_id);
  bool change_view_filters(const QVariantMap& filters);
  bool change_primary_timetable_view(const QString& view_type, const QString& entity_id = {});
  bool change_full_view_layout(const QString& layout_mode);
  bool change_day_class_grades(const QStringList& grade_keys);
  bool change_timetable_color_basis(const QString& basis);

  // The (view type, entity id) of the primary view the user last picked; none before that.
  const std::optional<std::pair<QString, QString>>& selection_context() const { return selection_context_; }
  const QString& color_basis() const { return color_basis_; }
  const QString& full_layout() const { return full_layout_; }
  const QStringList& day_class_grades() const { return day_class_grades_; }

  void clear_aggregate_placement_state();
  void clear_individual_selection_state();
  void clear_all_timetable_selections();
  // A reorder keeps the card in its cell and keeps the selection.
  void clear_selection_after_placement(const GridTarget& old_cell, const GridTarget& new_cell);

 private:
  TimetableEditorContext& context_;
  EditorFeedback& feedback_;
  QString color_basis_ = QStringLiteral("auto");
  QString full_layout_ = QStringLiteral("weekly");
  QStringList day_class_grades_;
  std::optional<std::pair<QString, QString>> selection_context_;
  QString default_view_project_id_;
  QString pending_default_view_project_id_;
};

}  // namespace zorvek
