#include "application/planning/services/final_validation_recovery.h"

#include "application/checks/check_service.h"
#include "application/checks/lesson_slot_order.h"
#include "application/checks/rule_scope.h"
#include "application/planning/engine/class_gap_window.h"
#include "application/planning/engine/ejection_take_backs.h"
#include "application/planning/engine/late_start_knock_on.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

class Recovery {
 public:
  Recovery(PlanningWorkspace& workspace, const std::vector<CheckIssue>& baseline_errors,
           const std::map<QString, Placement>& before_by_card, const std::vector<BatchPlacementItem>& items,
           const QStringList& unplaced_ids, const CompoundPlanningGraph& graph)
      : workspace_(workspace),
        baseline_(baseline_errors),
        before_(before_by_card),
        items_(items),
        unplaced_(unplaced_ids.begin(), unplaced_ids.end()),
        placements_(workspace.placements()),
        slot_order_(workspace.project(), false) {
    for (const BatchPlacementItem& item : items) active_.insert(item.lesson_id, item);
    for (const CompoundPlanningComponent& component : graph.components) {
      for (const QString& id : component.card_ids) unit_of_.insert(id, sorted_distinct(component.card_ids));
    }
  }

  FinalValidationOutcome run() {
    check();
    const int passes = std::max(1, static_cast<int>(active_.size()) + 1);
    for (int pass = 0; pass < passes && !introduced_.empty(); ++pass) {
      if (!roll_back_chosen_units()) break;
      check();
    }
    if (!introduced_.empty()) {
      const CheckIssue cause = introduced_.front();
      const QStringList named = named_cards(cause);
      for (const BatchPlacementItem& item : items_) {
        if (active_.contains(item.lesson_id)) roll_back(item.lesson_id, cause, named);
      }
      publish();
      check();
    }
    FinalValidationOutcome outcome{.after_placements = workspace_.ordered_placements(),
                                   .final_check = preview_,
                                   .introduced_errors = introduced_};
    for (const BatchPlacementItem& item : items_) {
      if (active_.contains(item.lesson_id)) outcome.retained_items.push_back(item);
    }
    for (const auto& [id, skip] : skips_) outcome.validation_skips.push_back(skip);
    std::sort(outcome.validation_skips.begin(), outcome.validation_skips.end(),
              [](const BatchPlacementSkip& a, const BatchPlacementSkip& b) {
                return code_point_less(a.lesson_id, b.lesson_id);
              });
    return outcome;
  }

 private:
  void check() {
    preview_ = workspace_.checks().evaluate_placement_snapshot(workspace_.ordered_placements());
    introduced_.clear();
    // The plan is judged whole: its daily minimums count, as they do in the full check.
    for (CheckIssue& issue :
         workspace_.checks().introduced_or_worsened_issues(baseline_, preview_.errors, DailyMinimum::Judged)) {
      if (issue.severity == u"error") introduced_.push_back(std::move(issue));
    }
  }

  // The issue's cards, the cards whose current placement it names, or else its affected
  // ids that are cards still planned.
  QStringList named_cards(const CheckIssue& issue) const {
    QSet<QString> named(issue.lesson_card_ids.begin(), issue.lesson_card_ids.end());
    if (!issue.placement_ids.isEmpty()) {
      const QSet<QString> placement_ids(issue.placement_ids.begin(), issue.placement_ids.end());
      for (const auto& [card_id, placement] : workspace_.project().placements) {
        if (placement_ids.contains(placement.id)) named.insert(card_id);
      }
    }
    if (named.isEmpty()) {
      for (const QString& id : issue.affected_ids) {
        if (active_.contains(id)) named.insert(id);
      }
    }
    return sorted_distinct(QStringList(named.begin(), named.end()));
  }

  QStringList unit_of(const QString& card_id) const { return unit_of_.value(card_id, QStringList{card_id}); }

