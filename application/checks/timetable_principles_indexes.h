#pragma once

// The evaluator's precomputed indexes, shared by the files that implement it. Nothing here
// depends on placements.

#include "application/checks/compound_planning_graph.h"
#include "domain/ordered_map.h"
#include "domain/project_aggregate.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zorvek {

struct SubjectRunContext;

// Small dense numbers for the ids that the measures group by.
class IdNumbers {
 public:
  int number(const QString& id) {
    const auto [it, added] = numbers_.try_emplace(id, static_cast<int>(ids_.size()));
    if (added) ids_.push_back(id);
    return it->second;
  }
  std::optional<int> find(const QString& id) const {
    const auto it = numbers_.find(id);
    return it == numbers_.end() ? std::nullopt : std::optional<int>(it->second);
  }
  const QString& id(int number) const { return ids_[static_cast<std::size_t>(number)]; }
  int size() const { return static_cast<int>(ids_.size()); }

 private:
  std::unordered_map<QString, int, IdHash> numbers_;
  std::vector<QString> ids_;
};

// Effective weeks as bits: "every" is A and B.
enum WeekBit : std::uint8_t { WeekA = 1, WeekB = 2, WeekPending = 4 };
std::uint8_t week_bits(const QString& week_mode);

struct PrincipleRow {
  bool lesson = false;  // accepts lessons
  QString period_id{};
  int lesson_order = -1;
  int span_position = -1;  // position among the profile's lesson slots in span order
  int lesson_number = 0;
  bool zero = false;
  QString start_time{};
};

struct SpanSlot {
  int lesson_order = -1;
  int lesson_number = 0;
  QString end_time{};
};

struct PrincipleProfile {
  QString id{};
  const ScheduleProfile* record = nullptr;  // null for a profile that is not in the project
  std::vector<QString> day_ids{};           // active days by weekday key, sort order, id
  std::vector<int> day_weekdays{};
  std::unordered_map<QString, int, IdHash> day_column{};
  std::vector<PrincipleRow> rows{};
  std::unordered_map<QString, int, IdHash> lesson_row_of_period{};
  // The lesson slots in the order in which spans are expanded.
  std::vector<SpanSlot> span_slots{};
  std::unordered_map<QString, int, IdHash> span_position_of_period{};
  // Start times of the lesson slots by lesson order.
  std::vector<QString> lesson_start_times{};
  int first_regular_lesson_order = 0;
  std::optional<QString> afternoon_start_time{};
  std::vector<int> active_weekdays{};  // distinct, ascending
  int active_day_count = 1;
  int gap_multiplier = 3;
  int distribution_multiplier = 1;
};

struct PrincipleCard {
  QString id{};
  const LessonCard* record = nullptr;
  int profile = -1;
  int subject = -1;
  std::optional<int> grade{};
  QString activity_type = QStringLiteral("normal");
  bool regular = true;
  bool core = false;
  bool has_group = false;
  bool structural_block = false;  // longer than one slot, or a "block" structure
  bool explicit_allows_zero = false;
  bool explicit_only_zero = false;
  std::uint8_t weeks = 0;
  QStringList student_target_ids{};
  std::vector<int> student_targets{};  // class numbers, in the order of the ids above
  std::vector<int> teachers{};         // distinct teacher numbers
  // The largest buffer of the after-source policies that apply, or -1 when none does.
  int after_source_buffer = -1;
  std::vector<int> source_classes{};  // of the card's group, for the waiting measure
};

// What the compound planning graph tells the principles; compiled once, on first use.
struct PrincipleGraphFacts {
  CompoundPlanningGraph graph{};
  std::unordered_set<std::uint64_t> parallel_pairs{};  // card numbers, smaller first
  std::vector<char> in_consecutive_unit{};             // by card number
};

struct PrincipleIndexes {
  explicit PrincipleIndexes(const ProjectAggregate& project);

  const ProjectAggregate& project;
  std::vector<PrincipleProfile> profiles{};
  std::unordered_map<QString, int, IdHash> profile_numbers{};
  std::vector<PrincipleCard> cards{};
  std::unordered_map<QString, int, IdHash> card_numbers{};
  std::unordered_map<QString, int, IdHash> lesson_orders{};  // bell period id → lesson order
  IdNumbers classes{};
  IdNumbers subjects{};
  IdNumbers teachers{};
  std::vector<char> physical_education{};          // by subject number
  std::vector<std::vector<int>> cards_by_subject{};  // card numbers
  // Cards without a group by their primary class, for the waiting measure.
  std::vector<std::vector<int>> class_lessons{};
  QSet<QString> core_ids{};
  std::array<QString, 25> latest_lesson_reasons{};  // by recommended latest lesson

  const PrincipleCard* card(const QString& id) const {
    const auto it = card_numbers.find(id);
    return it == card_numbers.end() ? nullptr : &cards[static_cast<std::size_t>(it->second)];
  }
  const PrincipleProfile* profile(const QString& id) const {
    const auto it = profile_numbers.find(id);
    return it == profile_numbers.end() ? nullptr : &profiles[static_cast<std::size_t>(it->second)];
  }
  const PrincipleProfile* profile_of(const PrincipleCard& card) const {
    return card.profile < 0 ? nullptr : &profiles[static_cast<std::size_t>(card.profile)];
  }
  int number_of(const PrincipleCard& card) const { return static_cast<int>(&card - cards.data()); }

  int recommended_latest_lesson(const PrincipleCard& card, const PrincipleProfile* profile) const;
  bool explicit_subject_block(const PrincipleCard& card) const;
  bool parallel_pair(int first_card, int second_card) const;
  // The lesson orders of the slots a card of `duration` occupies from the period, in order;
  // empty when the span does not fit.
  void span_orders(const PrincipleProfile& profile, const QString& period_id, int duration,
                   QVarLengthArray<int, 12>& orders) const;
  // Refills the context of the card in the profile from the project's placements, or from
  // `placed` (the project's placement of every card by card number) when given; the cards in
  // `absent` count as not placed.
  void fill_subject_run_context(const PrincipleCard* card, const PrincipleProfile* profile, SubjectRunContext& context,
                                const std::vector<const Placement*>* placed = nullptr,
                                const QSet<QString>* absent = nullptr) const;
  std::vector<const Placement*> placed_by_card() const;

  const PrincipleGraphFacts& graph() const;

 private:
  mutable std::once_flag graph_once_;
  mutable std::unique_ptr<PrincipleGraphFacts> graph_;
};

// The placed lessons of one card's subject that share a class and a week with it.
struct SubjectRunContext {
  struct Entry {
    QVarLengthArray<int, 12> orders{};  // sorted, distinct
    bool explicit_block = false;
    bool parallel_partner = false;
  };
  const PrincipleProfile* profile = nullptr;
  bool eligible = false;
  bool candidate_block = false;
  std::vector<std::vector<Entry>> entries_by_column{};
};

}  // namespace zorvek
