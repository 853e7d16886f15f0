// The session's decision hooks and the editor's decision boxes. Every box goes through the
// editor decision provider; a window without interactive prompts opens none and takes the
// refusing answer at once.
#include "ui/timetable/editor_placement_decisions.h"

#include "editing_session/manual_placement.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "ui/timetable/pending_week_dialog.h"
#include "ui/timetable/placement_decision.h"
#include "ui/timetable/placement_decision_dialog.h"
#include "ui/timetable/placement_issue_text.h"
#include "ui/timetable/placement_overlap_dialog.h"
#include "ui/timetable/placement_warning_dialog.h"
#include "ui/timetable/room_conflict_dialog.h"
#include "ui/timetable/timetable_editor_context.h"
#include "ui/timetable/timetable_editor_host.h"

#include <QApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

namespace zorvek {

// Answers the questions that come up while a card is being placed and turns the answers into
// moves. install_session_hooks connects the session's selectors with the methods here, so a move
// started in move_with_decision can come back into this object before it returns. The flag
// placement_warnings_accepted_ links the two directions: it is set for the length of one move and
// spares the user a repeated question about warnings. Pages that an answer leads to, such as the
// group links, are opened beside a placement that ends as refused.
EditorPlacementDecisions::EditorPlacementDecisions(TimetableEditorContext& context, EditorPlacementParts session)
    : context_(context), session_(session) {}

// The selectors capture this object, so they must not be called after it is gone. A repeated call
// replaces them all according to the prompt setting at that time.
void EditorPlacementDecisions::install_session_hooks() {
  ManualPlacement& placement = session_.placement;
  // The week chooser is always there: without prompts it answers nothing, so a pending card
  // is never placed by guesswork.
  placement.pending_week_selector = [this](const LessonDisplay& lesson) { return choose_pending_week(lesson); };
  if (!context_.host.interactive_prompts()) {
    // Assigning empty selectors also removes those left by an earlier call that was made with
    // prompts.
    placement.room_conflict_override_selector = {};
    placement.placement_overlap_override_selector = {};
    placement.placement_conflict_resolution_selector = {};
    placement.placement_warning_acceptance_selector = {};
    return;
  }
  placement.room_conflict_override_selector = [this](const QString& lesson_id, const PlacementPreview& preview) {
    return confirm_room_conflict_override(lesson_id, preview);
  };
  placement.placement_overlap_override_selector = [this](const QString& lesson_id, const PlacementPreview& preview) {
    return confirm_placement_overlap_override(lesson_id, preview);
  };
  // The session may ask this in the middle of a move, which is why the box's answers are narrowed
  // here before they go back to it.
  placement.placement_conflict_resolution_selector = [this](const QString& lesson_id, GridCell target,
                                                            const PlacementPreview& preview) {
    const QString decision = show_placement_decision(lesson_id, target, preview);
    // Inside a move only the resolutions and the overrides go on; "continue" and "show
    // conflict" end the move like a cancel.
    return decision == placement_decision::CONTINUE || decision == placement_decision::SHOW_CONFLICT
               ? placement_decision::CANCEL
               : decision;
  };
  placement.placement_warning_acceptance_selector = [this](const QString& lesson_id, const PlacementPreview& warnings) {
    return confirm_placement_warning(lesson_id, warnings);
  };
}

// Describes the issues in the given order, from the point of view of the card being placed; an
// empty list gives an empty result.
QStringList EditorPlacementDecisions::placement_issue_blocks(const QString& lesson_id,
                                                             const std::vector<CheckIssue>& issues) const {
  QStringList blocks;
  for (const CheckIssue& issue : issues) {
    blocks.append(placement_issue_details(session_.commands.project(), session_.grid.lessons(), issue, lesson_id));
  }
  return blocks;
}

QString EditorPlacementDecisions::placement_target_label(GridCell target) const {
  // The namespace is written out because the member of the same name would otherwise hide the free
  // function. The label is built for the grid's present profile.
  return zorvek::placement_target_label(session_.commands.project(), session_.grid.view().schedule_profile_id,
                                        target);
}

// Errors hide warnings: with one error and three warnings the box describes just the error, and
// the warnings are listed only when there are no errors. Returns the chosen decision, but
// LINK_GROUPS never reaches the caller.
QString EditorPlacementDecisions::show_placement_decision(const QString& lesson_id, GridCell target,
                                                          const PlacementPreview& preview) {
  const std::vector<CheckIssue>& issues = preview.errors.empty() ? preview.warnings : preview.errors;
  bool names_other_card = false;
  for (const CheckIssue& issue : issues) {
    for (const QString& id : issue.lesson_card_ids) {
      // The moving card itself does not count, nor does an id that the grid has no lesson for.
      if (id != lesson_id && session_.grid.lessons().contains(id)) names_other_card = true;
    }
  }
  const LessonDisplay* lesson = session_.grid.lessons().find(lesson_id);
  // A card without display data still gets its box, only with an empty subject. The options are
  // worked out again from this preview, so they fit the target that the box describes.
  PlacementDecisionDialog dialog(
      {.subject = lesson ? lesson->subject : QString(),
       .target_label = placement_target_label(target),
       .issue_details = placement_issue_blocks(lesson_id, issues),
       .has_errors = !preview.errors.empty(),
       .overlap_can_be_ignored = placement_overlap_can_be_ignored(preview),
       .names_other_card = names_other_card,
       .resolution_options = session_.placement.placement_resolution_options(lesson_id, target, preview),
       .offer_group_link = clashes_with_sibling_group(session_.commands.project(), preview.errors, lesson_id)},
      context_.dialog_parent());
  const QString answer = dialog.answer_of(context_.ask(dialog));
  if (answer != placement_decision::LINK_GROUPS) return answer;
  // Linking groups changes the conditions of the placement instead of resolving it. The page is
  // scheduled and the present placement ends as cancelled.
  open_group_links(lesson_id);
  return placement_decision::CANCEL;
}

// The class id is worked out now and copied into the delayed call, which therefore does not depend
// on the card still existing later. Since this object is the timer's context, Qt drops the call if
// the object is destroyed first.
void EditorPlacementDecisions::open_group_links(const QString& lesson_id) {
  // The groups of the moving card's class, where its group and the one it met are linked.
  const ProjectAggregate& project = session_.commands.project();
  QString class_id;
  if (const LessonCard* card = project.lesson_cards.find(lesson_id)) {
    const Group* group = card->group_id ? project.groups.find(*card->group_id) : nullptr;
    // The class of the card's group comes before the card's own class. A card without a group, or
    // with a group that is not found, uses its own class, and an unknown card leaves the id empty.
    class_id = group ? group->class_id : card->class_id;
  }
  // After the placement that asked has ended as cancelled, so that the page and its hint
  // are what the person sees last.
  QTimer::singleShot(0, this, [this, class_id] {
    context_.guarded(QStringLiteral("A csoportok nem nyithatók meg"),
                     [this, &class_id] { show_group_links(class_id); });
  });
}

bool EditorPlacementDecisions::confirm_placement_overlap_override(const QString& lesson_id,
                                                                  const PlacementPreview& preview) {
  // Every error adds its type, but only errors with a description get a details block. Three
  // errors, one of them without text, give three types and two blocks.
  QStringList types;
  std::vector<CheckIssue> described;
  for (const CheckIssue& issue : preview.errors) {
    types.append(issue.check_type);
    if (!issue.description.isEmpty()) described.push_back(issue);
  }
  const LessonDisplay* lesson = session_.grid.lessons().find(lesson_id);
  PlacementOverlapDialog dialog(lesson ? lesson->subject : QString(), types,
                                placement_issue_blocks(lesson_id, described), context_.dialog_parent(),
                                clashes_with_sibling_group(session_.commands.project(), preview.errors, lesson_id));
  const QString answer = dialog.answer_of(context_.ask(dialog));
  // Choosing to link the groups opens their page later and still returns false, because only
  // "accept" allows the overlap.
  if (answer == placement_decision::LINK_GROUPS) open_group_links(lesson_id);
  return answer == QLatin1String("accept");
}

// The preview is not needed for this question, but the parameter stays so the method has the same
// form as the other confirmations. Any answer except "accept" refuses the room conflict.
bool EditorPlacementDecisions::confirm_room_conflict_override(const QString& lesson_id, const PlacementPreview&) {
  const LessonDisplay* lesson = session_.grid.lessons().find(lesson_id);
  RoomConflictDialog dialog(lesson ? lesson->subject : QString(), context_.dialog_parent());
  return dialog.answer_of(context_.ask(dialog)) == QLatin1String("accept");
}

bool EditorPlacementDecisions::confirm_placement_warning(const QString&, const PlacementPreview& warnings) {
  // The person has just chosen to place despite these warnings in the decision box.
  if (placement_warnings_accepted_) return true;
  PlacementWarningDialog dialog(warnings, context_.dialog_parent());
  const QString answer = dialog.answer_of(context_.ask(dialog));
  // Going to the travel times counts as a refusal: the card is not placed while the user looks at
  // or changes the data behind the warning.
  if (answer == QLatin1String("travel")) {
    show_site_travel_times();
    return false;
  }
  return answer == QLatin1String("accept");
}

QString EditorPlacementDecisions::choose_pending_week(const LessonDisplay& lesson) {
  if (!context_.host.interactive_prompts()) return {};
  // The guarded pointer turns null if the widget is destroyed while the dialog is open, so the
  // delayed call below does not touch a deleted widget.
  const QPointer<QWidget> focused = QApplication::focusWidget();
  QString answer;
  {
    // The inner block destroys the dialog before the focus is scheduled. The focus is then
    // restored in a later turn of the event loop, once the closing window no longer takes part in
    // it.
    PendingWeekDialog dialog(lesson, context_.dialog_parent());
    answer = dialog.answer_of(context_.ask(dialog));
  }
  QTimer::singleShot(0, this, [focused] {
    if (focused) focused->setFocus();
  });
  // Only "A" and "B" pass as a week; every other answer becomes an empty string, which stands for
  // no choice.
  return answer == QLatin1String("A") || answer == QLatin1String("B") ? answer : QString();
}

// The status text names the place that was opened, so it appears only after the host reports
// success. Without an active project the page is not requested.
bool EditorPlacementDecisions::show_site_travel_times() {
  if (!context_.host.has_active_project()) return false;
  if (!context_.host.show_site_travel_times()) return false;
  context_.show_status(QStringLiteral("Adatok · Iskola · Utazási idők"), 4000);
  return true;
}

// Decisions that also affect other cards, SWAP and RETURN_CONFLICTS, go to the conflict
// resolution; the rest become options of a simple move. Setting warnings_confirmed has an effect
// only together with CONTINUE, so a forced or overlapping move does not skip the question about
// warnings.
bool EditorPlacementDecisions::move_with_decision(const QString& lesson_id, GridCell target, const QString& decision,
                                                  const PlacementPreview& preview, bool warnings_confirmed) {
  if (decision == placement_decision::SWAP || decision == placement_decision::RETURN_CONFLICTS) {
    return session_.placement.resolve_placement_conflict(lesson_id, target, decision, preview);
  }
  // "Elhelyezés figyelmeztetéssel", chosen in the decision box, is the person's acceptance of
  // those warnings: the move does not ask about them a second time.
  const QScopedValueRollback<bool> accepted(placement_warnings_accepted_,
                                            warnings_confirmed && decision == placement_decision::CONTINUE);
  // CONTINUE sets neither option, so the usual checks apply. The acceptance flag gets its former
  // value back on every way out of this call, an exception included, and cannot carry over to the
  // next placement.
  return session_.placement.move_lesson(
      lesson_id, target,
      {.ignore_placement_overlap = decision == placement_decision::IGNORE_PLACEMENT_OVERLAP,
       .force_manual = decision == placement_decision::FORCE_MANUAL});
}

void EditorPlacementDecisions::show_group_links(const QString& class_id) {
  // The hint explains what to do on the groups page, so it is left out when the host does not show
  // that page.
  if (!context_.host.show_groups_for_class(class_id)) return;
  context_.show_status(QStringLiteral("Csoportok · Jelöld ki a párhuzamosan futó csoportokat, majd válaszd az "
                                      "Összekapcsolás műveletet."),
                       7000);
}

}  // namespace zorvek
