#include "application/planning/engine/incremental_planner.h"

#include "application/checks/compound_planning_graph.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/planning/engine/deferred_by_profile.h"
#include "application/planning/engine/finishing_phases.h"
#include "application/planning/engine/frontier_search.h"
#include "application/planning/engine/no_target_explanations.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Rounds of placing what is left by ejection chains, mending the rules judged on the whole
// plan and the authoritative check.
constexpr int MENDING_ROUNDS = 8;
// Rounds that end with as many cards as they began with, and still another round follows: the
// walk after the chains starts from another timetable or seed each time, and a card placed is
// worth more than the quality phases would make of the time.
constexpr int STALLED_ROUNDS = 2;
// The share of a quick run's time that its construction phases may take. Their card-by-card
// previews are the slowest way to place a large school, and on a loaded machine they would
// take the whole budget; what they leave, the ejection chains over the compiled problem place
// far faster, and the walk after the chains needs the rest of the time to mend the students'
// days and the teachers' day limits before the check takes lessons back for them.
constexpr double QUICK_CONSTRUCTION_TIME_SHARE = 0.4;
// The most cards left out that the exact neighbourhood repair takes on between the rounds.
constexpr int EXACT_REPAIR_MOST_CARDS = 10;

PlanningDeferral search_limit_deferral(const QString& lesson_id, const QString& profile_id, const QString& reason,
                                       const QString& title) {
  return {.lesson_id = lesson_id,
          .profile_id = profile_id,
          .reason_code = u"search_limit"_s,
          .reason = reason,
          .title = title};
}

}  // namespace

