// The main window's commands on single lesson cards: create, edit, copy, edit in bulk and
// delete. They never write the project themselves: every change goes through the session as
// one undo step, after the form has closed and before any confirmation.
#include "application/checks/lesson_card_dependencies.h"
#include "application/editing/manual_lesson_card_service.h"
#include "domain/errors.h"
#include "editing_session/card_edits.h"
#include "editing_session/manual_placement.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "ui/lesson_cards/bulk_lesson_card_edit_dialog.h"
#include "ui/lesson_cards/card_command_guards.h"
#include "ui/lesson_cards/create_lesson_dialog.h"
#include "ui/lesson_cards/lesson_card_command_host.h"
#include "ui/lesson_cards/lesson_card_commands.h"
#include "ui_system/components/text_fields.h"

#include <QSet>

#include <algorithm>

namespace zorvek {
namespace {

const QString CREATE_FAILED = QStringLiteral("Az órakártya nem hozható létre");
const QString EDIT_FAILED = QStringLiteral("Az órakártya nem módosítható");
const QString COPY_FAILED = QStringLiteral("Az órakártya nem másolható");
const QString BULK_FAILED = QStringLiteral("Az órakártyák nem módosíthatók");
const QString DELETE_FAILED = QStringLiteral("Az órakártya nem törölhető");
const QString DELETE_TITLE = QStringLiteral("Órakártya törlése");

// What a new card and an edited card read alike from the card form, by the chosen records' ids:
// a shown name may carry " (inaktív)" or belong to two records.
template <typename Change>
Change card_form_change(const CreateLessonDialog& form) {
  // Names and ids are both filled in, and `use_entity_ids` marks the ids as the ones that count.
  // Period scope, teacher, subject and class ids are left to the callers, because a creation holds
  // one teacher and one class while an edit holds whole lists.
  Change change;
  change.subject = form.selected_subject_name();
  change.class_name = form.selected_class_name();
  change.room = form.selected_room_name();
  change.teacher = form.selected_teacher_name();
  change.duration_units = form.selected_duration_units();
  change.week_mode = form.selected_week_mode();
  change.group_name = form.selected_group_name();
  change.colour_key = form.colour->text();
  change.notes = form.notes->text();
  change.counts_towards_class_daily_max = form.counts_towards_class_daily_max();
  change.room_id = form.selected_room_id();
  change.use_entity_ids = true;
  change.group_id = form.selected_group_id();
  return change;
}

// The cards of every occurrence of the structures, active or not, sorted.
QStringList structure_card_ids(const ProjectAggregate& project, const QStringList& structure_ids) {
  // A card can appear in several occurrences but is listed once: occurrences holding c2, c1 and c2
  // give c1, c2. The size of this list is also the number of cards the delete choice announces, so
  // duplicates would overstate it.
  QStringList ids;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    if (structure_ids.contains(occurrence.structure_id) && !ids.contains(occurrence.lesson_card_id)) {
      ids << occurrence.lesson_card_id;
    }
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace

// The teaching-task commands get the same host, session parts and project service, so a card
// deletion handed over to them works on the same project. Copying `session` copies its references,
// not the editing session.
LessonCardCommands::LessonCardCommands(LessonCardCommandHost& host, LessonCardCommandSession session,
                                       ProjectService& project_service)
    : host_(host),
      session_(session),
      project_service_(&project_service),
      teaching_tasks_(host, session, project_service) {}

void LessonCardCommands::create_lesson() {
  try {
    // This check comes before the form is built, so a user whose project takes no new cards never
    // fills one in. It stands inside the try, so a ZorvekError from the check, the form or the
    // write ends in the same failure report.
    if (!project_takes_new_cards(host_, *project_service_)) return;
    CreateLessonDialog form(host_.dialog_parent(), session_.commands.project());
    if (host_.lesson_command_dialogs().run_form(form) != QDialog::Accepted) return;
    auto creation = card_form_change<LessonCardCreation>(form);
    creation.period_scope_kind = form.selected_period_scope_kind();
    creation.teaching_period_id = form.selected_teaching_period_id();
    // A new card takes only the first chosen teacher and class. `value(0)` gives an empty id when
    // nothing is chosen, where indexing an empty list would be out of range.
    creation.teacher_id = form.selected_teacher_ids().value(0);
    creation.subject_id = form.selected_subject_id().value_or(QString());
    creation.class_id = form.selected_class_ids().value(0);
    session_.cards.add_unplaced(creation);
    host_.show_status(QStringLiteral("Új órakártya létrehozva · Ctrl+Z: visszavonás"), 5000);
  } catch (const ZorvekError&) {
    report_card_write_failure(host_, CREATE_FAILED);
  }
}

void LessonCardCommands::edit_lesson(const QString& lesson_id) {
  // Only a card of the viewed grid can be edited; an id that has gone from it is ignored without a
  // message. This also comes before the `at` lookup below.
  if (!session_.grid.lessons().contains(lesson_id)) return;
  try {
    const ProjectAggregate& project = session_.commands.project();
    // The card is copied, so the values that fill the form do not hang on a reference into the
    // project.
    const LessonCard card = project.lesson_cards.at(lesson_id);
    CreateLessonDialog form(host_.dialog_parent(), project);
    // The form has to know both whether the card came from an import and whether it is placed
    // before its fields are filled from the card.
    form.set_edit_mode(card.is_import_owned(), project.placements.contains(lesson_id));
    form.set_card_relationships(card);
    form.colour->setText(card.colour_key);
    form.notes->setText(card.notes);
    form.set_duration_units(card.duration_units);
    form.set_selected_week_mode(card.week_mode);
    form.set_counts_towards_class_daily_max(card.counts_towards_class_daily_max);
    form.set_period_scope(card.period_scope_kind, card.teaching_period_id);
    if (host_.lesson_command_dialogs().run_form(form) != QDialog::Accepted) return;
    auto edit = card_form_change<LessonCardEdit>(form);
    // With one teaching period the form has no period rows: the card keeps its stored scope.
    if (form.has_several_periods()) {
      edit.period_scope_kind = form.selected_period_scope_kind();
      edit.teaching_period_id = form.selected_teaching_period_id();
    }
    // Unlike a creation, an edit carries every chosen teacher and class, so a card with two
    // teachers keeps both. The subject id stays optional here instead of turning into an empty
    // string.
    edit.teacher_ids = form.selected_teacher_ids();
    edit.subject_id = form.selected_subject_id();
    edit.class_ids = form.selected_class_ids();
    const bool changed = session_.cards.edit_lesson(lesson_id, edit);
    // False from the session has two readings. With no feedback text left behind, nothing differed
    // and the status says so; with a feedback text, the claim that nothing changed is held back.
    if (changed) {
      host_.show_status(QStringLiteral("Az órakártya módosítva · Ctrl+Z: visszavonás"), 5000);
    } else if (session_.cards.last_lesson_edit_feedback.isEmpty()) {
      host_.show_status(QStringLiteral("Az órakártya adatai nem változtak."), 4000);
    }
  } catch (const ZorvekError&) {
    report_card_write_failure(host_, EDIT_FAILED);
  }
}

// The copy is made without a form or question. The result tells the caller whether a copy now
// exists, and the status names the subject of the returned copy.
bool LessonCardCommands::duplicate_lesson(const QString& lesson_id) {
  try {
    const LessonDisplay copy = session_.cards.duplicate_lesson(lesson_id);
    host_.show_status(QStringLiteral("%1 másolata létrehozva · Ctrl+Z: visszavonás").arg(copy.subject), 5000);
    return true;
  } catch (const ZorvekError&) {
    host_.show_error(COPY_FAILED, std::current_exception());
    return false;
  }
}

bool LessonCardCommands::bulk_edit_lessons(const QStringList& lesson_ids) {
  // This filtered list is used throughout: the form is built from it, the edit is applied to it
  // and the status counts it. If none of the ids is left, no form opens and the result is false.
  const QStringList ids = existing_card_ids_once(session_.commands.project(), lesson_ids);
  if (ids.isEmpty()) return false;
  BulkLessonCardEditDialog dialog(session_.commands.project(), ids, host_.dialog_parent());
  if (host_.lesson_command_dialogs().run_form(dialog) != QDialog::Accepted) return false;
  bool changed = false;
  try {
    // All cards go to the session in one call, which is what makes the bulk edit a single undo
    // step. A loop over single edits would leave one step for each card.
    changed = session_.cards.bulk_edit_lesson_cards(ids, dialog.changes(), false);
  } catch (const ZorvekError&) {
    host_.show_error(BULK_FAILED, std::current_exception());
    return false;
  }
  if (changed) {
    host_.show_status(QStringLiteral("%1 órakártya módosítva · Ctrl+Z: visszavonás").arg(ids.size()), 6000);
  } else if (session_.cards.last_lesson_edit_feedback.isEmpty()) {
    // As with a single edit, the message about unchanged data appears only when the session left
    // no feedback of its own.
    host_.show_status(QStringLiteral("A kijelölt órakártyák adatai nem változtak."), 4000);
  }
  return changed;
}

// Decides how much to ask before a deletion. A card held by structures or rules gets the choice of
// actions, a free card gets a yes or no question, and without prompts the deletion goes straight
// on. True means that the project changed.
bool LessonCardCommands::delete_lesson(const QString& lesson_id) {
  const ProjectAggregate& project = session_.commands.project();
  if (!project.lesson_cards.contains(lesson_id)) return false;
  LessonCardDependencyReport report;
  try {
    // The report is made once, before any question, and the same report then drives the wording,
    // the offered actions and the deletion itself.
    report = analyze_lesson_card_dependencies(project, lesson_id);
  } catch (const ZorvekError&) {
    host_.show_error(DELETE_FAILED, std::current_exception());
    return false;
  }
  if (host_.interactive_prompts()) {
    if (!report.structure_ids.isEmpty() || !report.rule_ids.isEmpty()) return delete_lesson_with_choice(lesson_id, report);
    // Only what applies to this card is listed. A placed, imported card gets the question, a blank
    // line, two consequence lines, a blank line and the undo note; a free manual card gets just
    // the question and the undo note.
    QStringList consequences;
    if (report.has_placement) consequences << QStringLiteral("Az órarendi elhelyezése is törlődik.");
    if (report.import_owned) {
      consequences << QStringLiteral("TTF-importból származik; egy későbbi import során újra létrejöhet.");
    }
    QString text = QStringLiteral("Biztosan törlöd az órakártyát a projektből?");
    if (!consequences.isEmpty()) text += QStringLiteral("\n\n") + consequences.join(u'\n');
    text += QStringLiteral("\n\nA művelet Ctrl+Z-vel visszavonható.");
    if (!host_.ask(WindowQuestion{.title = DELETE_TITLE, .text = text, .accept = QMessageBox::Yes})) {
      return false;
    }
  }
  return delete_lesson_confirmed(lesson_id, report);
}

// Carries out the deletion without asking again. Structures are looked at before rules, so a card
// held by both goes the way of the teaching task.
bool LessonCardCommands::delete_lesson_confirmed(const QString& lesson_id, const LessonCardDependencyReport& report) {
  if (!report.structure_ids.isEmpty()) {
    // A card of a lesson structure goes only with its whole teaching task.
    return teaching_tasks_.delete_teaching_task(structure_card_ids(session_.commands.project(), report.structure_ids), true);
  }
  bool changed = false;
  try {
    // Without rules the card is deleted by its id alone. With rules the session gets the whole
    // report, so the relations the user was shown are the ones it works from.
    changed = report.rule_ids.isEmpty() ? session_.cards.delete_lesson(lesson_id)
                                        : session_.cards.delete_lesson_with_direct_relations(report);
  } catch (const ZorvekError&) {
    host_.show_error(DELETE_FAILED, std::current_exception());
    return false;
  }
  // When the session reports no change, nothing is announced and the caller gets false.
  if (changed) host_.show_status(QStringLiteral("Órakártya törölve · Ctrl+Z: visszavonás"), 5000);
  return changed;
}

bool LessonCardCommands::delete_lesson_with_choice(const QString& lesson_id, const LessonCardDependencyReport& report) {
  const ProjectAggregate& project = session_.commands.project();
  // The lookup relies on delete_lesson having found the card and opened this choice directly
  // afterwards; an unknown id must not reach it.
  const LessonCard& card = project.lesson_cards.at(lesson_id);
  QStringList details;
  if (report.has_placement) details << QStringLiteral("• 1 órarendi elhelyezés");
  if (!report.structure_ids.isEmpty()) {
    QStringList names;
    for (const QString& id : report.structure_ids) {
      // A structure without a record is left out of the names but still counted, because the
      // number comes from the report: two ids with one record found read "2 órastruktúra" followed
      // by a single name.
      if (const LessonStructure* structure = project.lesson_structures.find(id)) names << structure->display_name;
    }
    QString line = QStringLiteral("• %1 órastruktúra").arg(report.structure_ids.size());
    if (!names.isEmpty()) line += QStringLiteral(": ") + names.join(QStringLiteral(", "));
    // The whole teaching task goes with the card: the user learns how much before choosing.
    line += QStringLiteral(" · %1 órakártya törlődik").arg(structure_card_ids(project, report.structure_ids).size());
    details << line;
  }
  if (!report.rule_ids.isEmpty()) {
    QStringList names;
    for (const QString& id : report.rule_ids) {
      // Rules are treated the same way: a missing or unnamed rule adds no name, while the count
      // still covers each id in the report.
      if (const TimetableRule* rule = project.timetable_rules.find(id); rule && !rule->name.isEmpty()) {
        names << QStringLiteral("„%1”").arg(rule->name);
      }
    }
    QString line = QStringLiteral("• %1 közvetlen órakapcsolati szabály").arg(report.rule_ids.size());
    if (!names.isEmpty()) line += QStringLiteral(": ") + names.join(QStringLiteral(", "));
    details << line;
  }
  if (report.import_owned) details << QStringLiteral("• TTF-importból származik; későbbi import újra létrehozhatja");

  enum class Action { ShowRelations, Unplace, Exclude, Delete, Cancel };
  // `actions` runs parallel to `choice.buttons`: position n in one belongs to position n in the
  // other. Buttons must therefore be added through `add`, or a click would trigger its neighbour's
  // action.
  std::vector<Action> actions;
  WindowChoice choice{
      .title = DELETE_TITLE,
      .text = QStringLiteral("Az órakártyához kapcsolódó elemeket találtunk."),
      .informative_text = details.join(u'\n') +
                          QStringLiteral("\n\nA végleges törlés egy lépésben visszavonható. A TTF-ből importált nevek "
                                         "és csoportok egyik műveletben sem módosulnak."),
  };
  const auto add = [&](const QString& text, QMessageBox::ButtonRole role, Action action) {
    choice.buttons.push_back({.text = text, .role = role});
    actions.push_back(action);
  };
  add(QStringLiteral("Kapcsolatok megmutatása"), QMessageBox::ActionRole, Action::ShowRelations);
  // The optional buttons shift the positions after them. For a card that is placed and planned,
  // index 1 is Unplace and index 3 is Delete; for one that is neither, index 1 is already Delete.
  // Hence the clicked index is looked up in `actions` and not compared with fixed numbers.
  if (report.has_placement) add(QStringLiteral("Elhelyezés törlése"), QMessageBox::ActionRole, Action::Unplace);
  if (card.planning_enabled) {
    add(QStringLiteral("Kizárás az órarendi elhelyezésből"), QMessageBox::ActionRole, Action::Exclude);
  }
  add(QStringLiteral("Kapcsolatokkal együtt törlés"), QMessageBox::DestructiveRole, Action::Delete);
  add(QStringLiteral("Mégse"), QMessageBox::RejectRole, Action::Cancel);
  // Cancel is added last, so the last index makes it the default: 4 when all five buttons are
  // there, 2 when both optional ones are left out. A button added after it would take over as the
  // default.
  choice.default_button = static_cast<int>(actions.size()) - 1;

  const std::optional<int> clicked = host_.lesson_command_dialogs().choose_action(host_.dialog_parent(), choice);
  // No answer, or an index outside the list, counts as a cancel. The range check has to come
  // before the lookup in `actions`.
  if (!clicked || *clicked < 0 || *clicked >= static_cast<int>(actions.size())) return false;
  switch (actions[*clicked]) {
    case Action::ShowRelations:
      // Rules are shown on the relationships page. A card held only by structures has nothing to
      // show there, so the lesson-card manager opens instead. Either way the result is false,
      // since looking changes nothing in the project.
      if (report.rule_ids.isEmpty()) {
        host_.show_lesson_card_manager();
      } else {
        host_.show_relationships();
      }
      return false;
    case Action::Unplace: {
      // An empty target takes the card back to the shelf: its placement goes while the card, its
      // structures and its rules stay.
      const bool moved = session_.placement.move_lesson(lesson_id, GridTarget{});
      if (moved) {
        host_.show_status(QStringLiteral("Az elhelyezés törölve; az órakártya megmaradt · Ctrl+Z: visszavonás"), 5500);
      }
      return moved;
    }
    case Action::Exclude: {
      // Excluding switches planning off for the card and deletes nothing. The button is offered
      // only while planning is on, so there is something to switch off.
      const bool excluded = session_.cards.set_lesson_card_planning_enabled(lesson_id, false);
      if (excluded) {
        host_.show_status(QStringLiteral("Az órakártya kikerült az órarendi elhelyezésből · Ctrl+Z: visszavonás"), 5500);
      }
      return excluded;
    }
    case Action::Delete:
      // The choice itself was the confirmation, so the deletion follows without a second question.
      return delete_lesson_confirmed(lesson_id, report);
    case Action::Cancel:
      return false;
  }
  return false;
}

}  // namespace zorvek
