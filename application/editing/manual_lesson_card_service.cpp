/*
 * Checks, previews and writes the lesson cards that are entered by hand. A request passes value
 * checks, a structure check and then validation of a changed copy of the project before a preview
 * returns a card. Writing starts from such a card snapshot: apply_creation adds it and
 * apply_snapshot replaces a stored one, both after checking the live project again. A preview of
 * an addition leaves its validated candidate in previewed_addition_, which the next
 * publish_addition takes and, if it still fits, publishes instead of building a new one.
 */
#include "application/editing/manual_lesson_card_service.h"

#include "domain/folded_text.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

// Counts distinct classes, not errors: two errors on one class give 1 in the message. The general
// text appears only when no error concerns a class.
QString preflight_message(const ProjectIntegrityReport& report) {
  std::set<QString> classes;
  for (const ProjectIntegrityIssue& error : report.errors()) {
    if (error.entity_type == u"class") classes.insert(error.entity_id);
  }
  if (classes.empty()) return u"Az órakártya még nem hozható létre, mert a projekt adatai javításra szorulnak."_s;
  return u"Az órakártya még nem hozható létre, mert a projektben %1 aktív osztály intézményi kapcsolata hiányos."_s.arg(
      classes.size());
}

// The one active record whose trimmed, case-folded name equals the name.
template <class Record>
const Record& active_exact(const OrderedMap<QString, Record>& records, const QString& name, const QString& label) {
  const QString wanted = folded_text(name.trimmed());
  const Record* found = nullptr;
  int matches = 0;
  // The scan goes on after the first hit, because it has to notice a second one.
  for (const auto& entry : records) {
    if (entry.second.active && folded_text(entry.second.name.trimmed()) == wanted) {
      found = &entry.second;
      ++matches;
    }
  }
  // No match and two matches fail alike, since picking one of two namesakes could tie the card to
  // the wrong record. An inactive namesake does not count, so one active and one inactive record
  // of the same name still resolve.
  if (matches != 1) {
    throw ValidationError(u"A kiválasztott %1 nem található egyértelműen az aktív törzsadatok között."_s.arg(label));
  }
  return *found;
}

// A blank key falls back to the subject's name, or to an empty string when the subject id is
// unknown. preview_update compares this derived value, so a blank key is no change for a card that
// already carries its subject's name as colour key.
QString desired_colour_key(const ProjectAggregate& project, const ManualLessonCardRequest& request) {
  const QString key = request.colour_key.trimmed();
  if (!key.isEmpty()) return key;
  const NamedEntity* subject = project.subjects.find(request.subject_id);
  return subject ? subject->name : QString();
}

// Passes the single ids along with the full lists, which the all_ methods have already filled from
// the single ids where the request leaves them empty.
ManualCardContext context_of(const ManualLessonCardRequest& request) {
  return ManualCardContext{.teacher_id = request.teacher_id,
                           .subject_id = request.subject_id,
                           .class_id = request.class_id,
                           .group_id = request.group_id,
                           .room_id = request.room_id,
                           .teacher_ids = request.all_teacher_ids(),
                           .room_ids = request.all_room_ids(),
                           .class_ids = request.all_class_ids()};
}

}  // namespace

// Repeated ids go and the first occurrence keeps its place: {a, b, a} gives {a, b}. With an empty
// list the single class_id stands in, even if it is blank, so the result has at least one entry.
QStringList ManualLessonCardRequest::all_class_ids() const {
  if (class_ids.isEmpty()) return {class_id};
  QStringList unique = class_ids;
  unique.removeDuplicates();
  return unique;
}

// Unlike the classes, a given teacher list comes back as it is, repeated ids included.
QStringList ManualLessonCardRequest::all_teacher_ids() const {
  return teacher_ids.isEmpty() ? QStringList{teacher_id} : teacher_ids;
}

// The list wins over the single room; with neither the result is empty, as a card may have no
// room.
QStringList ManualLessonCardRequest::all_room_ids() const {
  if (!room_ids.isEmpty()) return room_ids;
  return room_id ? QStringList{*room_id} : QStringList{};
}

// The base class is constructed first, so the message is made from the report before the report is
// moved into the member.
ManualCardPreflightError::ManualCardPreflightError(ProjectIntegrityReport report)
    : ValidationError(preflight_message(report)), report_(std::move(report)) {}

