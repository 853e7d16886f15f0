/*
 * Scores a placement map against the principle indexes. One pass over the placements classifies
 * each card in its cell and files its lesson orders into maps keyed by profile, weekday, week and
 * class, teacher or subject. The judging steps then read those maps and turn gaps, uneven days,
 * crowded subjects and room changes into counters, penalty totals and charges per class or
 * teacher. Preview warnings are added to the same totals, and the last step sorts the lists and
 * hands the report out. The steps share the builder's members and depend on their order, because
 * some of them sort or deduplicate what later ones read.
 */
#include "application/checks/plan_quality_computation.h"

#include "application/checks/timetable_principles_classification.h"
#include "application/checks/timetable_principles_indexes.h"

#include <QVarLengthArray>

#include <algorithm>
#include <functional>
#include <tuple>

namespace zorvek::principles {

namespace {

using Indexes = PrincipleIndexes;

// The weeks of a card as indices 0 (A), 1 (B) and 2 (pending).
QVarLengthArray<int, 2> week_indices(std::uint8_t weeks) {
  // A card with both week bits yields 0 and 1, so whatever loops over the result counts such a
  // card once in each week.
  QVarLengthArray<int, 2> indices;
  if (weeks & WeekA) indices.append(0);
  if (weeks & WeekB) indices.append(1);
  if (weeks & WeekPending) indices.append(2);
  return indices;
}

// The running seed is shifted back into itself, so the order of the fields matters: weekday 1 with
// week 2 normally hashes differently from weekday 2 with week 1.
std::size_t combine(std::size_t seed, int value) {
  return seed ^ (std::hash<int>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// (profile, weekday, week, class or teacher)
struct DayKey {
  int profile;
  int weekday;
  int week;
  // A class number in class_days_ and room_sequences_, a teacher number in teacher_days_. The two
  // number ranges are separate, so a key is meaningful only in its own map.
  int entity;
  bool operator==(const DayKey&) const = default;
};
struct DayKeyHash {
  std::size_t operator()(const DayKey& key) const {
    return combine(combine(combine(std::hash<int>{}(key.profile), key.weekday), key.week), key.entity);
  }
};

// (profile, class, subject, weekday, week); the weekly units use weekday 0.
struct SubjectKey {
  int profile;
  int target;
  int subject;
  int weekday;
  int week;
  bool operator==(const SubjectKey&) const = default;
};
struct SubjectKeyHash {
  std::size_t operator()(const SubjectKey& key) const {
    return combine(combine(combine(combine(std::hash<int>{}(key.profile), key.target), key.subject), key.weekday),
                   key.week);
  }
};

// The lesson orders that one placed card covers, both ends included. The card number only breaks
// ties in the sort, and explicit_block takes no part in it.
struct Span {
  int first;
  int last;
  int card;
  bool explicit_block;
  bool operator<(const Span& other) const {
    return std::tie(first, last, card) < std::tie(other.first, other.last, other.card);
  }
};

// Two cards in the same period count as two lessons here, unlike in ClassDay, whose orders are
// reduced to distinct values.
struct SubjectCount {
  int lessons = 0;
  std::vector<Span> spans{};
};

// The orders are collected unsorted and with duplicates; gap_count later leaves them sorted and
// distinct in place.
struct ClassDay {
  std::vector<int> orders{};
  bool finishes_late = false;
};

// The order is the first one that the card covers. Ties fall back to the room, so the sequence
// does not depend on the order in which placements were visited.
struct RoomVisit {
  int order;
  QString room;
  bool operator<(const RoomVisit& other) const { return std::tie(order, room) < std::tie(other.order, other.room); }
};

// Charges per class or teacher number; a charged entity stays listed with 0 too.
class Charges {
 public:
  // A slot of -1 means "never charged", and max(slot, 0) clears that mark on the first charge. On
  // an empty object, add(3, 0) gives -1, -1, -1, 0, so only entity 3 is listed. The entity must
  // not be negative.
  void add(int entity, int amount) {
    if (entity >= static_cast<int>(amounts_.size())) amounts_.resize(static_cast<std::size_t>(entity) + 1, -1);
    int& slot = amounts_[static_cast<std::size_t>(entity)];
    slot = std::max(slot, 0) + amount;
  }
  std::vector<std::pair<QString, int>> by_id(const IdNumbers& numbers) const {
    std::vector<std::pair<QString, int>> pairs;
    for (std::size_t entity = 0; entity < amounts_.size(); ++entity) {
      if (amounts_[entity] >= 0) pairs.emplace_back(numbers.id(static_cast<int>(entity)), amounts_[entity]);
    }
    // Sorting by id makes the result independent of how the entities were numbered.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
  }

 private:
  std::vector<int> amounts_;
};

// Changes its argument: the orders come back sorted and distinct, and callers rely on that. For 3,
// 1, 4, 4, 6 the list becomes 1, 3, 4, 6 and the result is 6 - 1 + 1 - 4 = 2.
int gap_count(std::vector<int>& orders) {
  if (orders.empty()) return 0;
  std::sort(orders.begin(), orders.end());
  orders.erase(std::unique(orders.begin(), orders.end()), orders.end());
  return orders.back() - orders.front() + 1 - static_cast<int>(orders.size());
}

// Compares neighbours only, so the spans must be sorted. The spans 1-1, 2-3 and 4-4 give 2, while
// two parallel spans 1-1 followed by 2-2 give 1.
int adjacent_spans(const std::vector<Span>& sorted_spans) {
  int adjacent = 0;
  for (std::size_t index = 1; index < sorted_spans.size(); ++index) {
    adjacent += sorted_spans[index].first == sorted_spans[index - 1].last + 1;
  }
  return adjacent;
}

// The longest stretch of consecutive orders covered by the spans (each from first to last).
int longest_covered_run(const std::vector<Span>& sorted_spans) {
  int longest = 0;
  int run_first = 0;
  // Low enough that a first span starting at order 0 opens a run of its own.
  int run_last = -2;
  for (const Span& span : sorted_spans) {
    // Spans that touch or overlap extend the run, and only a real hole starts a new one. For 1-2,
    // 2-3 and 5-5 the runs are 1-3 and 5-5, so the result is 3.
    if (span.first > run_last + 1) {
      run_first = span.first;
      run_last = span.last;
    } else {
      // The maximum keeps a short span nested inside a longer one from shortening the run.
      run_last = std::max(run_last, span.last);
    }
    longest = std::max(longest, run_last - run_first + 1);
  }
  return longest;
}

bool contains_any(const QString& text, std::initializer_list<const char16_t*> parts) {
  return std::any_of(parts.begin(), parts.end(), [&text](const char16_t* part) { return text.contains(QStringView(part)); });
}

// Serves one build only: the maps and counters keep accumulating, and finish moves the report out.
class QualityBuilder {
 public:
  explicit QualityBuilder(const Indexes& indexes) : indexes_(indexes) {}

  TimetablePlanQuality build(const OrderedMap<QString, Placement>& placements, std::span<const CheckIssue> warnings) {
    // Must come before the subject judgements, whose daily cap is derived from these units.
    count_weekly_units();
    placed_ = indexes_.placed_by_card();
    for (const auto& [card_id, placement] : placements) measure_placement(card_id, placement);
    // Must come before judge_weekly_balance, which takes the number of orders as the day's load
    // and needs the duplicates gone.
    judge_class_days();
    judge_teacher_days();
    judge_weekly_balance();
    judge_subject_clustering();
    judge_core_distribution();
    judge_room_changes();
    for (const CheckIssue& warning : warnings) route_warning(warning);
    count_broken_units(placements);
    // Only presence in the map matters here: a card whose placement measure_placement skips still
    // counts as placed.
    for (const auto& [id, card] : indexes_.project.lesson_cards) {
      // Cards kept out of planning are not required, as the project summary counts them.
      if (card.planning_enabled && !placements.contains(id)) ++quality_.unplaced_required_lessons;
    }
    return finish();
  }

 private:
  const PrincipleProfile& profile_at(int number) const { return indexes_.profiles[static_cast<std::size_t>(number)]; }
  const PrincipleCard& card_at(int number) const { return indexes_.cards[static_cast<std::size_t>(number)]; }

  // Reads all cards of the indexes, placed or not, so the cap reflects the planned weekly amount
  // and not the current state of the map. Group cards and cards that are only pending add nothing.
  void count_weekly_units() {
    for (const PrincipleCard& card : indexes_.cards) {
      if (card.has_group || card.weeks == WeekPending) continue;
      for (const int week : week_indices(card.weeks)) {
        for (const int target : card.student_targets) {
          weekly_units_[{card.profile, target, card.subject, 0, week}] += card.record->duration_units;
        }
      }
    }
  }

  int daily_cap(const SubjectKey& key) const {
    const auto units = weekly_units_.find({key.profile, key.target, key.subject, 0, key.week});
    // A subject taught only by group or pending cards has no weekly units and falls back to one
    // lesson a day.
    if (units == weekly_units_.end()) return 1;
    const int days = profile_at(key.profile).active_day_count;
    // Division rounded up: 7 weekly units over 5 active days give (7 + 4) / 5 = 2 lessons a day,
    // and the result never drops below 1.
    return std::max(1, (units->second + days - 1) / days);
  }

  void measure_placement(const QString& card_id, const Placement& placement) {
    const PrincipleCard* card = indexes_.card(card_id);
    const TeachingDay* day = indexes_.project.teaching_days.find(placement.teaching_day_id);
    // A placement whose card, day or period cannot be found adds nothing to the quality, and
    // neither does one without a profile or a lesson row below.
    if (!card || !day || !indexes_.project.bell_periods.contains(placement.bell_period_id)) return;
    const PrincipleProfile* profile = indexes_.profile_of(*card);
    if (!profile) return;
    const auto row = profile->lesson_row_of_period.find(placement.bell_period_id);
    if (row == profile->lesson_row_of_period.end()) return;
    const auto column = profile->day_column.find(day->id);
    const GridCell target{.row = row->second, .column = column == profile->day_column.end() ? 0 : column->second};

    // The subject-run test reads the project's placements, looked up once for all cards.
    indexes_.fill_subject_run_context(card, profile, subject_run_, &placed_);
    const CandidatePrincipleEvaluation evaluation =
        classify_candidate(indexes_, card_id, target, profile->id, &subject_run_);
    // A forbidden placement counts as one violation, but its penalties and orders still enter the
    // totals below.
    if (!evaluation.allowed) {
      ++quality_.principle_mandatory_violations;
      if (evaluation.contradiction) quality_.contradiction_card_ids << card_id;
    }
    quality_.severe_deviations += evaluation.severe_deviations;
    quality_.student_penalty += evaluation.student_penalty;
    // For regular cards the same penalty is also shown under overlong_class_days; that field is a
    // breakdown and not an additional cost in student_penalty.
    if (card->regular) quality_.overlong_class_days += evaluation.student_penalty;
    // Each class carries the full penalty. With a penalty of 5 and two classes the total grows by
    // 5, but the charges grow by 10 together, so the charges need not sum to the total.
    for (const int class_number : card->student_targets) class_charges_.add(class_number, evaluation.student_penalty);
    if (evaluation.kind == u"emergency") quality_.emergency_card_ids << card_id;

    QVarLengthArray<int, 12> orders;
    indexes_.span_orders(*profile, placement.bell_period_id, card->record->duration_units, orders);
    bool finishes_late = false;
    if (!orders.isEmpty()) {
      const int latest = indexes_.recommended_latest_lesson(*card, profile);
      const int first = profile->span_position_of_period.at(placement.bell_period_id);
      for (qsizetype slot = 0; slot < orders.size(); ++slot) {
        // Tests each slot of the card, not just the first: with a latest lesson of 6, a card on
        // lessons 6 and 7 finishes late.
        finishes_late = finishes_late || profile->span_slots[static_cast<std::size_t>(first + slot)].lesson_number > latest;
      }
    }
    // Null pointers stand for a card without orders and are tested before use below. Otherwise
    // they point into orders, which must therefore stay unchanged until the loops end.
    const auto [lowest, highest] = orders.isEmpty() ? std::pair<const int*, const int*>{nullptr, nullptr}
                                                    : std::minmax_element(orders.begin(), orders.end());
    const int number = indexes_.number_of(*card);
    const int profile_number = card->profile;
    const bool block = card->core && indexes_.explicit_subject_block(*card);
    // A card of both weeks is filed under both, so one gap that it leaves in each week is counted
    // twice.
    for (const int week : week_indices(card->weeks)) {
      for (const int class_number : card->student_targets) {
        const SubjectKey key{profile_number, class_number, card->subject, day->weekday_key, week};
        SubjectCount& all = subject_counts_[key];
        all.lessons += static_cast<int>(orders.size());
        if (lowest) all.spans.push_back({*lowest, *highest, number, block});
        // Gaps, late starts and weekly loads of a class are judged from core cards alone, while
        // subject_counts_ and the room sequences take the other cards as well.
        if (card->core) {
          ClassDay& class_day = class_days_[{profile_number, day->weekday_key, week, class_number}];
          class_day.orders.insert(class_day.orders.end(), orders.begin(), orders.end());
          class_day.finishes_late = class_day.finishes_late || finishes_late;
          SubjectCount& core = core_subject_counts_[key];
          core.lessons += static_cast<int>(orders.size());
          if (lowest) core.spans.push_back({*lowest, *highest, number, block});
        }
        // A card without a room is recorded with an empty name, which judge_room_changes passes
        // over.
        if (lowest) {
          room_sequences_[{profile_number, day->weekday_key, week, class_number}].push_back(
              {*lowest, card->record->room_id.value_or(QString())});
        }
      }
      // The profile is part of the key, so a teacher's lessons in two profiles form two separate
      // days, and no gap is counted between them.
      for (const int teacher : card->teachers) {
        std::vector<int>& teacher_day = teacher_days_[{profile_number, day->weekday_key, week, teacher}];
        teacher_day.insert(teacher_day.end(), orders.begin(), orders.end());
      }
    }
  }

  void judge_class_days() {
    for (auto& [key, class_day] : class_days_) {
      if (class_day.finishes_late) ++quality_.late_finish_day_count;
      if (class_day.orders.empty()) continue;
      const PrincipleProfile& profile = profile_at(key.profile);
      // Must run before front() is read, since it sorts the orders. With orders 3 and 5, a first
      // regular order of 1 and a multiplier of 2, one gap costs 2 and two leading periods cost 4,
      // so the class is charged 6.
      const int raw_gaps = gap_count(class_day.orders);
      const int leading = std::max(0, class_day.orders.front() - profile.first_regular_lesson_order);
      if (raw_gaps > 0) {
        ++quality_.class_gap_day_count;
        quality_.class_gap_period_count += raw_gaps;
      }
      if (leading > 0) ++quality_.late_start_day_count;
      const int gap_cost = raw_gaps * profile.gap_multiplier;
      const int leading_cost = leading * profile.gap_multiplier;
      quality_.class_gaps += gap_cost;
      quality_.leading_empty_class_periods += leading_cost;
      quality_.student_penalty += gap_cost + leading_cost;
      class_charges_.add(key.entity, gap_cost + leading_cost);
    }
  }

  void judge_teacher_days() {
    for (auto& [key, orders] : teacher_days_) {
      const int gaps = gap_count(orders);
      if (gaps > 0) {
        ++quality_.teacher_gap_day_count;
        quality_.teacher_gap_period_count += gaps;
      }
      quality_.teacher_gaps += gaps;
      quality_.teacher_penalty += gaps;
      // A day without gaps is charged 0, which keeps the teacher in the report's list.
      teacher_charges_.add(key.entity, gaps);
    }
  }

  // Uneven daily loads over the profile's active weekdays: a spread of 1 is free, 2 costs
  // 10, and every further lesson 110 more.
  void judge_weekly_balance() {
    // (profile, week, class) → distinct lessons per weekday; class_days_ orders are distinct now.
    std::unordered_map<DayKey, std::vector<std::pair<int, int>>, DayKeyHash> loads;
    // Regroups the days by class and week, with weekday 0 as a filler in the key. A class without
    // any core card gets no entry and is not judged.
    for (const auto& [key, class_day] : class_days_) {
      loads[{key.profile, 0, key.week, key.entity}].emplace_back(key.weekday, static_cast<int>(class_day.orders.size()));
    }
    for (const auto& [key, by_weekday] : loads) {
      const std::vector<int>& weekdays = profile_at(key.profile).active_weekdays;
      if (weekdays.size() < 2) continue;
      int lightest = -1;
      int heaviest = 0;
      for (const int weekday : weekdays) {
        const auto found = std::find_if(by_weekday.begin(), by_weekday.end(),
                                        [weekday](const auto& load) { return load.first == weekday; });
        // An active weekday without core lessons counts as an empty day and so widens the spread.
        // Loads on weekdays that are not active are never looked up.
        const int load = found == by_weekday.end() ? 0 : found->second;
        lightest = lightest < 0 ? load : std::min(lightest, load);
        heaviest = std::max(heaviest, load);
      }
      const int spread = heaviest - lightest;
      // Daily loads of 6, 5, 4, 3 and 6 have a spread of 3 and cost 2 * 10 + 1 * 100 = 120.
      const int imbalance = std::max(0, spread - 1) * 10 + std::max(0, spread - 2) * 100;
      quality_.weekly_imbalance += imbalance;
      quality_.student_penalty += imbalance;
      class_charges_.add(key.entity, imbalance);
    }
  }

  // Leaves the spans sorted, which the run and distinct-span tests in judge_core_distribution
  // depend on. Three lessons at 2, 3 and 5 with a cap of 1 give (2 * 3 + 1 * 4) = 10 times the
  // multiplier.
  int crowding_cost(const SubjectKey& key, SubjectCount& count) const {
    std::sort(count.spans.begin(), count.spans.end());
    const int excess = std::max(0, count.lessons - daily_cap(key));
    return (excess * 3 + adjacent_spans(count.spans) * 4) * profile_at(key.profile).distribution_multiplier;
  }

  // Adds the crowding to the totals only. The classes get their charges from the core counts in
  // judge_core_distribution.
  void judge_subject_clustering() {
    for (auto& [key, count] : subject_counts_) {
      const int cost = crowding_cost(key, count);
      quality_.same_subject_clustering += cost;
      quality_.student_penalty += cost;
    }
  }

  // The class's own view of its subjects: three in a row outside explicit blocks, and a
  // second separate physical education lesson of the day.
  void judge_core_distribution() {
    for (auto& [key, count] : core_subject_counts_) {
      const int multiplier = profile_at(key.profile).distribution_multiplier;
      const int crowding = crowding_cost(key, count);
      const std::vector<Span>& spans = count.spans;
      // One span outside an explicit block is enough to have the whole day judged, blocks
      // included.
      const bool all_blocks = std::all_of(spans.begin(), spans.end(), [](const Span& span) { return span.explicit_block; });
      if (!spans.empty() && !all_blocks) {
        // Takes precedence over the test below: a day with such a run pays the fixed cost and is
        // not also counted as a mandatory violation.
        if (longest_covered_run(spans) >= 3) {
          quality_.same_subject_clustering += 12 * multiplier;
          quality_.student_penalty += 12 * multiplier;
          class_charges_.add(key.target, 12 * multiplier);
        } else if (indexes_.physical_education[static_cast<std::size_t>(key.subject)] && distinct_spans(spans) >= 2) {
          ++quality_.principle_mandatory_violations;
        }
      }
      // Charged to the class without touching the totals, because the core cards are also in
      // subject_counts_ and were costed there.
      class_charges_.add(key.target, crowding);
    }
  }

  // Ignores the card number, so parallel cards on the same periods count once. Equal spans must be
  // neighbours, which the sort ensures.
  static int distinct_spans(const std::vector<Span>& sorted_spans) {
    int distinct = 0;
    for (std::size_t index = 0; index < sorted_spans.size(); ++index) {
      distinct += index == 0 || sorted_spans[index].first != sorted_spans[index - 1].first ||
                  sorted_spans[index].last != sorted_spans[index - 1].last;
    }
    return distinct;
  }

  void judge_room_changes() {
    for (auto& [key, visits] : room_sequences_) {
      std::sort(visits.begin(), visits.end());
      const QString* previous = nullptr;
      for (const RoomVisit& visit : visits) {
        // Skipped without forgetting the last known room: A, none, A is no change, while A, none,
        // B is one.
        if (visit.room.isEmpty()) continue;
        if (previous && *previous != visit.room) {
          ++quality_.room_change_count;
          ++quality_.room_travel_penalty;
        }
        previous = &visit.room;
      }
    }
  }

  // The recommended-rule warnings of a preview join the measure that they are about.
  void route_warning(const CheckIssue& warning) {
    // Negative penalties are treated as 0, so a warning can never improve the quality.
    const int penalty = std::max(0, warning.quality_penalty);
    if (penalty == 0) return;
    const QString& type = warning.check_type;
    std::vector<const PrincipleCard*> cards;
    for (const QString& id : warning.lesson_card_ids) {
      if (const PrincipleCard* card = indexes_.card(id)) cards.push_back(card);
    }
    // The first matching branch wins, so the order of the tests matters:
    // teacher_daily_site_transitions_max lands here and not under the room and travel costs.
    if (type.startsWith(u"teacher_")) {
      quality_.teacher_gaps += penalty;
      quality_.teacher_penalty += penalty;
      std::vector<int> teachers;
      for (const PrincipleCard* card : cards) teachers.insert(teachers.end(), card->teachers.begin(), card->teachers.end());
      // The total grows once per warning, but every distinct teacher involved is charged in full.
      charge_each_distinct(teacher_charges_, teachers, penalty);
    } else if (contains_any(type, {u"room", u"site", u"travel"})) {
      quality_.room_travel_penalty += penalty;
    } else if (contains_any(type, {u"class_gap", u"student_gap"})) {
      quality_.class_gaps += penalty;
      quality_.student_penalty += penalty;
      std::vector<int> classes;
      for (const PrincipleCard* card : cards) {
        classes.insert(classes.end(), card->student_targets.begin(), card->student_targets.end());
      }
      charge_each_distinct(class_charges_, classes, penalty);
    } else if (contains_any(type, {u"leading_", u"late_start"})) {
      // Tested ahead of the next branch, whose broader "late_" would otherwise catch "late_start"
      // types.
      quality_.leading_empty_class_periods += penalty;
      quality_.student_penalty += penalty;
    } else if (contains_any(type, {u"daily_load", u"overlong", u"late_", u"isolated_late"})) {
      quality_.overlong_class_days += penalty;
      quality_.student_penalty += penalty;
    } else if (type.contains(u"subject_")) {
      quality_.same_subject_clustering += penalty;
      quality_.student_penalty += penalty;
    } else if (type.contains(u"weekly_distribution")) {
      quality_.weekly_imbalance += penalty;
      quality_.student_penalty += penalty;
    } else if (contains_any(type, {u"class_", u"student_"})) {
      // Catches what the narrower tests left over: class_daily_gaps_max does not contain
      // "class_gap" and ends up here, without a charge to single classes.
      quality_.class_gaps += penalty;
      quality_.student_penalty += penalty;
    } else {
      // Types such as consecutive_lessons_avoid match no test; their penalty stays out of both the
      // student and the teacher total.
      quality_.recommended_penalty += penalty;
    }
  }

  static void charge_each_distinct(Charges& charges, std::vector<int>& entities, int amount) {
    std::sort(entities.begin(), entities.end());
    entities.erase(std::unique(entities.begin(), entities.end()), entities.end());
    for (const int entity : entities) charges.add(entity, amount);
  }

  // A ready unit counts as broken when it is placed in part, or its cards do not start at
  // their offsets from one common anchor.
  void count_broken_units(const OrderedMap<QString, Placement>& placements) {
    for (const CompoundPlanningComponent& component : indexes_.graph().graph.components) {
      if (!component.ready()) continue;
      qsizetype placed = 0;
      for (const QString& id : component.card_ids) placed += placements.contains(id);
      // A unit that is not placed at all is not broken; its cards can only show up among the
      // unplaced lessons.
      if (placed == 0) continue;
      bool broken = placed < component.card_ids.size();
      std::optional<std::tuple<QString, std::optional<QString>, int>> anchor;
      // Runs only for fully placed units, so every lookup of a placement below succeeds.
      for (qsizetype index = 0; !broken && index < component.card_ids.size(); ++index) {
        const Placement& placement = placements.at(component.card_ids[index]);
        const auto order = indexes_.lesson_orders.find(placement.bell_period_id);
        if (order == indexes_.lesson_orders.end()) {
          broken = true;
          break;
        }
        // Subtracting the offset gives the order where the unit would start. Offsets 0 and 1 at
        // orders 3 and 4 both give 3; at orders 3 and 5 they give 3 and 4, so the unit is broken.
        // Day and teaching period must agree too.
        const std::tuple<QString, std::optional<QString>, int> own{
            placement.teaching_day_id, placement.teaching_period_id, order->second - component.start_offsets.value(index)};
        if (anchor && *anchor != own) broken = true;
        anchor = own;
      }
      quality_.broken_compound_units += broken;
    }
  }

  TimetablePlanQuality finish() {
    std::sort(quality_.contradiction_card_ids.begin(), quality_.contradiction_card_ids.end());
    std::sort(quality_.emergency_card_ids.begin(), quality_.emergency_card_ids.end());
    quality_.student_target_penalties = class_charges_.by_id(indexes_.classes);
    quality_.teacher_target_penalties = teacher_charges_.by_id(indexes_.teachers);
    for (const auto& [id, penalty] : quality_.student_target_penalties) quality_.student_minimax_penalty.push_back(penalty);
    // Descending, so that the worst class comes first and supplies the maximum below. Classes
    // charged 0 are in the list as well.
    std::sort(quality_.student_minimax_penalty.begin(), quality_.student_minimax_penalty.end(), std::greater<>());
    quality_.maximum_student_penalty =
        quality_.student_minimax_penalty.empty() ? 0 : quality_.student_minimax_penalty.front();
    return std::move(quality_);
  }

  const Indexes& indexes_;
  TimetablePlanQuality quality_{};
  // Filled once per build and passed to the subject-run test for each card, which saves repeating
  // the lookup.
  std::vector<const Placement*> placed_{};
  SubjectRunContext subject_run_{};
  std::unordered_map<SubjectKey, int, SubjectKeyHash> weekly_units_{};
  std::unordered_map<SubjectKey, SubjectCount, SubjectKeyHash> subject_counts_{};
  // The same counts as subject_counts_, restricted to core cards.
  std::unordered_map<SubjectKey, SubjectCount, SubjectKeyHash> core_subject_counts_{};
  std::unordered_map<DayKey, ClassDay, DayKeyHash> class_days_{};
  std::unordered_map<DayKey, std::vector<int>, DayKeyHash> teacher_days_{};
  std::unordered_map<DayKey, std::vector<RoomVisit>, DayKeyHash> room_sequences_{};
  Charges class_charges_{};
  Charges teacher_charges_{};
};

}  // namespace

TimetablePlanQuality plan_quality(const PrincipleIndexes& indexes, const OrderedMap<QString, Placement>& placements,
                                  std::span<const CheckIssue> preview_warnings) {
  return QualityBuilder(indexes).build(placements, preview_warnings);
}

}  // namespace zorvek::principles
