/*
 * Prepares the shared context of a construction before a card is placed. The first step drops
 * cards that need no planning, defers those that cannot be planned with a reason for the user, and
 * groups the rest by profile. The second step builds the profile order, the schedulable set, the
 * lookups and the terminal set from those groups, so it must run after the first. Where a plan
 * from an earlier run is given, the last step takes it over, which needs the schedulable cards
 * indexed. Completed here means dealt with, whether placed, deferred or left alone.
 */
#include "application/planning/engine/construction_pre_pass.h"

#include "application/checks/compound_planning_graph.h"
#include "application/checks/group_scheduling_intent.h"
#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/stage_texts.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Why a card with a usable profile cannot be planned at all: its A/B week is undecided, or its
// group's scheduling mode does not let the system place it. The group's intent is compiled once.
std::optional<PlanningDeferral> unplannable_deferral(const ProjectAggregate& project, const QList<TimetableRule>& rules,
                                                     const QString& lesson_id, const LessonCard& card,
                                                     const QString& profile,
                                                     std::map<QString, GroupSchedulingIntent>& intents) {
  // The undecided week is checked before the group, so a group card with both problems reports the
  // week first.
  if (card.week_mode == u"pending") {
    return PlanningDeferral{.lesson_id = lesson_id,
                            .profile_id = profile,
                            .reason_code = u"pending_week"_s,
                            .reason = u"Az A vagy B hét kiválasztása szükséges."_s,
                            .title = u"Az A/B hét még nincs eldöntve"_s};
  }
  // A card without a group has no scheduling mode to check and can go on.
  if (!card.group_id) return std::nullopt;
  // The map belongs to the caller and spans the whole pre-pass. Twelve cards of one group compile
  // its intent once and find it eleven times.
  auto intent = intents.find(*card.group_id);
  if (intent == intents.end()) {
    intent = intents.emplace(*card.group_id, compile_group_scheduling_intent(project, *card.group_id, rules)).first;
  }
  if (intent->second.automatic_allowed()) return std::nullopt;
  // An invalid setting and one that merely leaves the decision to the user both defer the card,
  // but with different codes, titles and guidance. The intent's own message is preferred over the
  // general sentence when it has one.
  const bool invalid = intent->second.automation_class == u"invalid";
  const GroupSchedulingReason* primary = intent->second.primary_reason();
  const QString structure = intent->second.template_codes.isEmpty()
                                ? u"Nincs kiválasztott óraszerkezet"_s
                                : u"Óraszerkezet: "_s + intent->second.template_codes.join(u", "_s);
  return PlanningDeferral{
      .lesson_id = lesson_id,
      .profile_id = profile,
      .reason_code = invalid ? u"group_scheduling_invalid"_s : u"group_requires_manual"_s,
      .reason = primary != nullptr && !primary->message_hu.isEmpty()
                    ? primary->message_hu
                    : u"Ehhez a csoportos foglalkozáshoz nincs megadva, mikor helyezheti el automatikusan a "
                      u"rendszer."_s,
      .title = invalid ? u"Hibás csoportütemezési beállítás"_s : u"A csoport elhelyezési módja nincs beállítva"_s,
      .guidance = invalid ? u"Javítsd a csoport forrásadatait vagy az ellentmondó szabályokat."_s
                          : u"Válaszd ki, hogy normál tanóraként, megadott időpontokban vagy a tanórák után "
                            u"kerüljön az órarendbe."_s,
      .detail = u"Foglalkozás típusa: "_s + intent->second.declared_type + u" · "_s + structure};
}

}  // namespace