IncrementalPlanOutcome IncrementalPlacementPlanner::run(const QStringList& lesson_ids) {
  const ProjectAggregate& project = session_.project();
  const QStringList requested = sorted_distinct(lesson_ids);
  ConstructionState state{.total = static_cast<int>(requested.size())};
  if (strategy_.identifier == u"quick" && options_.remaining_time_s) {
    if (const std::optional<double> remaining = options_.remaining_time_s()) {
      construction_end_ = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(*remaining * QUICK_CONSTRUCTION_TIME_SHARE));
    }
  }
  std::map<QString, QStringList> cards_by_profile;
  std::map<QString, GroupSchedulingIntent> intents;
  DeferredByProfile deferred_by_profile;
  bool pre_pass_deferred = false;

  // Pre-pass: sort out what cannot be planned at all.
  for (const QString& id : requested) {
    if (stop_requested()) break;
    const LessonCard* card = project.lesson_cards.find(id);
    if (card == nullptr || card->is_locked) {
      state.completed.insert(id);
      continue;
    }
    const QString profile = card_profile_id(project, *card);
    const auto defer = [&](PlanningDeferral deferral) {
      state.deferrals.push_back(std::move(deferral));
      state.completed.insert(id);
      pre_pass_deferred = true;
    };
    if (!project.schedule_profiles.contains(profile)) {
      defer({.lesson_id = id,
             .profile_id = profile,
             .reason_code = u"profile_missing"_s,
             .reason = u"Nincs használható órarendi profil-hozzárendelés."_s,
             .title = u"Hiányzó órarendi profil"_s});
      continue;
    }
    if (card->week_mode == u"pending") {
      defer({.lesson_id = id,
             .profile_id = profile,
             .reason_code = u"pending_week"_s,
             .reason = u"Az A vagy B hét kiválasztása szükséges."_s,
             .title = u"Az A/B hét még nincs eldöntve"_s});
      continue;
    }
    if (card->group_id) {
      auto intent = intents.find(*card->group_id);
      if (intent == intents.end()) {
        intent = intents
                     .emplace(*card->group_id,
                              compile_group_scheduling_intent(project, *card->group_id, session_.active_rules()))
                     .first;
      }
      if (!intent->second.automatic_allowed()) {
        const bool invalid = intent->second.automation_class == u"invalid";
        const GroupSchedulingReason* primary = intent->second.primary_reason();
        const QString structure =
            intent->second.template_codes.isEmpty()
                ? u"Nincs kiválasztott óraszerkezet"_s
                : u"Óraszerkezet: "_s + intent->second.template_codes.join(u", "_s);
        defer({.lesson_id = id,
               .profile_id = profile,
               .reason_code = invalid ? u"group_scheduling_invalid"_s : u"group_requires_manual"_s,
               .reason = primary != nullptr && !primary->message_hu.isEmpty()
                             ? primary->message_hu
                             : u"Ehhez a csoportos foglalkozáshoz nincs megadva, mikor helyezheti el automatikusan a "
                               u"rendszer."_s,
               .title = invalid ? u"Hibás csoportütemezési beállítás"_s
                                : u"A csoport elhelyezési módja nincs beállítva"_s,
               .guidance = invalid ? u"Javítsd a csoport forrásadatait vagy az ellentmondó szabályokat."_s
                                   : u"Válaszd ki, hogy normál tanóraként, megadott időpontokban vagy a tanórák után "
                                     u"kerüljön az órarendbe."_s,
               .detail = u"Foglalkozás típusa: "_s + intent->second.declared_type + u" · "_s + structure});
        continue;
      }
    }
    cards_by_profile[profile].push_back(id);
  }
  report(static_cast<int>(state.completed.size()), state.total, u"Órarendi adatok előkészítése"_s);

  QStringList profile_order;
  for (const auto& [profile, cards] : cards_by_profile) profile_order.push_back(profile);
  std::sort(profile_order.begin(), profile_order.end(), [&](const QString& a, const QString& b) {
    const ScheduleProfile& pa = project.schedule_profiles.at(a);
    const ScheduleProfile& pb = project.schedule_profiles.at(b);
    const auto key = [](const ScheduleProfile& profile) {
      return std::make_tuple(profile.sort_order, profile.name.toCaseFolded());
    };
    if (key(pa) != key(pb)) return key(pa) < key(pb);
    return code_point_less(a, b);
  });
  const CompoundPlanningGraph& graph = principles_.compound_graph();
  QSet<QString> schedulable;
  QHash<QString, QString> profile_of;
  for (const auto& [profile, cards] : cards_by_profile) {
    for (const QString& id : cards) {
      schedulable.insert(id);
      profile_of.insert(id, profile);
    }
  }
  QHash<QString, const CompoundPlanningComponent*> component_of;
  for (const CompoundPlanningComponent& component : graph.components) {
    for (const QString& id : component.card_ids) component_of.insert(id, &component);
  }
  QSet<QString> terminal;
  for (const QString& id : schedulable) {
    if (!card_is_terminal_activity(project, project.lesson_cards.find(id))) continue;
    terminal.insert(id);
    if (const CompoundPlanningComponent* component = component_of.value(id)) {
      for (const QString& member : component->card_ids) {
        if (schedulable.contains(member)) terminal.insert(member);
      }
    }
  }
  if (pre_pass_deferred) {
    report(static_cast<int>(state.completed.size()), state.total, u"A használható órák elhelyezése folytatódik"_s);
  }
  const QStringList schedulable_ids = sorted_distinct(QStringList(schedulable.begin(), schedulable.end()));
  FinishingRun finishing{.state = state,
                         .deferred_by_profile = deferred_by_profile,
                         .profile_order = profile_order,
                         .requested = requested,
                         .schedulable_ids = schedulable_ids,
                         .pre_pass_deferred = pre_pass_deferred};
  // A shallower run's plan stands in for the construction: what it left waits for the repairs.
  const bool continued = !options_.starting_assignments.empty();
  if (continued) {
    for (const PlannedAssignment& assignment : options_.starting_assignments) {
      if (!schedulable.contains(assignment.lesson_id) || state.completed.contains(assignment.lesson_id)) continue;
      state.assignments.push_back(assignment);
      state.completed.insert(assignment.lesson_id);
    }
    for (const QString& id : schedulable_ids) {
      if (!state.completed.contains(id)) deferred_by_profile.add(profile_of.value(id), id);
    }
    report(static_cast<int>(state.assignments.size()), state.total, u"Az órák helyének összeállítása"_s);
  } else {
    run_global_attempt(finishing);
  }
  const auto open_cards = [&](const auto& keep) {
    QStringList ids;
    for (const QString& id : schedulable) {
      if (!state.completed.contains(id) && !terminal.contains(id) && keep(id)) ids.push_back(id);
    }
    return sorted_distinct(ids);
  };
  const auto profile_of_card = [&](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    return card == nullptr ? QString() : card_profile_id(project, *card);
  };
  const auto repair_remaining = [&](const QStringList& left) {
    if (left.isEmpty()) return;
    for (const QString& profile : profile_order) {
      if (stop_requested()) break;
      activate_profile(profile);
      QStringList share;
      for (const QString& id : left) {
        if (profile_of_card(id) == profile) share.push_back(id);
      }
      if (share.isEmpty()) continue;
      deferred_by_profile.add_all(profile, repair_deferred(profile, share, state));
    }
  };
  const auto frontier_phase = [&](const QStringList& ids) {
    if (ids.isEmpty() || stop_requested()) return;
    repair_remaining(FrontierSearch(*this).place_profile_frontier(ids, state));
  };

  if (!continued) {
    // Linked units whose cards lie in more than one profile.
    const QStringList cross_profile = open_cards([&](const QString& id) {
      const CompoundPlanningComponent* component = component_of.value(id);
      if (component == nullptr) return false;
      QSet<QString> profiles;
      for (const QString& member : component->card_ids) {
        if (const LessonCard* card = project.lesson_cards.find(member))
          profiles.insert(card_profile_id(project, *card));
      }
      return profiles.size() > 1;
    });
    if (!cross_profile.isEmpty() && !stop_requested()) {
      FrontierSearch(*this).place_compound_units(QString(), cross_profile, state);
    }

    // Linked units that mix group cards with cards of whole classes, profile by profile.
    for (const QString& profile : profile_order) {
      if (stop_requested()) break;
      activate_profile(profile);
      const auto units =
          linked_planning_units(project, session_.active_rules(), cards_by_profile[profile], profile).first;
      QStringList mixed;
      for (const LinkedPlanningUnit& unit : units) {
        bool grouped = false;
        bool whole = false;
        for (const QString& id : unit.lesson_ids) {
          (project.lesson_cards.at(id).group_id ? grouped : whole) = true;
        }
        if (!grouped || !whole) continue;
        for (const QString& id : unit.lesson_ids) {
          if (!terminal.contains(id) && !state.completed.contains(id)) mixed.push_back(id);
        }
      }
      if (!mixed.isEmpty()) FrontierSearch(*this).place_compound_units(profile, sorted_distinct(mixed), state);
    }

    // Group cards under a mandatory fixed-period policy, with their linked partners.
    QSet<QString> fixed_group_ids;
    for (const QString& profile : profile_order) {
      if (stop_requested()) break;
      QStringList candidates;
      QSet<QString> seeds;
      for (const QString& id : cards_by_profile[profile]) {
        if (!project.lesson_cards.at(id).group_id || state.completed.contains(id) || terminal.contains(id)) continue;
        candidates.push_back(id);
        if (has_mandatory_fixed_group_policy(id, profile)) seeds.insert(id);
      }
      fixed_group_ids.unite(seeds);
      for (const LinkedPlanningUnit& unit :
           linked_planning_units(project, session_.active_rules(), candidates, profile).first) {
        const bool seeded = std::any_of(unit.lesson_ids.begin(), unit.lesson_ids.end(),
                                        [&](const QString& id) { return seeds.contains(id); });
        if (seeded) {
          for (const QString& id : unit.lesson_ids) fixed_group_ids.insert(id);
        }
      }
    }
    QStringList fixed;
    for (const QString& id : fixed_group_ids) {
      if (!state.completed.contains(id)) fixed.push_back(id);
    }
    frontier_phase(sorted_distinct(fixed));
    frontier_phase(open_cards([&](const QString& id) { return !project.lesson_cards.at(id).group_id; }));
    frontier_phase(open_cards(
        [&](const QString& id) { return project.lesson_cards.at(id).group_id && !fixed_group_ids.contains(id); }));
    QStringList terminal_open;
    for (const QString& id : terminal) {
      if (!state.completed.contains(id)) terminal_open.push_back(id);
    }
    frontier_phase(sorted_distinct(terminal_open));
    run_deep_repair(finishing);
  }
  // The cards the construction had no time for wait for the repair like those it could not place.
  if (construction_end_) {
    construction_end_.reset();
    for (const QString& id : schedulable_ids) {
      if (!state.completed.contains(id) && !deferred_by_profile.contains(id)) {
        deferred_by_profile.add(profile_of.value(id), id);
      }
    }
  }

  // What the construction left is placed by ejection chains before the rules judged on the
  // whole plan are mended, so that the mending works on the fuller timetable; then the check.
  // The cards it takes back, and what the chains find from the new timetable, get the same
  // again while a round ends with more cards placed.
  // A round that ends with fewer cards than it began with (the mending ran out of time and the
  // check took whole days back) gives way to the plan it began with, checked.
  const auto placed_count = [&] { return static_cast<int>(state.assignments.size()); };
  // The few cards a checked plan still leaves out go to the exact repair of the neighbourhoods
  // around them, which holds every mandatory rule: the walk places them on the grid at once
  // but breaks a student's day or a teacher's minimum that the check then takes them back for.
  // Many cards left make too many neighbourhoods; those the chains and the walk place faster.
  // A quick run has no time for the solves before its deadline.
  const auto cover_the_few = [&] {
    const int left = static_cast<int>(schedulable_ids.size()) - placed_count();
    if (strategy_.identifier == u"quick" || left <= 0 || left > EXACT_REPAIR_MOST_CARDS || stop_requested()) {
      return false;
    }
    const int before = placed_count();
    improve_global_coverage(schedulable_ids, state.assignments, state.deferrals, deferred_by_profile, state.completed,
                            state.total);
    return placed_count() > before;
  };
  // A shallower run's checked plan has had the chains and the walk already.
  if (continued) cover_the_few();
  struct Kept {
    OrderedMap<QString, Placement> placements;
    ConstructionState state;
    DeferredByProfile deferred_by_profile;
  };
  const auto keep = [&] { return Kept{session_.placements(), state, deferred_by_profile}; };
  const auto restore = [&](const Kept& kept) {
    session_.restore_placements(kept.placements);
    state = kept.state;
    deferred_by_profile = kept.deferred_by_profile;
  };
  int stalled = 0;
  for (int round = 0; round < MENDING_ROUNDS; ++round) {
    if (state.assignments.empty() || stop_requested()) break;
    const int before = placed_count();
    const Kept entry = keep();
    repair_by_ejection(schedulable_ids, state.assignments, state.deferrals, deferred_by_profile, state.completed,
                       state.total, /*whole_plan_rules_follow=*/true);
    if (round > 0 && placed_count() <= before) {
      if (cover_the_few() || ++stalled <= STALLED_ROUNDS) continue;
      break;
    }
    if (!stop_requested()) close_whole_plan_rules(schedulable_ids, state.assignments, state.total);
    // The check runs at the deadline too: the mending may have left students' days over their
    // gap limit for it, and the final check would take those days back whole.
    check_first_plan(schedulable_ids, state, deferred_by_profile);
    cover_the_few();
    if (placed_count() > before) continue;
    if (placed_count() == before && ++stalled <= STALLED_ROUNDS) continue;
    if (placed_count() < before) {
      const Kept mended = keep();
      restore(entry);
      // Only the first round began with a plan that no check has seen.
      if (round == 0) check_first_plan(schedulable_ids, state, deferred_by_profile);
      if (placed_count() < static_cast<int>(mended.state.assignments.size())) restore(mended);
    }
    break;
  }

  run_finishing_phases(finishing);

  // Every card left over is explained.
  QSet<QString> deferred_ids;
  for (const PlanningDeferral& deferral : state.deferrals) deferred_ids.insert(deferral.lesson_id);
  for (const QString& profile : deferred_by_profile.profiles()) {
    for (const QString& id : deferred_by_profile.cards(profile)) {
      if (deferred_ids.contains(id)) continue;
      std::optional<PlanningDeferral> deferral = group_policy_deferral(id, profile);
      if (!deferral && (timed_out || state_exhausted)) {
        deferral = search_limit_deferral(id, profile, u"A rendelkezésre álló időben nem készült szabályos elhelyezés."_s,
                                         u"A rendelkezésre álló időben nem helyezhető el"_s);
      }
      if (!deferral) {
        const BatchPlacementSkip skip = batch_no_target_skip(session_, id, profile);
        deferral = PlanningDeferral{.lesson_id = skip.lesson_id,
                                    .profile_id = skip.profile_id,
                                    .reason_code = skip.reason_code,
                                    .reason = skip.reason,
                                    .title = skip.title,
                                    .guidance = skip.guidance,
                                    .detail = skip.detail,
                                    .related_rule_ids = skip.related_rule_ids,
                                    .related_lesson_ids = skip.related_lesson_ids};
      }
      state.deferrals.push_back(std::move(*deferral));
      deferred_ids.insert(id);
      state.completed.insert(id);
    }
  }
  if (timed_out || state_exhausted) {
    QSet<QString> assigned;
    for (const PlannedAssignment& assignment : state.assignments) assigned.insert(assignment.lesson_id);
    for (const QString& id : requested) {
      if (assigned.contains(id) || deferred_ids.contains(id)) continue;
      state.deferrals.push_back(search_limit_deferral(
          id, profile_of_card(id), u"A rendelkezésre álló idő lejárt; a legjobb addigi szabályos terv elkészült."_s,
          u"A keresési idő lejárt"_s));
      deferred_ids.insert(id);
    }
  }
  return {.assignments = std::move(state.assignments),
          .deferrals = std::move(state.deferrals),
          .explored_targets = explored_targets,
          .timed_out = timed_out,
          .completed_cards = static_cast<int>(state.completed.size()),
          .target_cards = state.total,
          .state_exhausted = state_exhausted,
          .backtracks = backtracks,
          .nogood_hits = nogood_hits,
          .propagated_values = propagated_values,
          .backjumps = backjumps,
          .conflict_edges = static_cast<int>(conflict_edges.size()),
          .lns_neighborhoods = lns_neighborhoods,
          .lns_states = lns_states,
          .lns_improvements = lns_improvements};
}

}  // namespace zorvek