  // A students' day over its gap limit loses the planned lessons outside its cheapest lawful
  // stretch, each with its linked unit: taking back one lesson at a time from the start of the
  // day opens a late start or a hole in the next pass, and the day goes lesson by lesson.
  QStringList gap_take_backs(const CheckIssue& issue, const QStringList& leaving_already) const {
    const QSet<QString> removable(active_.keyBegin(), active_.keyEnd());
    const RemovalCost unit_cost = [this](const QString& id) {
      const auto [fresh, planned] = unit_key(unit_of(id));
      return fresh + planned;
    };
    // Keeping the later lessons makes a late start that the next pass takes back whole,
    // weighed with what the pass takes back already.
    const LateStartKnockOn late_starts(workspace_);
    const auto cost_of = [&](const QStringList& ids) {
      QStringList units;
      for (const QString& id : ids) units += unit_of(id);
      const auto [fresh, planned] = unit_key(sorted_distinct(units));
      return fresh + planned;
    };
    const int late_already = cost_of(late_starts.taken_back(leaving_already));
    const LeavingCost leaving_cost = [&](const QStringList& leaving) {
      QStringList units = leaving_already;
      for (const QString& id : leaving) units += unit_of(id);
      return cost_of(late_starts.taken_back(units)) - late_already;
    };
    QStringList cards;
    for (const QString& id :
         cards_outside_gap_window(workspace_.project(), slot_order_, issue, removable, unit_cost, leaving_cost)) {
      if (active_.contains(id)) cards += unit_of(id);
    }
    return sorted_distinct(cards);
  }

  // A week over a days limit loses the planned lessons of its lightest days, each with its
  // linked unit: one lesson a pass would empty its heaviest days as well.
  QStringList surplus_day_units(const CheckIssue& issue, const QStringList& named) const {
    QStringList cards;
    for (const QString& id : surplus_day_take_backs(issue, named, workspace_.project().placements,
                                                    [this](const QString& card) { return active_.contains(card); })) {
      cards += unit_of(id);
    }
    return sorted_distinct(cards);
  }

  // An error that names no planned card was still made by the run, which moved or placed a
  // lesson of a teacher, class, group or room the error concerns (a teacher's day left under
  // her minimum by a lesson the run took elsewhere): those of the run's cards leave, not the
  // whole plan.
  QStringList entity_take_backs(const CheckIssue& issue) const {
    // A students' finding names its partition ("class:" or "group:" and the id); a finding on
    // a group's students concerns its class's lessons as well.
    QSet<QString> entities;
    for (const QString& partition : issue.affected_ids) {
      const QString id = partition_member_id(partition);
      entities.insert(id);
      if (const Group* group = workspace_.project().groups.find(id)) entities.insert(group->class_id);
    }
    if (entities.isEmpty()) return {};
    const auto concerns = [&](const QStringList& ids) {
      return std::any_of(ids.begin(), ids.end(), [&](const QString& id) { return entities.contains(id); });
    };
    QStringList cards;
    for (auto item = active_.constBegin(); item != active_.constEnd(); ++item) {
      const LessonCard* card = workspace_.project().lesson_cards.find(item.key());
      if (card == nullptr) continue;
      if (concerns(card->all_teacher_ids()) || concerns(card->all_class_ids()) ||
          (card->group_id && entities.contains(*card->group_id)) || concerns(card->room_ids)) {
        cards += unit_of(item.key());
      }
    }
    return sorted_distinct(cards);
  }

  // (newly placed cards a rollback would lose, cards with an item, the card ids).
  std::tuple<int, int> unit_key(const QStringList& unit) const {
    int fresh = 0;
    int planned = 0;
    for (const QString& id : unit) {
      if (!active_.contains(id)) continue;
      ++planned;
      if (unplaced_.contains(id)) ++fresh;
    }
    return std::make_tuple(fresh, planned);
  }

