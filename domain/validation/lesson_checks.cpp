// Stages 12 to 15: lesson structure occurrences, lesson structures, lesson cards and
// placements.
#include "domain/lesson_structures.h"
#include "domain/project_aggregate.h"
#include "domain/text_rules.h"
#include "domain/validation/stages.h"
#include "domain/validation/validation_support.h"

#include <algorithm>

namespace zorvek::validation {
namespace {

// The profile of the education branch of a class, or null when there is none.
const QString* class_profile_id(const ProjectAggregate& project, const QString& class_id) {
  // Two lookups in a row, class to branch and branch to profile, where either may miss. The result
  // points into the project, so it lives only as long as the project is left unchanged.
  const QString* branch_id = project.class_branch_assignments.find(class_id);
  const EducationBranch* branch = branch_id ? project.education_branches.find(*branch_id) : nullptr;
  return branch ? &branch->schedule_profile_id : nullptr;
}

// Adds up the weights of active occurrences: with active weights 2, 2 and 1 and an inactive 2, the
// sum is 5. A structure without active occurrences gets no entry, so readers must supply 0
// themselves.
TextMap<int> active_weight_per_structure(const ProjectAggregate& project) {
  TextMap<int> sums;
  for (const auto& entry : project.lesson_structure_occurrences) {
    const LessonStructureOccurrence& occurrence = entry.second;
    if (occurrence.active) sums[occurrence.structure_id] += occurrence.weekly_weight_half_units;
  }
  return sums;
}

// Import ownership is all or nothing. Counting the fields present separates the three cases: 0 is
// a card not owned by an import, 1 to 3 is refused, and 4 allows the dereferences below.
void check_card_import_ownership(const LessonCard& card) {
  const int owned = int(card.import_contract_kind.has_value()) +
                    int(card.import_contract_version.has_value()) +
                    int(card.import_assignment_hmac.has_value()) + int(card.import_unit_index.has_value());
  if (owned == 0) return;
  if (owned != 4) fail("Az órakártya importtulajdona csak együtt adható meg.");
  if (card.import_contract_kind->trimmed().isEmpty()) fail("Az import szerződéstípusa nem lehet üres.");
  if (*card.import_contract_version < 1) fail("Az import szerződésverziója érvénytelen.");
  if (!is_sha256_hex(*card.import_assignment_hmac)) {
    fail("Az import-hozzárendelés HMAC értéke érvénytelen.");
  }
  if (*card.import_unit_index < 1) fail("Az importált kártya egységindexe érvénytelen.");
}

// Expects the card's period scope to have been checked already, and every class to have a branch,
// as check_classes demands.
void check_card_references(const ProjectAggregate& project, const LessonCard& card) {
  // The project file keeps a card's lists only in their primary-first form, so a list left
  // stale by a direct change of the primary field is refused rather than rewritten.
  const QStringList teacher_ids = card.all_teacher_ids();
  if (teacher_ids.isEmpty()) fail("Az órakártyához legalább egy tanár szükséges.");
  if (std::any_of(teacher_ids.begin(), teacher_ids.end(),
                  [&](const QString& id) { return !project.teachers.contains(id); })) {
    fail("Az órakártyához tartozó tanár nem található.");
  }
  // The repeat test reads the stored list itself, not the computed one compared with it on the
  // next line.
  if (has_repeats(card.teacher_ids)) fail("Az órakártya tanárai nem ismétlődhetnek.");
  // The list is known not to be empty here, so first() has an element to return. Both the order
  // and the primary teacher must match.
  if (card.teacher_ids != teacher_ids || card.teacher_id != teacher_ids.first()) {
    fail("Az órakártya tanárlistája nem egyezik az elsődleges tanárával.");
  }

  const QStringList class_ids = card.all_class_ids();
  if (class_ids.isEmpty()) fail("Az órakártyához legalább egy osztály szükséges.");
  if (!project.subjects.contains(card.subject_id) ||
      std::any_of(class_ids.begin(), class_ids.end(),
                  [&](const QString& id) { return !project.classes.contains(id); })) {
    fail("Az órakártya törzsadata hiányos.");
  }
  if (has_repeats(card.class_ids)) fail("Az órakártya osztályai nem ismétlődhetnek.");
  if (card.class_ids != class_ids || card.class_id != class_ids.first()) {
    fail("Az órakártya osztálylistája nem egyezik az elsődleges osztályával.");
  }

  // An empty group or room means none; the file stores it as null.
  if (card.group_id && !card.group_id->isEmpty()) {
    const Group* group = project.groups.find(*card.group_id);
    if (!group) fail("Az órakártya csoportja nem található.");
    const QStringList group_classes = group->class_ids();
    // The group may cover more classes than the card, but not fewer. For a group drawn from 5A and
    // 5B, a card for 5A passes and a card for 5A and 5C is refused.
    if (std::any_of(class_ids.begin(), class_ids.end(),
                    [&](const QString& id) { return !group_classes.contains(id); })) {
      fail("Az órakártya egyik osztálya nem forrásosztálya a csoportnak.");
    }
  }

  // The first class sets the branch the others must share, so the loop starts at 1 and a card with
  // one class has nothing to compare.
  const QString& branch_id = project.class_branch_assignments.at(class_ids.first());
  for (qsizetype i = 1; i < class_ids.size(); ++i) {
    if (project.class_branch_assignments.at(class_ids.at(i)) != branch_id) {
      fail("Egy órakártya osztályai csak azonos intézményegységhez tartozhatnak.");
    }
  }
  if (card.teaching_period_id) {
    // The direct lookup holds because check_lesson_cards calls this only after its scope test: a
    // period id can be present here only for a specific_period card whose period was found.
    const TeachingPeriod& period = project.teaching_periods.at(*card.teaching_period_id);
    const QString* profile_id = class_profile_id(project, class_ids.first());
    if (!profile_id || period.schedule_profile_id != *profile_id) {
      fail("Az órakártya tanítási időszaka más órarendi profilhoz tartozik.");
    }
  }

  // Unlike teachers and classes, rooms may be missing altogether, so there is no test for an empty
  // list.
  const QStringList room_ids = card.all_room_ids();
  if (std::any_of(room_ids.begin(), room_ids.end(),
                  [&](const QString& id) { return !project.rooms.contains(id); })) {
    fail("Az órakártyához tartozó tanterem nem található.");
  }
  if (card.room_ids != room_ids) fail("Az órakártya teremlistája nem egyezik a termével.");
}

}  // namespace

// Ties each occurrence to an existing structure and card, and holds the values stored on both
// sides equal. Inactive occurrences are checked in the same way as active ones.
void check_structure_occurrences(const ProjectAggregate& project) {
  TextSet cards;
  TextSet positions;  // structure id, NUL, sort order
  for (const auto& [key, occurrence] : project.lesson_structure_occurrences) {
    if (key != occurrence.id) fail("Az alkalom azonosítója sérült.");
    if (!project.lesson_structures.contains(occurrence.structure_id)) {
      fail("Árva órastruktúra-alkalom található.");
    }
    const LessonCard* card = project.lesson_cards.find(occurrence.lesson_card_id);
    if (!card) fail("Az órastruktúra egyik órakártyája hiányzik.");
    // The set spans all structures, so a card may appear in one occurrence only, even when the
    // second would be in the same structure.
    if (!cards.insert(occurrence.lesson_card_id).second) fail("Egy órakártya több struktúrához tartozik.");
    const QString position =
        joined_key({occurrence.structure_id, QString::number(occurrence.sort_order)});
    // The position is compared within its structure: order 0 may occur in two structures, but not
    // twice in one. Gaps in the order are allowed.
    if (occurrence.sort_order < 0 || positions.contains(position)) {
      fail("Az órastruktúra alkalomsorrendje ismétlődik.");
    }
    positions.insert(position);
    if (occurrence.duration_units < 1 || occurrence.duration_units > 12) {
      fail("Az órastruktúra fizikai hossza érvénytelen.");
    }
    // Length and weight are kept on both the occurrence and the card. Code that changes one side
    // has to change the other in the same step.
    if (occurrence.duration_units != card->duration_units) {
      fail("Az alkalom és az órakártya fizikai hossza eltér.");
    }
    if (card->weekly_weight_half_units != occurrence.weekly_weight_half_units) {
      fail("Az alkalom és az órakártya heti súlya eltér.");
    }
  }
}

// Compares each structure with the occurrences that point to it, both gathered beforehand so the
// occurrences are not searched again for every structure.
void check_lesson_structures(const ProjectAggregate& project) {
  const TextMap<int> active_weights = active_weight_per_structure(project);
  TextSet with_active_occurrence;
  for (const auto& entry : project.lesson_structure_occurrences) {
    if (entry.second.active) with_active_occurrence.insert(entry.second.structure_id);
  }
  for (const auto& [key, structure] : project.lesson_structures) {
    if (key != structure.id) fail("Az órastruktúra azonosítója sérült.");
    check_stored_required_text(structure.display_name, QStringLiteral("Órastruktúra neve"), 200);
    if (!contains_text(structure.mode, STRUCTURE_MODES)) fail("Érvénytelen órastruktúra-mód.");
    if (!contains_text(structure.template_code, TEMPLATE_CODES)) fail("Érvénytelen tervezési sablon.");
    // A required weight of at least 1 also means that a sum of 0 can never count as a match below.
    if (structure.required_weekly_weight_half_units < 1) fail("Az órastruktúra heti súlya érvénytelen.");
    // Inactive occurrences do not save a structure from being an orphan. The sum test would refuse
    // it as well, but this gives the more exact message.
    if (!with_active_occurrence.contains(structure.id)) {
      fail("Árva, alkalom nélküli órastruktúra található.");
    }
    // The sum must be met exactly: with 5 required, active weights of 2 and 2 are refused, and so
    // are 2, 2 and 2.
    if (value_or(active_weights, structure.id, 0) != structure.required_weekly_weight_half_units) {
      fail("Az órastruktúra összege nem egyezik az előírt heti súllyal.");
    }
  }
}

void check_lesson_cards(const ProjectAggregate& project) {
  for (const auto& [key, card] : project.lesson_cards) {
    if (key != card.id) fail("Az órakártya azonosítója sérült.");
    if (!contains_text(card.period_scope_kind, PERIOD_SCOPE_KINDS)) {
      fail("Érvénytelen órakártya-időszakhatókör.");
    }
    // Period id and scope must agree in both directions: specific_period needs an existing period,
    // and any other scope must carry none.
    if (card.period_scope_kind == u"specific_period") {
      if (!card.teaching_period_id || !project.teaching_periods.contains(*card.teaching_period_id)) {
        fail("Az órakártya tanítási időszaka nem található.");
      }
    } else if (card.teaching_period_id) {
      fail("Csak adott időszakos órakártyához tartozhat időszakazonosító.");
    }
    if (card.duration_units < 1) fail("Az órakártya fizikai hossza legalább egy idősáv.");
    if (!contains_text(card.week_mode, WEEK_MODES)) fail("Érvénytelen órakártya-hétmód.");
    if (card.duration_units > 12) fail("Az órakártya fizikai hossza legfeljebb 12 idősáv.");
    // The weight is stored although it follows from length and week mode, so a change to either of
    // those must recompute it.
    if (card.weekly_weight_half_units != lesson_card_weekly_weight(card.duration_units, card.week_mode)) {
      fail("Az órakártya heti súlya nincs összhangban a fizikai hosszával és hétmódjával.");
    }
    check_card_import_ownership(card);
    // Comes after the scope test above, which its unchecked period lookup depends on.
    check_card_references(project, card);
  }
}

// Checks where each card has been placed. Placements are keyed by card id, so their own ids need a
// separate set to be proven unique.
void check_placements(const ProjectAggregate& project) {
  TextSet placement_ids;
  placement_ids.reserve(static_cast<qsizetype>(project.placements.size()));
  for (const auto& [card_id, placement] : project.placements) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    if (card_id != placement.lesson_card_id || !card) fail("Érvénytelen órakártya-elhelyezés.");
    if (!placement_ids.insert(placement.id).second) fail("Az elhelyezés azonosítója nem egyedi.");
    const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
    if (!day) fail("Érvénytelen tanítási nap.");
    const BellPeriod* slot = project.bell_periods.find(placement.bell_period_id);
    // The slot must belong to the profile of the chosen day. An unknown slot, a break and a slot
    // of another profile share one message.
    if (!slot || slot->slot_type != u"lesson" || slot->schedule_profile_id != day->schedule_profile_id) {
      fail("A szünetsorba nem helyezhető órakártya.");
    }
    if (placement.teaching_period_id) {
      const TeachingPeriod* period = project.teaching_periods.find(*placement.teaching_period_id);
      if (!period) fail("Az elhelyezés tanítási időszaka nem található.");
      // The primary class is enough to find the profile, since check_card_references lets a card
      // hold only classes of one branch.
      const QString* card_profile = class_profile_id(project, card->class_id);
      // Three profiles have to meet: that of the period, that of the card's class and that of the
      // day.
      if (!card_profile || period->schedule_profile_id != *card_profile ||
          period->schedule_profile_id != day->schedule_profile_id) {
        fail("Az elhelyezés tanítási időszaka más órarendi profilhoz tartozik.");
      }
    }
    if (card->period_scope_kind == u"all_periods" && placement.teaching_period_id) {
      fail("Az egész tanéves órakártya elhelyezése nem lehet időszakos.");
    }
    if (card->period_scope_kind == u"any_period" && !placement.teaching_period_id) {
      fail("A bármely időszakos órakártya elhelyezéséhez időszakot kell választani.");
    }
    // Two optionals are compared, so a placement without a period also differs from the card's
    // period and is refused.
    if (card->period_scope_kind == u"specific_period" &&
        placement.teaching_period_id != card->teaching_period_id) {
      fail("Az órakártya és az elhelyezés tanítási időszaka eltér.");
    }
    if (placement.stack_order < 0) fail("Az elhelyezés sorrendje nem lehet negatív.");
  }
  // A second pass, so a card still waiting for its week is reported only when every placement is
  // otherwise sound. The first pass has proven that each card exists, which the direct lookup
  // needs.
  for (const auto& entry : project.placements) {
    if (project.lesson_cards.at(entry.first).week_mode == u"pending") {
      fail("A hétválasztásra váró órakártya nem helyezhető el.");
    }
  }
}

}  // namespace zorvek::validation
