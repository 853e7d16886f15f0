/*
 * Runs the user's commands on teaching tasks: creating, copying, editing and deleting them, and
 * binding chosen cards into a lesson structure. Create, edit and delete follow one path:
 * TeachingTaskService plans the change, the user may be asked to confirm it, and session_.cards
 * applies the plan. Copying turns existing cards into a prefilled request and goes through create.
 * The before and after records of a plan also supply the preview texts, so planning has to come
 * before asking. A command returns true only when its change was applied; a ZorvekError caught on
 * the way is reported and gives false.
 */
#include "ui/lesson_cards/teaching_task_commands.h"

#include "application/editing/manual_lesson_card_service.h"
#include "application/editing/teaching_task_service.h"
#include "application/project/project_owner_access.h"
#include "domain/errors.h"
#include "domain/lesson_structures.h"
#include "domain/records/lesson_card.h"
#include "domain/timetable_spans.h"
#include "editing_session/card_edits.h"
#include "editing_session/session_commands.h"
#include "ui/lesson_cards/card_command_guards.h"
#include "ui/lesson_cards/lesson_card_command_host.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/teaching_task_change_preview_dialog.h"
#include "ui/lesson_cards/teaching_task_edit_dialog.h"
#include "ui/lesson_cards/teaching_task_start.h"
#include "ui_system/components/event_guard.h"

#include <QSet>

#include <algorithm>
#include <numeric>

