// The integrity of lesson structures, reported for any project it is given, so that a
// damaged or older project shows what is wrong.

#include "application/checks/structure_checks.h"

#include "application/checks/fact_issue.h"
#include "application/timetable/timetable_layout.h"
#include "domain/text_rules.h"
#include "domain/timetable_spans.h"

#include <QHash>

#include <algorithm>

namespace zorvek {
namespace {

const QString CATEGORY = QStringLiteral("Órastruktúra");

// The raw material of one issue, handed to structure_issue by every check below. Callers fill it
// with designated initialisers, which must follow the order of declaration, so a new field needs
// its place chosen with those calls in mind. A check that names no severity reports an error; the
// checks that only warn say so.
struct StructureFinding {
  QString check_type;
  QString severity = QStringLiteral("error");
  QString description;
  QString structure_id{};
  QStringList card_ids{};
  IssueMembers context{};
  QStringList placement_ids{};
  QStringList bell_period_ids{};
  std::optional<QString> rule_id{};
  QString start_time{};
  QString end_time{};
};

// Turns a finding into an issue. The fingerprint is built from the check type, the structure id,
// the sorted card ids and the context only. Rewording a description or changing a severity
// therefore leaves its input alone, while a changed context value, such as an actual weight going
// from 4 to 5, gives it a different one.
CheckIssue structure_issue(const StructureFinding& finding) {
  // Only the fingerprint gets the sorted copy, so cards listed as B, A or as A, B feed it the same
  // list. The issue itself keeps the caller's order in lesson_card_ids.
  QStringList sorted_cards = finding.card_ids;
  std::sort(sorted_cards.begin(), sorted_cards.end(), code_point_less);
  QStringList affected;
  // Empty ids are left out of the affected list, because a card-level finding such as multiple
  // membership carries no structure id.
  if (!finding.structure_id.isEmpty()) affected << finding.structure_id;
  for (const QString& card_id : finding.card_ids) {
    if (!card_id.isEmpty()) affected << card_id;
  }
  return CheckIssue{.fingerprint = issue_fingerprint(finding.check_type,
                                                     {{QStringLiteral("structure_id"), finding.structure_id},
                                                      {QStringLiteral("card_ids"), sorted_cards},
                                                      {QStringLiteral("context"), CanonicalData::map(finding.context)}}),
                    .check_type = finding.check_type,
                    .severity = finding.severity,
                    .category = CATEGORY,
                    .description = finding.description,
                    .affected_ids = affected,
                    .placement_ids = finding.placement_ids,
                    .lesson_card_ids = finding.card_ids,
                    .bell_period_ids = finding.bell_period_ids,
                    .rule_id = finding.rule_id,
                    .start_time = finding.start_time,
                    .end_time = finding.end_time};
}

// True only for a record that is present and switched off. An id that resolves to nothing gives
// false, so a dangling teacher or room reference does not raise the inactive-reference warning.
template <class Record>
bool exists_inactive(const OrderedMap<QString, Record>& records, const QString& id) {
  const Record* record = records.find(id);
  return record != nullptr && !record->active;
}

// The rows and ordered lesson slots of each profile, read once per check; a profile whose
// clock texts cannot be read has none.
class ProfileSlots {
 public:
  explicit ProfileSlots(const ProjectAggregate& project) : project_(project) {}

  // Reads the rows on the first request and keeps them. The returned reference points into rows_,
  // so a later call for another profile may invalidate it; lessons() fills a separate hash and
  // leaves it alone, which lets non_contiguous_issue hold both.
  const std::vector<TimetableRow>& rows(const QString& profile_id) {
    auto found = rows_.find(profile_id);
    if (found == rows_.end()) {
      // The empty list that stands in for an unreadable profile is stored as well, so the failed
      // read is not repeated for each block placed in that profile.
      found = rows_.insert(profile_id,
                           profile_timetable_rows(project_, profile_id).value_or(std::vector<TimetableRow>{}));
    }
    return *found;
  }

  const std::vector<BellPeriod>& lessons(const QString& profile_id) {
    auto found = lessons_.find(profile_id);
    if (found == lessons_.end()) {
      found = lessons_.insert(
          profile_id, ordered_profile_periods(project_, profile_id, true).value_or(std::vector<BellPeriod>{}));
    }
    return *found;
  }

