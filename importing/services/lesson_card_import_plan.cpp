/*
 * Turns resolved teaching assignments into a fingerprinted plan of lesson card changes, and
 * applies such a plan to a project. Planning only reads the project: it compares the weight of the
 * cards that the import batch already owns with each assignment's weekly amount, and records
 * creations, updates and deletions, or blockers where it may not decide. Applying checks the whole
 * list against the current cards before touching any of them, using the card fingerprints taken
 * while planning. Simulation does this on a copy, and a separate test tells whether a project
 * already meets a plan. Amounts are in half units, so a one-unit weekly lesson weighs 2.
 */
#include "importing/services/lesson_card_import_plan.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/text_rules.h"
#include "fingerprints/project_canonical_data.h"
#include "fingerprints/stable_fingerprint.h"
#include "importing/import_scalar.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <tuple>

namespace zorvek {

namespace {

using lesson_card_plan::ResolvedTeachingAssignment;
using Kind = LessonCardMutationKind;

// A one-unit card weighs 2 half units when it is held every week and 1 when its week is still
// pending. Both the creation of missing cards and the conversion of a surplus one rely on this.
const QString EVERY = QStringLiteral("every");
const QString PENDING = QStringLiteral("pending");

bool is_hmac(const QString& text) {
  static const QRegularExpression FORM(QStringLiteral("^[0-9a-f]{64}$"));
  return FORM.match(text).hasMatch();
}

// A weight stored on the card wins; only a card without one is weighed by its duration and week.
int weight_of(const LessonCard& card) {
  return card.weekly_weight_half_units.value_or(lesson_card_weekly_weight(card.duration_units, card.week_mode));
}

// Compares the main teacher, subject, class and group only. Further teachers or classes on the
// card do not by themselves make it differ from its assignment.
bool targets_differ(const LessonCard& card, const ResolvedTeachingAssignment& assignment) {
  return card.teacher_id != assignment.teacher_id || card.subject_id != assignment.subject_id ||
         card.class_id != assignment.class_id || card.group_id != assignment.group_id;
}

// Tells whether a card carries more than the import gives it. The plan keeps such a card when its
// assignment disappears from the source. A title or note of spaces alone does not count.
bool has_manual_additions(const LessonCard& card) {
  return card.room_id.has_value() || !card.room_ids.isEmpty() || card.all_teacher_ids().size() > 1 ||
         card.all_class_ids().size() > 1 || !card.title_override.trimmed().isEmpty() || !card.notes.trimmed().isEmpty() ||
         card.is_locked || !card.planning_enabled;
}

// The first set of cards, newest first, whose weights add up to exactly `weight`.
std::optional<std::vector<const LessonCard*>> exact_removal(std::vector<const LessonCard*> cards, int weight) {
  // An empty set is a success here and differs from nullopt, which means that no set fits. The
  // caller asks for weight 0 when converting one card already covers the whole reduction.
  if (weight == 0) return std::vector<const LessonCard*>{};
  // Newest means the highest unit index, with the id deciding ties, so the same cards give the
  // same choice whatever order they arrive in.
  std::sort(cards.begin(), cards.end(), [](const LessonCard* left, const LessonCard* right) {
    return std::make_tuple(left->import_unit_index.value_or(0), left->id) > std::make_tuple(right->import_unit_index.value_or(0), right->id);
  });
  // Maps each total reached so far to the first set of cards that gives it, starting from the
  // empty set at 0.
  std::map<int, std::vector<const LessonCard*>> reachable{{0, {}}};
  for (const LessonCard* card : cards) {
    // Extending a snapshot keeps a card from being added to a set that already contains it.
    const std::map<int, std::vector<const LessonCard*>> before = reachable;
    for (auto total = before.rbegin(); total != before.rend(); ++total) {
      const int extended = total->first + weight_of(*card);
      // The first set for a total is kept, which favours newer cards. For weight 3 and cards of 2,
      // 2 and 1, the second card only repeats total 2 or overshoots to 4, and the third extends
      // the first card's set to 3.
      if (extended > weight || reachable.contains(extended)) continue;
      std::vector<const LessonCard*> set = total->second;
      set.push_back(card);
      reachable.emplace(extended, std::move(set));
    }
    // Looking after each card means that an older one is drawn in only when the newer ones cannot
    // make up the weight.
    if (const auto found = reachable.find(weight); found != reachable.end()) return found->second;
  }
  return std::nullopt;
}

struct AssignmentPlan {
  std::vector<LessonCardMutation> mutations{};
  std::vector<LessonCardPlanBlocker> blockers{};
  // Separates an assignment that is new to the project from one whose existing cards change, which
  // decides the kind of diff reported.
  bool owned_before = false;
};

// Runs before any planning, so that no mutation can name a record that the project lacks. A class
// must also be one of the group's source classes.
void check_targets(const ProjectAggregate& project, const ResolvedTeachingAssignment& assignment) {
  if (!project.teachers.contains(assignment.teacher_id)) throw ValidationError(QStringLiteral("Az importterv tanára nem található."));
  if (!project.subjects.contains(assignment.subject_id)) {
    throw ValidationError(QStringLiteral("Az importterv tantárgya nem található."));
  }
  if (!project.classes.contains(assignment.class_id)) throw ValidationError(QStringLiteral("Az importterv osztálya nem található."));
  if (!assignment.group_id) return;
  const Group* group = project.groups.find(*assignment.group_id);
  if (group == nullptr) throw ValidationError(QStringLiteral("Az importterv csoportja nem található."));
  // A group without a list of source classes stands for its single class.
  const QStringList sources = group->source_class_ids.isEmpty() ? QStringList{group->class_id} : group->source_class_ids;
  if (!sources.contains(assignment.class_id)) {
    throw ValidationError(QStringLiteral("Az importterv osztálya nem forrásosztálya a csoportnak."));
  }
}

// Builds an update that takes the assignment's targets but keeps the card's unit index and
// duration. The weight is computed anew, because the week passed in may differ from the card's
// own. The fingerprint ties the update to the card as it is now.
LessonCardMutation reference_update(const LessonCard& card, const ResolvedTeachingAssignment& assignment, const QString& week_mode,
                                    const QString& contract_kind) {
  return {.kind = Kind::Update,
          .card_id = card.id,
          .assignment_hmac = assignment.assignment_hmac,
          .unit_index = card.import_unit_index.value_or(0),
          .teacher_id = assignment.teacher_id,
          .subject_id = assignment.subject_id,
          .class_id = assignment.class_id,
          .group_id = assignment.group_id,
          .duration_units = card.duration_units,
          .week_mode = week_mode,
          .weekly_weight_half_units = lesson_card_weekly_weight(card.duration_units, week_mode),
          .expected_card_fingerprint = lesson_card_fingerprint(card),
          .ownership_contract_kind = contract_kind};
}

// Plans one assignment from the cards it owns, all of which carry its HMAC. A shortage creates
// cards, a surplus deletes or converts unplaced ones, and changed targets become updates. Placed
// cards are never altered here: where they would have to be, a blocker lists them instead.
AssignmentPlan plan_assignment(const ProjectAggregate& project, const ResolvedTeachingAssignment& assignment,
                               const std::vector<const LessonCard*>& owned, const QSet<QString>& structured,
                               const QString& contract_kind) {
  check_targets(project, assignment);
  AssignmentPlan plan{.owned_before = !owned.empty()};
  const auto placed = [&](const LessonCard* card) { return project.placements.contains(card->id); };
  std::vector<const LessonCard*> changed;
  QStringList placed_changed;
  for (const LessonCard* card : owned) {
    if (!targets_differ(*card, assignment)) continue;
    changed.push_back(card);
    if (placed(card)) placed_changed.append(card->id);
  }
  std::vector<LessonCardPlanBlocker> blockers;
  if (!placed_changed.isEmpty()) {
    blockers.push_back({.code = QStringLiteral("placed_card_target_change"), .assignment_hmac = assignment.assignment_hmac,
                        .affected_card_ids = placed_changed});
  }
  int current = 0;
  for (const LessonCard* card : owned) current += weight_of(*card);
  // Positive when lessons are missing, negative when there are too many. An assignment of 5 half
  // units that owns two weekly one-unit cards gives 5 - 4 = 1.
  const int difference = static_cast<int>(assignment.weekly_half_units) - current;

  QStringList structured_ids;
  for (const LessonCard* card : owned) {
    if (structured.contains(card->id)) structured_ids.append(card->id);
  }
  // A card used in a lesson structure leaves the whole assignment to a person as soon as its
  // amount or targets change. This blocker is then returned alone, without mutations and without
  // the placed-card blocker collected above. If nothing changes, the structure is no obstacle.
  if (!structured_ids.isEmpty() && (difference != 0 || !changed.empty())) {
    plan.blockers = {{.code = QStringLiteral("custom_structure_review_required"),
                      .assignment_hmac = assignment.assignment_hmac,
                      .affected_card_ids = structured_ids}};
    return plan;
  }

  QSet<QString> deleted;
  const LessonCard* converted = nullptr;
  // Only unplaced cards may be given up. An exact set is tried first, since removing whole cards
  // leaves the remaining ones as they are.
  if (difference < 0) {
    const int reduction = -difference;
    std::vector<const LessonCard*> unplaced;
    for (const LessonCard* card : owned) {
      if (!placed(card)) unplaced.push_back(card);
    }
    std::optional<std::vector<const LessonCard*>> removal = exact_removal(unplaced, reduction);
    if (!removal) {
      std::vector<const LessonCard*> convertible;
      for (const LessonCard* card : unplaced) {
        // Turning such a card from weekly to pending frees exactly one half unit, which settles a
        // remainder that whole cards cannot.
        if (card->duration_units == 1 && card->week_mode == EVERY) convertible.push_back(card);
      }
      std::sort(convertible.begin(), convertible.end(), [](const LessonCard* left, const LessonCard* right) {
        return std::make_tuple(left->import_unit_index.value_or(0), left->id) >
               std::make_tuple(right->import_unit_index.value_or(0), right->id);
      });
      for (const LessonCard* card : convertible) {
        std::vector<const LessonCard*> others;
        for (const LessonCard* other : unplaced) {
          if (other != card) others.push_back(other);
        }
        // The converted card supplies 1 and the others must supply the rest. To reduce two weekly
        // cards by 3, no set of 2s fits, so the newest becomes pending and the other is deleted: 1
        // + 2 = 3.
        removal = exact_removal(others, reduction - 1);
        if (removal) {
          converted = card;
          break;
        }
      }
    }
    // The code tells whether placed cards are part of the obstacle. If the assignment has none,
    // the list of affected cards is empty.
    if (!removal) {
      QStringList placed_ids;
      for (const LessonCard* card : owned) {
        if (placed(card)) placed_ids.append(card->id);
      }
      blockers.push_back({.code = placed_ids.isEmpty() ? QStringLiteral("unsafe_card_reduction") : QStringLiteral("placed_card_reduction"),
                          .assignment_hmac = assignment.assignment_hmac,
                          .affected_card_ids = placed_ids});
    } else {
      for (const LessonCard* card : *removal) {
        deleted.insert(card->id);
        plan.mutations.push_back({.kind = Kind::Delete,
                                  .card_id = card->id,
                                  .assignment_hmac = assignment.assignment_hmac,
                                  .unit_index = card->import_unit_index.value_or(0),
                                  .expected_card_fingerprint = lesson_card_fingerprint(*card),
                                  .ownership_contract_kind = contract_kind});
      }
    }
  }
  for (const LessonCard* card : changed) {
    // A deleted card needs no new targets, and a placed one has already been reported as a
    // blocker.
    if (deleted.contains(card->id) || placed(card)) continue;
    // A card that both changes targets and is converted gets the two in one update, so the block
    // below must leave it out.
    plan.mutations.push_back(reference_update(*card, assignment, card == converted ? PENDING : card->week_mode, contract_kind));
  }
  // A converted card whose targets already match is not in the changed list and needs an update of
  // its own for the week.
  if (converted != nullptr && std::find(changed.begin(), changed.end(), converted) == changed.end()) {
    plan.mutations.push_back(reference_update(*converted, assignment, PENDING, contract_kind));
  }
  if (difference > 0) {
    // Numbering goes on from the highest unit owned, even if lower numbers are free, and starts at
    // 1 for an assignment without cards.
    int unit = 0;
    for (const LessonCard* card : owned) unit = std::max(unit, card->import_unit_index.value_or(0));
    // Each full pair of half units becomes a weekly card and an odd one left over a pending card:
    // a difference of 5 gives weekly, weekly, pending, or 2 + 2 + 1.
    std::vector<QString> modes(static_cast<std::size_t>(difference / 2), EVERY);
    if (difference % 2 == 1) modes.push_back(PENDING);
    for (const QString& mode : modes) {
      ++unit;
      // The id is built from the project, contract version, assignment and unit instead of being
      // drawn at random, so planning the same state again names the same cards.
      const QString id = url_name_uuid(QStringLiteral("zorvek-imported-lesson-card:%1:%2:%3:%4")
                                           .arg(project.metadata.id, QString::number(TEACHING_ASSIGNMENT_CONTRACT_VERSION), assignment.assignment_hmac, QString::number(unit)));
      // The id may already belong to a card that this batch does not own. The unit number has
      // moved on by then, so the remaining units are still planned and further collisions are
      // reported too.
      if (project.lesson_cards.contains(id)) {
        blockers.push_back({.code = QStringLiteral("lesson_card_id_collision"), .assignment_hmac = assignment.assignment_hmac,
                            .affected_card_ids = {id}});
        continue;
      }
      plan.mutations.push_back({.kind = Kind::Create,
                                .card_id = id,
                                .assignment_hmac = assignment.assignment_hmac,
                                .unit_index = unit,
                                .teacher_id = assignment.teacher_id,
                                .subject_id = assignment.subject_id,
                                .class_id = assignment.class_id,
                                .group_id = assignment.group_id,
                                .duration_units = 1,
                                .week_mode = mode,
                                .weekly_weight_half_units = lesson_card_weekly_weight(1, mode),
                                .ownership_contract_kind = contract_kind});
    }
  }
  // Within one assignment the unit index leads. The kind is compared by its text, so for equal
  // units "create" comes before "delete" and "delete" before "update".
  std::stable_sort(plan.mutations.begin(), plan.mutations.end(), [](const LessonCardMutation& left, const LessonCardMutation& right) {
    return std::make_tuple(left.assignment_hmac, left.unit_index, lesson_card_mutation_kind_text(left.kind), left.card_id) <
           std::make_tuple(right.assignment_hmac, right.unit_index, lesson_card_mutation_kind_text(right.kind), right.card_id);
  });
  plan.blockers = std::move(blockers);
  return plan;
}

// A short Hungarian description of a card for a refusal: its subject, class and id.
QString card_label(const ProjectAggregate& project, const LessonCard& card) {
  // A subject or class that cannot be found is shown by its id, so that the refusal can still be
  // worded.
  const NamedEntity* subject = project.subjects.find(card.subject_id);
  const NamedEntity* school_class = project.classes.find(card.class_id);
  return QStringLiteral("%1, %2 (%3)")
      .arg(subject != nullptr ? subject->name : card.subject_id, school_class != nullptr ? school_class->name : card.class_id, card.id);
}

// Refuses an update or delete whose card is gone, changed since planning or placed.
void check_planned_card(const ProjectAggregate& project, const LessonCardMutation& mutation) {
  const LessonCard* card = project.lesson_cards.find(mutation.card_id);
  if (card == nullptr) throw ValidationError(QStringLiteral("Az importterv órakártyája már nem található."));
  // A mutation without an expected fingerprint is refused just like one whose card has changed.
  if (!mutation.expected_card_fingerprint || lesson_card_fingerprint(*card) != *mutation.expected_card_fingerprint) {
    throw ValidationError(QStringLiteral("Az importterv órakártyája időközben megváltozott."));
  }
  if (!project.placements.contains(card->id)) return;
  // A placed card is refused either way; this only chooses the message. One that would change the
  // week or duration gets the more specific text, anything else the general one.
  const bool reshapes = mutation.kind == Kind::Update &&
                        (mutation.duration_units != card->duration_units || mutation.week_mode != card->week_mode);
  if (reshapes) {
    throw ValidationError(QStringLiteral("Az import nem változtathatja meg egy elhelyezett órakártya hetét vagy időtartamát: %1.")
                              .arg(card_label(project, *card)));
  }
  throw ValidationError(QStringLiteral("Elhelyezett órakártyát az import nem módosíthat: %1.").arg(card_label(project, *card)));
}

CanonicalData text_list(const QStringList& texts) { return CanonicalData(texts); }

}  // namespace

// The name has to match as a whole after trimming and case folding: " Szakkör " stays outside the
// daily maximum, while "szakkör 2" counts towards it.
bool subject_counts_towards_class_daily_max(const QString& subject_name) {
  static const QSet<QString> OUTSIDE{case_folded(QStringLiteral("napközi")), case_folded(QStringLiteral("szakkör")),
                                     case_folded(QStringLiteral("felzárkóztatás")), case_folded(QStringLiteral("tehetséggondozás"))};
  return !OUTSIDE.contains(case_folded(subject_name.trimmed()));
}

// Breaches here raise logic_error, not the ValidationError used for refusals about the project's
// data, because they can only come from the calling code.
lesson_card_plan::ResolvedTeachingAssignment lesson_card_plan::card_assignment(ResolvedTeachingAssignment fields) {
  if (!is_hmac(fields.assignment_hmac)) throw std::logic_error("an assignment HMAC has 64 lower-case hexadecimal digits");
  // Zero is allowed and asks for every card of the assignment to go.
  if (fields.weekly_half_units < 0) throw std::logic_error("an assignment's weekly amount cannot be negative");
  if (fields.source_item_count < 1) throw std::logic_error("an assignment comes from at least one source item");
  return fields;
}

// These texts go into the canonical data of a mutation and also order the mutations, so changing
// one affects both the plan's fingerprint and its order.
QString lesson_card_mutation_kind_text(LessonCardMutationKind kind) {
  switch (kind) {
    case Kind::Create: return QStringLiteral("create");
    case Kind::Update: return QStringLiteral("update");
    case Kind::Delete: return QStringLiteral("delete");
  }
  return {};
}

CanonicalData lesson_card_plan::canonical_data(const ResolvedTeachingAssignment& assignment) {
  return CanonicalData::record({{QStringLiteral("assignment_hmac"), assignment.assignment_hmac},
                                {QStringLiteral("teacher_id"), assignment.teacher_id},
                                {QStringLiteral("subject_id"), assignment.subject_id},
                                {QStringLiteral("class_id"), assignment.class_id},
                                {QStringLiteral("group_id"), CanonicalData(assignment.group_id)},
                                {QStringLiteral("weekly_half_units"), assignment.weekly_half_units},
                                {QStringLiteral("source_item_count"), assignment.source_item_count}});
}

// A deletion leaves the target, duration, week and weight fields unset. They are still written as
// entries, so every kind of mutation has the same record shape.
CanonicalData canonical_data(const LessonCardMutation& mutation) {
  return CanonicalData::record({{QStringLiteral("kind"), lesson_card_mutation_kind_text(mutation.kind)},
                                {QStringLiteral("card_id"), mutation.card_id},
                                {QStringLiteral("assignment_hmac"), mutation.assignment_hmac},
                                {QStringLiteral("unit_index"), mutation.unit_index},
                                {QStringLiteral("teacher_id"), CanonicalData(mutation.teacher_id)},
                                {QStringLiteral("subject_id"), CanonicalData(mutation.subject_id)},
                                {QStringLiteral("class_id"), CanonicalData(mutation.class_id)},
                                {QStringLiteral("group_id"), CanonicalData(mutation.group_id)},
                                {QStringLiteral("duration_units"), CanonicalData(mutation.duration_units)},
                                {QStringLiteral("week_mode"), CanonicalData(mutation.week_mode)},
                                {QStringLiteral("weekly_weight_half_units"), CanonicalData(mutation.weekly_weight_half_units)},
                                {QStringLiteral("expected_card_fingerprint"), CanonicalData(mutation.expected_card_fingerprint)},
                                {QStringLiteral("ownership_contract_kind"), mutation.ownership_contract_kind}});
}

CanonicalData canonical_data(const LessonCardPlanBlocker& blocker) {
  return CanonicalData::record({{QStringLiteral("code"), blocker.code},
                                {QStringLiteral("assignment_hmac"), blocker.assignment_hmac},
                                {QStringLiteral("affected_card_ids"), text_list(blocker.affected_card_ids)}});
}

CanonicalData canonical_data(const LessonCardPlanDiff& diff) {
  return CanonicalData::record({{QStringLiteral("kind"), diff.kind},
                                {QStringLiteral("assignment_hmac"), diff.assignment_hmac},
                                {QStringLiteral("affected_card_ids"), text_list(diff.affected_card_ids)}});
}

// The 18 is the number of entries added below and has to follow them. The plan's own fingerprint
// is one of these entries, and it is hashed before that field is set, so recomputing it must start
// from a plan whose fingerprint is unset.
CanonicalData canonical_data(const LessonCardImportPlan& plan) {
  return CanonicalObjectBuilder::record(18)
      .add(QStringLiteral("source_contract_kind"), plan.source_contract_kind)
      .add(QStringLiteral("source_contract_version"), plan.source_contract_version)
      .add(QStringLiteral("artifact_fingerprint"), plan.artifact_fingerprint)
      .add(QStringLiteral("expected_project_revision"), plan.expected_project_revision)
      .add(QStringLiteral("assignments"), CanonicalData(plan.assignments))
      .add(QStringLiteral("mapping_changes"), CanonicalData(plan.mapping_changes))
      .add(QStringLiteral("card_mutations"), CanonicalData(plan.card_mutations))
      .add(QStringLiteral("blockers"), CanonicalData(plan.blockers))
      .add(QStringLiteral("placement_fingerprint"), plan.placement_fingerprint)
      .add(QStringLiteral("created_at"), CanonicalData::map({{QStringLiteral("$iso"), iso_date_time_text(plan.created_at)}}))
      .add(QStringLiteral("fingerprint"), plan.fingerprint)
      .add(QStringLiteral("master_operations"), CanonicalData(plan.master_operations))
      .add(QStringLiteral("source_identity_hmac"), plan.source_identity_hmac)
      .add(QStringLiteral("education_branch_id"), plan.education_branch_id)
      .add(QStringLiteral("site_id"), plan.site_id)
      .add(QStringLiteral("schedule_profile_id"), plan.schedule_profile_id)
      .add(QStringLiteral("diffs"), CanonicalData(plan.diffs))
      .add(QStringLiteral("remove_missing_assignments"), plan.remove_missing_assignments)
      .build();
}

QString placements_fingerprint(const ProjectAggregate& project) {
  return stable_fingerprint(CanonicalData::map_of(project.placements));
}

// Planning stores this value and check_planned_card computes it again, so both must go through the
// same function for an unchanged card to match.
QString lesson_card_fingerprint(const LessonCard& card) { return stable_fingerprint(canonical_data(card)); }

// The time is converted to UTC first, which makes the fixed offset text correct, and fractions of
// a second are dropped: 10:15:30.250 at +02:00 becomes 2 hours less, 08:15:30+00:00.
QString plan_time_stamp(const QDateTime& created_at) {
  return created_at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("+00:00");
}

// Carries an aggregated assignment over into the card plan's own form, with an HMAC computed from
// the resolved ids, and passes it through the checks of card_assignment.
lesson_card_plan::ResolvedTeachingAssignment card_assignment_from_resolved_ttf(const ProjectAggregate& project,
                                                                               const aggregation::ResolvedTeachingAssignment& assignment,
                                                                               const std::optional<QString>& source_identity_hmac,
                                                                               const QString& site_id) {
  return lesson_card_plan::card_assignment(
      {.assignment_hmac = assignment_hmac_from_resolved_ids(project, assignment.teacher_id, assignment.subject_id, assignment.class_id,
                                                            assignment.group_id, assignment.schedule_profile_id,
                                                            source_identity_hmac, site_id),
       .teacher_id = assignment.teacher_id,
       .subject_id = assignment.subject_id,
       .class_id = assignment.class_id,
       .group_id = assignment.group_id && !assignment.group_id->isEmpty() ? assignment.group_id : std::nullopt,
       .weekly_half_units = assignment.weekly_half_units,
       .source_item_count = assignment.source_item_count});
}

// Sorts the assignments, gathers the batch's cards, plans each assignment in turn, and then deals
// with cards whose assignment is gone. The project stays unchanged, and the card pointers held
// meanwhile point into it.
LessonCardImportPlan build_lesson_card_import_plan(const ProjectAggregate& project,
                                                   std::vector<lesson_card_plan::ResolvedTeachingAssignment> assignments,
                                                   const LessonCardPlanInputs& inputs) {
  if (inputs.artifact_fingerprint.isEmpty() || inputs.expected_project_revision.isEmpty()) {
    throw std::logic_error("a card plan needs the file's fingerprint and the project revision");
  }
  if (!inputs.source_identity_hmac.isEmpty() && !is_hmac(inputs.source_identity_hmac)) {
    throw std::logic_error("a batch identity has 64 lower-case hexadecimal digits");
  }
  // Sorting makes the plan independent of the caller's order and puts equal HMACs side by side, so
  // comparing neighbours finds every duplicate.
  std::stable_sort(assignments.begin(), assignments.end(),
                   [](const auto& left, const auto& right) { return left.assignment_hmac < right.assignment_hmac; });
  for (std::size_t index = 1; index < assignments.size(); ++index) {
    if (assignments[index].assignment_hmac == assignments[index - 1].assignment_hmac) {
      throw ValidationError(QStringLiteral("Az összesített tanítási hozzárendelések azonosítója nem egyedi."));
    }
  }
  // The batch identity is part of the ownership text, as the contract kind followed by "@" and the
  // identity. Cards are matched on the whole text, so one batch does not plan changes to the cards
  // of another.
  const QString contract_kind = inputs.source_identity_hmac.isEmpty()
                                    ? QString::fromLatin1(TEACHING_ASSIGNMENT_CONTRACT_KIND)
                                    : QString::fromLatin1(TEACHING_ASSIGNMENT_CONTRACT_KIND) + u'@' + inputs.source_identity_hmac;
  // The owned cards of the batch by HMAC, in the project's order, and the cards that a lesson
  // structure uses.
  std::map<QString, std::vector<const LessonCard*>> owned_by_hmac;
  std::vector<const LessonCard*> batch_cards;
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.import_contract_kind != contract_kind || card.import_contract_version != TEACHING_ASSIGNMENT_CONTRACT_VERSION ||
        !card.import_assignment_hmac) {
      continue;
    }
    owned_by_hmac[*card.import_assignment_hmac].push_back(&card);
    batch_cards.push_back(&card);
  }
  for (auto& [hmac, cards] : owned_by_hmac) {
    std::stable_sort(cards.begin(), cards.end(), [](const LessonCard* left, const LessonCard* right) {
      return std::make_tuple(left->import_unit_index.value_or(0), left->id) < std::make_tuple(right->import_unit_index.value_or(0), right->id);
    });
  }
  // Cards named by any lesson structure occurrence, for the review rule in plan_assignment.
  QSet<QString> structured;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) structured.insert(occurrence.lesson_card_id);

  LessonCardImportPlan plan{.source_contract_kind = contract_kind,
                            .artifact_fingerprint = inputs.artifact_fingerprint,
                            .expected_project_revision = inputs.expected_project_revision,
                            .mapping_changes = inputs.mapping_changes,
                            .placement_fingerprint = placements_fingerprint(project),
                            .created_at = inputs.created_at,
                            .master_operations = inputs.master_operations,
                            .source_identity_hmac = inputs.source_identity_hmac,
                            .education_branch_id = inputs.education_branch_id,
                            .site_id = inputs.site_id,
                            .schedule_profile_id = inputs.schedule_profile_id,
                            .remove_missing_assignments = inputs.remove_missing_assignments};
  const std::vector<const LessonCard*> none;
  QSet<QString> planned_hmacs;
  for (const ResolvedTeachingAssignment& assignment : assignments) {
    planned_hmacs.insert(assignment.assignment_hmac);
    const auto owned = owned_by_hmac.find(assignment.assignment_hmac);
    AssignmentPlan planned =
        plan_assignment(project, assignment, owned != owned_by_hmac.end() ? owned->second : none, structured, contract_kind);
    const bool creates = std::any_of(planned.mutations.begin(), planned.mutations.end(),
                                     [](const LessonCardMutation& mutation) { return mutation.kind == Kind::Create; });
    // Without earlier cards the only possible mutations are creations, reported as "new" without
    // card ids. An assignment that needs no mutation, or whose blockers left none, gets no diff.
    if (!planned.owned_before && creates) {
      plan.diffs.push_back({.kind = QStringLiteral("new"), .assignment_hmac = assignment.assignment_hmac});
    } else if (!planned.mutations.empty()) {
      QStringList ids;
      for (const LessonCardMutation& mutation : planned.mutations) ids.append(mutation.card_id);
      plan.diffs.push_back({.kind = QStringLiteral("source_changed"), .assignment_hmac = assignment.assignment_hmac, .affected_card_ids = ids});
    }
    plan.card_mutations.insert(plan.card_mutations.end(), planned.mutations.begin(), planned.mutations.end());
    plan.blockers.insert(plan.blockers.end(), planned.blockers.begin(), planned.blockers.end());
  }
  // Only a batch with an identity is searched for cards whose assignment has disappeared. Under
  // the plain contract kind they get neither a diff nor a deletion.
  if (!inputs.source_identity_hmac.isEmpty()) {
    for (const LessonCard* card : batch_cards) {
      const QString& hmac = *card->import_assignment_hmac;
      if (planned_hmacs.contains(hmac)) continue;
      QString kind;
      // The order of these tests sets the reason reported: a placed card with notes counts as
      // placed. Only a card that is unplaced, has no additions and falls under the removal setting
      // is deleted; the others are merely listed.
      if (project.placements.contains(card->id)) {
        kind = QStringLiteral("source_removed_placed_preserved");
      } else if (has_manual_additions(*card)) {
        kind = QStringLiteral("source_removed_manual_preserved");
      } else if (!inputs.remove_missing_assignments) {
        kind = QStringLiteral("source_removed_pending");
      } else {
        kind = QStringLiteral("source_removed");
        plan.card_mutations.push_back({.kind = Kind::Delete,
                                       .card_id = card->id,
                                       .assignment_hmac = hmac,
                                       .unit_index = card->import_unit_index.value_or(0),
                                       .expected_card_fingerprint = lesson_card_fingerprint(*card),
                                       .ownership_contract_kind = contract_kind});
      }
      plan.diffs.push_back({.kind = kind, .assignment_hmac = hmac, .affected_card_ids = {card->id}});
    }
  }
  // Blockers and diffs are put in a fixed order before hashing, which also merges the diffs of
  // removed assignments into those of the planned ones.
  std::stable_sort(plan.blockers.begin(), plan.blockers.end(), [](const auto& left, const auto& right) {
    return std::tie(left.assignment_hmac, left.code, left.affected_card_ids) < std::tie(right.assignment_hmac, right.code, right.affected_card_ids);
  });
  std::stable_sort(plan.diffs.begin(), plan.diffs.end(), [](const auto& left, const auto& right) {
    return std::tie(left.assignment_hmac, left.kind, left.affected_card_ids) < std::tie(right.assignment_hmac, right.kind, right.affected_card_ids);
  });
  std::stable_sort(plan.mapping_changes.begin(), plan.mapping_changes.end(),
                   [](const auto& left, const auto& right) { return left.source_key() < right.source_key(); });
  plan.assignments = std::move(assignments);
  // This must come last, since it covers the fields filled in above. A field changed afterwards
  // would no longer agree with the fingerprint.
  plan.fingerprint = stable_fingerprint(canonical_data(plan));
  return plan;
}

