/*
 * Turns a snapshot and an export plan into the sorted lesson rows of a timetable, and answers
 * which cards and entities the plan covers. ScopeTest holds the card filter shared by the
 * single-card check, the card list and the row builder, so all three agree on scope. The row
 * builder goes through placements, joins each with its card, day and slot, filters by scope, week
 * and profile, works out the occupied slots and sorts at the end. Per-entity outputs take their
 * entities from scope_entities_in_order and pick each one's rows with row_belongs_to_entity.
 */
#include "exporting/datasets/timetable.h"

#include "domain/folded_text.h"
#include "domain/record_order.h"
#include "domain/records/lesson_card.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"
#include "exporting/snapshot_lookup.h"
#include "sorting/scope_entity_sort.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zorvek {
namespace {

// Null for an unknown id, so callers must test the result before using it. The index holds
// pointers, not copies: the indexed records must outlive it.
template <class Record>
const Record* find(const QHash<QString, const Record*>& index, const QString& id) {
  return index.value(id, nullptr);
}

// A pending card passes under no selection. For week A, "every" and "A" pass and "B" does not. If
// the current week is selected but not set, selected stays empty and "every" cards still pass.
bool week_passes(const ExportPlan& plan, const QString& week_mode) {
  if (week_mode == u"pending") return false;
  if (plan.week_selection() == WeekSelection::Both) {
    return week_mode == u"every" || week_mode == u"A" || week_mode == u"B";
  }
  QString selected;
  switch (plan.week_selection()) {
    case WeekSelection::Current: selected = plan.current_week().value_or(QString()); break;
    case WeekSelection::A: selected = QStringLiteral("A"); break;
    case WeekSelection::B: selected = QStringLiteral("B"); break;
    case WeekSelection::Both: break;
  }
  return week_mode == u"every" || week_mode == selected;
}

// The scope test of one plan, built once and applied to many cards.
class ScopeTest {
 public:
  // The plan is kept by reference and the records by pointer, so a test must not outlive the
  // snapshot and plan it was built from. The id lists become sets because passes looks them up for
  // each card.
  ScopeTest(const ExportSnapshot& snapshot, const ExportPlan& plan)
      : plan_(plan),
        classes_(index_by_id(snapshot.classes)),
        groups_(index_by_id(snapshot.groups)),
        branches_(index_by_id(snapshot.branches)),
        branch_ids_(plan.branch_ids().begin(), plan.branch_ids().end()),
        site_ids_(plan.site_ids().begin(), plan.site_ids().end()),
        profile_ids_(plan.profile_ids().begin(), plan.profile_ids().end()) {
    const QStringList selected = selected_scope_entity_ids(snapshot, plan);
    selected_ = QSet<QString>(selected.begin(), selected.end());
  }

  // The filters combine with AND, and an empty filter set admits everything. Branch, site and
  // profile are judged by the card's primary class alone, even when the card has several classes.
  bool passes(const SnapshotCard& card) const {
    const SnapshotEntity* primary = find(classes_, card.class_id);
    if (primary == nullptr) {
      // Without its class the card's branch and site are unknown: it cannot belong to a
      // chosen branch or site, but it still shows in the timetables of its teachers,
      // rooms, subject and remaining classes.
      if (!branch_ids_.isEmpty() || !site_ids_.isEmpty()) return false;
    } else {
      if (!branch_ids_.isEmpty() && !branch_ids_.contains(primary->branch_id)) return false;
      if (!site_ids_.isEmpty() && !site_ids_.contains(primary->site_id)) return false;
      // A class has no profile of its own here: it is reached through its branch. With a profile
      // filter set, a class whose branch is unknown is therefore refused.
      if (!profile_ids_.isEmpty()) {
        const SnapshotEntity* branch = find(branches_, primary->branch_id);
        if (branch == nullptr || !profile_ids_.contains(branch->profile_id)) return false;
      }
    }
    // The current view has no entity list, so selected_ is not consulted. Without this return such
    // a plan would match no ids and lose its cards.
    if (plan_.scope() == TimetableScope::CurrentView) return true;
    const QStringList ids = scope_ids(card);
    // One shared id is enough: a lesson held by teachers T1 and T2 passes when only T2 is
    // selected. An empty selection admits nothing.
    return std::any_of(ids.begin(), ids.end(), [this](const QString& id) { return selected_.contains(id); });
  }