 private:
  // Held by reference, so the project must outlive this object and stay unchanged while it is in
  // use; the cached lists are not refreshed.
  const ProjectAggregate& project_;
  QHash<QString, std::vector<TimetableRow>> rows_;
  QHash<QString, std::vector<BellPeriod>> lessons_;
};

// A block placed across a break or past the end of its profile.
std::optional<CheckIssue> non_contiguous_issue(const ProjectAggregate& project, ProfileSlots& profile_slots,
                                               const LessonStructureOccurrence& occurrence, const Placement& placement) {
  // A placement whose teaching day is missing goes on with an empty profile id. When no row
  // matches, nothing is resolved and the block is reported, since the caller passes only blocks
  // longer than one unit.
  const TeachingDay* day = project.teaching_days.find(placement.teaching_day_id);
  const QString profile_id = day ? day->schedule_profile_id : QString();
  const std::vector<TimetableRow>& rows = profile_slots.rows(profile_id);
  const auto start = std::find_if(rows.begin(), rows.end(),
                                  [&](const TimetableRow& row) { return row.period_id == placement.bell_period_id; });
  // Walks the physical rows from the starting period, breaks included, until the block's length is
  // used up or the rows end. With rows L1, break, L2 and a block of 2 starting at L1, this
  // collects L1 and the break. The cast to an unsigned size relies on a positive duration, which
  // the caller ensures.
  std::vector<TimetableRow> resolved;
  for (auto row = start; row != rows.end() && resolved.size() < static_cast<std::size_t>(occurrence.duration_units); ++row) {
    resolved.push_back(*row);
  }
  const bool continuous = resolved.size() == static_cast<std::size_t>(occurrence.duration_units) &&
                          std::all_of(resolved.begin(), resolved.end(), [](const TimetableRow& row) { return row.accepts_lessons(); });
  // A second reading of the same block, taken from the ordered lesson slots instead of the rows.
  // It is compared with the walked rows below.
  const std::vector<BellPeriod> occupied =
      occupied_from_ordered_lessons(profile_slots.lessons(profile_id), placement.bell_period_id, occurrence.duration_units);
  QStringList resolved_periods;
  for (const TimetableRow& row : resolved) {
    // Rows without a period add nothing here, so the list can be shorter than the rows walked.
    if (row.period_id) resolved_periods << *row.period_id;
  }
  QStringList occupied_periods;
  for (const BellPeriod& period : occupied) occupied_periods << period.id;
  // Both readings must agree: enough rows, all of them accepting lessons, and the same period ids
  // in the same order as the ordered lesson slots give. Checking the row count alone would let a
  // block that runs into a break pass.
  if (continuous && resolved_periods == occupied_periods) return std::nullopt;

  // Names the first walked row that takes no lessons. If there is none, the block ran out of rows
  // or the two period lists differ, and the general text is used: a block of 3 starting on the
  // second-last row, with both rows taking lessons, ends up there.
  const auto breaking = std::find_if(resolved.begin(), resolved.end(),
                                     [](const TimetableRow& row) { return !row.accepts_lessons(); });
  const QString label = breaking != resolved.end() ? breaking->label
                                                   : QStringLiteral("a profil vége vagy hiányzó köztes periódus");
  // The times span the rows actually walked, so the end may be that of a break. They stay empty
  // when the starting period was not found.
  return structure_issue(
      {.check_type = QStringLiteral("lesson_structure_non_contiguous_placement"),
       .description = QStringLiteral("A több idősávos blokk elhelyezése nem folytonos: %1 megszakítja a fizikai span-t.").arg(label),
       .structure_id = occurrence.structure_id,
       .card_ids = {occurrence.lesson_card_id},
       .context = {{QStringLiteral("occurrence_id"), occurrence.id},
                   {QStringLiteral("profile_id"), profile_id},
                   {QStringLiteral("expected_duration"), occurrence.duration_units},
                   {QStringLiteral("resolved_duration"), static_cast<int>(occupied.size())}},
       .placement_ids = {placement.id},
       .bell_period_ids = resolved_periods,
       .start_time = resolved.empty() ? QString() : resolved.front().start_time,
       .end_time = resolved.empty() ? QString() : resolved.back().end_time});
}

// Parallel and split-group structures need an active parallel rule whose every group has a
// matching lesson.
std::optional<CheckIssue> parallel_template_issue(const ProjectAggregate& project, const LessonStructure& structure,
                                                  const QStringList& card_ids,
                                                  const QHash<QString, std::vector<const LessonCard*>>& cards_by_group) {
  // Collects the cards that exist and their distinct groups. A missing card is skipped because the
  // occurrence pass has already reported it, and cards without a group add nothing to the group
  // list.
  std::vector<const LessonCard*> cards;
  QStringList groups;
  for (const QString& card_id : card_ids) {
    const LessonCard* card = project.lesson_cards.find(card_id);
    if (card == nullptr) continue;
    cards.push_back(card);
    if (card->group_id && !card->group_id->isEmpty() && !groups.contains(*card->group_id)) groups << *card->group_id;
  }
  // The groups go into the issue's context, which is part of the fingerprint, so their order must
  // not depend on the order of the cards.
  std::sort(groups.begin(), groups.end(), code_point_less);
  const QString title = QStringLiteral("lesson_structure_parallel_template_incomplete");
  // Decided before any rule is looked up, so a structure marked this way gets this one warning and
  // neither of the errors below.
  if (structure.preset_code.value_or(QString()).startsWith(u"unlinked:")) {
    return structure_issue({.check_type = title,
                            .severity = QStringLiteral("warning"),
                            .description = QStringLiteral("A kártyacsoport felhasználói döntéssel párhuzamos szabálykapcsolat nélkül készült."),
                            .structure_id = structure.id,
                            .card_ids = card_ids,
                            .context = {{QStringLiteral("explicit_unlinked"), true}}});
  }
  // Gathers inactive rules too, and one shared group is enough to match. If no card has a group,
  // nothing matches and the missing-rule error follows.
  std::vector<const TimetableRule*> matching;
  for (const auto& [id, rule] : project.timetable_rules) {
    if (rule.rule_type != u"parallel_groups_same_time") continue;
    if (std::any_of(groups.begin(), groups.end(), [&rule](const QString& group) { return rule.targets.groups.contains(group); })) {
      matching.push_back(&rule);
    }
  }
  // Sorting by id makes the choice repeatable: of R1 inactive, R2 active and R3 active, R2 is the
  // one judged. If all three were inactive, the issue would point to R1.
  std::sort(matching.begin(), matching.end(),
            [](const TimetableRule* a, const TimetableRule* b) { return code_point_less(a->id, b->id); });
  const auto active = std::find_if(matching.begin(), matching.end(), [](const TimetableRule* rule) { return rule->active; });
  if (active == matching.end()) {
    return structure_issue({.check_type = title,
                            .description = QStringLiteral("A párhuzamos sablon kötelező szabálykapcsolata hiányzik vagy inaktív."),
                            .structure_id = structure.id,
                            .card_ids = card_ids,
                            .context = {{QStringLiteral("expected_groups"), groups},
                                        {QStringLiteral("actual_groups"), QStringList()}},
                            .rule_id = matching.empty() ? std::nullopt : std::optional<QString>(matching.front()->id)});
  }
  const TimetableRule& rule = **active;
  // Each card is tried against every group of the rule, including groups that no card of the
  // structure has. Suppose the rule covers G1 and G2, card A is in G1 with 2 units, card B is in
  // G2 with 1 unit, and there are no others. A finds itself in G1 but nothing in G2, and B the
  // reverse, so the list is [G2, 2], [G1, 1].
  CanonicalData::List missing;
  for (const LessonCard* card : cards) {
    for (const QString& group_id : rule.targets.groups) {
      const auto& candidates = cards_by_group.value(group_id);
      const bool found = std::any_of(candidates.begin(), candidates.end(), [card](const LessonCard* other) {
        // A partner must agree in subject, length, week and period scope. Teachers and rooms are
        // not compared, since parallel groups may differ in them.
        return other->subject_id == card->subject_id && other->duration_units == card->duration_units &&
               other->week_mode == card->week_mode && other->period_scope_kind == card->period_scope_kind &&
               other->teaching_period_id == card->teaching_period_id;
      });
      if (!found) missing.push_back(CanonicalData(CanonicalData::List{group_id, card->duration_units}));
    }
  }
  if (missing.empty()) return std::nullopt;
  return structure_issue({.check_type = title,
                          .description = QStringLiteral("A párhuzamos sablon szabálykapcsolatából legalább egy aktív, kompatibilis kártyatag hiányzik."),
                          .structure_id = structure.id,
                          .card_ids = card_ids,
                          .context = {{QStringLiteral("expected_groups"), rule.targets.groups},
                                      {QStringLiteral("missing"), CanonicalData(std::move(missing))}},
                          .rule_id = rule.id});
}

}  // namespace

// Works in two passes. The first checks each occurrence on its own and indexes the occurrences by
// structure; the second walks the structures and judges their active occurrences together, using
// that index. Issues come out in the order found, not sorted. The indexes hold pointers into the
// project, so it must not change during the call.
std::vector<CheckIssue> structure_issues(const ProjectAggregate& project) {
  std::vector<CheckIssue> issues;
  QHash<QString, std::vector<const LessonStructureOccurrence*>> by_structure;
  QHash<QString, int> memberships;
  QStringList card_order;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    by_structure[occurrence.structure_id].push_back(&occurrence);
    // The count before the increment is 0 only at a card's first occurrence, so card_order lists
    // each card once in the order met. Occurrences for c1, c2, c1 give c1, c2 with counts 2 and 1.
    // The list is needed because a QHash has no stable order to report in.
    if (memberships[occurrence.lesson_card_id]++ == 0) card_order << occurrence.lesson_card_id;
    const QString& structure_id = occurrence.structure_id;
    const QStringList cards{occurrence.lesson_card_id};
    // The remaining card checks still run for such an occurrence. The second pass never reaches
    // it, because that pass starts from the structures that exist.
    if (!project.lesson_structures.contains(structure_id)) {
      issues.push_back(structure_issue({.check_type = QStringLiteral("lesson_structure_orphan_occurrence"),
                                        .description = QStringLiteral("Árva struktúra-alkalom található: a hivatkozott struktúra hiányzik."),
                                        .structure_id = structure_id,
                                        .card_ids = cards}));
    }
    const LessonCard* card = project.lesson_cards.find(occurrence.lesson_card_id);
    if (card == nullptr) {
      issues.push_back(structure_issue({.check_type = QStringLiteral("lesson_structure_missing_card"),
                                        .description = QStringLiteral("Az órastruktúra egyik alkalomkártyája hiányzik."),
                                        .structure_id = structure_id,
                                        .card_ids = cards}));
      // Everything below reads the card, so there is nothing more to check for this occurrence.
      continue;
    }
    // Lengths 1 to 12 are accepted, both ends included; 0 and 13 are reported. The comparison with
    // the card is separate, so one occurrence can raise both issues.
    if (occurrence.duration_units < 1 || occurrence.duration_units > 12) {
      issues.push_back(structure_issue({.check_type = QStringLiteral("lesson_structure_invalid_duration"),
                                        .description = QStringLiteral("Az órastruktúra egyik fizikai hossza érvénytelen."),
                                        .structure_id = structure_id,
                                        .card_ids = cards}));
    }
    if (occurrence.duration_units != card->duration_units ||
        card->weekly_weight_half_units != occurrence.weekly_weight_half_units) {
      issues.push_back(structure_issue({.check_type = QStringLiteral("lesson_structure_card_mismatch"),
                                        .description = QStringLiteral("Az alkalom és az órakártya fizikai hossza vagy heti súlya eltér."),
                                        .structure_id = structure_id,
                                        .card_ids = cards}));
    }
    const QStringList teachers = card->all_teacher_ids();
    const QStringList rooms = card->all_room_ids();
    if (std::any_of(teachers.begin(), teachers.end(), [&](const QString& teacher) { return exists_inactive(project.teachers, teacher); }) ||
        std::any_of(rooms.begin(), rooms.end(), [&](const QString& room) { return exists_inactive(project.rooms, room); })) {
      issues.push_back(structure_issue({.check_type = QStringLiteral("lesson_structure_inactive_reference"),
                                        .severity = QStringLiteral("warning"),
                                        .description = QStringLiteral("Az órastruktúra egyik alkalma inaktív erőforrásra hivatkozik."),
                                        .structure_id = structure_id,
                                        .card_ids = cards}));
    }
  }
  for (const QString& card_id : card_order) {
    if (memberships.value(card_id) < 2) continue;
    issues.push_back(structure_issue({.check_type = QStringLiteral("lesson_structure_card_multiple_membership"),
                                      .description = QStringLiteral("Egy órakártya több órastruktúrához tartozik."),
                                      .card_ids = {card_id}}));
  }