// Reads nothing of the project but its teaching periods; whether the other ids exist is not
// checked here. Lengths are measured before trimming, so surrounding spaces count towards the
// limits although the stored notes lose them.
void validate_manual_card_values(const ProjectAggregate& project, const ManualLessonCardRequest& request) {
  if (request.duration_units < 1 || request.duration_units > 12) {
    throw ValidationError(u"Az órakártya fizikai hossza 1 és 12 idősáv között lehet."_s);
  }
  if (std::find(WEEK_MODES.begin(), WEEK_MODES.end(), request.week_mode) == WEEK_MODES.end()) throw ValidationError(u"Érvénytelen órakártya-hétmód."_s);
  if (character_count(request.notes) > 2000) throw ValidationError(u"A megjegyzés legfeljebb 2000 karakter lehet."_s);
  if (character_count(request.colour_key) > 100) throw ValidationError(u"A színkulcs legfeljebb 100 karakter lehet."_s);
  const QString& scope = request.period_scope_kind;
  if (scope != u"any_period" && scope != u"all_periods" && scope != u"specific_period") {
    throw ValidationError(u"Érvénytelen tanítási időszak-hatókör."_s);
  }
  // Scope and period must agree both ways: specific_period needs a period that exists, and the
  // other two scopes refuse any.
  if (scope == u"specific_period") {
    if (!request.teaching_period_id || !project.teaching_periods.contains(*request.teaching_period_id)) {
      throw ValidationError(u"A konkrét tanítási időszak kiválasztása kötelező."_s);
    }
  } else if (request.teaching_period_id) {
    throw ValidationError(u"Ehhez a tanítási időszak-hatókörhöz nem adható meg konkrét időszak."_s);
  }
}

// publish_addition, apply_creation and apply_snapshot call this before anything else, so an owner
// without a writer fails before the project is touched. create and update run their preview first
// and reach it only afterwards.
ProjectWriter& ManualLessonCardService::writer() const {
  if (writer_ == nullptr) throw std::logic_error("ManualLessonCardService: a read-only owner cannot be written");
  return *writer_;
}

// Teacher, subject and class are looked up even when their names are blank; a blank group or room
// name just leaves the id unset. Only single ids are filled in, not the id lists.
ManualLessonCardRequest ManualLessonCardService::request_from_names(const ManualLessonCardNames& names) const {
  const ProjectAggregate& live = project();
  ManualLessonCardRequest request{
      .teacher_id = active_exact(live.teachers, names.teacher_name, u"tanár"_s).id,
      .subject_id = active_exact(live.subjects, names.subject_name, u"tantárgy"_s).id,
      .class_id = active_exact(live.classes, names.class_name, u"osztály"_s).id,
      .duration_units = names.duration_units,
      .week_mode = names.week_mode,
      .colour_key = names.colour_key,
      .notes = names.notes,
      .period_scope_kind = names.period_scope_kind,
      .teaching_period_id = names.teaching_period_id,
      .counts_towards_class_daily_max = names.counts_towards_class_daily_max,
      .planning_enabled = names.planning_enabled};
  if (!names.group_name.trimmed().isEmpty()) {
    request.group_id = active_exact(live.groups, names.group_name, u"csoport"_s).id;
  }
  if (!names.room_name.trimmed().isEmpty()) {
    request.room_id = active_exact(live.rooms, names.room_name, u"terem"_s).id;
  }
  return request;
}

// Integrity errors come back inside the report, while values out of range still throw.
ProjectIntegrityReport ManualLessonCardService::validate_manual_card_creation_context(
    const ManualLessonCardRequest& request) const {
  validate_manual_card_values(project(), request);
  return ProjectIntegrityService::manual_card_report(project(), context_of(request));
}

// Returns quietly when the report is valid, so a caller that has already found a problem needs its
// own throw after this call.
void ManualLessonCardService::raise_if_blocked(const ManualLessonCardRequest& request) const {
  ProjectIntegrityReport report = ProjectIntegrityService::manual_card_report(project(), context_of(request));
  if (!report.valid()) throw ManualCardPreflightError(std::move(report));
}

// The structure-only pass comes first, and the report at default depth is made only when that pass
// fails. The error is built from the second report, so the preview goes on if that one turns out
// valid.
void ManualLessonCardService::preflight(const ManualLessonCardRequest& request) const {
  const ManualCardContext context = context_of(request);
  if (!ProjectIntegrityService::manual_card_report(project(), context, AuditDepth::StructureOnly).valid()) {
    raise_if_blocked(request);
  }
}

ValidatedCandidate ManualLessonCardService::validate_candidate(const ManualLessonCardRequest& request,
                                                               ProjectAggregate candidate) const {
  try {
    return ValidatedCandidate(std::move(candidate));
  } catch (const ValidationError&) {
    // The report on the live project is tried first as the explanation. If it finds no error, the
    // original validation error goes out unchanged.
    raise_if_blocked(request);
    throw;
  }
}