 private:
  QStringList scope_ids(const SnapshotCard& card) const {
    switch (plan_.scope()) {
      case TimetableScope::Classes: {
        // A group lesson also counts for the classes its group draws from, so it passes when one
        // of those is selected even if the card's own class is not. Duplicates do no harm, as the
        // ids are only tested for membership.
        QStringList ids = or_single(card.class_ids, card.class_id);
        if (card.group_id) {
          if (const SnapshotEntity* group = find(groups_, *card.group_id)) ids += group->source_class_ids;
        }
        return ids;
      }
      case TimetableScope::Teachers: return or_single(card.teacher_ids, card.teacher_id);
      case TimetableScope::Rooms:
        // The room list takes precedence; the single room_id counts only when the list is empty. A
        // card with neither has no ids and fails under a room scope.
        if (!card.room_ids.isEmpty()) return card.room_ids;
        return card.room_id ? QStringList{*card.room_id} : QStringList{};
      case TimetableScope::Subjects: return {card.subject_id};
      case TimetableScope::CurrentView: break;
    }
    return {};
  }

  const ExportPlan& plan_;
  QHash<QString, const SnapshotEntity*> classes_;
  QHash<QString, const SnapshotEntity*> groups_;
  QHash<QString, const SnapshotEntity*> branches_;
  QSet<QString> branch_ids_;
  QSet<QString> site_ids_;
  QSet<QString> profile_ids_;
  QSet<QString> selected_;
};

// A row with its sort key's folded texts worked out once.
struct KeyedRow {
  QString profile_key;
  QString teacher_key;
  QString subject_key;
  TimetableLessonRow row;
};

// Each key decides only when all earlier ones are equal. Start times compare as text, which
// follows the clock only for zero-padded values: "08:00" sorts before "10:00", but "8:00" would
// sort after it. The card id settles the remaining ties between different cards, keeping their
// order the same on each run.
bool row_less(const KeyedRow& left, const KeyedRow& right) {
  if (left.profile_key != right.profile_key) return code_point_less(left.profile_key, right.profile_key);
  const TimetableLessonRow& a = left.row;
  const TimetableLessonRow& b = right.row;
  if (a.weekday_key != b.weekday_key) return a.weekday_key < b.weekday_key;
  if (a.start_time != b.start_time) return code_point_less(a.start_time, b.start_time);
  if (a.lesson_number != b.lesson_number) return a.lesson_number < b.lesson_number;
  if (a.stack_order != b.stack_order) return a.stack_order < b.stack_order;
  if (left.teacher_key != right.teacher_key) return code_point_less(left.teacher_key, right.teacher_key);
  if (left.subject_key != right.subject_key) return code_point_less(left.subject_key, right.subject_key);
  return code_point_less(a.card_id, b.card_id);
}

}  // namespace

QString TimetableLessonRow::weekly_weight_text() const { return half_lesson_hours_text(weekly_weight_half_units); }

QStringList selected_scope_entity_ids(const ExportSnapshot& snapshot, const ExportPlan& plan) {
  // An explicit choice is returned as it stands, with inactive or unknown ids still in it. Only
  // the fallback below looks at the active flag.
  if (!plan.selected_entity_ids().isEmpty()) return plan.selected_entity_ids();
  QStringList ids;
  if (const std::vector<SnapshotEntity>* entities = scope_entities(snapshot, plan.scope())) {
    for (const SnapshotEntity& entity : *entities) {
      if (entity.active) ids << entity.id;
    }
  }
  return ids;
}

// Builds all the indexes for a single card. For many cards scoped_cards is the cheaper way, since
// it reuses one test.
bool card_is_in_scope(const ExportSnapshot& snapshot, const ExportPlan& plan, const SnapshotCard& card) {
  return ScopeTest(snapshot, plan).passes(card);
}

std::vector<SnapshotCard> scoped_cards(const ExportSnapshot& snapshot, const ExportPlan& plan) {
  const ScopeTest test(snapshot, plan);
  std::vector<SnapshotCard> cards;
  std::copy_if(snapshot.cards.begin(), snapshot.cards.end(), std::back_inserter(cards),
               [&test](const SnapshotCard& card) { return test.passes(card); });
  return cards;
}