  // Covers every card with a group, not only those in a structure, so a matching lesson outside
  // the structure still satisfies the parallel rule.
  QHash<QString, std::vector<const LessonCard*>> cards_by_group;
  for (const auto& [id, card] : project.lesson_cards) {
    if (card.group_id) cards_by_group[*card.group_id].push_back(&card);
  }
  // One instance serves all structures, so a profile is read once however many blocks are placed
  // in it.
  ProfileSlots profile_slots(project);
  QHash<QString, int> lesson_slot_counts;
  for (const auto& [id, period] : project.bell_periods) {
    if (period.slot_type == u"lesson") ++lesson_slot_counts[period.schedule_profile_id];
  }
  for (const auto& [structure_id, structure] : project.lesson_structures) {
    // Only active occurrences count towards the order, the weight and the placement checks. A
    // structure with no occurrences at all gets an empty list and is reported as an orphan.
    std::vector<const LessonStructureOccurrence*> active;
    for (const LessonStructureOccurrence* occurrence : by_structure.value(structure_id)) {
      if (occurrence->active) active.push_back(occurrence);
    }
    if (active.empty()) {
      issues.push_back(structure_issue({.check_type = QStringLiteral("lesson_structure_orphan"),
                                        .description = QStringLiteral("Az órastruktúrához egyetlen aktív alkalom sem tartozik."),
                                        .structure_id = structure_id}));
      // Without this, an empty structure would also be measured against its required weight with a
      // sum of 0.
      continue;
    }
    QStringList card_ids;
    QSet<int> orders;
    bool duplicate_order = false;
    long long weight = 0;
    // Gathers the ids, the repeated orders and the total in one go. Orders 1, 2, 2 set the flag,
    // and however many repeats there are, one issue is raised for the structure.
    for (const LessonStructureOccurrence* occurrence : active) {
      card_ids << occurrence->lesson_card_id;
      if (orders.contains(occurrence->sort_order)) duplicate_order = true;
      orders.insert(occurrence->sort_order);
      weight += occurrence->weekly_weight_half_units;
    }
    if (duplicate_order) {
      issues.push_back(structure_issue({.check_type = QStringLiteral("lesson_structure_duplicate_order"),
                                        .description = QStringLiteral("Az órastruktúrában ismétlődő alkalomsorrend található."),
                                        .structure_id = structure_id,
                                        .card_ids = card_ids}));
    }
    // The sum must match exactly, too much being reported like too little: weights 2, 2 and 1 give
    // 5, which fails against a required 6. Both numbers go into the context.
    if (weight != structure.required_weekly_weight_half_units) {
      issues.push_back(structure_issue({.check_type = QStringLiteral("lesson_structure_sum_mismatch"),
                                        .description = QStringLiteral("Az órastruktúra összege nem egyezik az előírt heti óraszámmal."),
                                        .structure_id = structure_id,
                                        .card_ids = card_ids,
                                        .context = {{QStringLiteral("actual"), static_cast<qint64>(weight)},
                                                    {QStringLiteral("required"), structure.required_weekly_weight_half_units}}}));
    }
    for (const LessonStructureOccurrence* occurrence : active) {
      const LessonCard* card = project.lesson_cards.find(occurrence->lesson_card_id);
      if (card == nullptr) continue;
      const QString* branch_id = project.class_branch_assignments.find(card->class_id);
      const EducationBranch* branch = branch_id ? project.education_branches.find(*branch_id) : nullptr;
      // The profile here comes from the branch of the card's class, whereas the contiguity check
      // takes it from the day of the placement. With no branch found the count is 0, so a block of
      // any positive length is reported.
      const int lesson_slots = branch ? lesson_slot_counts.value(branch->schedule_profile_id) : 0;
      // Compares with the total number of lesson slots, not with the longest unbroken run. In a
      // profile with 6 lesson slots a block of 7 is reported and one of 6 passes, even if a break
      // divides them; that shows up only once the block is placed.
      if (occurrence->duration_units > lesson_slots) {
        issues.push_back(structure_issue({.check_type = QStringLiteral("lesson_structure_impossible_profile_length"),
                                          .description = QStringLiteral("A blokk a kiválasztott órarendi profilban fizikailag sehol nem fér el."),
                                          .structure_id = structure_id,
                                          .card_ids = {card->id}}));
      }
      const Placement* placement = project.placements.find(card->id);
      // A single unit cannot straddle a break, and an unplaced card has no position to judge.
      if (placement != nullptr && occurrence->duration_units > 1) {
        if (std::optional<CheckIssue> found = non_contiguous_issue(project, profile_slots, *occurrence, *placement)) issues.push_back(*found);
      }
    }
    // Runs once per structure after its occurrences, with the ids of the active ones, including
    // any whose card is missing.
    if (structure.template_code == u"parallel" || structure.template_code == u"split_group") {
      if (std::optional<CheckIssue> found = parallel_template_issue(project, structure, card_ids, cards_by_group)) {
        issues.push_back(*found);
      }
    }
  }
  return issues;
}

}  // namespace zorvek
