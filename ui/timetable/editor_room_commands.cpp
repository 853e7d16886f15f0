// The editor's commands over every placed lesson of the active view at once.
#include "ui/timetable/editor_room_commands.h"

#include "domain/errors.h"
#include "editing_session/card_edits.h"
#include "editing_session/manual_placement.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "ui/lesson_cards/visible_room_assignment_dialog.h"
#include "ui/timetable/bulk_room_conflict_dialog.h"
#include "ui/timetable/editor_feedback.h"
#include "ui/timetable/timetable_editor_context.h"
#include "ui/timetable/timetable_editor_host.h"
#include "ui/timetable/timetable_target_selector.h"
#include "ui/timetable/view_controls.h"
#include "ui_system/busy_step.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/message_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSet>

#include <algorithm>
#include <memory>

namespace zorvek {
namespace {

// Gives the noun only for the four single-entity views. For every other type the result is a null
// string, and visible_room_scope_label() reads that as "not a single view" and names a combined
// filter instead.
QString single_view_noun(const QString& view_type) {
  if (view_type == u"class") return QStringLiteral("osztály");
  if (view_type == u"teacher") return QStringLiteral("tanár");
  if (view_type == u"subject") return QStringLiteral("tantárgy");
  if (view_type == u"room") return QStringLiteral("terem");
  return {};
}

// An id without a card counts as unlocked, so a placement whose card cannot be found stays in the
// lists that are filtered with this.
bool is_locked(const ProjectAggregate& project, const QString& id) {
  const LessonCard* card = project.lesson_cards.find(id);
  return card != nullptr && card->is_locked;
}

const QString ROOM_NOTICE_TITLE = QStringLiteral("Terem beállítása");
const QString ROOM_DIALOG_FAILED = QStringLiteral("A teremajánlás nem nyitható meg");
const QString ROOM_WRITE_FAILED = QStringLiteral("Az órák terme nem módosítható");

}  // namespace

EditorRoomCommands::EditorRoomCommands(TimetableEditorContext& context, EditorFeedback& feedback)
    : context_(context), feedback_(feedback) {}

// Reads the type row itself, not the session. An empty value becomes "combined", which
// single_view_noun() has no noun for.
QString EditorRoomCommands::active_view_type() const {
  const QString view_type = context_.view_controls->view_type_combo->currentData().toString();
  return view_type.isEmpty() ? QStringLiteral("combined") : view_type;
}

// The label ends up in the dialogs, the busy text and the text handed to the clearing call. The
// full view is tested first, then the noun, then the target. With type "class" and target text
// "9.A" the result is "9.A osztály".
QString EditorRoomCommands::visible_room_scope_label() const {
  const QString view_type = active_view_type();
  if (is_full_view_type(view_type)) {
    // The full view shows one profile, but its commands take every profile's placements.
    return context_.session.commands.project().schedule_profiles.size() > 1
               ? QStringLiteral("A teljes órarend (minden órarendi profil)")
               : QStringLiteral("A teljes órarend");
  }
  const QString noun = single_view_noun(view_type);
  if (noun.isEmpty()) return QStringLiteral("Az aktuális összetett szűrés");
  const QString target = context_.view_controls->target_selector->text().trimmed();
  if (target.isEmpty()) return QStringLiteral("Az aktuális egyedi nézet");
  // Both texts go into one arg() call, so a "%2" inside a target's name is not taken for a
  // placeholder.
  return QStringLiteral("%1 %2").arg(target, noun);
}

// Assigning rooms and clearing both start from this list, so the two commands agree on which cards
// the view covers. The full view takes the project's placements directly, and any other view takes
// what the grid projection shows.
TimetableClearScope EditorRoomCommands::timetable_clear_scope() const {
  const ProjectAggregate& project = context_.session.commands.project();
  TimetableClearScope scope{.label = visible_room_scope_label()};
  if (is_full_view_type(active_view_type())) {
    for (const auto& [id, placement] : project.placements) scope.lesson_ids.append(id);
    // Sorting the ids gives the full scope a fixed order that does not depend on how the
    // placements are stored.
    std::sort(scope.lesson_ids.begin(), scope.lesson_ids.end());
  } else {
    // Cell by cell in (row, column) order and in stack order inside a cell, each card once.
    QSet<QString> seen;
    for (const auto& [cell, ids] : context_.session.grid.projection().grid_starts) {
      for (const QString& id : ids) {
        // A projected id without a placement is left out. The set answers the duplicate test
        // without searching the growing list for each card.
        if (project.placements.contains(id) && !seen.contains(id)) {
          seen.insert(id);
          scope.lesson_ids.append(id);
        }
      }
    }
  }
  // Counted after duplicates are gone, so the locked count cannot exceed the number of ids. The
  // clearing box relies on this when it subtracts one from the other.
  for (const QString& id : scope.lesson_ids) {
    if (is_locked(project, id)) ++scope.locked_count;
  }
  return scope;
}

void EditorRoomCommands::show_room_assignment_notice(const QString& message) {
  context_.show_status(message, 6000);
  if (context_.host.interactive_prompts()) context_.host.info_notice(ROOM_NOTICE_TITLE, message);
}

// Collects the unlocked cards, lets the dialog choose, turns the answer into a plan, previews that
// plan and then applies it. Nothing is handed to the session for writing before the last step, so
// every earlier return leaves the project as it was. True means that the session reported the plan
// as applied.
bool EditorRoomCommands::assign_room_to_visible_lessons() {
  // The same cards as clearing would take, without the locked ones: a lock keeps the room too.
  const TimetableClearScope placed = timetable_clear_scope();
  const ProjectAggregate& project = context_.session.commands.project();
  QStringList ids;
  // With 12 placed cards of which 3 are locked, the dialog gets 9 ids and learns of the other 3
  // only as a number.
  for (const QString& id : placed.lesson_ids) {
    if (!is_locked(project, id)) ids.append(id);
  }
  const int locked_count = placed.locked_count;
  // An empty list has two causes, told apart by the locked count: above zero, every placed card in
  // the scope is locked; at zero, the scope holds no placed card.
  if (ids.isEmpty()) {
    show_room_assignment_notice(locked_count > 0
                                    ? QStringLiteral("Nincs módosítható óra; %1 zárolt óra kimarad.").arg(locked_count)
                                    : QStringLiteral("A kiválasztott hatókörben nincs elhelyezett óra."));
    return false;
  }
  // Only active rooms count. A project without rooms also ends here, because any_of is false for
  // an empty range.
  const bool any_active_room =
      std::any_of(project.rooms.begin(), project.rooms.end(), [](const auto& entry) { return entry.second.active; });
  if (!any_active_room) {
    show_room_assignment_notice(QStringLiteral("A teremállításhoz előbb hozz létre vagy aktiválj egy termet."));
    return false;
  }

  // The first recommendation runs on this thread before the dialog shows; the message is
  // painted first so that the wait is explained.
  context_.show_status(QStringLiteral("Teremajánlás előkészítése…"), 0);
  QCoreApplication::processEvents();
  // Declared outside the try block because the dialog's answers are read long after its
  // construction.
  std::unique_ptr<VisibleRoomAssignmentDialog> dialog;
  // Every exception type is caught here, since building the dialog also runs a recommendation. The
  // later try block catches only ZorvekError and lets the rest through to the caller.
  try {
    // The provider holds its own copy of the ids and of the recommend function but only a
    // reference to the project, so the project object has to outlive the dialog.
    dialog = std::make_unique<VisibleRoomAssignmentDialog>(
        project, ids,
        VisibleRoomAssignmentDialog::Options{
            .locked_count = locked_count,
            .scope_label = placed.label,
            .recommendation_provider = [recommend = context_.host.lesson_command_dialogs().recommend_rooms, &project,
                                        ids](bool overwrite) { return recommend(project, ids, overwrite); },
        },
        context_.dialog_parent());
  } catch (...) {
    // The "preparing" message has to be taken down on both ways out of the construction, here and
    // right after the try block.
    context_.show_status(QString(), 0);
    context_.host.show_error(ROOM_DIALOG_FAILED, std::current_exception());
    return false;
  }
  context_.show_status(QString(), 0);
  if (context_.host.lesson_command_dialogs().run_form(*dialog) != QDialog::Accepted) return false;

  // The button that accepted decides: a room left chosen in the single-room field does not
  // turn "Ajánlott termek alkalmazása" into a manual assignment.
  const std::optional<QString> chosen_room = dialog->selected_room_id();
  const bool automatic = dialog->assignment_mode() == u"automatic";
  QStringList targets;
  std::vector<CardRoomPair> pairs;
  if (automatic) {
    // A QHash has no fixed order of keys, so they are sorted before the pairs are built. The
    // targets may be fewer than the ids offered, and the later messages count the targets.
    const QHash<QString, QString> map = dialog->automatic_assignment_map();
    targets = map.keys();
    std::sort(targets.begin(), targets.end());
    for (const QString& id : targets) pairs.emplace_back(id, map.value(id));
  } else {
    targets = dialog->target_card_ids();
  }
  // A manual assignment needs a room in the optional, while an automatic one carries its rooms in
  // the pairs. Only the presence of a value is tested here, so an empty id inside the optional
  // would pass on to the plan.
  if (targets.isEmpty() || (!automatic && !chosen_room.has_value())) return false;

  // Turns true only after the person accepts the conflict box. Without prompts, a conflicting plan
  // reaches the session with this still false.
  bool allow_conflicts = false;
  bool applied = false;
  try {
    // Both ways produce the same kind of plan, so one preview and one apply call serve them. The
    // plan that is previewed is the very one applied.
    const BulkLessonCardEditPlan plan =
        automatic ? context_.session.commands.timetable_service().plan_bulk_room_assignments(pairs)
                  : context_.session.commands.timetable_service().plan_bulk_lesson_card_edit(
                        targets, BulkLessonCardChanges{.set_room = true, .room_id = chosen_room});
    const PlacementPreview preview = context_.session.commands.check_service().preview_card_changes(plan.after);
    // The question is asked only when the conflict can be ignored. A plan blocked for another
    // reason skips the box and goes to the session without permission for conflicts.
    if (!preview.allowed() && room_conflict_can_be_ignored(preview) && context_.host.interactive_prompts()) {
      if (!confirm_bulk_room_conflict_override(static_cast<int>(targets.size()))) {
        context_.show_status(QStringLiteral("A terem beállítása megszakítva."), 4000);
        return false;
      }
      allow_conflicts = true;
    }
    // The cards are noted before the plan is applied, so the feedback object already knows them
    // while the edit runs.
    for (const QString& id : targets) feedback_.note_card_changed_in_step(id);
    applied = context_.session.cards.apply_bulk_lesson_edit_plan(plan, allow_conflicts);
  } catch (const ZorvekError&) {
    context_.host.show_error(ROOM_WRITE_FAILED, std::current_exception());
    return false;
  }
  if (!applied) {
    // The general message appears only when the session left no feedback of its own about the
    // refusal.
    if (context_.session.cards.last_lesson_edit_feedback.isEmpty()) {
      context_.show_status(QStringLiteral("Az órák terme nem változott."), 4000);
    }
    return false;
  }
  // For 9 targets set by hand and 3 locked cards the text becomes "9 elhelyezett óra terme
  // beállítva · 3 zárolt óra kimaradt", followed by the undo hint.
  QString message = QStringLiteral("%1 elhelyezett óra %2")
                        .arg(QString::number(targets.size()),
                             automatic ? QStringLiteral("terme kiosztva") : QStringLiteral("terme beállítva"));
  if (locked_count > 0) message += QStringLiteral(" · %1 zárolt óra kimaradt").arg(locked_count);
  if (allow_conflicts) message += QStringLiteral(" · teremütközéssel");
  context_.show_status(message + QStringLiteral(" · Ctrl+Z: visszavonás"), 6000);
  return true;
}

// The clearing button is returned beside the box because the caller recognises consent by
// comparing the clicked button with it. The box owns the button, so the pointer is valid only as
// long as the box lives.
ClearTimetableDialog EditorRoomCommands::build_clear_timetable_dialog(int lesson_count, int locked_count,
                                                                      const QString& scope_label) {
  auto box = std::make_unique<ZorvekMessageBox>(context_.dialog_parent(), QStringLiteral("warning"));
  box->setIcon(QMessageBox::Warning);
  box->setWindowTitle(QStringLiteral("Órarend kiürítése"));
  // The label can contain a target name from the project and is shown as rich text, so it is
  // escaped first.
  box->set_rich_text(QStringLiteral("<b>%1: %2 elhelyezett órakártya.</b>")
                         .arg(scope_label.toHtmlEscaped(), QString::number(lesson_count)));
  QString informative = QStringLiteral(
      "Az órakártyák és adataik nem törlődnek, csak az órarendi elhelyezésük szűnik meg. A művelet egy lépésben "
      "visszavonható a Ctrl+Z billentyűkkel.");
  if (locked_count > 0) {
    informative += QStringLiteral(" A hatókörben %1 zárolt órakártya van; az alábbi jelölővel az órarendben hagyhatod őket.")
                       .arg(locked_count);
  }
  box->setInformativeText(informative);
  QPushButton* cancel = box->addButton(QStringLiteral("Mégse"), QMessageBox::RejectRole);
  QPushButton* clear = box->addButton(QString(), QMessageBox::DestructiveRole);
  // Mégse is both the default and the escape button, so neither Enter nor Escape clears the
  // timetable by accident.
  box->setDefaultButton(cancel);
  box->setEscapeButton(cancel);
  // The check box exists only when the scope has locked cards. A missing box therefore means that
  // there is nothing locked to keep, and clear_timetable_placements() reads it that way.
  QCheckBox* keep_locked = nullptr;
  if (locked_count > 0) {
    keep_locked = new QCheckBox(QStringLiteral("A zárolt órák maradjanak az órarendben (%1)").arg(locked_count));
    keep_locked->setChecked(true);
    keep_locked->setAccessibleName(QStringLiteral("Zárolt órák megtartása az órarendben"));
    keep_locked->setAccessibleDescription(QStringLiteral("Bejelölve a zárolt órakártyák elhelyezése nem változik."));
    keep_locked->setToolTip(QStringLiteral("A zárolt órakártyák elhelyezésének megőrzése"));
    // The message box takes ownership of the check box.
    box->setCheckBox(keep_locked);
  }
  // The button always names how many lessons it would return, so a scope of locked cards
  // only cannot be "cleared" into nothing.
  const auto follow = [clear, keep_locked, lesson_count, locked_count] {
    // With 12 cards and 3 locked, the button offers 9 while the box is ticked and 12 when it is
    // not. With 3 cards, all locked and ticked, the number is 0 and the button is disabled.
    const int number = keep_locked != nullptr && keep_locked->isChecked() ? lesson_count - locked_count : lesson_count;
    clear->setText(number > 0 ? QStringLiteral("%1 óra visszahelyezése").arg(number)
                              : QStringLiteral("Nincs visszahelyezhető óra"));
    clear->setEnabled(number > 0);
  };
  // The first call is made by hand: the button was created without a text, and the check box was
  // ticked before the signal was connected.
  follow();
  if (keep_locked != nullptr) {
    // The button serves as the context object, so the connection ends when the button is
    // destroyed.
    QObject::connect(keep_locked, &QCheckBox::toggled, clear,
                     [follow](bool) { run_guarded("clear dialog toggle", follow); });
  }
  return ClearTimetableDialog{.box = std::move(box), .clear_button = clear};
}

// Takes the scope, asks where prompts are allowed, drops the locked cards if they stay, and clears
// the rest in one call. True means that at least one placement was removed.
bool EditorRoomCommands::clear_timetable_placements() {
  const TimetableClearScope scope = timetable_clear_scope();
  if (scope.lesson_ids.isEmpty()) {
    context_.show_status(QStringLiteral("A kiválasztott hatókörben nincs elhelyezett óra."), 4000);
    return false;
  }
  QStringList ids = scope.lesson_ids;
  // A lock keeps its placement unless the person unticks that in the box; without the box
  // nobody could, so the locked cards stay.
  bool keep_locked = scope.locked_count > 0;
  if (context_.host.interactive_prompts()) {
    ClearTimetableDialog dialog =
        build_clear_timetable_dialog(static_cast<int>(ids.size()), scope.locked_count, scope.label);
    // Any answer but the clearing button ends the command. The dialog stays alive after the answer
    // because its check box is read next.
    if (context_.ask(*dialog.box) != dialog.clear_button) return false;
    const QCheckBox* keep_box = dialog.box->checkBox();
    keep_locked = keep_box != nullptr && keep_box->isChecked();
  }
  if (keep_locked) {
    const ProjectAggregate& project = context_.session.commands.project();
    ids.removeIf([&project](const QString& id) { return is_locked(project, id); });
    // With the box, its disabled button already rules out an empty remainder. Without prompts, a
    // scope of locked cards only ends here.
    if (ids.isEmpty()) {
      context_.show_status(
          QStringLiteral("Nincs visszahelyezhető óra; %1 zárolt óra az órarendben maradt.").arg(scope.locked_count),
          5000);
      return false;
    }
  }
  int removed = 0;
  {
    // The inner block ends the busy step before the result message is shown.
    const BusyStep busy(QStringLiteral("%1 kiürítése folyamatban…").arg(scope.label), context_.dialog_parent());
    removed =
        context_.session.placement.clear_placements(ids, QStringLiteral("%1 kiürítése").arg(scope.label));
  }
  if (removed == 0) return false;
  QString message = QStringLiteral("%1 óra visszahelyezve az Órakártyák közé · ").arg(removed);
  // keep_locked can be true only when the scope has locked cards, so this part does not report a
  // count of zero.
  if (keep_locked) message += QStringLiteral("%1 zárolt óra az órarendben maradt · ").arg(scope.locked_count);
  context_.show_status(message + QStringLiteral("Ctrl+Z: visszavonás"), 7000);
  return true;
}

bool EditorRoomCommands::confirm_bulk_room_conflict_override(int lesson_count) {
  BulkRoomConflictDialog dialog(lesson_count, context_.dialog_parent());
  // Only the answer "accept" gives permission; every other answer counts as a refusal.
  return dialog.answer_of(context_.ask(dialog)) == QLatin1String("accept");
}

}  // namespace zorvek