LessonCard ManualLessonCardService::preview_create(const ManualLessonCardRequest& request,
                                                   const std::optional<QString>& card_id) const {
  validate_manual_card_values(project(), request);
  preflight(request);
  ProjectAggregate candidate = project();
  const QString id = card_id ? *card_id : u"user-"_s + new_id();
  if (candidate.lesson_cards.contains(id)) {
    // A blocked project is reported ahead of the id clash.
    raise_if_blocked(request);
    throw ValidationError(u"Az órakártya-azonosító már használatban van."_s);
  }
  // One reading of the clock gives both times, so a new card starts with created_at equal to
  // updated_at.
  const QString now = utc_now();
  const LessonCard card = make_lesson_card(LessonCard{
      .id = id,
      .subject_id = request.subject_id,
      .teacher_id = request.teacher_id,
      .class_id = request.class_id,
      .group_id = request.group_id,
      .room_id = request.room_id,
      .colour_key = desired_colour_key(candidate, request),
      .duration_units = request.duration_units,
      .week_mode = request.week_mode,
      .period_scope_kind = request.period_scope_kind,
      .teaching_period_id = request.teaching_period_id,
      .weekly_weight_half_units = lesson_card_weekly_weight(request.duration_units, request.week_mode),
      .notes = request.notes.trimmed(),
      .counts_towards_class_daily_max = request.counts_towards_class_daily_max,
      .planning_enabled = request.planning_enabled,
      .created_at = now,
      .updated_at = now,
      .teacher_ids = request.all_teacher_ids(),
      .room_ids = request.all_room_ids(),
      .class_ids = request.all_class_ids()});
  candidate.lesson_cards.insert_or_assign(id, card);
  // The earlier preview is dropped before validation can throw, so a failure there leaves no stale
  // candidate for publish_addition to take.
  previewed_addition_.reset();
  ValidatedCandidate validated = validate_candidate(request, std::move(candidate));
  // A new card starts unplaced. If a placement already stands under this id, the preview fails and
  // its candidate is not kept.
  if (validated.project().placements.contains(id)) {
    throw ValidationError(u"Az új kézi órakártya nem lehet automatikusan elhelyezve."_s);
  }
  // The base copy records which state of the project the candidate was made from; publish_addition
  // compares it with the live one.
  previewed_addition_.emplace(PreviewedAddition{.base = project(), .candidate = std::move(validated)});
  return card;
}

// Takes a ready card without the request checks, and without refusing an id in use: a card of the
// same id is replaced in the candidate. No placement is added.
void ManualLessonCardService::preview_addition(const LessonCard& card) const {
  ProjectAggregate candidate = project();
  candidate.lesson_cards.insert_or_assign(card.id, card);
  previewed_addition_.reset();
  previewed_addition_.emplace(PreviewedAddition{.base = project(), .candidate = ValidatedCandidate(std::move(candidate))});
}

void ManualLessonCardService::publish_addition(const LessonCard& card, const std::optional<Placement>& placement) {
  ProjectWriter& owner = writer();
  // The exchange empties the member before any comparison, so a preview serves one publish at
  // most, whether it fits or not.
  std::optional<PreviewedAddition> previewed = std::exchange(previewed_addition_, std::nullopt);
  // The candidate is a whole project, so publishing it over a changed one would undo the change.
  // If another card was edited after the preview, base differs and the addition is rebuilt below
  // from the live project, which keeps that edit.
  if (previewed && previewed->base == project()) {
    const ProjectAggregate& validated = previewed->candidate.project();
    const LessonCard* previewed_card = validated.lesson_cards.find(card.id);
    const Placement* previewed_placement = validated.placements.find(card.id);
    // No placement matches only no placement; a given one must equal the candidate's.
    const bool same_placement = placement ? previewed_placement != nullptr && *previewed_placement == *placement
                                          : previewed_placement == nullptr;
    if (previewed_card != nullptr && *previewed_card == card && same_placement) {
      owner.publish_validated_candidate(std::move(previewed->candidate));
      return;
    }
  }
  ProjectAggregate candidate = project();
  candidate.lesson_cards.insert_or_assign(card.id, card);
  if (placement) candidate.placements.insert_or_assign(card.id, *placement);
  owner.publish_candidate(std::move(candidate));
}

LessonCard ManualLessonCardService::apply_creation(const LessonCard& snapshot) {
  // Called only for its exception, so that a missing writer is reported ahead of the checks below.
  writer();
  // The snapshot may be older than the project, so the id is checked again on the live state, for
  // a card and for a placement.
  if (project().lesson_cards.contains(snapshot.id)) {
    throw ValidationError(u"Az órakártya közben már létrejött. Frissítsd a nézetet."_s);
  }
  if (project().placements.contains(snapshot.id)) {
    throw ValidationError(u"Az új kézi órakártya nem lehet automatikusan elhelyezve."_s);
  }
  publish_addition(snapshot);
  return project().lesson_cards.at(snapshot.id);
}

// The project has not changed since the preview, so publish_addition can use the candidate that
// was just validated.
LessonCard ManualLessonCardService::create(const ManualLessonCardRequest& request) {
  return apply_creation(preview_create(request));
}

