/*
 * Places cards from the full timetable view and explains why a cell refuses or questions a card.
 * Previews fill the interaction bar and remember their target, which the diagnostic later looks up
 * again. A placement runs through request_aggregate_placement: a validated preview, a question if
 * it holds errors or warnings, then the move; after a success the placement state is cleared and
 * the view gets the focus. Refusals and cancelled questions return false. The other methods link
 * the view with the card drawer and with the timetable of a single entity.
 */
#include "ui/timetable/editor_full_view_placement.h"

#include "application/checks/check_type_labels.h"
#include "domain/errors.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/manual_placement.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/placement_previews.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "editing_session/timetable_model.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/bottom_card_drawer.h"
#include "ui/timetable/editor_jumps.h"
#include "ui/timetable/editor_placement_decisions.h"
#include "ui/timetable/editor_view_state.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/placement_decision.h"
#include "ui/timetable/placement_why_not_dialog.h"
#include "ui/timetable/returned_card_focus.h"
#include "ui/timetable/timetable_editor_context.h"
#include "ui/timetable/timetable_editor_host.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_interaction_bar.h"

namespace zorvek {

namespace {

QString header_text(const QVariant& value) { return value.toString().replace(QLatin1Char('\n'), QLatin1Char(' ')); }

// Empty parts are dropped before joining, so no separator stands alone: "A", "" and "B" give "A ·
// B".
QString joined_parts(const QStringList& parts) {
  QStringList kept;
  for (const QString& part : parts) {
    if (!part.isEmpty()) kept.append(part);
  }
  return kept.join(QStringLiteral(" · "));
}

}  // namespace

EditorFullViewPlacement::EditorFullViewPlacement(TimetableEditorContext& context, EditorPlacementParts session,
                                                 EditorViewState& view_state, EditorJumps& jumps,
                                                 EditorPlacementDecisions& decisions)
    : context_(context), session_(session), view_state_(view_state), jumps_(jumps), decisions_(decisions) {}

void EditorFullViewPlacement::set_aggregate_preview_lesson(const std::optional<QString>& lesson_id) {
  context_.page->aggregate_model()->set_active_lesson(lesson_id);
  const QString text = context_.page->aggregate_view()->lesson_text(lesson_id);
  // A card without text is passed as none, so that the bar gets no empty selection; the hover
  // below does the same.
  context_.page->interaction_bar()->set_selected(text.isEmpty() ? std::nullopt : std::optional(text));
}

// Unlike a selection, a hover changes only the bar and leaves the model's active lesson alone.
void EditorFullViewPlacement::show_aggregate_panel_hover(const std::optional<QString>& lesson_id) {
  const QString text = context_.page->aggregate_view()->lesson_text(lesson_id);
  context_.page->interaction_bar()->set_hovered(text.isEmpty() ? std::nullopt : std::optional(text));
}

void EditorFullViewPlacement::show_aggregate_target_preview(const std::optional<PreviewCellStatus>& preview,
                                                            const std::optional<AggregateTargetContext>& target) {
  TimetableInteractionBar* bar = context_.page->interaction_bar();
  if (!preview) {
    // The remembered target goes together with the preview, so the diagnostic cannot explain a
    // cell that is no longer previewed.
    aggregate_diagnostic_target_.reset();
    bar->set_target(std::nullopt, std::nullopt);
    return;
  }
  QString text;
  if (target) {
    // Without a previewed lesson the id is stored empty, and the diagnostic stops at that.
    aggregate_diagnostic_target_ =
        std::make_tuple(session_.previews.preview_lesson_id().value_or(QString()), target->row, target->column);
    const TimetableModel* grid = context_.page->grid_model();
    // The order is column header, row header, message. For an entity "9.A" with 2 cards "9.A · 2
    // elhelyezett óra" follows; with 0 cards the count gives way to "üres cella".
    text = joined_parts({header_text(grid->headerData(target->column, Qt::Horizontal)),
                         header_text(grid->headerData(target->row, Qt::Vertical)), preview->message});
    const QString context =
        joined_parts({target->entity_label, target->card_count > 0
                                                ? QStringLiteral("%1 elhelyezett óra").arg(target->card_count)
                                                : QStringLiteral("üres cella")});
    if (!context.isEmpty()) text = joined_parts({text, context});
    if (!target->summary.isEmpty()) text += QStringLiteral(" · Itt van: %1").arg(target->summary);
  }
  bar->set_target(preview->status, text);
}

void EditorFullViewPlacement::show_aggregate_target_diagnostic() {
  if (!aggregate_diagnostic_target_) return;
  // These names refer into the stored target, not to copies. The box below runs an event loop in
  // which a new preview may replace that target, so they must not be read after it.
  const auto& [lesson_id, row, column] = *aggregate_diagnostic_target_;
  if (lesson_id.isEmpty()) return;
  const GridCell target{.row = row, .column = column};
  // A preview already in the cache is reused; validation runs only when there is none.
  const std::optional<PlacementPreview> cached =
      session_.previews.cached_placement_preview_for_target(lesson_id, target);
  const PlacementPreview preview =
      cached ? *cached : session_.previews.validated_placement_preview_for_target(lesson_id, target);
  // Warnings are explained only when there are no errors; with neither, no box appears.
  const bool blocked = !preview.errors.empty();
  const std::vector<CheckIssue>& issues = blocked ? preview.errors : preview.warnings;
  if (issues.empty()) return;
  const ProjectAggregate& project = session_.commands.project();
  QStringList details;
  QStringList rules;
  QStringList cards;
  for (const CheckIssue& issue : issues) {
    details.append(check_type_display_name(issue.check_type) + QLatin1Char('\n') + issue.description);
    QStringList rule_ids = issue.related_rule_ids;
    // The rule that raised the issue goes ahead of the related ones. The ids were copied first
    // because the issue itself is const.
    if (issue.rule_id) rule_ids.prepend(*issue.rule_id);
    for (const QString& id : rule_ids) {
      // Ids that the project no longer holds are skipped along with repeats, so a non-empty list
      // means there is something to show.
      if (!rules.contains(id) && project.timetable_rules.contains(id)) rules.append(id);
    }
    for (const QString& id : issue.lesson_card_ids) {
      // The card being placed is left out, as it is no help to jump to it. If an issue names the
      // placed card, then B and C, the list starts with B, and the jump below goes there.
      if (id != lesson_id && !cards.contains(id) && project.lesson_cards.contains(id)) cards.append(id);
    }
  }
  PlacementWhyNotDialog dialog(blocked, details.join(QStringLiteral("\n\n")), !rules.isEmpty(), !cards.isEmpty(),
                               context_.dialog_parent());
  const QString answer = dialog.answer_of(context_.ask(dialog));
  if (answer == QLatin1String("rule")) {
    context_.host.show_relationships();
  } else if (answer == QLatin1String("card")) {
    // front() needs a non-empty list, so the box must give this answer only when it was told that
    // there are cards.
    jumps_.show_lesson_card_in_editor(cards.front());
  }
}

bool EditorFullViewPlacement::place_aggregate_panel_card(const QString& lesson_id) {
  AggregateTimetableView* view = context_.page->aggregate_view();
  AggregateTimetableModel* model = context_.page->aggregate_model();
  TimetableInteractionBar* bar = context_.page->interaction_bar();
  const QModelIndex current = view->currentIndex();
  if (!current.isValid()) {
    bar->set_target(QStringLiteral("blocked"), QStringLiteral("Előbb válassz célcellát a teljes órarendben."));
    return false;
  }
  if (!model->card_matches_index(lesson_id, current)) {
    bar->set_target(QStringLiteral("blocked"), model->card_mismatch_message());
    return false;
  }
  // An index may match the card and still stand for no grid cell; then nothing is placed and the
  // bar is not changed.
  const GridTarget target = model->target_cell(current);
  if (!target) return false;
  return request_aggregate_placement(lesson_id, *target);
}

bool EditorFullViewPlacement::request_aggregate_placement(const QString& lesson_id, GridCell target) {
  AggregateTimetableView* view = context_.page->aggregate_view();
  AggregateTimetableModel* model = context_.page->aggregate_model();
  const QString failed = QStringLiteral("Az órakártya nem helyezhető el");
  try {
    // Linked lessons move together by a direct call, with no preview or question here. A refused
    // move returns before the placement state is cleared.
    if (session_.previews.lesson_has_compound_component(lesson_id)) {
      if (!session_.placement.move_lesson(lesson_id, target)) return false;
      view_state_.clear_aggregate_placement_state();
      view->setFocus();
      context_.show_status(QStringLiteral("Az összekapcsolt órák együtt elhelyezve · Ctrl+Z: visszavonás"), 5000);
      return true;
    }
    const PlacementPreview preview = session_.previews.validated_placement_preview_for_target(lesson_id, target);
    // Two previews are kept apart: the shown one decides whether to ask and what the box says,
    // while the full one serves the search for the conflicting card and the move itself.
    const PlacementPreview shown = manual_placement_preview(preview);
    const bool asked = !shown.errors.empty() || !shown.warnings.empty();
    // A preview without errors and warnings counts as CONTINUE unasked; the move is told through
    // `asked` whether somebody really decided.
    const QString decision =
        asked ? decisions_.show_placement_decision(lesson_id, target, shown) : placement_decision::CONTINUE;
    if (decision == placement_decision::SHOW_CONFLICT) {
      // Nothing has moved in this case, so the result is false even when the conflicting card was
      // found.
      show_conflicting_aggregate_lesson(lesson_id, preview);
      model->set_hover_index(-1, -1);
      return false;
    }
    // Only the listed decisions may move a card. Another answer, such as a cancelled box, clears
    // the hover and leaves the timetable as it was.
    static const QStringList PLACING{placement_decision::CONTINUE, placement_decision::SWAP,
                                     placement_decision::RETURN_CONFLICTS, placement_decision::IGNORE_PLACEMENT_OVERLAP,
                                     placement_decision::FORCE_MANUAL};
    if (!PLACING.contains(decision)) {
      model->set_hover_index(-1, -1);
      return false;
    }
    if (!decisions_.move_with_decision(lesson_id, target, decision, preview, asked)) return false;
  } catch (const ZorvekError&) {
    // The exception is taken inside the handler, where current_exception still refers to it.
    // Errors of other types pass on to the caller.
    context_.host.show_error(failed, std::current_exception());
    return false;
  }
  view_state_.clear_aggregate_placement_state();
  view->setFocus();
  context_.show_status(QStringLiteral("Az órakártya elhelyezve · Ctrl+Z: visszavonás"), 5000);
  return true;
}

bool EditorFullViewPlacement::show_conflicting_aggregate_lesson(const QString& lesson_id,
                                                                const PlacementPreview& preview) {
  std::optional<QString> related;
  // Errors are searched before warnings, and `related` keeps its first match, so a card from an
  // error wins over one from a warning. The placed card and cards missing from the session's grid
  // do not count.
  for (const std::vector<CheckIssue>* issues : {&preview.errors, &preview.warnings}) {
    for (const CheckIssue& issue : *issues) {
      for (const QString& id : issue.lesson_card_ids) {
        if (!related && id != lesson_id && session_.grid.lessons().contains(id)) related = id;
      }
    }
  }
  if (!related) return false;
  AggregateTimetableModel* model = context_.page->aggregate_model();
  // The search runs row by row from the top, so a card standing in several cells is shown at the
  // first of them.
  for (int row = 0; row < model->rowCount(); ++row) {
    for (int column = 0; column < model->columnCount(); ++column) {
      const QModelIndex index = model->index(row, column);
      if (!model->lesson_ids(index).contains(*related)) continue;
      model->set_active_lesson(related);
      AggregateTimetableView* view = context_.page->aggregate_view();
      view->setCurrentIndex(index);
      view->scrollTo(index, QAbstractItemView::PositionAtCenter);
      // at() finds the card here because `related` was taken only from ids that lessons()
      // contains.
      const LessonDisplay& lesson = session_.grid.lessons().at(*related);
      TimetableInteractionBar* bar = context_.page->interaction_bar();
      bar->set_selected(QStringLiteral("%1 · %2 · %3").arg(lesson.subject, lesson.group, lesson.teacher));
      bar->set_target(QStringLiteral("blocked"), QStringLiteral("Ez az óra okozza vagy része az ütközésnek."));
      view->setFocus();
      return true;
    }
  }
  // The card is in the session but in no cell of this view; selection and bar stay as they were.
  return false;
}

void EditorFullViewPlacement::aggregate_row_filter_clicked(int row) {
  AggregateTimetableModel* model = context_.page->aggregate_model();
  if (model->layout_mode() == QLatin1String("day_class")) return;
  const QString entity_id = model->entity_id(row);
  if (entity_id.isEmpty()) return;
  LessonCardPanel* drawer_panel = context_.page->drawer_panel();
  drawer_panel->model().set_exclusive_relation_filter(model->entity_kind(), entity_id);
  // The filter was set on the model, past the panel's controls, so they have to be brought in line
  // with it.
  drawer_panel->sync_relation_filter_controls();
  context_.show_status(QStringLiteral("Az alsó kártyafiók a kiválasztott sorra szűrve."), 3500);
}

bool EditorFullViewPlacement::open_aggregate_entity(const QString& entity_id) {
  static const QHash<QString, QString> VIEW_TYPES{{QStringLiteral("all_classes"), QStringLiteral("class")},
                                                 {QStringLiteral("all_teachers"), QStringLiteral("teacher")},
                                                 {QStringLiteral("all_subjects"), QStringLiteral("subject")},
                                                 {QStringLiteral("all_rooms"), QStringLiteral("room")}};
  // A mode missing from the table is treated as the class view; "all_rooms", for one, gives
  // "room".
  const QString view_type = VIEW_TYPES.value(context_.page->aggregate_model()->mode(), QStringLiteral("class"));
  if (entity_id.isEmpty()) return false;
  return view_state_.show_timetable_view(view_type, entity_id);
}

void EditorFullViewPlacement::aggregate_card_returned_to_panel(const QString& lesson_id) {
  // The drawer opens first, so that its panel is out when the returned card is focused there.
  context_.page->drawer()->open();
  focus_returned_card(context_, *context_.page->drawer_panel(), lesson_id,
                      QStringLiteral("Az órakártya visszakerült az alsó fiókba."));
}

}  // namespace zorvek