std::vector<TimetableLessonRow> build_timetable_rows(const ExportSnapshot& snapshot, const ExportPlan& plan) {
  const auto profiles = index_by_id(snapshot.profiles);
  const auto branches = index_by_id(snapshot.branches);
  const auto sites = index_by_id(snapshot.sites);
  const auto teachers = index_by_id(snapshot.teachers);
  const auto classes = index_by_id(snapshot.classes);
  const auto groups = index_by_id(snapshot.groups);
  const auto subjects = index_by_id(snapshot.subjects);
  const auto rooms = index_by_id(snapshot.rooms);
  const auto days = index_by_id(snapshot.days);
  const auto slot_index = index_by_id(snapshot.time_slots);
  const auto cards = index_by_id(snapshot.cards);
  const ScopeTest scope(snapshot, plan);
  // Applied to the profile of the placement's day, whereas ScopeTest applies the same ids to the
  // branch of the card's class. A card with a known class must satisfy both.
  const QSet<QString> profile_filter(plan.profile_ids().begin(), plan.profile_ids().end());
  const bool kreta = plan.kind() == ExportKind::KretaTimetableXlsx;

  // The lesson slots of each profile in time order: only they can carry a lesson's span.
  QHash<QString, std::vector<SnapshotSlot>> lessons_by_profile;
  for (const SnapshotSlot& slot : snapshot.time_slots) {
    if (slot.slot_type == u"lesson") lessons_by_profile[slot.profile_id].push_back(slot);
  }
  for (std::vector<SnapshotSlot>& lessons : lessons_by_profile) {
    // The span lookup below takes lessons already in time order, so this sort has to come before
    // the placement loop.
    std::sort(lessons.begin(), lessons.end(), slot_time_less<SnapshotSlot>);
  }

  std::vector<KeyedRow> keyed;
  keyed.reserve(snapshot.placements.size());
  for (const SnapshotPlacement& placement : snapshot.placements) {
    const SnapshotCard* card = find(cards, placement.card_id);
    const SnapshotDay* day = find(days, placement.day_id);
    const SnapshotSlot* slot = find(slot_index, placement.slot_id);
    // A placement that refers to an unknown card, day or slot yields no row and no error, so there
    // can be fewer rows than placements.
    if (card == nullptr || day == nullptr || slot == nullptr) continue;
    if (!scope.passes(*card) || !week_passes(plan, card->week_mode)) continue;
    if (!profile_filter.isEmpty() && !profile_filter.contains(day->profile_id)) continue;
    // The current view admits cards of any profile, so without a profile filter the rows are held
    // to the profile selected in the snapshot. An explicit filter replaces this limit.
    if (plan.scope() == TimetableScope::CurrentView && profile_filter.isEmpty() &&
        day->profile_id != snapshot.selected_profile_id) {
      continue;
    }

    // From here on a failed lookup no longer drops the row. A missing class, for example, leaves
    // the branch and site ids empty, and the lesson is still listed.
    const SnapshotEntity* primary = find(classes, card->class_id);
    const SnapshotEntity* group = card->group_id ? find(groups, *card->group_id) : nullptr;
    const SnapshotEntity* subject = find(subjects, card->subject_id);
    const SnapshotEntity* room = card->room_id ? find(rooms, *card->room_id) : nullptr;
    const QString branch_id = primary ? primary->branch_id : QString();
    const QString site_id = primary ? primary->site_id : QString();

    const QStringList teacher_ids = or_single(card->teacher_ids, card->teacher_id);
    QStringList teacher_names;
    for (const QString& id : teacher_ids) {
      // An unknown teacher is left out of the names but stays in teacher_ids, so the two lists can
      // differ in length and must not be paired by index.
      if (const SnapshotEntity* teacher = find(teachers, id)) teacher_names << teacher->name;
    }
    QString room_name;
    // The export name is used only for a KRÉTA plan, and a room without one falls back to its
    // ordinary name.
    if (room != nullptr) room_name = kreta && !room->export_name.isEmpty() ? room->export_name : room->name;

    QStringList audience;
    for (const QString& id : or_single(card->class_ids, card->class_id)) {
      // Keeps the first occurrence, and with it the order. A card for classes 5A and 5B with a
      // group drawn from 5B and 5C gives 5A, 5B, 5C.
      if (!audience.contains(id)) audience << id;
    }
    if (group != nullptr) {
      for (const QString& id : group->source_class_ids) {
        if (!audience.contains(id)) audience << id;
      }
    }

    // Stands in for a profile without lesson slots. It is const like the stored lists, so the
    // conditional below yields a reference to one of them and copies nothing.
    const std::vector<SnapshotSlot> empty;
    const auto lessons = lessons_by_profile.constFind(slot->profile_id);
    const std::vector<SnapshotSlot> span = occupied_from_ordered_lessons(
        lessons == lessons_by_profile.constEnd() ? empty : *lessons, slot->id, card->duration_units);
    // The span must start in a lesson slot, cover exactly the card's length and stay in the day's
    // profile. A card of 2 units with a span of one slot is invalid. Such a row is flagged and
    // kept, so users of the rows have to check the flag.
    const bool invalid_span =
        slot->slot_type != u"lesson" || static_cast<int>(span.size()) != card->duration_units ||
        std::any_of(span.begin(), span.end(),
                    [day](const SnapshotSlot& occupied) { return occupied.profile_id != day->profile_id; });
    QStringList occupied_ids;
    for (const SnapshotSlot& occupied : span) occupied_ids << occupied.id;

    // The initializers must follow the declaration order of the struct's fields. The end time
    // comes from the last occupied slot: a double lesson over 08:00-08:45 and 08:55-09:40 runs
    // from 08:00 to 09:40. Without a span it is the end of the starting slot.
    TimetableLessonRow row{
        .placement_id = placement.id,
        .card_id = card->id,
        .profile_id = day->profile_id,
        .profile_name = find(profiles, day->profile_id) ? find(profiles, day->profile_id)->name : QString(),
        .branch_id = branch_id,
        .branch_name = name_or_empty(find(branches, branch_id)),
        .site_id = site_id,
        .site_name = name_or_empty(find(sites, site_id)),
        .day_id = day->id,
        .weekday_key = day->weekday_key,
        .day_name = day->name,
        .slot_id = slot->id,
        .lesson_number = slot->lesson_number.value_or(0),
        .slot_label = slot->label,
        .start_time = slot->start_time,
        .end_time = span.empty() ? slot->end_time : span.back().end_time,
        .occupied_slot_ids = occupied_ids,
        .stack_order = placement.stack_order,
        .week_mode = card->week_mode,
        .duration_units = card->duration_units,
        .weekly_weight_half_units = card->weekly_weight_half_units,
        .teacher_id = card->teacher_id,
        .teacher_name = teacher_names.join(QStringLiteral(" + ")),
        .subject_id = card->subject_id,
        .subject_name = name_or_empty(subject),
        .class_id = card->class_id,
        .class_name = name_or_empty(primary),
        .group_id = card->group_id,
        .group_name = name_or_empty(group),
        .group_source_class_ids = audience,
        .room_id = card->room_id,
        .room_name = room_name,
        .title = !card->title_override.isEmpty() ? card->title_override : name_or_empty(subject),
        .notes = card->notes,
        .teacher_ids = teacher_ids,
        .room_ids = card->room_ids,
        .invalid_span = invalid_span,
        .counts_towards_class_daily_max = card->counts_towards_class_daily_max,
    };
    // Braced initializers are evaluated in order, so the three keys are read from row before the
    // last one moves it away. The row member must therefore stay last in KeyedRow.
    keyed.push_back({.profile_key = folded_text(row.profile_name),
                     .teacher_key = folded_text(row.teacher_name),
                     .subject_key = folded_text(row.subject_name),
                     .row = std::move(row)});
  }
  std::sort(keyed.begin(), keyed.end(), row_less);

  std::vector<TimetableLessonRow> rows;
  rows.reserve(keyed.size());
  for (KeyedRow& entry : keyed) rows.push_back(std::move(entry.row));
  return rows;
}

