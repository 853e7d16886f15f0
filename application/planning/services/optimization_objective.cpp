/*
 * Turns a judged timetable into figures that can be ranked and reported. A placement map is put on
 * the workspace and judged there, then measured against the starting map: the differing cards are
 * grouped into units, weighted by preservation strength and turned into day and period steps, and
 * these join the plan-quality figures in one objective vector. The vector's key ranks proposals,
 * while the comparison metrics and the Hungarian message report the same tiers to the user. The
 * frame holds the lookups these measurements share, so it must exist before the first objective is
 * computed.
 */
#include "application/planning/services/optimization_objective.h"

#include "application/checks/check_service.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "fingerprints/stable_fingerprint.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

int count(const QStringList& ids) { return static_cast<int>(ids.size()); }

// The plan-quality figures that the objective vector and the comparison metrics both carry
// under the same names.
template <typename Figures>
Figures with_quality_figures(Figures figures, const TimetablePlanQuality& quality) {
  // Both figure structs must keep these field names, since the template assigns them by name; a
  // field missing from either one stops the build. Figures whose names or sources differ, such as
  // the unplaced count, are set by the callers instead.
  figures.broken_compound_units = quality.broken_compound_units;
  figures.class_gaps = quality.class_gaps;
  figures.leading_empty_class_periods = quality.leading_empty_class_periods;
  figures.overlong_class_days = quality.overlong_class_days;
  figures.same_subject_clustering = quality.same_subject_clustering;
  figures.weekly_imbalance = quality.weekly_imbalance;
  figures.teacher_gaps = quality.teacher_gaps;
  figures.severe_deviations = quality.severe_deviations;
  figures.student_quality_penalty = quality.student_penalty;
  figures.teacher_quality_penalty = quality.teacher_penalty;
  figures.room_travel_penalty = quality.room_travel_penalty;
  figures.recommended_penalty = quality.recommended_penalty;
  figures.student_minimax_penalty = quality.student_minimax_penalty;
  figures.maximum_student_penalty = quality.maximum_student_penalty;
  return figures;
}

// The ids of the records in the order of the key, each given its position.
template <class Record, class Less>
QHash<QString, int> positions(const OrderedMap<QString, Record>& records, Less less) {
  // Positions are consecutive from 0, so a distance counts steps between existing records, not
  // calendar days. With weekday keys 1, 2 and 5 the days get 0, 1 and 2, and the last two lie one
  // step apart.
  std::vector<const Record*> ordered;
  for (const auto& [id, record] : records) ordered.push_back(&record);
  std::sort(ordered.begin(), ordered.end(), [&](const Record* first, const Record* second) {
    return less(*first, *second);
  });
  QHash<QString, int> index;
  for (std::size_t position = 0; position < ordered.size(); ++position) {
    index.insert(ordered[position]->id, static_cast<int>(position));
  }
  return index;
}

}  // namespace

bool OptimizationObjectiveKey::operator<(const OptimizationObjectiveKey& other) const {
  // The arrays compare element by element, so the first differing tier decides: {0, 1, 9, …} ranks
  // before {0, 2, 0, …}.
  if (tiers != other.tiers) return tiers < other.tiers;
  // The start measured against itself has change {0, 0} and no tie-break texts. A proposal with
  // equal tiers therefore never ranks before it, not even when its changed cards all weigh 0,
  // because an empty list precedes a non-empty one.
  if (change != other.change) return change < other.change;
  return std::lexicographical_compare(stable_tie_break.begin(), stable_tie_break.end(),
                                      other.stable_tie_break.begin(), other.stable_tie_break.end(), code_point_less);
}

OptimizationObjectiveKey OptimizationObjectiveVector::key() const {
  // The order here is the ranking and differs from the field order of the struct: weekly imbalance
  // stands before overlong days. The tier list in improvement_message_hu follows the same order
  // and has to change with it.
  return {.tiers = {mandatory_violations, unplaced_count, broken_compound_units, class_gaps,
                    leading_empty_class_periods, weekly_imbalance, overlong_class_days, same_subject_clustering,
                    teacher_gaps, room_travel_penalty},
          .change = {changed_atomic_units, temporal_displacement},
          .stable_tie_break = stable_tie_break};
}

JudgedTimetable judge_timetable(PlanningWorkspace& workspace, const TimetablePrinciplesEvaluator& principles,
                                const OrderedMap<QString, Placement>& placements) {
  // The restore comes before both measurements, because the check takes the workspace's ordered
  // placements and the plan quality reads the project's own. Skipping it for equal maps saves
  // needless work on the workspace.
  if (!(workspace.project().placements == placements)) workspace.restore_placements(placements);
  JudgedTimetable judged{.placements = placements,
                         .check = workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements())};
  judged.quality = principles.plan_quality(placements, judged.check.warnings);
  return judged;
}