  bool unit_less(const QStringList& a, const QStringList& b) const {
    const auto key_a = unit_key(a);
    const auto key_b = unit_key(b);
    if (key_a != key_b) return key_a < key_b;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), code_point_less);
  }

  // One pass: every introduced error chooses the cheapest planned unit it names; the chosen
  // units go back together. False when nothing was taken back.
  bool roll_back_chosen_units() {
    struct Choice {
      QStringList unit;
      CheckIssue cause;
      QStringList named;
    };
    std::vector<Choice> choices;
    QStringList chosen;
    for (const CheckIssue& issue : introduced_) {
      const QStringList named = named_cards(issue);
      if (issue.check_type == CLASS_GAP_CHECK_TYPE || counts_days_over_limit(issue.check_type)) {
        const QStringList fewest = issue.check_type == CLASS_GAP_CHECK_TYPE ? gap_take_backs(issue, chosen)
                                                                            : surplus_day_units(issue, named);
        chosen += fewest;
        if (!fewest.isEmpty()) {
          choices.push_back({fewest, issue, named});
          continue;
        }
      }
      std::optional<QStringList> best;
      for (const QString& id : named) {
        if (!active_.contains(id)) continue;
        const QStringList unit = unit_of(id);
        if (!best || unit_less(unit, *best)) best = unit;
      }
      if (best) {
        chosen += *best;
        choices.push_back({*best, issue, named});
      } else if (const QStringList around = entity_take_backs(issue); !around.isEmpty()) {
        choices.push_back({around, issue, around});
      }
    }
    if (choices.empty()) return false;
    QSet<QString> rolled;
    for (const Choice& choice : choices) {
      for (const QString& id : choice.unit) {
        if (rolled.contains(id)) continue;
        rolled.insert(id);
        roll_back(id, choice.cause, choice.named);
      }
    }
    if (rolled.isEmpty()) return false;
    publish();
    return true;
  }

  void roll_back(const QString& card_id, const CheckIssue& cause, const QStringList& named) {
    const auto before = before_.find(card_id);
    if (before != before_.end()) {
      placements_.insert_or_assign(card_id, before->second);
    } else {
      placements_.erase(card_id);
    }
    changed_ = true;
    const auto item = active_.constFind(card_id);
    if (item == active_.constEnd()) return;
    const QString profile = item->profile_id;
    active_.erase(item);
    if (!unplaced_.contains(card_id) || skips_.contains(card_id)) return;
    const QString reason = cause.description.trimmed();
    QStringList rules;
    if (cause.rule_id && !cause.rule_id->isEmpty()) rules.push_back(*cause.rule_id);
    for (const QString& id : cause.related_rule_ids) {
      if (!id.isEmpty()) rules.push_back(id);
    }
    QStringList related = named;
    related.removeAll(card_id);
    skips_.emplace(card_id,
                   BatchPlacementSkip{
                       .lesson_id = card_id,
                       .profile_id = profile,
                       .reason = reason.isEmpty() ? u"A végső ellenőrzés ütközést talált ennél az óránál."_s : reason,
                       .reason_code = u"final_validation_conflict"_s,
                       .title = u"A végső ellenőrzés ütközést talált"_s,
                       .guidance = final_validation_guidance(cause),
                       .detail = final_validation_detail(workspace_.project(), cause),
                       .related_rule_ids = sorted_distinct(rules),
                       .related_lesson_ids = sorted_distinct(related)});
  }

  // Writes the rolled-back placements into the workspace at once (one rebuild per pass).
  void publish() {
    if (!changed_) return;
    workspace_.restore_placements(placements_);
    changed_ = false;
  }

 private:
  PlanningWorkspace& workspace_;
  const std::vector<CheckIssue>& baseline_;
  const std::map<QString, Placement>& before_;
  const std::vector<BatchPlacementItem>& items_;
  const QSet<QString> unplaced_;
  OrderedMap<QString, Placement> placements_;
  const LessonSlotOrder slot_order_;
  QHash<QString, BatchPlacementItem> active_;
  QHash<QString, QStringList> unit_of_;
  std::map<QString, BatchPlacementSkip> skips_;
  bool changed_ = false;
  PlacementPreview preview_;
  std::vector<CheckIssue> introduced_;
};

}  // namespace

FinalValidationOutcome recover_final_validation_conflicts(PlanningWorkspace& workspace,
                                                          const std::vector<CheckIssue>& baseline_errors,
                                                          const std::map<QString, Placement>& before_by_card,
                                                          const std::vector<BatchPlacementItem>& items,
                                                          const QStringList& unplaced_ids,
                                                          const CompoundPlanningGraph& compound_graph) {
  Recovery recovery(workspace, baseline_errors, before_by_card, items, unplaced_ids, compound_graph);
  return recovery.run();
}

}  // namespace zorvek