// Serves both preview_update and apply_snapshot, so the limits on a placed card hold again at
// writing. A placed card cannot move to the pending week and must keep its scope and period; an
// unplaced one passes with any of these values. The returned reference points into the live
// project and should not be used after a publish.
const LessonCard& ManualLessonCardService::checked_stored_card(const QString& lesson_card_id, const QString& week_mode,
                                                               const QString& period_scope_kind,
                                                               const std::optional<QString>& teaching_period_id) const {
  const LessonCard* card = project().lesson_cards.find(lesson_card_id);
  if (card == nullptr) throw ValidationError(u"Az órakártya nem található."_s);
  if (project().placements.contains(lesson_card_id)) {
    if (week_mode == u"pending") throw ValidationError(u"Elhelyezett órakártya nem állítható függő hétre."_s);
    if (period_scope_kind != card->period_scope_kind || teaching_period_id != card->teaching_period_id) {
      throw ValidationError(u"Elhelyezett órakártya tanítási időszaka nem módosítható."_s);
    }
  }
  return *card;
}

std::optional<LessonCard> ManualLessonCardService::preview_update(const QString& lesson_card_id,
                                                                  const ManualLessonCardRequest& request) const {
  validate_manual_card_values(project(), request);
  const LessonCard& card = checked_stored_card(lesson_card_id, request.week_mode, request.period_scope_kind,
                                               request.teaching_period_id);
  preflight(request);
  const int weight = lesson_card_weekly_weight(request.duration_units, request.week_mode);
  const QString colour_key = desired_colour_key(project(), request);
  const QString notes = request.notes.trimmed();
  // Compares what would be stored, not the raw request: notes of " x " equal a stored "x". A
  // stored weight that differs from the computed one counts as a change even if the request
  // repeats all the rest.
  const bool unchanged =
      card.all_teacher_ids() == request.all_teacher_ids() && card.subject_id == request.subject_id &&
      card.all_class_ids() == request.all_class_ids() && card.group_id == request.group_id &&
      card.all_room_ids() == request.all_room_ids() && card.duration_units == request.duration_units &&
      card.week_mode == request.week_mode && card.weekly_weight_half_units == weight &&
      card.colour_key == colour_key && card.notes == notes && card.period_scope_kind == request.period_scope_kind &&
      card.teaching_period_id == request.teaching_period_id &&
      card.counts_towards_class_daily_max == request.counts_towards_class_daily_max &&
      card.planning_enabled == request.planning_enabled;
  if (unchanged) {
    // An edit without changes skips validate_candidate, so the report at default depth is asked
    // for here; a blocked project still throws.
    raise_if_blocked(request);
    return std::nullopt;
  }
  // Starting from a copy keeps the id, created_at and whatever else is not set below.
  LessonCard edited = card;
  edited.set_teachers(request.all_teacher_ids());
  edited.subject_id = request.subject_id;
  edited.set_classes(request.all_class_ids());
  edited.group_id = request.group_id;
  edited.set_rooms(request.all_room_ids());
  edited.duration_units = request.duration_units;
  edited.week_mode = request.week_mode;
  edited.weekly_weight_half_units = weight;
  edited.colour_key = colour_key;
  edited.notes = notes;
  edited.period_scope_kind = request.period_scope_kind;
  edited.teaching_period_id = request.teaching_period_id;
  edited.counts_towards_class_daily_max = request.counts_towards_class_daily_max;
  edited.planning_enabled = request.planning_enabled;
  edited.updated_at = utc_now();
  ProjectAggregate candidate = project();
  candidate.lesson_cards.insert_or_assign(lesson_card_id, edited);
  // The result is dropped, as the candidate serves only to find errors; apply_snapshot builds its
  // own from the project as it is then.
  validate_candidate(request, std::move(candidate));
  return edited;
}

bool ManualLessonCardService::apply_snapshot(const LessonCard& snapshot) {
  ProjectWriter& owner = writer();
  // The card may have been deleted or placed since the snapshot was made, so the snapshot's week,
  // scope and period are tested against the stored state.
  const LessonCard& stored = checked_stored_card(snapshot.id, snapshot.week_mode, snapshot.period_scope_kind,
                                                 snapshot.teaching_period_id);
  if (stored == snapshot) return false;
  ProjectAggregate candidate = project();
  candidate.lesson_cards.insert_or_assign(snapshot.id, snapshot);
  owner.publish_candidate(std::move(candidate));
  return true;
}

// False means that nothing was written, because the request changes nothing or the stored card
// already equals the edit.
bool ManualLessonCardService::update(const QString& lesson_card_id, const ManualLessonCardRequest& request) {
  const std::optional<LessonCard> edited = preview_update(lesson_card_id, request);
  return edited ? apply_snapshot(*edited) : false;
}

}  // namespace zorvek
