// Jumps into the timetable editor from the checks, the relationships, the lesson-card manager,
// the output center, the planning workspace and the placement boxes: the right profile, week
// scope and view, the cards selected or highlighted, and the full view's attention pulse.
#include "ui/timetable/editor_jumps.h"
#include "application/project/project_service.h"
#include "application/timetable/timetable_view_state.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "editing_session/timetable_model.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/bottom_card_drawer.h"
#include "ui/timetable/card_panel_container.h"
#include "ui/timetable/editor_feedback.h"
#include "ui/timetable/editor_view_state.h"
#include "ui/timetable/lesson_card_list_view.h"
#include "ui/timetable/lesson_card_panel.h"
#include "ui/timetable/timetable_editor_context.h"
#include "ui/timetable/timetable_editor_host.h"
#include "ui/timetable/timetable_editor_page.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/text_fields.h"

#include <QSet>

namespace zorvek {

namespace {

// Resolves lessons or check issues to placements, or to a single unplaced card, and brings the
// editor to them. The list-based jumps collect matching placements and hand them to
// show_placements_in_editor, which highlights them all and uses the first one for the profile, the
// week scope and the focus. An unplaced card is selected in the full view's drawer or in the side
// panel instead. The order matters: profile and week scope are set before a view is searched for a
// card, because they decide what it shows. A failed step ends a jump with false, and the steps
// already taken are not undone.
QString placement_profile(const ProjectAggregate& project, const Placement& placement) {
  const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
  return day ? day->schedule_profile_id : QString();
}

}  // namespace

// Only references are kept, so the context, the view state and the feedback object must outlive
// this one.
EditorJumps::EditorJumps(TimetableEditorContext& context, EditorViewState& view_state, EditorFeedback& feedback)
    : context_(context), view_state_(view_state), feedback_(feedback) {}

// The filters are cleared for any card, even an unknown one, so an earlier filter cannot hide the
// lesson. The week scope is then narrowed only for modes "A" and "B"; any other mode keeps the
// unfiltered view.
void EditorJumps::apply_lesson_view_scope(const QString& lesson_id) {
  context_.session.grid.clear_view_filters();
  const LessonCard* card = context_.session.commands.project().lesson_cards.find(lesson_id);
  if (card && (card->week_mode == QLatin1String("A") || card->week_mode == QLatin1String("B"))) {
    context_.session.grid.set_view_week_scope(card->week_mode);
  }
}

// The first placement alone decides the profile, the week scope and the focused cell; the rest are
// only highlighted. The order of the list therefore matters when the placements belong to
// different profiles or weeks.
bool EditorJumps::show_placements_in_editor(const std::vector<Placement>& placements, const QString& message,
                                            bool show_return) {
  if (placements.empty()) {
    context_.show_status(QStringLiteral("A probléma nem kapcsolható érvényes órarendi cellához."), 5000);
    return false;
  }
  const Placement& first = placements.front();
  const QString profile_id = placement_profile(context_.session.commands.project(), first);
  // An empty id means that the placement's teaching day is not in the project. Both failures
  // return before the old highlight is cleared, so an earlier jump's marks survive a refused one.
  if (profile_id.isEmpty() || !context_.host.change_view_profile(profile_id)) return false;
  feedback_.clear_issue_highlight();
  apply_lesson_view_scope(first.lesson_card_id);
  if (!open_full_timetable_view()) return false;
  QStringList ids;
  // The list holds one entry per placement for the pulse and for the count in the banner, while
  // the grid model gets the same ids as a set.
  for (const Placement& placement : placements) ids.append(placement.lesson_card_id);
  context_.page->grid_model()->set_issue_highlights(QSet<QString>(ids.begin(), ids.end()));
  // The lesson is searched for only after the scope and view have been changed. If no cell holds
  // it, the highlights set above remain, but neither the pulse nor the banner follows.
  if (!focus_lesson_in_full_timetable(first.lesson_card_id)) return false;
  feedback_.pulse_full_timetable_attention(ids);
  // The two-argument arg() fills both places in one pass, so a "%2" inside the message text itself
  // would not be replaced by the count.
  feedback_.show_banner(
      message,
      QStringLiteral("%1. %2 érintett órakártya kiemelve a teljes nézetben.").arg(message, QString::number(ids.size())),
      show_return);
  context_.show_status(QStringLiteral("Probléma megmutatva az órarendben"), 0);
  return true;
}

bool EditorJumps::open_full_timetable_view() {
  if (!context_.host.show_editor()) return false;
  // A full view that is already open is not switched again. The return value asks the page once
  // more, so a switch that did not take effect is reported as false.
  if (!context_.page->shows_full_view()) view_state_.show_timetable_view(QStringLiteral("summary"));
  return context_.page->shows_full_view();
}

// Scans row by row and stops at the first cell that contains the lesson. A lesson found in both
// (2, 5) and (4, 1) is therefore focused at (2, 5). False means that the aggregate model has no
// cell with it in the present scope.
bool EditorJumps::focus_lesson_in_full_timetable(const QString& lesson_id) {
  const AggregateTimetableModel* model = context_.page->aggregate_model();
  AggregateTimetableView* view = context_.page->aggregate_view();
  for (int row = 0; row < model->rowCount(); ++row) {
    for (int column = 0; column < model->columnCount(); ++column) {
      const QModelIndex index = model->index(row, column);
      if (!model->lesson_ids(index).contains(lesson_id)) continue;
      view->setCurrentIndex(index);
      view->scrollTo(index, QAbstractItemView::PositionAtCenter);
      view->setFocus();
      return true;
    }
  }
  return false;
}

// The placements come in the order of the project's map, not in that of lesson_ids, so the focused
// lesson need not be the first one asked for. Ids without a placement are dropped; if none is
// left, the empty list leads to the status message and false.
bool EditorJumps::show_lesson_cards_in_editor(const QStringList& lesson_ids, const QString& message) {
  const QSet<QString> wanted(lesson_ids.begin(), lesson_ids.end());
  std::vector<Placement> placements;
  for (const auto& [lesson_id, placement] : context_.session.commands.project().placements) {
    if (wanted.contains(lesson_id)) placements.push_back(placement);
  }
  return show_placements_in_editor(placements, message);
}

// Repeated ids are dropped with the order kept, so "k2, k1, k2" becomes "k2, k1". The placed
// lessons are tried together first; a single card is looked up only when that fails.
bool EditorJumps::show_export_issue_lessons(const QStringList& lesson_ids, const QString& message) {
  QStringList ids;
  for (const QString& id : lesson_ids) {
    if (!ids.contains(id)) ids.append(id);
  }
  if (show_lesson_cards_in_editor(ids, message)) return true;
  for (const QString& id : ids) {
    // Ids no longer in the project are skipped. The first one that still exists settles the
    // result, and later ids are not tried even if showing it fails.
    if (!context_.session.commands.project().lesson_cards.contains(id)) continue;
    const bool shown = show_lesson_card_in_full_view(id);
    if (shown) {
      context_.show_status(QStringLiteral("Az exporthiba egyik érintett, még elhelyezetlen órakártyája látható."),
                           7000);
    }
    return shown;
  }
  return false;
}

bool EditorJumps::show_issue_in_editor(const CheckIssue& issue) {
  const QSet<QString> placement_ids(issue.placement_ids.begin(), issue.placement_ids.end());
  const QSet<QString> card_ids(issue.lesson_card_ids.begin(), issue.lesson_card_ids.end());
  std::vector<Placement> placements;
  for (const auto& [lesson_id, placement] : context_.session.commands.project().placements) {
    // A placement matches by its own id or by its lesson's id, so an issue that names just one of
    // the two still finds its cell.
    if (placement_ids.contains(placement.id) || card_ids.contains(lesson_id)) placements.push_back(placement);
  }
  // Once any placement matches, its result is final: a failed jump does not go on to the rule or
  // the cards below.
  if (!placements.empty()) return show_placements_in_editor(placements, issue.description);
  if (issue.rule_id && context_.session.commands.project().timetable_rules.contains(*issue.rule_id)) {
    // The relationships page selects its rules once it arrives; until then it opens.
    return context_.host.show_relationships();
  }
  // Reached only without a matching placement and without a known rule. The first card that still
  // exists is shown, and its result is returned.
  for (const QString& id : issue.lesson_card_ids) {
    if (context_.session.commands.project().lesson_cards.contains(id)) return show_lesson_card_in_full_view(id);
  }
  return false;
}

// A placed card takes the highlight route with show_return set to false; an unplaced one is
// selected in the drawer of the full view.
bool EditorJumps::show_lesson_card_in_full_view(const QString& lesson_id) {
  const ProjectAggregate& project = context_.session.commands.project();
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (!card) return false;
  if (const Placement* placement = project.placements.find(lesson_id)) {
    return show_placements_in_editor({*placement}, QStringLiteral("A kiválasztott órakártya kiemelve a teljes nézetben."),
                                     false);
  }
  feedback_.clear_issue_highlight();
  const QString profile_id = card_profile_id(project, *card);
  // Unlike for a placed card, a refused profile change does not end the jump, since there is no
  // cell that has to be visible.
  if (!profile_id.isEmpty()) context_.host.change_view_profile(profile_id);
  apply_lesson_view_scope(lesson_id);
  if (!open_full_timetable_view()) return false;
  context_.page->drawer()->open();
  LessonCardPanel* drawer_panel = context_.page->drawer_panel();
  // The search text is cleared before the selection, because a leftover search could keep the card
  // out of the list.
  drawer_panel->search->clear();
  if (!drawer_panel->select_lesson(lesson_id)) {
    context_.show_status(QStringLiteral("Az órakártya nem található az elhelyezetlen kártyák között."), 5000);
    return false;
  }
  drawer_panel->list_view->setFocus();
  context_.show_status(QStringLiteral("Órakártya kijelölve a teljes nézet alsó kártyafiókjában"), 0);
  return true;
}

// Works on the week grid and the side panel, where show_lesson_card_in_full_view uses the full
// view and its drawer. The placement decides between the two halves: without one the card is
// selected in the panel, with one its cell is made current.
bool EditorJumps::show_lesson_card_in_editor(const QString& lesson_id) {
  const ProjectAggregate& project = context_.session.commands.project();
  const LessonCard* card = project.lesson_cards.find(lesson_id);
  if (!card) return false;
  feedback_.clear_issue_highlight();
  TimetableView* view = context_.page->view();
  const Placement* placement = project.placements.find(lesson_id);
  if (!placement) {
    // The grid's active lesson is dropped first, so that it does not stay active beside the card
    // about to be selected in the panel.
    view->set_active_lesson(std::nullopt);
    const QString profile_id = card_profile_id(project, *card);
    if (!profile_id.isEmpty()) context_.host.change_view_profile(profile_id);
    apply_lesson_view_scope(lesson_id);
    context_.host.show_editor();
    context_.page->container()->open();
    LessonCardPanel* panel = context_.page->panel();
    panel->search->clear();
    if (panel->model().row_for_lesson(lesson_id) < 0 || !panel->select_lesson(lesson_id)) {
      context_.show_status(QStringLiteral("Az órakártya nem található az elhelyezetlen panelen."), 5000);
      return false;
    }
    panel->list_view->setFocus();
    context_.show_status(QStringLiteral("Órakártya kijelölve az oldalsó panelen"), 0);
    return true;
  }
  const Placement placed = *placement;
  const QString profile_id = placement_profile(project, placed);
  if (profile_id.isEmpty() || !context_.host.change_view_profile(profile_id)) return false;
  apply_lesson_view_scope(lesson_id);
  context_.host.show_editor();
  // The highlight and the cell below belong to the week grid, so an open full view is changed to
  // the class view first.
  if (context_.page->shows_full_view()) view_state_.change_primary_timetable_view(QStringLiteral("class"));
  context_.page->grid_model()->set_issue_highlights({lesson_id});
  // The location is read only after the profile, scope and view changes, as it has to match the
  // grid now shown. An empty target means that the lesson is not in this grid; the highlight set
  // just above then stays.
  const GridTarget cell = context_.session.grid.location_of(lesson_id);
  if (!cell) return false;
  const QModelIndex index = context_.page->grid_model()->index(cell->row, cell->column);
  view->setCurrentIndex(index);
  view->set_active_lesson(lesson_id);
  view->scrollTo(index);
  view->setFocus();
  feedback_.show_banner(QStringLiteral("A kiválasztott órakártya kiemelve az órarendben."),
                        QStringLiteral("A kiválasztott órakártya kiemelve. Az Escape billentyűvel megszüntethető."),
                        false);
  context_.show_status(QStringLiteral("Órakártya megmutatva az órarendben"), 0);
  return true;
}

bool EditorJumps::show_issue_teacher_timetable(const CheckIssue& issue) {
  const ProjectAggregate& project = context_.session.commands.project();
  // The affected ids can name other things than teachers, so those not found among the teachers
  // are skipped. The first teacher found decides the result; with none, the editor is not opened
  // at all.
  for (const QString& id : issue.affected_ids) {
    if (!project.teachers.contains(id)) continue;
    if (!context_.host.show_editor()) return false;
    return view_state_.show_timetable_view(QStringLiteral("teacher"), id);
  }
  return false;
}

}  // namespace zorvek