namespace zorvek {
namespace {

const QString CREATE_FAILED = QStringLiteral("A tanítási feladat nem hozható létre");
const QString EDIT_FAILED = QStringLiteral("A tanítási feladat nem módosítható");
const QString DELETE_FAILED = QStringLiteral("A tanítási feladat nem törölhető");
const QString STRUCTURE_FAILED = QStringLiteral("Az órastruktúra nem hozható létre");

// Hours with a decimal point, as the destructive preview writes them: "2.5".
QString point_hours(int half_units) {
  // Integer division drops the half and the odd remainder brings it back: 5 half units give "2.5",
  // 4 give "2".
  return half_units % 2 != 0 ? QStringLiteral("%1.5").arg(half_units / 2) : QString::number(half_units / 2);
}

// Sums in half units; a card without a weight counts as 0, so the weights 2, none and 3 add up to
// 5.
int weight_of(const QList<LessonCard>& cards) {
  return std::accumulate(cards.begin(), cards.end(), 0,
                         [](int sum, const LessonCard& card) { return sum + card.weekly_weight_half_units.value_or(0); });
}

// Takes the ids by value because it sorts its own copy. Sorting by id makes the text independent
// of the order in which the cards named the records. Ids without a record are skipped, so the
// result can be empty and the caller has to supply a placeholder.
template <typename Record>
QString names_in_id_order(const OrderedMap<QString, Record>& records, QStringList ids) {
  std::sort(ids.begin(), ids.end());
  QStringList names;
  for (const QString& id : ids) {
    if (const Record* record = records.find(id)) names << record->name;
  }
  return names.join(QStringLiteral(", "));
}

// The request that opens a copy of the task: the source's teacher, subject, target, room and
// daily-load counting and the weight of all its cards; its week when every card shares week A,
// B or a week still to be chosen, and the split of its lesson structure.
TeachingTaskEditRequest copy_request(const ProjectAggregate& project, const QStringList& ids) {
  // Needs at least one id, and each id must belong to a card of the project, since first() and
  // at() have no fallback here. The first card speaks for the whole task in all fields that are
  // not summed or compared below.
  const LessonCard& first = project.lesson_cards.at(ids.first());
  TeachingTaskEditRequest request{.teacher_id = first.teacher_id,
                                  .subject_id = first.subject_id,
                                  .class_id = first.class_id,
                                  .group_id = first.group_id,
                                  .week_strategy = QStringLiteral("auto"),
                                  .weekly_weight_half_units = 0,
                                  .room_id = first.room_id,
                                  .counts_towards_class_daily_max = first.counts_towards_class_daily_max};
  // A copy starts in the period of the original; the form lets it be carried to another.
  request.period_scope_kind = first.period_scope_kind;
  request.teaching_period_id = first.teaching_period_id;
  // Gathers the distinct week modes of the cards; the size of the set then shows whether they
  // agree.
  QSet<QString> weeks;
  for (const QString& id : ids) {
    const LessonCard& card = project.lesson_cards.at(id);
    request.weekly_weight_half_units += card.weekly_weight_half_units.value_or(0);
    weeks.insert(card.week_mode);
  }
  // A single shared mode other than "every" is taken over. A mix of modes, or "every" alone,
  // leaves "auto" in place.
  if (weeks.size() == 1 && *weeks.begin() != u"every") request.week_strategy = *weeks.begin();
  // The split: the active occurrences of the one structure that holds exactly these cards.
  const QSet<QString> chosen(ids.begin(), ids.end());
  const QList<LessonStructureOccurrence> occurrences = active_occurrences_of(project, chosen);
  // Comparing the counts catches cards without an occurrence: 3 cards with 2 occurrences do not
  // count as one structure, and the copy then carries no split. The emptiness test also protects
  // the later calls of first().
  const bool one_structure = occurrences.size() == chosen.size() && !occurrences.isEmpty() &&
                             std::all_of(occurrences.begin(), occurrences.end(), [&](const auto& occurrence) {
                               return occurrence.structure_id == occurrences.first().structure_id;
                             });
  const LessonStructure* structure =
      one_structure ? project.lesson_structures.find(occurrences.first().structure_id) : nullptr;
  // The split is copied only if all the cards run every week. Otherwise the durations, mode and
  // codes stay at the request's defaults, while the summed weight is still carried over.
  if (structure != nullptr && weeks == QSet<QString>{QStringLiteral("every")}) {
    for (const LessonStructureOccurrence& occurrence : occurrences) request.occurrence_durations << occurrence.duration_units;
    request.structure_mode = structure->mode;
    request.structure_preset_code = structure->preset_code;
    request.structure_template_code = structure->template_code;
  }
  return request;
}

}  // namespace

TeachingTaskCommands::TeachingTaskCommands(LessonCardCommandHost& host, LessonCardCommandSession session,
                                           ProjectService& project_service)
    : host_(host), session_(session), project_service_(&project_service) {}

// Describes what a planned creation would add. The counts come from the plan's new records, while
// the names are looked up in the project, because the cards hold only ids.
QString TeachingTaskCommands::parallel_creation_preview_text(const ProjectAggregate& project,
                                                             const TeachingTaskEditPlan& plan) {
  // Each id is kept once over all cards: two group cards with the same teacher list two groups and
  // one teacher.
  QStringList groups, teachers, rooms;
  for (const LessonCard& card : plan.after.cards) {
    if (card.group_id && !groups.contains(*card.group_id)) groups << *card.group_id;
    for (const QString& id : card.all_teacher_ids()) {
      if (!teachers.contains(id)) teachers << id;
    }
    for (const QString& id : card.all_room_ids()) {
      if (!rooms.contains(id)) rooms << id;
    }
  }
  const QString group_names = names_in_id_order(project.groups, groups);
  const QString teacher_names = names_in_id_order(project.teachers, teachers);
  const QString room_names = names_in_id_order(project.rooms, rooms);
  // An empty name list is replaced by a dash, or for rooms by a phrase saying that no room is
  // fixed, so that no heading ends in nothing.
  return QStringList{
      QStringLiteral("Létrejön"),
      QStringLiteral("• %1 órakártya").arg(plan.after.cards.size()),
      QStringLiteral("• %1 struktúra").arg(plan.after.structures.size()),
      QStringLiteral("• %1 struktúraalkalom").arg(plan.after.occurrences.size()),
      QStringLiteral("• ") + (plan.after.rules.isEmpty() ? QStringLiteral("Párhuzamos kapcsolat nélkül létrehozott kártyacsoport")
                                                         : QStringLiteral("1 kötelező párhuzamos szabálykapcsolat")),
      QString(),
      QStringLiteral("Csoportok: ") + (group_names.isEmpty() ? QStringLiteral("—") : group_names),
      QStringLiteral("Tanárok: ") + (teacher_names.isEmpty() ? QStringLiteral("—") : teacher_names),
      QStringLiteral("Termek: ") + (room_names.isEmpty() ? QStringLiteral("nincs rögzített terem") : room_names),
  }
      .join(u'\n');
}

// Writes one line for each placement that the plan removes, then the change of weight and the side
// effects. Cards and occurrences are looked up in plan.before, because a removed card is no longer
// among the records in plan.after.
QString TeachingTaskCommands::destructive_teaching_task_preview_text(const ProjectAggregate& project,
                                                                     const TeachingTaskEditPlan& plan) {
  QStringList lines;
  lines << QStringLiteral("Struktúra: ") +
               (plan.before.structures.isEmpty() ? QStringLiteral("Tanítási feladat")
                                                 : plan.before.structures.first().display_name);
  lines << QStringLiteral("Érintett elhelyezések:");
  for (const Placement& placement : plan.removed_placements()) {
    const auto card = std::find_if(plan.before.cards.begin(), plan.before.cards.end(),
                                   [&](const LessonCard& item) { return item.id == placement.lesson_card_id; });
    // A placement whose card is not among the plan's earlier cards gets no line.
    if (card == plan.before.cards.end()) continue;
    const NamedEntity* subject = project.subjects.find(card->subject_id);
    // The first occurrence that belongs to the card gives the label; without one, or with an empty
    // label, a general word stands in.
    const auto occurrence = std::find_if(plan.before.occurrences.begin(), plan.before.occurrences.end(),
                                         [&](const auto& item) { return item.lesson_card_id == card->id; });
    const QString label = occurrence != plan.before.occurrences.end() && !occurrence->label.isEmpty()
                              ? occurrence->label
                              : QStringLiteral("Alkalom");
    const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
    // Stays as it is when the day is unknown or the card's periods cannot be found.
    QString time = QStringLiteral("ismeretlen idősáv");
    if (day != nullptr) {
      // A card may cover several periods, so the text runs from the start of the first to the end
      // of the last: 08:00–08:45 and 08:55–09:40 are shown as 08:00–09:40.
      const std::vector<BellPeriod> span = occupied_lesson_periods(project, day->schedule_profile_id,
                                                                   placement.bell_period_id, card->duration_units);
      if (!span.empty()) time = span.front().start_time + QStringLiteral("–") + span.back().end_time;
    }
    lines << QStringLiteral("• %1 · %2 · %3, %4 · az órarendi elhelyezés és a kártya törlődik")
                 .arg(subject ? subject->name : card->id, label,
                      day ? day->name : QStringLiteral("ismeretlen nap"), time);
  }
  // With weights of 2, 2 and 1 before and 2 and 2 after, this reads 2.5 → 2.
  lines << QStringLiteral("Heti súly változása: %1 → %2 tanóra.")
               .arg(point_hours(weight_of(plan.before.cards)), point_hours(weight_of(plan.after.cards)));
  if (!plan.before.rules.isEmpty() || !plan.after.rules.isEmpty()) {
    lines << QStringLiteral("A kapcsolódó párhuzamos szabálytagság ugyanebben a módosításban változik.");
  }
  lines << QStringLiteral("Egyedi alkalombeállítás csak az eltávolított kártyán vész el.");
  return lines.join(u'\n');
}

// Opens the form, plans the accepted request and applies the plan. The prefill is optional and
// comes from duplicate_teaching_task() when a task is copied.
bool TeachingTaskCommands::create_teaching_task(const QString& teacher_id,
                                                const std::optional<TeachingTaskEditRequest>& prefill_request) {
  try {
    // Checked before the form opens, so the user does not fill in a task that the project cannot
    // take.
    if (!project_takes_new_cards(host_, *project_service_)) return false;
    // An empty teacher id is passed on as no value, so the form can tell "no teacher given" from a
    // real id.
    TeachingTaskEditDialog dialog(session_.commands.project(), {}, host_.dialog_parent(),
                                  {.create_mode = true,
                                   .teacher_id = teacher_id.isEmpty() ? std::nullopt : std::optional(teacher_id),
                                   .prefill_request = prefill_request});
    if (host_.lesson_command_dialogs().run_form(dialog) != QDialog::Accepted) return false;
    const TeachingTaskEditRequest request = dialog.request();
    ProjectServiceWriter writer(*project_service_);
    const TeachingTaskEditPlan plan = TeachingTaskService(writer).plan_teaching_task_creation(request);
    // Only these two templates lead to a further question, and only while prompts are on; other
    // plans are applied straight after the form.
    const bool parallel =
        request.structure_template_code == u"parallel" || request.structure_template_code == u"split_group";
    if (host_.interactive_prompts() && parallel &&
        !host_.ask(WindowQuestion{.title = QStringLiteral("Párhuzamos kapcsolat előnézete"),
                                           .text = parallel_creation_preview_text(session_.commands.project(), plan) +
                                                   QStringLiteral("\n\nLétrehozza a kártyákat, az órastruktúrát és "
                                                                  "a kapcsolódó szabályt?"),
                                           .accept = QMessageBox::Apply})) {
      return false;
    }
    // When the plan is not applied, neither the change notice nor the success message below may go
    // out.
    if (!session_.cards.apply_teaching_task_edit_plan(plan)) return false;
    host_.lesson_cards_changed();
    host_.show_status(QStringLiteral("Tanítási feladat létrehozva · %1 órakártya · Ctrl+Z: visszavonás")
                    .arg(plan.after.cards.size()),
                6000);
    return true;
  } catch (const ZorvekError&) {
    report_card_write_failure(host_, CREATE_FAILED);
  }
  return false;
}

// The copy is not written directly: the user sees the prefilled form and may change it or cancel.
// The request is a value built before the form opens, so it does not depend on the source cards
// afterwards.
bool TeachingTaskCommands::duplicate_teaching_task(const QStringList& lesson_ids) {
  const QStringList ids = existing_card_ids_once(session_.commands.project(), lesson_ids);
  if (ids.isEmpty()) return false;
  const TeachingTaskEditRequest prefill = copy_request(session_.commands.project(), ids);
  const bool created = create_teaching_task(prefill.teacher_id, prefill);
  // Comes after the message that create_teaching_task() has already shown, and names the result as
  // a copy.
  if (created) host_.show_status(QStringLiteral("A tanítási feladat másolata létrejött · Ctrl+Z: visszavonás"), 6000);
  return created;
}

// Returns false also when the user cancels or when nothing was changed, so false does not by
// itself mean an error.
bool TeachingTaskCommands::edit_teaching_task(const QStringList& lesson_ids) {
  const QStringList ids = existing_card_ids_once(session_.commands.project(), lesson_ids);
  if (ids.isEmpty()) return false;
  try {
    TeachingTaskEditDialog dialog(session_.commands.project(), ids, host_.dialog_parent());
    if (host_.lesson_command_dialogs().run_form(dialog) != QDialog::Accepted) return false;
    ProjectServiceWriter writer(*project_service_);
    // The plan is made for the card ids held by the dialog, not for the list that was passed in.
    const TeachingTaskEditPlan plan =
        TeachingTaskService(writer).plan_teaching_task_edit(dialog.card_ids, dialog.request(), true);
    // An unchanged plan ends here, before any question and before a write.
    if (!plan.changed()) {
      host_.show_status(QStringLiteral("A tanítási feladat adatai nem változtak."), 4000);
      return false;
    }
    // There are three ways on. Removed placements open the detailed preview, other plans with
    // placed cards or an import link get a short question, and the rest are applied at once. With
    // prompts off, every plan takes the last way.
    if (host_.interactive_prompts() && (plan.placed_count > 0 || plan.import_owned)) {
      if (!plan.removed_placements().isEmpty()) {
        TeachingTaskChangePreviewDialog preview(QStringLiteral("Elhelyezett struktúra destruktív módosítása"),
                                                destructive_teaching_task_preview_text(session_.commands.project(), plan),
                                                host_.dialog_parent());
        // The lessons that would leave the timetable are shown behind the open preview.
        const QList<Placement> affected = plan.removed_placements();
        // The lambda holds its own copy of the placements, and the preview is the connection's
        // context, so the connection ends with the dialog. The handler may run many times while
        // the preview is open.
        QObject::connect(&preview, &TeachingTaskChangePreviewDialog::showAffectedRequested, &preview, [this, affected] {
          run_guarded("LessonCardCommands show affected lesson", [&] {
            host_.show_placed_lessons({affected.begin(), affected.end()},
                                      QStringLiteral("A módosítás által érintett elhelyezett óra"));
          });
        });
        if (host_.lesson_command_dialogs().run_form(preview) != QDialog::Accepted) return false;
      } else {
        // At least one notice is added, since this branch is reached only with placed cards or an
        // import link. For 3 placed cards of a task that is not imported, the text has one notice,
        // saying that the 3 keep their places.
        QStringList notices;
        if (plan.placed_count > 0) {
          notices << QStringLiteral("%1 elhelyezett kártya helye változatlan marad.").arg(plan.placed_count);
        }
        if (plan.import_owned) {
          notices << QStringLiteral("A feladat TTF-forráskapcsolata megmarad; egy későbbi import visszaállíthatja a "
                                    "forrás szerinti adatokat.");
        }
        const QString text = notices.join(u'\n') + QStringLiteral("\n\nA teljes változás egyetlen lépésben "
                                                                  "visszavonható. Folytatod a módosítást?");
        if (!host_.ask(WindowQuestion{.title = QStringLiteral("Tanítási feladat módosítása"),
                                               .text = text,
                                               .accept = QMessageBox::Apply})) {
          return false;
        }
      }
    }
    if (session_.cards.apply_teaching_task_edit_plan(plan)) {
      host_.show_status(QStringLiteral("Tanítási feladat módosítva · Ctrl+Z: visszavonás"), 6000);
      return true;
    }
    // A refused plan raises no exception, so its reason is taken from the feedback text. Without
    // feedback, or with prompts off, the command just returns false.
    if (host_.interactive_prompts() && !session_.cards.last_lesson_edit_feedback.isEmpty()) {
      host_.notify(QMessageBox::Warning, EDIT_FAILED,
                      session_.cards.last_lesson_edit_feedback + QStringLiteral("\n\nA módosítások nem kerültek mentésre."));
    }
  } catch (const ZorvekError&) {
    report_card_write_failure(host_, EDIT_FAILED);
  }
  return false;
}

// With `confirmed` set the question is skipped, for callers that have already asked.
bool TeachingTaskCommands::delete_teaching_task(const QStringList& lesson_ids, bool confirmed) {
  // Repeated ids are dropped and the order is kept. Ids without a card are not filtered out here,
  // so the planner gets them too.
  QStringList ids;
  for (const QString& id : lesson_ids) {
    if (!ids.contains(id)) ids << id;
  }
  try {
    ProjectServiceWriter writer(*project_service_);
    // Planned before the question, because the numbers in the question come from the plan: 3 cards
    // of which 2 are placed give a line with 3 and a line with 2.
    const TeachingTaskEditPlan plan = TeachingTaskService(writer).plan_teaching_task_deletion(ids);
    if (host_.interactive_prompts() && !confirmed) {
      QStringList lines{QStringLiteral("%1 órakártya törlődik.").arg(plan.before.cards.size())};
      if (plan.placed_count > 0) lines << QStringLiteral("%1 órarendi elhelyezés is törlődik.").arg(plan.placed_count);
      if (plan.import_owned) lines << QStringLiteral("TTF-importból származik; egy későbbi import során újra létrejöhet.");
      if (!host_.ask(WindowQuestion{.title = QStringLiteral("Tanítási feladat törlése"),
                                             .text = lines.join(u'\n') +
                                                     QStringLiteral("\n\nA teljes művelet Ctrl+Z-vel visszavonható."),
                                             .accept = QMessageBox::Yes})) {
        return false;
      }
    }
    const bool applied = session_.cards.apply_teaching_task_edit_plan(plan);
    if (applied) host_.show_status(QStringLiteral("Tanítási feladat törölve · Ctrl+Z: visszavonás"), 6000);
    return applied;
  } catch (const ZorvekError&) {
    // The exception has to be captured while this handler is running; outside it
    // std::current_exception() would return null.
    host_.show_error(DELETE_FAILED, std::current_exception());
    return false;
  }
}

// Binds existing cards into one structure. It works on the given cards directly and makes no task
// plan, and the ids keep the order in which they were passed.
bool TeachingTaskCommands::create_structure_from_cards(const QStringList& lesson_ids) {
  QStringList ids;
  for (const QString& id : lesson_ids) {
    if (!ids.contains(id)) ids << id;
  }
  const ProjectAggregate& project = session_.commands.project();
  // All or nothing: one id without a card ends the command without a message. The empty list needs
  // its own test, because any_of is false for it.
  if (ids.isEmpty() || std::any_of(ids.begin(), ids.end(), [&](const QString& id) { return !project.lesson_cards.contains(id); })) {
    return false;
  }
  // Collects the figures for the question. Durations of 2, 1 and 1 are shown as "2 + 1 + 1", in
  // the same order in which the ids are later handed over for the structure.
  int half_units = 0;
  QStringList durations;
  for (const QString& id : ids) {
    const LessonCard& card = project.lesson_cards.at(id);
    half_units += card.weekly_weight_half_units.value_or(0);
    durations << QString::number(card.duration_units);
  }
  // Asked also without prompts: binding cards is the question's own decision.
  if (!host_.ask(WindowQuestion{.title = QStringLiteral("Órastruktúra létrehozása"),
                                         .text = QStringLiteral("%1 kijelölt kártya · %2 óra hetente")
                                                     .arg(QString::number(ids.size()),
                                                          half_lesson_hours_text(half_units)),
                                         .informative_text = QStringLiteral("Az alkalmak explicit sorrendje:\n") +
                                                             durations.join(QStringLiteral(" + ")) +
                                                             QStringLiteral("\n\nA művelet nem változtatja meg a "
                                                                            "kártyákat vagy elhelyezéseiket."),
                                         .tone = QStringLiteral("info"),
                                         .accept_text = QStringLiteral("Struktúra létrehozása")})) {
    return false;
  }
  try {
    const bool created = session_.cards.create_structure_from_cards(ids);
    // The change notice and the message go out only after a structure was really made; a plain
    // false is passed on silently.
    if (created) {
      host_.lesson_cards_changed();
      host_.show_status(QStringLiteral("Órastruktúra létrehozva · Ctrl+Z: visszavonás"), 5000);
    }
    return created;
  } catch (const ZorvekError&) {
    host_.show_error(STRUCTURE_FAILED, std::current_exception());
    return false;
  }
}

}  // namespace zorvek