std::vector<SnapshotEntity> scope_entities_in_order(const ExportSnapshot& snapshot, const ExportPlan& plan) {
  const std::vector<SnapshotEntity>* collection = scope_entities(snapshot, plan.scope());
  if (collection == nullptr) return {};
  const QStringList selected = selected_scope_entity_ids(snapshot, plan);
  const QSet<QString> wanted(selected.begin(), selected.end());
  std::vector<SnapshotEntity> entities;
  for (const SnapshotEntity& entity : *collection) {
    // The active flag is tested again because an explicit selection may name inactive entities.
    // Selected ids that are not in the collection simply match nothing. The order in which
    // entities were chosen is lost here; the sort below sets the final one.
    if (entity.active && wanted.contains(entity.id)) entities.push_back(entity);
  }
  return sorted_scope_entities(plan.scope(), entities);
}

// Under the current view no row belongs to an entity, so the answer is false whatever the id. One
// row can belong to several entities and then appears in each of their timetables.
bool row_belongs_to_entity(TimetableScope scope, const TimetableLessonRow& row, const QString& entity_id) {
  switch (scope) {
    // The audience list holds the card's classes as well as the group's, so a lesson shared by 5A
    // and 5B belongs to both although class_id names only one.
    case TimetableScope::Classes: return row.class_id == entity_id || row.group_source_class_ids.contains(entity_id);
    case TimetableScope::Teachers: return row.teacher_ids.contains(entity_id);
    case TimetableScope::Rooms: return row.room_ids.contains(entity_id);
    case TimetableScope::Subjects: return row.subject_id == entity_id;
    case TimetableScope::CurrentView: break;
  }
  return false;
}

}  // namespace zorvek
