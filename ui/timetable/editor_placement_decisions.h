#pragma once

#include "application/checks/placement_preview.h"
#include "application/timetable/grid_cell.h"
#include "ui/timetable/editor_placement_parts.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

struct LessonDisplay;
struct TimetableEditorContext;

// The session's decision hooks and the decision boxes of a placement: every box goes through
// the editor decision provider, and without interactive prompts each answers "cancel" or
// false at once. A move carried out on a decision keeps the warnings that the decision box
// already accepted from being asked about a second time.
class EditorPlacementDecisions : public QObject {
 public:
  EditorPlacementDecisions(TimetableEditorContext& context, EditorPlacementParts session);

  // Puts the boxes behind the session's questions; the week chooser is always there.
  void install_session_hooks();

  QString show_placement_decision(const QString& lesson_id, GridCell target, const PlacementPreview& preview);
  bool confirm_placement_overlap_override(const QString& lesson_id, const PlacementPreview& preview);
  bool confirm_room_conflict_override(const QString& lesson_id, const PlacementPreview& preview);
  bool confirm_placement_warning(const QString& lesson_id, const PlacementPreview& warnings);
  // "A", "B", or empty for no choice.
  QString choose_pending_week(const LessonDisplay& lesson);
  QString placement_target_label(GridCell target) const;

  // Moves the card as the decision box answered: a resolution of the conflict, or a move
  // with the chosen override.
  bool move_with_decision(const QString& lesson_id, GridCell target, const QString& decision,
                          const PlacementPreview& preview, bool warnings_confirmed);

  // The pages that the boxes lead to: the sites' travel times and the data center's groups,
  // with the hint how to link groups that run in parallel.
  bool show_site_travel_times();
  // The groups of the class, where two of them are linked as parallel, with a hint of how.
  void show_group_links(const QString& class_id);

 private:
  QStringList placement_issue_blocks(const QString& lesson_id, const std::vector<CheckIssue>& issues) const;
  // Shows the group links once the placement that asked has ended.
  // Opens the groups of the card's class once the asking placement has ended.
  void open_group_links(const QString& lesson_id);

  TimetableEditorContext& context_;
  EditorPlacementParts session_;
  // A "continue" chosen on a preview with warnings only: the session's own warning question
  // is already answered.
  bool placement_warnings_accepted_ = false;
};

}  // namespace zorvek