// Carries out the mutations in list order and returns whether any card really changed. Timestamps
// are written only to cards that are created or altered.
bool apply_card_mutations(ProjectAggregate& project, const std::vector<LessonCardMutation>& mutations, const QString& timestamp) {
  const OrderedMap<QString, Placement> placements_before = project.placements;
  // Every planned card is checked first: a refusal then never follows a half-applied list.
  QSet<QString> created;
  for (const LessonCardMutation& mutation : mutations) {
    if (mutation.kind == Kind::Create) {
      // The second test catches an id created twice within the list, which the project cannot show
      // yet because nothing has been added.
      if (project.lesson_cards.contains(mutation.card_id) || created.contains(mutation.card_id)) {
        throw ValidationError(QStringLiteral("Az importált órakártya már létezik."));
      }
      created.insert(mutation.card_id);
    } else {
      check_planned_card(project, mutation);
    }
  }
  bool changed = false;
  for (const LessonCardMutation& mutation : mutations) {
    switch (mutation.kind) {
      case Kind::Create: {
        const NamedEntity* subject = project.subjects.find(mutation.subject_id.value_or(QString()));
        // An unknown subject gives an empty name, which becomes the colour key and counts towards
        // the class's daily maximum.
        const QString subject_name = subject != nullptr ? subject->name : QString();
        LessonCard card{.id = mutation.card_id,
                        .subject_id = mutation.subject_id.value_or(QString()),
                        .teacher_id = mutation.teacher_id.value_or(QString()),
                        .class_id = mutation.class_id.value_or(QString()),
                        .group_id = mutation.group_id,
                        .colour_key = subject_name,
                        .duration_units = mutation.duration_units.value_or(1),
                        .week_mode = mutation.week_mode.value_or(EVERY),
                        .weekly_weight_half_units = mutation.weekly_weight_half_units,
                        .import_contract_kind = mutation.ownership_contract_kind,
                        .import_contract_version = TEACHING_ASSIGNMENT_CONTRACT_VERSION,
                        .import_assignment_hmac = mutation.assignment_hmac,
                        .import_unit_index = mutation.unit_index,
                        .counts_towards_class_daily_max = subject_counts_towards_class_daily_max(subject_name),
                        .created_at = timestamp,
                        .updated_at = timestamp,
                        .teacher_ids = {mutation.teacher_id.value_or(QString())},
                        .class_ids = {mutation.class_id.value_or(QString())}};
        project.lesson_cards.insert_or_assign(mutation.card_id, normalized_lesson_card(std::move(card)));
        changed = true;
        break;
      }
      case Kind::Delete:
        project.lesson_cards.erase(mutation.card_id);
        changed = true;
        break;
      case Kind::Update: {
        LessonCard& card = project.lesson_cards.mutable_at(mutation.card_id);
        // Kept for comparison: an update that leaves the card equal does not touch its timestamp
        // and does not count as a change.
        const LessonCard before = card;
        const NamedEntity* subject = project.subjects.find(mutation.subject_id.value_or(QString()));
        card.set_teachers({mutation.teacher_id.value_or(QString())});
        card.teacher_id = card.teacher_ids.front();
        card.subject_id = mutation.subject_id.value_or(card.subject_id);
        QStringList classes = card.all_class_ids();
        classes.removeAll(mutation.class_id.value_or(QString()));
        if (!classes.isEmpty()) classes.removeFirst();
        classes.prepend(mutation.class_id.value_or(card.class_id));
        card.set_classes(classes);
        card.class_id = card.class_ids.front();
        card.group_id = mutation.group_id;
        card.colour_key = subject != nullptr ? subject->name : card.colour_key;
        card.duration_units = mutation.duration_units.value_or(card.duration_units);
        card.week_mode = mutation.week_mode.value_or(card.week_mode);
        // Comes after the duration and week are set, so a card without any stored weight is
        // weighed by its new values.
        card.weekly_weight_half_units = mutation.weekly_weight_half_units.value_or(weight_of(card));
        if (card != before) {
          card.updated_at = timestamp;
          changed = true;
        }
        break;
      }
    }
  }
  // None of the branches above writes placements. The comparison turns any effect on them into a
  // refusal.
  if (!(project.placements == placements_before)) {
    throw ValidationError(QStringLiteral("Az importterv nem módosíthat elhelyezéseket."));
  }
  return changed;
}