void ConstructionPrePass::sort_out_unplannable(ConstructionRunContext& context) {
  const ProjectAggregate& project = session_.project();
  ConstructionState& state = context.state;
  std::map<QString, GroupSchedulingIntent> intents;
  for (const QString& id : context.requested) {
    // Cards not reached before a stop get into no profile group, so the later steps do not see
    // them as schedulable.
    if (planner_.stop_requested()) break;
    const LessonCard* card = project.lesson_cards.find(id);
    // A missing or locked card has nothing to plan. It counts as completed without a deferral, so
    // progress can still reach the total.
    if (card == nullptr || card->is_locked) {
      state.completed.insert(id);
      continue;
    }
    const QString profile = card_profile_id(project, *card);
    // A missing profile is settled first, since the other checks assume a usable one. It also
    // means that each profile with cards below exists in the project, which index_schedulable
    // relies on when it looks profiles up.
    std::optional<PlanningDeferral> deferral =
        project.schedule_profiles.contains(profile)
            ? unplannable_deferral(project, session_.active_rules(), id, *card, profile, intents)
            : PlanningDeferral{.lesson_id = id,
                               .profile_id = profile,
                               .reason_code = u"profile_missing"_s,
                               .reason = u"Nincs használható órarendi profil-hozzárendelés."_s,
                               .title = u"Hiányzó órarendi profil"_s};
    if (deferral) {
      state.deferrals.push_back(std::move(*deferral));
      // Marked completed so that no later phase tries to place a deferred card.
      state.completed.insert(id);
      context.pre_pass_deferred = true;
      continue;
    }
    context.cards_by_profile[profile].push_back(id);
  }
  planner_.report(static_cast<int>(state.completed.size()), state.total, stage_texts::PREPARING_STAGE);
}

void ConstructionPrePass::index_schedulable(ConstructionRunContext& context) {
  const ProjectAggregate& project = session_.project();
  for (const auto& [profile, cards] : context.cards_by_profile) context.profile_order.push_back(profile);
  std::sort(context.profile_order.begin(), context.profile_order.end(), [&](const QString& a, const QString& b) {
    const ScheduleProfile& pa = project.schedule_profiles.at(a);
    const ScheduleProfile& pb = project.schedule_profiles.at(b);
    const auto key = [](const ScheduleProfile& profile) {
      // Sort order decides first, then the name without regard to case: order 1 with name "b"
      // comes before order 2 with name "a". Profiles equal in both are told apart by their
      // identifiers, which keeps the order the same from run to run.
      return std::make_tuple(profile.sort_order, profile.name.toCaseFolded());
    };
    if (key(pa) != key(pb)) return key(pa) < key(pb);
    return code_point_less(a, b);
  });
  for (const auto& [profile, cards] : context.cards_by_profile) {
    for (const QString& id : cards) {
      context.schedulable.insert(id);
      context.profile_of.insert(id, profile);
    }
  }
  context.component_of = components_by_card(principles_.compound_graph());
  for (const QString& id : context.schedulable) {
    if (!card_is_terminal_activity(project, project.lesson_cards.find(id))) continue;
    context.terminal.insert(id);
    // A terminal card makes the schedulable members of its component terminal too, so linked cards
    // are not split between phases. If A is terminal and B is linked to it, B also waits for the
    // last phase, even when it is an ordinary lesson.
    if (const CompoundPlanningComponent* component = context.component_of.value(id)) {
      for (const QString& member : component->card_ids) {
        if (context.schedulable.contains(member)) context.terminal.insert(member);
      }
    }
  }
  // The progress text changes only when something was deferred.
  if (context.pre_pass_deferred) {
    planner_.report(static_cast<int>(context.state.completed.size()), context.state.total,
                    stage_texts::PLACING_GOES_ON_STAGE);
  }
  // The set has no dependable order, so later loops that queue cards use this sorted list.
  context.schedulable_ids = sorted_distinct(QStringList(context.schedulable.begin(), context.schedulable.end()));
}

// A shallower run's plan stands in for the construction: what it left waits for the repairs.
void ConstructionPrePass::take_starting_plan(ConstructionRunContext& context) {
  ConstructionState& state = context.state;
  for (const PlannedAssignment& assignment : options_.starting_assignments) {
    // Assignments for cards outside this run are ignored, and if a card appears twice, the first
    // one counts.
    if (!context.schedulable.contains(assignment.lesson_id) || state.completed.contains(assignment.lesson_id)) continue;
    state.assignments.push_back(assignment);
    state.completed.insert(assignment.lesson_id);
  }
  for (const QString& id : context.schedulable_ids) {
    // Each card that the plan lacks is queued under its profile, just as if the construction had
    // failed to place it.
    if (!state.completed.contains(id)) context.deferred_by_profile.add(context.profile_of.value(id), id);
  }
  planner_.report(context.placed_count(), state.total, stage_texts::PLACING_STAGE);
}

}  // namespace zorvek
