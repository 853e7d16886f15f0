// The session's decision hooks and the editor's decision boxes. Every box goes through the
// editor decision provider; a window without interactive prompts opens none and takes the
// refusing answer at once.
#include "application/project/project_service.h"
#include "editing_session/editing_session.h"
#include "editing_session/placement_classifiers.h"
#include "ui/timetable/pending_week_dialog.h"
#include "ui/timetable/placement_decision.h"
#include "ui/timetable/placement_decision_dialog.h"
#include "ui/timetable/placement_issue_text.h"
#include "ui/timetable/placement_overlap_dialog.h"
#include "ui/timetable/placement_warning_dialog.h"
#include "ui/timetable/room_conflict_dialog.h"
#include "ui/timetable/timetable_editor_controller.h"
#include "ui/timetable/timetable_editor_host.h"

#include <QApplication>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace zorvek {

void TimetableEditorController::install_decision_hooks() {
  // The week chooser is always there: without prompts it answers nothing, so a pending card
  // is never placed by guesswork.
  context_.session.pending_week_selector = [this](const LessonDisplay& lesson) { return choose_pending_week(lesson); };
  if (!context_.host.interactive_prompts()) {
    context_.session.room_conflict_override_selector = {};
    context_.session.placement_overlap_override_selector = {};
    context_.session.placement_conflict_resolution_selector = {};
    context_.session.placement_warning_acceptance_selector = {};
    return;
  }
  context_.session.room_conflict_override_selector = [this](const QString& lesson_id, const PlacementPreview& preview) {
    return confirm_room_conflict_override(lesson_id, preview);
  };
  context_.session.placement_overlap_override_selector = [this](const QString& lesson_id,
                                                                const PlacementPreview& preview) {
    return confirm_placement_overlap_override(lesson_id, preview);
  };
  context_.session.placement_conflict_resolution_selector = [this](const QString& lesson_id, GridCell target,
                                                                   const PlacementPreview& preview) {
    const QString decision = show_placement_decision(lesson_id, target, preview);
    // Inside a move only the resolutions and the overrides go on; "continue" and "show
    // conflict" end the move like a cancel.
    return decision == placement_decision::CONTINUE || decision == placement_decision::SHOW_CONFLICT
               ? placement_decision::CANCEL
               : decision;
  };
  context_.session.placement_warning_acceptance_selector = [this](const QString& lesson_id,
                                                                  const PlacementPreview& warnings) {
    return confirm_placement_warning(lesson_id, warnings);
  };
}

QStringList TimetableEditorController::placement_issue_blocks(const QString& lesson_id,
                                                              const std::vector<CheckIssue>& issues) const {
  QStringList blocks;
  for (const CheckIssue& issue : issues) {
    blocks.append(placement_issue_details(context_.session.project(), context_.session.lessons(), issue, lesson_id));
  }
  return blocks;
}

QString TimetableEditorController::placement_target_label(GridCell target) const {
  return zorvek::placement_target_label(context_.session.project(), context_.session.view().schedule_profile_id,
                                        target);
}

QString TimetableEditorController::show_placement_decision(const QString& lesson_id, GridCell target,
                                                      const PlacementPreview& preview) {
  const std::vector<CheckIssue>& issues = preview.errors.empty() ? preview.warnings : preview.errors;
  bool names_other_card = false;
  for (const CheckIssue& issue : issues) {
    for (const QString& id : issue.lesson_card_ids) {
      if (id != lesson_id && context_.session.lessons().contains(id)) names_other_card = true;
    }
  }
  const LessonDisplay* lesson = context_.session.lessons().find(lesson_id);
  PlacementDecisionDialog dialog(
      {.subject = lesson ? lesson->subject : QString(),
       .target_label = placement_target_label(target),
       .issue_details = placement_issue_blocks(lesson_id, issues),
       .has_errors = !preview.errors.empty(),
       .overlap_can_be_ignored = placement_overlap_can_be_ignored(preview),
       .names_other_card = names_other_card,
       .resolution_options = context_.session.placement_resolution_options(lesson_id, target, preview),
       .offer_group_link = clashes_with_sibling_group(context_.session.project(), preview.errors, lesson_id)},
      context_.dialog_parent());
  const QString answer = dialog.answer_of(context_.ask(dialog));
  if (answer != placement_decision::LINK_GROUPS) return answer;
  open_group_links();
  return placement_decision::CANCEL;
}

void TimetableEditorController::open_group_links() {
  // After the placement that asked has ended as cancelled, so that the page and its hint
  // are what the person sees last.
  QTimer::singleShot(0, this, [this] {
    context_.guarded(QStringLiteral("A csoportok nem nyithatók meg"),
                     [this] { show_group_links(); });
  });
}

bool TimetableEditorController::confirm_placement_overlap_override(const QString& lesson_id,
                                                              const PlacementPreview& preview) {
  QStringList types;
  std::vector<CheckIssue> described;
  for (const CheckIssue& issue : preview.errors) {
    types.append(issue.check_type);
    if (!issue.description.isEmpty()) described.push_back(issue);
  }
  const LessonDisplay* lesson = context_.session.lessons().find(lesson_id);
  PlacementOverlapDialog dialog(lesson ? lesson->subject : QString(), types,
                                placement_issue_blocks(lesson_id, described), context_.dialog_parent(),
                                clashes_with_sibling_group(context_.session.project(), preview.errors, lesson_id));
  const QString answer = dialog.answer_of(context_.ask(dialog));
  if (answer == placement_decision::LINK_GROUPS) open_group_links();
  return answer == QLatin1String("accept");
}

bool TimetableEditorController::confirm_room_conflict_override(const QString& lesson_id, const PlacementPreview&) {
  const LessonDisplay* lesson = context_.session.lessons().find(lesson_id);
  RoomConflictDialog dialog(lesson ? lesson->subject : QString(), context_.dialog_parent());
  return dialog.answer_of(context_.ask(dialog)) == QLatin1String("accept");
}

bool TimetableEditorController::confirm_placement_warning(const QString&, const PlacementPreview& warnings) {
  // The person has just chosen to place despite these warnings in the decision box.
  if (placement_warnings_accepted_) return true;
  PlacementWarningDialog dialog(warnings, context_.dialog_parent());
  const QString answer = dialog.answer_of(context_.ask(dialog));
  if (answer == QLatin1String("travel")) {
    show_site_travel_times();
    return false;
  }
  return answer == QLatin1String("accept");
}

QString TimetableEditorController::choose_pending_week(const LessonDisplay& lesson) {
  if (!context_.host.interactive_prompts()) return {};
  const QPointer<QWidget> focused = QApplication::focusWidget();
  QString answer;
  {
    PendingWeekDialog dialog(lesson, context_.dialog_parent());
    answer = dialog.answer_of(context_.ask(dialog));
  }
  QTimer::singleShot(0, this, [focused] {
    if (focused) focused->setFocus();
  });
  return answer == QLatin1String("A") || answer == QLatin1String("B") ? answer : QString();
}

bool TimetableEditorController::show_site_travel_times() {
  if (!context_.host.has_active_project()) return false;
  if (!context_.host.show_site_travel_times()) return false;
  context_.show_status(QStringLiteral("Adatok · Iskola · Utazási idők"), 4000);
  return true;
}

}  // namespace zorvek