// Answers whether the project already stands where the plan leads: targets and weights match for
// each assignment, each mapping is in place, and the project validates.
bool assignment_plan_satisfied(const ProjectAggregate& project, const LessonCardImportPlan& plan) {
  std::map<QString, std::vector<const LessonCard*>> owned_by_hmac;
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.import_contract_kind == plan.source_contract_kind && card.import_assignment_hmac) {
      owned_by_hmac[*card.import_assignment_hmac].push_back(&card);
    }
  }
  for (const ResolvedTeachingAssignment& assignment : plan.assignments) {
    const auto owned = owned_by_hmac.find(assignment.assignment_hmac);
    int weight = 0;
    if (owned != owned_by_hmac.end()) {
      for (const LessonCard* card : owned->second) {
        if (targets_differ(*card, assignment)) return false;
        weight += weight_of(*card);
      }
    }
    // An assignment without cards has weight 0, so it is met only if its weekly amount is 0 as
    // well.
    if (weight != assignment.weekly_half_units) return false;
  }
  for (const PlannedImportMapping& mapping : plan.mapping_changes) {
    const auto key = mapping.source_key();
    int matches = 0;
    bool points = false;
    for (const auto& [id, entry] : project.import_mappings) {
      if (mapping_source_key(entry) != key) continue;
      ++matches;
      points = entry.active && entry.target_entity_type == mapping.target_entity_type && entry.target_entity_id == mapping.target_entity_id;
    }
    // Exactly one mapping may have this source key. With two, `points` would describe only the
    // last one seen, so the count is tested as well.
    if (matches != 1 || !points) return false;
  }
  // A project that fails validation is an answer of false here, not an error for the caller.
  try {
    project.validate();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Shows the result of a plan without touching the given project. A plan that cannot be committed
// is refused at once, and a result that breaks the project's own rules raises from validate().
ProjectAggregate simulate_lesson_card_plan(const ProjectAggregate& project, const LessonCardImportPlan& plan) {
  if (!plan.can_commit()) throw ValidationError(QStringLiteral("A tanítási hozzárendelés terve blokkolt."));
  ProjectAggregate copy = project;
  apply_card_mutations(copy, plan.card_mutations, plan_time_stamp(plan.created_at));
  copy.validate();
  return copy;
}

}  // namespace zorvek
