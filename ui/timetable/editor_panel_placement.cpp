// The side-panel workflow of the week grid: placing the shelf's card by a click, Enter or
// the panel, swap partners, the next card, the suggested targets and the way into
// automatic planning and back.
#include "ui/timetable/editor_panel_placement.h"

#include "application/planning/services/planning_mode.h"
#include "domain/errors.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/manual_placement.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/placement_previews.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "editing_session/timetable_model.h"
#include "ui/timetable/card_panel_container.h"
#include "ui/timetable/editor_feedback.h"
#include "ui/timetable/editor_jumps.h"
#include "ui/timetable/editor_placement_decisions.h"
#include "ui/timetable/editor_view_state.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/lesson_swap_dialog.h"
#include "ui/timetable/placement_decision.h"
#include "ui/timetable/returned_card_focus.h"
#include "ui/timetable/timetable_editor_context.h"
#include "ui/timetable/timetable_editor_host.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"

#include <algorithm>

namespace zorvek {

namespace {

// Carries a card from the side panel into the week grid, marks and confirms swap partners, steps
// through suggested cells and links the editor with automatic planning. Placing takes a preview of
// the target first, asks for a decision if a swap could resolve its errors, and then lets the
// decisions object make the move. Swapping takes two calls, one that marks the partners and one
// that checks the chosen partner again before exchanging the cards. The selection state in the
// view is cleared after a successful move or swap, while a refused one leaves it for another try.
const QString PLACEMENT_FAILED = QStringLiteral("Az órakártya nem helyezhető el");
const QString CANCELLED_CARDS = QStringLiteral("Az elhelyezés megszakítva; a kártyák nem változtak.");
const QString SWAPPED = QStringLiteral("Az órák megcserélve · Ctrl+Z: visszavonás");

// Header texts can have several lines, but the status bar shows one: "Monday\n2" becomes "Monday
// 2".
QString panel_header_text(const QVariant& value) { return value.toString().replace(QLatin1Char('\n'), QLatin1Char(' ')); }

}  // namespace

// The session parts are taken by value and the others by reference, so the referenced objects must
// outlive this one.
EditorPanelPlacement::EditorPanelPlacement(TimetableEditorContext& context, EditorPlacementParts session,
                                           EditorFeedback& feedback, EditorViewState& view_state, EditorJumps& jumps,
                                           EditorPlacementDecisions& decisions)
    : context_(context),
      session_(session),
      feedback_(feedback),
      view_state_(view_state),
      jumps_(jumps),
      decisions_(decisions) {}

// Returns true only when the card was really moved. Every refusal, cancelled question or session
// error ends in false with the selection state not cleared here, so the user can choose another
// cell.
bool EditorPanelPlacement::place_selected_panel_card(const QString& lesson_id, std::optional<GridCell> target,
                                                     bool keep_grid_focus) {
  TimetableView* view = context_.page->view();
  TimetableModel* model = context_.page->grid_model();
  // An explicit target wins over the grid's current cell. Either can give an invalid index, for
  // example when no cell is current, and that is caught together with break rows before any
  // preview is made.
  const QModelIndex cell = target ? model->index(target->row, target->column) : view->currentIndex();
  if (!cell.isValid() || cell.data(TimetableModel::BreakRole).toBool()) {
    feedback_.show_placement_feedback(QStringLiteral("Válassz tanítási célcellát az órarendben."), true);
    return false;
  }
  const GridCell grid_cell{.row = cell.row(), .column = cell.column()};
  bool moved = false;
  try {
    const PlacementPreview preview = session_.previews.validated_placement_preview_for_target(lesson_id, grid_cell);
    const QStringList options = session_.placement.placement_resolution_options(lesson_id, grid_cell, preview);
    QString decision = placement_decision::CONTINUE;
    // The box opens here only if the preview has errors and a swap is among the options. A target
    // without errors, or with errors that no swap can resolve, keeps the decision CONTINUE and
    // goes straight to the move.
    if (!preview.errors.empty() && options.contains(placement_decision::SWAP)) {
      decision = decisions_.show_placement_decision(lesson_id, grid_cell, preview);
      if (decision == placement_decision::SHOW_CONFLICT) {
        // Showing the conflict replaces the placement: the editor jumps to the first conflicting
        // card and the method returns false, so the caller does not take the card as placed.
        const QStringList conflicts = placement_conflict_ids(lesson_id, preview);
        if (!conflicts.isEmpty()) jumps_.show_lesson_card_in_editor(conflicts.front());
        return false;
      }
      static const QStringList PLACING{placement_decision::SWAP, placement_decision::CONTINUE,
                                       placement_decision::FORCE_MANUAL, placement_decision::RETURN_CONFLICTS,
                                       placement_decision::IGNORE_PLACEMENT_OVERLAP};
      // Only the listed answers lead on to a move. Anything else, a cancelled box or an empty
      // answer included, stops here with the cards unchanged.
      if (!PLACING.contains(decision)) {
        context_.show_status(CANCELLED_CARDS, 4000);
        return false;
      }
    }
    // The last argument is false because the box above is opened for errors, not for warnings.
    // Warnings have not been accepted yet, so the session may still ask about them during the
    // move.
    moved = decisions_.move_with_decision(lesson_id, grid_cell, decision, preview, false);
    if (!moved) {
      // Three failures are told apart. A cancelled move gets a status message, a refusal without
      // any feedback from the session gets a general text, and a refusal with its own feedback is
      // left as it is, so the more exact reason is not overwritten.
      if (session_.placement.last_placement_cancelled) {
        context_.show_status(QStringLiteral("Az elhelyezés megszakítva; a kártya változatlan maradt."), 4000);
      } else if (session_.placement.last_placement_feedback.isEmpty()) {
        feedback_.show_placement_feedback(QStringLiteral("A kiválasztott órakártya nem mozdítható ebbe a cellába."),
                                          true);
      }
      return false;
    }
    // Focus goes back to the grid only on request, which lets a caller working by keyboard stay in
    // the grid.
    if (keep_grid_focus) view->setFocus();
    view_state_.clear_individual_selection_state();
    context_.show_status(decision == placement_decision::SWAP ? SWAPPED : QStringLiteral("Az órakártya elhelyezve."),
                         5000);
    return true;
  } catch (const ZorvekError&) {
    // The exception is still being handled here, so current_exception() passes on the original
    // error. Exceptions of other types are not caught and leave the method.
    context_.host.show_error(PLACEMENT_FAILED, std::current_exception());
    return false;
  }
}

// Collects the lessons that start in the grid now shown and asks the session which of them can
// swap with this one. Each id is taken once even if it is listed at several starts, so the number
// in the status message counts partners, not cells.
bool EditorPanelPlacement::show_individual_swap_candidates(const QString& lesson_id) {
  QStringList visible;
  for (const auto& [cell, ids] : session_.grid.projection().grid_starts) {
    for (const QString& id : ids) {
      if (!visible.contains(id)) visible.append(id);
    }
  }
  const QStringList partners = session_.placement.placement_swap_candidates(lesson_id, visible);
  TimetableView* view = context_.page->view();
  if (partners.isEmpty()) {
    // Marks from an earlier search are removed, so that partners of another lesson do not stay
    // highlighted.
    view->clear_swap_candidates();
    context_.show_status(
        QStringLiteral("Ehhez az órához nincs ütközésmentesen felcserélhető kártya az aktuális nézetben."), 6000);
    return false;
  }
  // Clearing the preview card also clears the grid's swap marks: the marks come last.
  view->set_active_lesson(lesson_id);
  session_.previews.set_preview_lesson(std::nullopt);
  view->set_swap_candidates(lesson_id, partners, feedback_.motion_enabled());
  context_.show_status(
      QStringLiteral("%1 ütközésmentes cserepartner zöld kerettel kiemelve · kattints a választott órára · "
                     "Esc: mégse")
          .arg(partners.size()),
      10000);
  return true;
}

// Second half of the swap, run when a marked partner has been chosen. The partner's present cell
// becomes the target of the source card, and the checks are made again because the timetable may
// have changed since the marks were set.
bool EditorPanelPlacement::confirm_individual_lesson_swap(const QString& source_id, const QString& candidate_id) {
  TimetableView* view = context_.page->view();
  const GridTarget target = session_.grid.location_of(candidate_id);
  if (!target) {
    view->clear_swap_candidates();
    return false;
  }
  try {
    const PlacementPreview preview = session_.previews.validated_placement_preview_for_target(source_id, *target);
    // The session is asked again with this one candidate. If it no longer qualifies, the marks are
    // out of date and are removed as well.
    if (!session_.placement.placement_swap_candidates(source_id, {candidate_id}).contains(candidate_id)) {
      view->clear_swap_candidates();
      context_.show_status(QStringLiteral("A csere időközben már nem hajtható végre szabályosan."), 5000);
      return false;
    }
    // Without interactive prompts the swap goes on unasked, since the choice of the partner has
    // already been made by the caller.
    if (context_.host.interactive_prompts()) {
      const LessonDisplay* source = session_.grid.lessons().find(source_id);
      const LessonDisplay* partner = session_.grid.lessons().find(candidate_id);
      if (!source || !partner) return false;
      const GridTarget source_cell = session_.grid.location_of(source_id);
      // The source card may have no cell in the grid, for example while it is still unplaced. The
      // dialog then gets no label for it instead of a made-up one.
      const std::optional<QString> source_label =
          source_cell ? std::optional(decisions_.placement_target_label(*source_cell)) : std::nullopt;
      LessonSwapDialog dialog(*source, *partner, source_label, decisions_.placement_target_label(*target),
                              context_.dialog_parent());
      // Any answer but SWAP ends here without clearing the marks, so another partner can still be
      // chosen.
      if (dialog.answer_of(context_.ask(dialog)) != placement_decision::SWAP) return false;
    }
    if (!session_.placement.resolve_placement_conflict(source_id, *target, placement_decision::SWAP, preview))
      return false;
  } catch (const ZorvekError&) {
    context_.host.show_error(QStringLiteral("Az órák nem cserélhetők fel"), std::current_exception());
    return false;
  }
  view_state_.clear_individual_selection_state();
  context_.show_status(SWAPPED, 5000);
  return true;
}

// Goes on from the panel's current card. The container is opened first, so the new selection is
// visible. An id without display data counts as no next card, because the status text needs its
// subject and group.
std::optional<QString> EditorPanelPlacement::select_next_panel_card() {
  context_.page->container()->open();
  LessonCardPanel* panel = context_.page->panel();
  const std::optional<QString> next = panel->select_next_after(panel->current_lesson_id());
  const LessonDisplay* lesson = next ? session_.grid.lessons().find(*next) : nullptr;
  if (!lesson) {
    context_.show_status(QStringLiteral("Nincs több látható elhelyezetlen órakártya."), 4000);
    return std::nullopt;
  }
  context_.show_status(QStringLiteral("Kijelölve: %1 · %2").arg(lesson->subject, lesson->group), 4000);
  return next;
}

std::optional<GridCell> EditorPanelPlacement::recommend_panel_target() {
  LessonCardPanel* panel = context_.page->panel();
  std::optional<QString> lesson_id = panel->current_lesson_id();
  // With nothing selected the first available card is taken, so a suggestion works without
  // choosing a card beforehand.
  if (!lesson_id) lesson_id = panel->select_next_after(std::nullopt);
  if (!lesson_id) {
    context_.show_status(QStringLiteral("Nincs elhelyezetlen órakártya, amelyhez hely ajánlható."), 5000);
    return std::nullopt;
  }
  TimetableModel* model = context_.page->grid_model();
  const std::vector<PlacementSuggestion> suggestions = session_.placement.placement_suggestions(*lesson_id);
  if (suggestions.empty()) {
    // The mark of an earlier suggestion is removed, as it would otherwise point to a cell that is
    // no longer suggested.
    model->set_suggested_target(std::nullopt);
    feedback_.show_placement_feedback(QStringLiteral("A jelenlegi profilban nincs szabályosan használható célcella."),
                                      true);
    return std::nullopt;
  }
  // No counter is stored between calls: the position is worked out from the target marked in the
  // model. When the marked cell is not in the new list, or none is marked, the first suggestion is
  // used.
  std::size_t number = 0;
  if (const std::optional<GridCell>& present = model->suggested_target()) {
    const auto found = std::ranges::find_if(
        suggestions, [&](const PlacementSuggestion& suggestion) { return suggestion.target == *present; });
    if (found != suggestions.end()) {
      // Wraps around at the end. With three suggestions and the last one marked, (2 + 1) % 3 gives
      // 0, the first again; with a single suggestion the result stays 0.
      number = (static_cast<std::size_t>(found - suggestions.begin()) + 1) % suggestions.size();
    }
  }
  const PlacementSuggestion& chosen = suggestions[number];
  TimetableView* view = context_.page->view();
  const QModelIndex index = model->index(chosen.target.row, chosen.target.column);
  view->setCurrentIndex(index);
  model->set_suggested_target(chosen.target);
  view->scrollTo(index);
  view->setFocus();
  const QString quality = chosen.warning_count == 0 ? QStringLiteral("figyelmeztetés nélkül")
                                                    : QStringLiteral("%1 ajánlással").arg(chosen.warning_count);
  // The number is shown counted from one, so index 0 of four suggestions reads "1/4".
  context_.show_status(QStringLiteral("Javasolt hely %1/%2 · %3 · %4 · %5 · Enter: elhelyezés")
                           .arg(QString::number(number + 1), QString::number(suggestions.size()),
                                panel_header_text(model->headerData(chosen.target.column, Qt::Horizontal)),
                                panel_header_text(model->headerData(chosen.target.row, Qt::Vertical)), quality),
                       7000);
  return chosen.target;
}

bool EditorPanelPlacement::show_batch_placement_plan() {
  if (!context_.host.has_active_project()) return false;
  // The grid's list of visible unplaced cards chooses the mode: with at least one card planning
  // starts in Placement mode, and with none in Regeneration mode. The status text below must
  // follow the same choice.
  const bool placement_mode = !session_.grid.visible_unplaced().isEmpty();
  context_.host.show_automatic_planning(
      planning_mode_key(placement_mode ? PlanningMode::Placement : PlanningMode::Regeneration));
  context_.show_status(placement_mode ? QStringLiteral("Automatikus tervezés · A meglévő elhelyezések védve")
                                      : QStringLiteral("Automatikus tervezés · A már elhelyezett órák újratervezhetők"),
                       0);
  return true;
}

void EditorPanelPlacement::open_automatic_planning_target(const QString& target_kind, const QString& target_id) {
  static const QStringList DATA_KINDS{QStringLiteral("teacher"), QStringLiteral("subject"), QStringLiteral("room"),
                                      QStringLiteral("class")};
  // Travel is handled before the check for an empty id, because it opens one fixed page and needs
  // no id. The kinds after that check can count on a non-empty target_id, though the rule and data
  // pages are opened without passing it on.
  if (target_kind == QLatin1String("travel")) {
    decisions_.show_site_travel_times();
  } else if (target_id.isEmpty()) {
    context_.show_status(QStringLiteral("A Tanácsadó-javaslat csak navigál; nem módosít adatot."), 5000);
  } else if (target_kind == QLatin1String("rule")) {
    context_.host.show_relationships();
  } else if (target_kind == QLatin1String("card") || target_kind == QLatin1String("cards")) {
    jumps_.show_lesson_card_in_editor(target_id);
  } else if (DATA_KINDS.contains(target_kind)) {
    context_.host.show_data_center();
  } else if (target_kind == QLatin1String("groups")) {
    decisions_.show_group_links(target_id);
  } else {
    context_.show_status(QStringLiteral("A Tanácsadó-javaslat csak navigál; nem módosít adatot."), 5000);
  }
}

// A plan for exactly one known class ends in that class's timetable. An empty scope, several
// classes or an unknown id ends in the summary view, because no single class timetable would show
// the whole result.
void EditorPanelPlacement::automatic_planning_applied(int count, const QStringList& scope_class_ids) {
  const ProjectAggregate& project = session_.commands.project();
  std::optional<QString> class_id;
  if (scope_class_ids.size() == 1 && project.classes.contains(scope_class_ids.front())) {
    class_id = scope_class_ids.front();
  }
  context_.host.show_editor();
  if (class_id) {
    // The profile is found through the class's branch. If the assignment or the branch is missing,
    // the profile is left as it is and the class is still shown.
    if (const QString* branch = project.class_branch_assignments.find(*class_id)) {
      if (const EducationBranch* found = project.education_branches.find(*branch)) {
        context_.host.change_view_profile(found->schedule_profile_id);
      }
    }
    view_state_.show_timetable_view(QStringLiteral("class"), *class_id);
  } else {
    view_state_.show_timetable_view(QStringLiteral("summary"));
  }
  context_.show_status(
      QStringLiteral("A terv alkalmazása sikerült · %1 órakártya tervváltozása alkalmazva · Ctrl+Z: teljes "
                     "terv visszavonása")
          .arg(count),
      7000);
}

// Clears only the selection state of the view; no placement is changed, so there is nothing to
// undo.
void EditorPanelPlacement::cancel_panel_placement() {
  view_state_.clear_individual_selection_state();
  context_.show_status(QStringLiteral("A kijelölés megszüntetve."), 4000);
}

void EditorPanelPlacement::card_returned_to_panel(const QString& lesson_id) {
  // The container is opened before the card is focused, so the panel is visible when it receives
  // the focus.
  context_.page->container()->open();
  focus_returned_card(context_, *context_.page->panel(), lesson_id,
                      QStringLiteral("Az órakártya visszakerült a panelre."));
}

}  // namespace zorvek