QStringList changed_placement_ids(const OrderedMap<QString, Placement>& before,
                                  const OrderedMap<QString, Placement>& after) {
  QStringList changed;
  // Maps that share storage hold the same content, so the comparison of all placements can be
  // skipped.
  if (before.shares_storage_with(after)) return changed;
  for (const auto& [id, placement] : before) {
    const Placement* proposed = after.find(id);
    // Catches both a removed card and one whose placement differs in some field, even if its day
    // and period are the same; such a card counts as changed but adds no displacement.
    if (proposed == nullptr || !(*proposed == placement)) changed.push_back(id);
  }
  for (const auto& [id, placement] : after) {
    // Cards present in both maps were settled by the first loop, so this one adds just the newly
    // placed ones.
    if (!before.contains(id)) changed.push_back(id);
  }
  return sorted_distinct(changed);
}

QHash<QString, QString> atomic_unit_ids(const MaterializedMovableScope& scope) {
  QHash<QString, QString> ids;
  for (const QStringList& unit : scope.atomic_units) {
    // The id depends on the card list alone, so the same list gives the same id in every run. If a
    // card stood in two units, the later insert would replace the earlier id.
    const QString id = stable_fingerprint(unit).left(16);
    for (const QString& card_id : unit) ids.insert(card_id, id);
  }
  return ids;
}

ObjectiveFrame::ObjectiveFrame(const ProjectAggregate& project, const MaterializedMovableScope& scope)
    : project_(project),
      unit_ids_(atomic_unit_ids(scope)),
      day_index_(positions(project.teaching_days,
                           [](const TeachingDay& first, const TeachingDay& second) {
                             // The id settles equal weekday keys, which makes the order total and
                             // the day index independent of how the sort treats ties.
                             if (first.weekday_key != second.weekday_key) return first.weekday_key < second.weekday_key;
                             return code_point_less(first.id, second.id);
                           })),
      period_index_(positions(project.bell_periods, [](const BellPeriod& first, const BellPeriod& second) {
        if (first.start_time != second.start_time) return code_point_less(first.start_time, second.start_time);
        return code_point_less(first.id, second.id);
      })) {}

// The fallback makes a card outside the units count as a unit of its own, both in the change
// budget and in the weighted sum.
QString ObjectiveFrame::unit_id(const QString& card_id) const { return unit_ids_.value(card_id, card_id); }

std::pair<int, int> ObjectiveFrame::position(const Placement& placement) const {
  // The default 0 is also the index of the first day or period, so an unknown id is measured as if
  // it stood there.
  return {day_index_.value(placement.teaching_day_id, 0), period_index_.value(placement.bell_period_id, 0)};
}

int ObjectiveFrame::preservation_weight(const QString& card_id) const {
  const LessonCard* card = project_.lesson_cards.find(card_id);
  // A missing card or profile gets the ordinary weight 1, so its move still costs something in the
  // change pair; just an explicit "off" makes it free.
  if (card == nullptr) return 1;
  const ScheduleProfile* profile = project_.schedule_profiles.find(card_profile_id(project_, *card));
  if (profile == nullptr) return 1;
  if (profile->placement_preservation_strength == u"off") return 0;
  return profile->placement_preservation_strength == u"strong" ? 3 : 1;
}

int ObjectiveFrame::distinct_unit_count(const QStringList& card_ids) const {
  // The count ignores preservation weights. Three changed cards, two of them in one unit, count 2,
  // and a unit whose profile is "off" still uses up budget.
  QSet<QString> units;
  for (const QString& id : card_ids) units.insert(unit_id(id));
  return static_cast<int>(units.size());
}

