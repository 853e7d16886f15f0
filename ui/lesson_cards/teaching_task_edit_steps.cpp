// The steps of the teaching-task form that its fields' connections run: the entity lists,
// the room choice, the split, the parallel options, the projection, the submit state and the
// request.
#include "ui/lesson_cards/teaching_task_edit_dialog.h"

#include "domain/lesson_structures.h"
#include "ui/lesson_cards/entity_choices.h"
#include "ui/lesson_cards/lesson_distribution_editor.h"
#include "ui/lesson_cards/multi_entity_picker.h"
#include "ui/lesson_cards/primary_and_additional_ids.h"
#include "ui/lesson_cards/task_room_choice.h"
#include "ui/lesson_cards/teaching_task_parallel_card.h"
#include "ui/lesson_cards/teaching_task_room_field.h"
#include "ui/lesson_cards/teaching_task_weeks.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/chosen_id.h"
#include "ui_system/components/combo_fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>

#include <algorithm>
#include <numeric>

namespace zorvek {
namespace {

// These are the steps that keep the teaching-task form consistent and turn it into a request.
// Choices of class and teacher narrow the pickers and the group list, and those choices in turn
// feed the required rooms and the parallel card. The weekly weight and the template drive the
// split, whose durations feed the projection text and the parallel preview. Most chains end in
// refresh_submit_state, whose result submit_requested trusts when it accepts the dialog. The steps
// share `start_` as the source of first values and three filled flags that mark when the widgets
// take over from it.
template <typename Record>
QList<MultiEntityItem> picker_items(const OrderedMap<QString, Record>& records,
                                    const std::function<bool(const Record&)>& offered) {
  QList<MultiEntityItem> items;
  for (const Record* record : by_name(records)) {
    if (offered(*record)) items.push_back({.id = record->id, .label = record->name, .active = record->active});
  }
  return items;
}

QSet<QString> as_set(const QStringList& ids) { return QSet<QString>(ids.begin(), ids.end()); }

const QString DISTRIBUTION_ERROR = QStringLiteral("Az alkalmak fizikai hosszának összege egyezzen a heti óraszámmal.");
const QString PARALLEL_ERROR = QStringLiteral(
    "A párhuzamos tanítási feladathoz válassz elsődleges és további csoportot, valamint minden további taghoz külön "
    "tanárt.");
const QString WEEKLY_TOTAL_ERROR = QStringLiteral("A heti óraszám 0,5 és 40 óra között lehet; válassz érvényes értéket.");

}  // namespace

// The group list, the required rooms, the parallel card and the request all take their classes
// from here, so the additional class picker has to be refreshed before them when the main class
// changes.
QStringList TeachingTaskEditDialog::selected_class_ids() const {
  return primary_and_additional_ids(school_class, additional_classes->selected_ids());
}

// Offers the classes that share the main class's branch, leaving out the main class itself. Two
// missing branches compare equal, so a main class without a branch is offered the others without
// one; the same list appears while no main class is chosen.
void TeachingTaskEditDialog::refresh_additional_classes() {
  const std::optional<QString> primary = chosen_id(school_class);
  const auto branch_of = [this](const QString& id) {
    const QString* branch = project_.class_branch_assignments.find(id);
    return branch ? std::optional<QString>(*branch) : std::nullopt;
  };
  const std::optional<QString> branch = primary ? branch_of(*primary) : std::nullopt;
  const auto offered = [&](const NamedEntity& record) { return record.id != primary && branch_of(record.id) == branch; };
  const QList<MultiEntityItem> items = picker_items<NamedEntity>(project_.classes, offered);
  // The first fill checks the ids the form started with, and every later one keeps what the picker
  // holds now. Without the flag, each change of the main class would bring back the starting
  // selection and lose the user's edits.
  QSet<QString> checked = as_set(additional_classes_filled_ ? additional_classes->selected_ids() : start_.additional_class_ids);
  additional_classes_filled_ = true;
  additional_classes->set_items(items, checked);
}

// Works like refresh_additional_classes, but excludes only the main teacher. With no main teacher
// chosen the comparison with an empty optional is true for every record, so all teachers are
// offered.
void TeachingTaskEditDialog::refresh_additional_teachers() {
  const std::optional<QString> primary = chosen_id(teacher);
  const QList<MultiEntityItem> items =
      picker_items<Teacher>(project_.teachers, [&](const Teacher& record) { return record.id != primary; });
  QSet<QString> checked = as_set(co_teachers_filled_ ? additional_teachers->selected_ids() : start_.additional_teacher_ids);
  co_teachers_filled_ = true;
  additional_teachers->set_items(items, checked);
}

// Rebuilds the group list for the chosen classes and restores the selection by id, since the
// indexes change with each rebuild.
void TeachingTaskEditDialog::refresh_groups() {
  // Must be read before clear() empties the list. On the first fill the group comes from the
  // starting values, afterwards from the field.
  const std::optional<QString> keep = groups_filled_ ? chosen_id(group) : start_.group_id;
  groups_filled_ = true;
  const QStringList classes = selected_class_ids();
  // Clearing and refilling would otherwise emit index changes for half-built lists and run the
  // connected steps on them. The final selection is silent too, so whoever calls this has to run
  // the steps that depend on the group.
  const QSignalBlocker blocker(group);
  group->clear();
  group->addItem(QStringLiteral("Teljes osztály, csoportbontás nélkül"));
  for (const Group* candidate : by_name(project_.groups)) {
    // Inactive groups are left out, except the one the task started with, so that opening the form
    // does not drop its group.
    if (!candidate->active && candidate->id != start_.group_id) continue;
    const QStringList sources = candidate->class_ids();
    // A group must contain every selected class: with classes a and b, a group from a, b and c is
    // listed, one from a alone is not. With no class selected the test holds for all groups.
    const bool covers = std::all_of(classes.begin(), classes.end(),
                                    [&sources](const QString& id) { return sources.contains(id); });
    if (covers) group->addItem(entry_text(*candidate), candidate->id);
  }
  // findData gives -1 when the kept group is no longer listed; max turns that into 0, the
  // whole-class entry.
  group->setCurrentIndex(keep ? std::max(0, group->findData(*keep)) : 0);
}

// --- Rooms --------------------------------------------------------------------------------

std::optional<QSet<QString>> TeachingTaskEditDialog::mandatory_room_ids() const {
  // The namespace qualifier is needed because this member hides the free function of the same
  // name. A new task passes no card ids, even when `card_ids` is filled.
  return zorvek::mandatory_room_ids(project_, TaskRoomContext{.teacher_id = chosen_id(teacher),
                                                              .co_teacher_ids = additional_teachers->selected_ids(),
                                                              .class_ids = selected_class_ids(),
                                                              .subject_id = chosen_id(subject),
                                                              .group_id = chosen_id(group),
                                                              .card_ids = create_mode() ? QStringList{} : card_ids});
}

void TeachingTaskEditDialog::refresh_rooms() {
  room_field->offer(project_, chosen_id(school_class), mandatory_room_ids(), start_.room_id, create_mode());
}

// --- Split, template and parallel members ---------------------------------------------------

void TeachingTaskEditDialog::sync_distribution_visibility() {
  // The split editor works in whole lessons, so it is shown only for an even count of half units:
  // 6 is three lessons, while 5 would be two and a half. A new task with a fixed week gets no
  // structure and therefore no split.
  const bool structured = (create_mode() && !weeks->fixed_week_mode()) || start_.structure.has_value();
  distribution_card->setVisible(structured && weeks->distribution_half_units() % 2 == 0);
}

// The editor has to take the new total first, because the projection text and the validity check
// both read the split from it.
void TeachingTaskEditDialog::weekly_weight_changed() {
  distribution->set_total_half_units(weeks->distribution_half_units());
  sync_distribution_visibility();
  refresh_projection();
  refresh_submit_state();
}

void TeachingTaskEditDialog::template_changed() {
  const QString code = template_field->currentData().toString();
  const auto* starter = std::find_if(LESSON_TEMPLATE_STARTERS.begin(), LESSON_TEMPLATE_STARTERS.end(),
                                     [&code](const LessonTemplateStarter& item) { return item.code == code; });
  // An unknown or empty code falls back to the first starter, so the pointer can be dereferenced
  // below.
  if (starter == LESSON_TEMPLATE_STARTERS.end()) starter = LESSON_TEMPLATE_STARTERS.begin();
  template_field->setToolTip(starter->limitation.isEmpty() ? starter->description
                                                           : starter->description + u'\n' + starter->limitation);
  // Done before the parallel options are refreshed, because their preview counts the occurrences
  // of the current split.
  if (starter->requires_block) distribution->select_first_block();
  refresh_parallel_options();
  refresh_projection();
}

bool TeachingTaskEditDialog::is_parallel_template() const {
  const QString code = template_field->currentData().toString();
  return create_mode() && (code == u"parallel" || code == u"split_group");
}

void TeachingTaskEditDialog::refresh_parallel_options() {
  parallel_card->setVisible(is_parallel_template());
  // A template without parallel members skips their check, so the submit state has to be
  // recomputed here to clear an error left by a previous parallel template.
  if (!is_parallel_template()) {
    refresh_submit_state();
    return;
  }
  parallel_card->offer(project_, chosen_id(group), selected_class_ids(), chosen_id(teacher));
  // offer() blocks the pickers' signals while it refills them, so the preview, projection and
  // submit state are updated by this explicit call.
  parallel_state_changed();
}

void TeachingTaskEditDialog::parallel_state_changed() {
  if (!is_parallel_template()) return;
  parallel_card->show_preview(static_cast<int>(distribution->durations().size()));
  refresh_projection();
  refresh_submit_state();
}

// Describes the outcome in words and changes no choice. For a new task a fixed week takes
// precedence over the split; for an existing one the text follows the week strategy.
void TeachingTaskEditDialog::refresh_projection() {
  const int h = weeks->half_units();
  const QString strategy = weeks->strategy();
  QString text;
  if (create_mode()) {
    const QList<int> durations = distribution->durations();
    if (const std::optional<QString> week = weeks->fixed_week_mode()) {
      const QString named = *week == u"pending" ? QStringLiteral("függő hét") : *week + QStringLiteral(" hét");
      text = copy_mode()
                 ? QStringLiteral("A másolat órakártyái a forrás hétbeosztását (%1) tartják meg, struktúrán kívül.").arg(named)
                 : QStringLiteral("Az új órakártyák hétbeosztása: %1, struktúrán kívül. A heti óraszám a két hét "
                                  "átlagát jelenti.")
                       .arg(named);
    } else if (!durations.isEmpty()) {
      text = QStringLiteral("A rendszer egyetlen visszavonható lépésben létrehoz: %1.").arg(distribution_summary(durations));
      if (is_parallel_template()) {
        // The 1 is the task's own group: two partner groups are announced as three members.
        text += QStringLiteral(" %1 csoporttag közös előnézete; ").arg(1 + parallel_card->parallel_groups->selected_ids().size());
        text += parallel_card->parallel_rule_enabled->isChecked() ? QStringLiteral("kötelező párhuzamos kapcsolat készül.")
                                                   : QStringLiteral("párhuzamos kapcsolat nélkül készül.");
      }
    } else {
      text = QStringLiteral("A 0,5-ös heti súlyú kártya a meglévő A/B/függő hétmód szerint, struktúrán kívül készül el.");
    }
  } else if (strategy == u"preserve") {
    text = QStringLiteral("A meglévő elhelyezett kártyák és A/B-beosztás megmaradnak. Növeléskor új elhelyezetlen "
                          "kártyák készülnek; csökkentéskor csak biztonságosan eltávolítható kártyák szűnnek meg.");
  } else {
    // A weekly card weighs two half units and a card of another strategy one. With h = 6, "every"
    // gives 3 cards and "A" gives 6; with h = 5, "every" leaves a remainder and asks for whole
    // lessons instead.
    const int unit = strategy == u"every" ? 2 : 1;
    text = h % unit != 0 ? QStringLiteral("A minden hetes elosztáshoz egész heti óraszám szükséges.")
                         : QStringLiteral("Az eredmény %1 órakártya lesz. Az elhelyezett kártyák pozíciója nem változik.")
                               .arg(h / unit);
  }
  // Replaces the text chosen above for a structured task held in one week only, because there the
  // split tells the lessons of that week while the weekly number is an average. Durations 2, 1, 1
  // read as 4 lessons in 3 occasions.
  if (!create_mode() && start_.structure && (strategy == u"A" || strategy == u"B")) {
    const QList<int> durations = distribution->durations();
    text = QStringLiteral("Csak %1 héten: %2 tanóra, %3 alkalom. A heti óraszám a két hét átlagát jelenti.")
               .arg(strategy, QString::number(std::accumulate(durations.begin(), durations.end(), 0)),
                    QString::number(durations.size()));
  }
  projection->setText(text);
}

// --- Submitting ---------------------------------------------------------------------------

QStringList TeachingTaskEditDialog::missing_required_fields() const {
  QStringList missing;
  if (!chosen_id(teacher)) missing << QStringLiteral("teacher");
  if (!chosen_id(subject)) missing << QStringLiteral("subject");
  if (!chosen_id(school_class)) missing << QStringLiteral("class");
  return missing;
}

// The split counts only where the task will have one. Tasks edited without a structure, new ones
// with an odd number of half units and new ones in a fixed week pass without asking the editor.
bool TeachingTaskEditDialog::distribution_valid() const {
  if (!create_mode() && !start_.structure) return true;
  if (create_mode() && (weeks->half_units() % 2 != 0 || weeks->fixed_week_mode())) return true;
  return distribution->is_valid();
}

void TeachingTaskEditDialog::refresh_submit_state() {
  const bool missing = !missing_required_fields().isEmpty();
  const bool total = weeks->total_valid();
  const bool split = distribution_valid();
  const bool members = !is_parallel_template() || parallel_card->complete(chosen_id(group).has_value());
  submit->setEnabled(start_.supported && !missing && total && split && members);
  // Only the first failing rule is shown, in the order total, split, parallel members. Missing
  // required fields disable the button without a message; submit_requested leads the user to them.
  const QString error = missing ? QString() : !total ? WEEKLY_TOTAL_ERROR : !split ? DISTRIBUTION_ERROR
                                          : !members ? PARALLEL_ERROR : QString();
  error_banner->setText(error);
  error_banner->setVisible(!error.isEmpty());
}

void TeachingTaskEditDialog::submit_requested() {
  const QStringList missing = missing_required_fields();
  if (missing.isEmpty()) {
    // The enabled state stands for the rules beyond the required fields, so a step that changes
    // one of their inputs must call refresh_submit_state. When the button is disabled the dialog
    // simply stays open.
    if (submit->isEnabled()) accept();
    return;
  }
  refresh_submit_state();
  ComboField* first = missing.first() == u"teacher" ? teacher : missing.first() == u"subject" ? subject : school_class;
  first->setFocus(Qt::OtherFocusReason);
}

TeachingTaskEditRequest TeachingTaskEditDialog::request() const {
  const int h = weeks->half_units();
  // Decides whether the split fields below carry the editor's values or neutral ones. It differs
  // from the card's visibility, which also needs an even number of half units.
  const bool structured = (create_mode() && !weeks->fixed_week_mode()) || start_.structure.has_value();
  const bool parallel = is_parallel_template();
  QStringList teachers;
  if (const std::optional<QString> primary = chosen_id(teacher)) teachers << *primary;
  teachers << additional_teachers->selected_ids();
  // Keeps the first occurrence, so the main teacher stays at the front even if also picked as a
  // co-teacher.
  teachers.removeDuplicates();
  const QStringList classes = selected_class_ids();
  // The teacher and class lists are filled only from two entries up; a single one travels in
  // `teacher_id` or `class_id` alone. A new task without a fixed week gets "auto" for odd half
  // units, such as 3, and "every" for even ones, such as 4. The parallel rule is tied to the
  // template because its checkbox starts checked and would otherwise be reported for ordinary
  // tasks.
  TeachingTaskEditRequest result{
      .teacher_id = chosen_id(teacher).value_or(QString()),
      .subject_id = chosen_id(subject).value_or(QString()),
      .class_id = chosen_id(school_class).value_or(QString()),
      .group_id = chosen_id(group),
      .week_strategy = !create_mode()      ? weeks->strategy()
                       : weeks->fixed_week_mode() ? *weeks->fixed_week_mode()
                       : h % 2 != 0        ? QStringLiteral("auto")
                                           : QStringLiteral("every"),
      .weekly_weight_half_units = h,
      .room_id = room_field->chosen_room_id(),
      .counts_towards_class_daily_max = class_daily_load->currentData().toBool(),
      .planning_enabled = planning_enabled->isChecked(),
      .teacher_ids = teachers.size() > 1 ? teachers : QStringList{},
      .room_ids = {},
      .occurrence_durations = structured ? distribution->durations() : QList<int>{},
      .structure_mode = structured ? distribution->mode() : QStringLiteral("preset"),
      .structure_preset_code = structured ? distribution->preset_code() : std::nullopt,
      .structure_template_code =
          structured ? chosen_id(template_field).value_or(QStringLiteral("normal")) : QStringLiteral("normal"),
      .structure_display_name = start_.structure ? start_.structure->display_name : QString(),
      .preferred_time_window = start_.structure ? start_.structure->preferred_time_window : QString(),
      .parallel_group_ids = parallel ? parallel_card->parallel_groups->selected_ids() : QStringList{},
      .parallel_teacher_ids = parallel ? parallel_card->parallel_teachers->selected_ids() : QStringList{},
      .parallel_rule_enabled = parallel && parallel_card->parallel_rule_enabled->isChecked(),
      .class_ids = classes.size() > 1 ? classes : QStringList{},
  };
  // Without a choice (one teaching period) every card keeps the period it has.
  if (teaching_period != nullptr) {
    const QString scope = teaching_period->currentData(PERIOD_SCOPE_ROLE).toString();
    const QString period_id = teaching_period->currentData(PERIOD_ID_ROLE).toString();
    result.period_scope_kind = scope;
    // The id is passed on only for the scope that names one period; for other scopes the result's
    // field is left as it was initialised.
    if (scope == u"specific_period") result.teaching_period_id = period_id;
  }
  return result;
}

}  // namespace zorvek