OptimizationObjectiveVector optimisation_objective(const ObjectiveFrame& frame,
                                                   const OrderedMap<QString, Placement>& before,
                                                   const JudgedTimetable& after) {
  const QStringList changed = changed_placement_ids(before, after.placements);
  // A unit weighs as much as its most strongly preserved changed card.
  std::map<QString, int> unit_weights;
  int displacement = 0;
  QStringList tie_break;
  for (const QString& id : changed) {
    const int weight = frame.preservation_weight(id);
    // A unit starts at 0 and rises to the largest weight among its changed cards. Weights 1 and 3
    // in one unit give 3, not 4, so moving linked cards together is charged once.
    int& unit_weight = unit_weights.try_emplace(frame.unit_id(id), 0).first->second;
    unit_weight = std::max(unit_weight, weight);
    const Placement* old_placement = before.find(id);
    const Placement* new_placement = after.placements.find(id);
    // A card that is newly placed or taken off has no distance to measure; it shows in the unit
    // weights and the tie-break text alone.
    if (old_placement && new_placement) {
      const auto [old_day, old_period] = frame.position(*old_placement);
      const auto [new_day, new_period] = frame.position(*new_placement);
      // A strongly preserved card moved by two days and one period adds 3 * (2 * 100 + 1) = 603.
      // One day outweighs any period shift as long as the period indexes differ by less than 100.
      // Displacement is summed per card, unlike the unit weights.
      displacement += weight * (std::abs(old_day - new_day) * 100 + std::abs(old_period - new_period));
    }
    // A removed card leaves both parts empty, as in "card::". Since changed is sorted by id, equal
    // proposals give equal lists.
    QString text = id + u':';
    if (new_placement) text += new_placement->teaching_day_id;
    text += u':';
    if (new_placement) text += new_placement->bell_period_id;
    tie_break.push_back(text);
  }
  int changed_units = 0;
  // A unit whose changed cards all weigh 0 adds nothing, so this sum can be 0 although placements
  // differ.
  for (const auto& [unit, weight] : unit_weights) changed_units += weight;

  const TimetablePlanQuality& quality = after.quality;
  return with_quality_figures(OptimizationObjectiveVector{.mandatory_violations = after.mandatory_violations(),
                                                          .placed_count = static_cast<int>(after.placements.size()),
                                                          .soft_quality_penalty = after.check.soft_quality_penalty(),
                                                          .changed_atomic_units = changed_units,
                                                          .temporal_displacement = displacement,
                                                          .unplaced_count = quality.unplaced_required_lessons,
                                                          .stable_tie_break = tie_break},
                              quality);
}

PlanningComparisonMetrics comparison_metrics(const JudgedTimetable& timetable, int changed_placements,
                                             int protected_placements) {
  const TimetablePlanQuality& quality = timetable.quality;
  const int placed = static_cast<int>(timetable.placements.size());
  // The outside-scope figure is not set and keeps its default 0. The change and protection counts
  // come from the caller, since one judged timetable cannot tell what it was compared with.
  return with_quality_figures(
      PlanningComparisonMetrics{.placed_count = placed,
                                .unplaced_count = quality.unplaced_required_lessons,
                                .mandatory_violations = timetable.mandatory_violations(),
                                .soft_quality_penalty = timetable.check.soft_quality_penalty(),
                                .changed_placements = changed_placements,
                                .protected_placements = protected_placements,
                                .emergency_placements = count(quality.emergency_card_ids),
                                .rule_contradictions = count(quality.contradiction_card_ids)},
      quality);
}

QString improvement_message_hu(const PlanningComparisonMetrics& before, const PlanningComparisonMetrics& after) {
  struct Tier {
    QString label;
    int PlanningComparisonMetrics::*metric;
  };
  // Member pointers let one loop read the same figure from both metrics. The rows mirror the ten
  // tiers of the ranking key, so the first difference that decided the ranking is also the first
  // one considered here.
  const Tier tiers[] = {
      {u"kötelező hibák"_s, &PlanningComparisonMetrics::mandatory_violations},
      {u"elhelyezetlen órák"_s, &PlanningComparisonMetrics::unplaced_count},
      {u"szétesett kapcsolt egységek"_s, &PlanningComparisonMetrics::broken_compound_units},
      {u"osztályok lyukasórái"_s, &PlanningComparisonMetrics::class_gaps},
      {u"tanítás előtti üres órák"_s, &PlanningComparisonMetrics::leading_empty_class_periods},
      {u"napi óraszámok egyenletessége"_s, &PlanningComparisonMetrics::weekly_imbalance},
      {u"túl hosszú tanítási napok"_s, &PlanningComparisonMetrics::overlong_class_days},
      {u"azonos tantárgy torlódása"_s, &PlanningComparisonMetrics::same_subject_clustering},
      {u"tanári lyukasórák"_s, &PlanningComparisonMetrics::teacher_gaps},
      {u"terem- és utazási terhelés"_s, &PlanningComparisonMetrics::room_travel_penalty},
  };
  QStringList fallen;
  for (const Tier& tier : tiers) {
    const int old_value = before.*tier.metric;
    const int new_value = after.*tier.metric;
    // Tiers that rose are left out: class gaps going from 5 to 3 are listed, while teacher gaps
    // going from 1 to 2 are not mentioned. The single arg call fills all three places at once, so
    // text inserted for one is not scanned for the others.
    if (new_value < old_value) fallen.push_back(u"%1: %2 → %3"_s.arg(tier.label, QString::number(old_value),
                                                                     QString::number(new_value)));
  }
  if (fallen.isEmpty()) return u"Javított terv készült indokolatlanul sok változtatás nélkül."_s;
  return u"Javított terv készült: "_s + fallen.join(u"; "_s) + u'.';
}

int scored_warning_count(const PlacementPreview& check) {
  // Warnings with a zero penalty are left out, so this can be lower than the number of warnings
  // shown.
  return static_cast<int>(std::count_if(check.warnings.begin(), check.warnings.end(),
                                        [](const CheckIssue& warning) { return warning.quality_penalty > 0; }));
}

}  // namespace zorvek
