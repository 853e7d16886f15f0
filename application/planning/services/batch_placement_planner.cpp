/*
 * Builds a preview plan for unplaced, unlocked cards without changing the project it is given. The
 * entry function validates the request and selects the cards, then a Planner sets aside those that
 * need a manual decision, places linked units that span profiles, and works through the profiles
 * one by one. Placements accumulate in one detached workspace, so what is placed early limits what
 * comes later. Items and skips gather beside it, and finish() joins them with the placements
 * before and after. Cancellation leaves by exception, so no partial plan is returned.
 */
#include "application/planning/services/batch_placement_planner.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/engine/batch_local_quality.h"
#include "application/planning/engine/batch_repairs.h"
#include "application/planning/engine/no_target_explanations.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/units/batch_single_options.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "fingerprints/semantic_project_fingerprint.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Used only to validate the request; the scope is then copied into the plan. Which cards are
// planned depends on lesson_ids or scope_card_ids, not on this text.
const QSet<QString> SCOPES{u"profile"_s, u"project"_s, u"filtered"_s};

// Distinct cards reported done; a report reaches the callback only after about one
// hundredth of the cards more, or at the end.
class ProgressReports {
 public:
  // The maximum keeps the step at one or more: 50 cards give 50 / 100 = 0, raised to 1, while 750
  // cards give 7. The callback is held by reference and must outlive this object.
  ProgressReports(const BatchPlanningProgress& callback, int total)
      : callback_(callback), total_(total), step_(std::max(1, total / 100)) {}

  // Ids are collected in a set, so a card reported twice counts once. As last_ starts at -1, 750
  // cards with step 7 give the first call at 6 cards done, the next at 13. Cards reported in
  // between are still counted in the next call.
  void report(const QStringList& cards, const QString& stage) {
    for (const QString& id : cards) done_.insert(id);
    const int count = static_cast<int>(done_.size());
    if (count == total_ || count - last_ >= step_) deliver(count, stage);
  }
  // Delivers without the step test, so the callback gets the closing text even if an earlier
  // report already reached the total.
  void finish(const QStringList& all_cards) {
    for (const QString& id : all_cards) done_.insert(id);
    deliver(static_cast<int>(done_.size()), u"A terv elkészült"_s);
  }

 private:
  void deliver(int count, const QString& stage) {
    last_ = count;
    if (callback_) callback_(count, total_, stage);
  }

  const BatchPlanningProgress& callback_;
  int total_;
  int step_;
  int last_ = -1;
  QSet<QString> done_;
};

// Describes a unit by its rules, kind, start offsets and the planning data of its cards, but not
// by card ids. Two units of different cards with the same demands thus get the same text, and
// plan_profile() can reuse the failure of one for the other. The order of the cards counts.
// Separate characters divide fields and parts, so that neighbouring values cannot run together.
QString unit_signature(const ProjectAggregate& project, const LinkedPlanningUnit& unit) {
  QStringList parts{(unit.rule_ids.isEmpty() ? QStringList{unit.rule_id} : unit.rule_ids).join(u','), unit.kind};
  QStringList offsets;
  for (int offset : unit.start_offsets) offsets.push_back(QString::number(offset));
  parts.push_back(offsets.join(u','));
  for (const QString& id : unit.lesson_ids) {
    const LessonCard& card = project.lesson_cards.at(id);
    parts.push_back(QStringList{card.teacher_id, card.subject_id, card.class_id, card.group_id.value_or(QString()),
                                card.room_id.value_or(QString()), QString::number(card.duration_units), card.week_mode}
                        .join(u'\x1f'));
  }
  return parts.join(u'\x1e');
}

// Good for one run() only, since finish() moves the items and skips out. It keeps references to
// the source and the request, so both must outlive it.
class Planner {
 public:
  // The initialisers depend on the declaration order of the fields: selection_ must be filled
  // before progress_ reads its size, as the parameter is empty of use after the move, and
  // detached_ must exist before principles_ takes its project.
  Planner(const BatchPlanningSource& source, const BatchPlanningRequest& request, QStringList selection)
      : source_(source),
        request_(request),
        selection_(std::move(selection)),
        progress_(request.progress, static_cast<int>(selection_.size())),
        detached_(source.project, PlanningView{.profile_id = source.viewed_profile_id,
                                               .teaching_period_id = default_teaching_period_id(
                                                   source.project, source.viewed_profile_id),
                                               .week_start = source.view_week_start}),
        principles_(detached_.project()),
        signatures_(source.project, source.active_rules) {
    detached_.assign_rooms = source.assign_rooms;
    detached_.room_feasibility = source.room_feasibility;
  }

  BatchPlacementPlan run() {
    // With nothing selected no card would ever be reported, so this empty report gives the
    // callback a starting 0 of 0.
    if (selection_.isEmpty()) progress_.report({}, u"Az órakártyák előkészítése"_s);
    std::map<QString, QStringList> by_profile = pre_pass();
    const std::vector<QString> profiles = profile_order(by_profile);
    // Must run before the profile loop: it removes the cards it handled from by_profile, and the
    // units it places claim their slots while the workspace is least filled. A profile left
    // without cards still goes through plan_profile().
    plan_cross_profile_units(by_profile);
    for (const QString& profile : profiles) {
      ensure_not_cancelled();
      plan_profile(profile, by_profile[profile]);
    }
    ensure_not_cancelled();
    return finish();
  }

 private:
  // Throws instead of returning a flag, so that one call ends the run from any depth. Long loops
  // call it at each turn to keep the reaction time short.
  void ensure_not_cancelled() const {
    if (request_.cancelled && request_.cancelled()) throw BatchPlanningCancelled();
  }

  QString card_profile(const QString& id) const {
    return card_profile_id(source_.project, source_.project.lesson_cards.at(id));
  }

  void skip(BatchPlacementSkip entry) { skipped_.push_back(std::move(entry)); }

  // Sends each selected card either to the list of its profile or to the skips, never to both. The
  // tests run in a fixed order and the first hit decides the reason: a card with no active profile
  // and a pending week is reported for the profile alone. Later steps rely on this, as every
  // profile key in the result names an existing, active profile.
  std::map<QString, QStringList> pre_pass() {
    const ProjectAggregate& project = source_.project;
    std::map<QString, QStringList> by_profile;
    // Intents are compiled once per group and shared by its cards, since compiling goes through
    // the active rules.
    QHash<QString, GroupSchedulingIntent> intents;
    for (const QString& id : selection_) {
      ensure_not_cancelled();
      const LessonCard& card = project.lesson_cards.at(id);
      const QString profile = card_profile(id);
      const ScheduleProfile* schedule = project.schedule_profiles.find(profile);
      if (schedule == nullptr || !schedule->active) {
        skip({.lesson_id = id,
              .profile_id = profile,
              .reason = u"Nincs használható órarendi profil-hozzárendelés."_s,
              .reason_code = u"profile_missing"_s,
              .title = u"Hiányzó órarendi profil"_s,
              .guidance = u"Rendelj az osztály intézményegységéhez aktív órarendi profilt az Adatok / Iskola oldalon."_s});
        progress_.report({id}, u"Hiányzó profilkapcsolatok ellenőrzése"_s);
        continue;
      }
      if (card.week_mode == u"pending") {
        skip({.lesson_id = id,
              .profile_id = profile,
              .reason = u"Az A vagy B hét kiválasztása szükséges."_s,
              .reason_code = u"pending_week"_s,
              .title = u"Az A/B hét még nincs eldöntve"_s,
              .guidance = u"Nyisd meg az órakártyát, és válaszd ki kifejezetten az A vagy B hetet."_s});
        progress_.report({id}, u"Kézi A/B-heti döntések leválasztása"_s);
        continue;
      }
      if (card.group_id) {
        if (!intents.contains(*card.group_id)) {
          intents.insert(*card.group_id,
                         compile_group_scheduling_intent(project, *card.group_id, RuleSequence(source_.active_rules)));
        }
        const GroupSchedulingIntent& intent = intents[*card.group_id];
        if (!intent.automatic_allowed()) {
          const GroupSchedulingReason* reason = intent.primary_reason();
          const Group* group = project.groups.find(*card.group_id);
          // Faulty group data and a group that merely needs a manual decision get different codes
          // and guidance, because the user has to act differently on them.
          const bool invalid = intent.automation_class == u"invalid";
          skip({.lesson_id = id,
                .profile_id = profile,
                .reason = reason ? reason->message_hu : u"Ennek a csoportos foglalkozásnak az adatai hiányosak."_s,
                .reason_code = invalid ? u"group_scheduling_invalid"_s : u"group_requires_manual"_s,
                .title = invalid ? u"A csoport adatai hibásak"_s : u"Kézi döntés szükséges"_s,
                .guidance = invalid ? u"Javítsd a csoport forrásadatait."_s
                                    : u"Add meg, mikor tartható ez a különleges foglalkozás."_s,
                .detail = group ? group->name + u" · "_s + group->group_type : u"A hivatkozott csoport nem található."_s});
          progress_.report({id}, u"Különleges foglalkozások leválasztása"_s);
          continue;
        }
      }
      by_profile[profile].push_back(id);
    }
    return by_profile;
  }

  // Profiles planned earlier get first pick of shared slots, so the order must be repeatable. Sort
  // order decides, then the case-folded name, then the id: with equal sort orders, names differing
  // only in case are settled by id.
  std::vector<QString> profile_order(const std::map<QString, QStringList>& by_profile) const {
    std::vector<QString> profiles;
    for (const auto& [profile, cards] : by_profile) profiles.push_back(profile);
    std::sort(profiles.begin(), profiles.end(), [&](const QString& a, const QString& b) {
      const ScheduleProfile& first = source_.project.schedule_profiles.at(a);
      const ScheduleProfile& second = source_.project.schedule_profiles.at(b);
      if (first.sort_order != second.sort_order) return first.sort_order < second.sort_order;
      const QString first_name = case_folded(first.name);
      const QString second_name = case_folded(second.name);
      if (first_name != second_name) return first_name < second_name;
      return code_point_less(a, b);
    });
    return profiles;
  }

  QStringList unit_rules(const LinkedPlanningUnit& unit) const {
    return unit.rule_ids.isEmpty() ? QStringList{unit.rule_id} : unit.rule_ids;
  }

  // Covers two cases under one call: a unit that already carries an issue_code is reported with
  // its own message, and a sound unit for which no layout was found gets the general text. Every
  // card of the unit receives an entry, as none of them is placed alone. Without a given profile,
  // the profile is looked up card by card, since the members then belong to different ones.
  void skip_blocked_unit(const LinkedPlanningUnit& unit, const std::optional<QString>& profile, bool with_lessons) {
    const bool broken = !unit.issue_code.isEmpty();
    for (const QString& id : unit.lesson_ids) {
      skip({.lesson_id = id,
            .profile_id = profile ? *profile : batch_member_context(source_.project, id).first,
            .reason = broken ? unit.issue_message
                             : QStringLiteral("A kapcsolt egység nem helyezhető el biztonságosan: %1.").arg(unit.label()),
            .reason_code = broken ? unit.issue_code : u"linked_unit_blocked"_s,
            .title = broken ? u"A kapcsolt egység előkészítése hibás"_s : u"A kapcsolt egység nem fér el együtt"_s,
            .guidance = broken ? u"Ellenőrizd az összetartozó órák párosítását, kapcsolati szabályát és kijelölését."_s
                               : u"A kötelező kapcsolat minden kártyájának egyszerre kell szabályos helyet találni."_s,
            .detail = unit.label(),
            .related_rule_ids = unit_rules(unit),
            .related_lesson_ids = with_lessons ? unit.lesson_ids : QStringList{}});
    }
  }

  // For a unit that had a layout which the workspace then did not accept; skip_blocked_unit()
  // covers units without a layout.
  void skip_failed_unit(const LinkedPlanningUnit& unit, const std::optional<QString>& profile, const QString& reason,
                        const QString& guidance, bool with_lessons) {
    for (const QString& id : unit.lesson_ids) {
      skip({.lesson_id = id,
            .profile_id = profile ? *profile : batch_member_context(source_.project, id).first,
            .reason = reason,
            .reason_code = u"linked_unit_failed"_s,
            .title = u"A kapcsolt egység előnézete meghiúsult"_s,
            .guidance = guidance,
            .detail = unit.label(),
            .related_rule_ids = unit_rules(unit),
            .related_lesson_ids = with_lessons ? unit.lesson_ids : QStringList{}});
    }
  }

  void add_unit_items(const LinkedPlanningUnit& unit, const BatchCompoundOption& option) {
    QString advisory;
    // Only the first warning or suggestion is kept, and it goes to every card of the unit. A
    // suggestion alone is enough to give the items the status "warning"; issues of other
    // severities are passed over here.
    for (const CheckIssue& issue : option.issues) {
      if (issue.severity == u"warning" || issue.severity == u"suggestion") {
        advisory = issue.description;
        break;
      }
    }
    for (const BatchCompoundAssignment& assignment : option.layout) {
      items_.push_back({.lesson_id = assignment.lesson_id,
                        .profile_id = assignment.profile_id,
                        .target = assignment.target,
                        .status = advisory.isEmpty() ? u"allowed"_s : u"warning"_s,
                        .message = advisory.isEmpty() ? unit.label() : unit.label() + u" · "_s + advisory,
                        .connection_label = unit.label(),
                        .connection_id = unit.identifier,
                        .teaching_period_id = assignment.teaching_period_id});
    }
  }

  // One valid option is enough, because the callers use only the front one. The stop callback
  // returns a flag and does not throw; whatever a stopped search returns, the next
  // ensure_not_cancelled() ends the run while the request stays cancelled.
  std::vector<BatchCompoundOption> unit_options(const LinkedPlanningUnit& unit) {
    return batch_compound_options(detached_, unit,
                                  {.valid_limit = 1,
                                   .principles = &principles_,
                                   .should_stop = [this] { return request_.cancelled && request_.cancelled(); }});
  }

  // Joins the cards of all profiles again, because a unit spanning profiles cannot be seen from
  // the list of one. They are sorted by code point, so the units do not depend on how the cards
  // were split.
  void plan_cross_profile_units(std::map<QString, QStringList>& by_profile) {
    QStringList listed;
    for (const auto& [profile, cards] : by_profile) listed.append(cards);
    std::sort(listed.begin(), listed.end(), code_point_less);
    const auto [units, claimed] = linked_planning_units(source_.project, source_.active_rules, listed, std::nullopt);
    QSet<QString> taken;
    for (const LinkedPlanningUnit& unit : units) {
      QSet<QString> profiles;
      for (const QString& id : unit.lesson_ids) profiles.insert(card_profile(id));
      // Units inside one profile are left for plan_profile(), which forms them again from its own
      // list.
      if (profiles.size() < 2) continue;
      ensure_not_cancelled();
      // Marked before the outcome is known. If a failed unit's cards stayed in by_profile, they
      // would be planned as singles against their mandatory link, and would also have a skip entry
      // already.
      for (const QString& id : unit.lesson_ids) taken.insert(id);
      const std::vector<BatchCompoundOption> options = unit_options(unit);
      if (options.empty()) {
        skip_blocked_unit(unit, std::nullopt, true);
        progress_.report(unit.lesson_ids, u"Profilokon átívelő kapcsolatok ellenőrzése"_s);
        continue;
      }
      if (!apply_batch_compound_unit(detached_, options.front().layout, unit.profile_id)) {
        skip_failed_unit(unit, std::nullopt, u"A profilokon átívelő kapcsolt egység alkalmazása meghiúsult."_s,
                         u"Ellenőrizd a kapcsolt kártyákat és a kötelező szabályt."_s, true);
        progress_.report(unit.lesson_ids, u"Profilokon átívelő kapcsolatok ellenőrzése"_s);
        continue;
      }
      add_unit_items(unit, options.front());
      progress_.report(unit.lesson_ids, u"Profilokon átívelő kapcsolatok elhelyezése"_s);
    }
    for (auto& [profile, cards] : by_profile) {
      cards.removeIf([&](const QString& id) { return taken.contains(id); });
    }
  }

  // Cards with equal signatures are treated as interchangeable: the option bound, a failed search,
  // a failed repair and an explanation found for one are reused for the others. It is computed
  // from the detached project, so it must be asked again after changes there.
  BatchConstraintSignature signature_of(const QString& id, const QString& profile) const {
    return signatures_.signature(detached_.project(), detached_.project().lesson_cards.at(id), profile);
  }

  // Plans one profile in fixed stages: linked units first, then single cards in rounds, repairs
  // when a round places nothing, explanations for the rest, and local quality last. The view is
  // switched first because the workspace is shared by all profiles.
  void plan_profile(const QString& profile, const QStringList& cards) {
    detached_.set_view({.profile_id = profile,
                        .teaching_period_id = default_teaching_period_id(detached_.project(), profile),
                        .week_start = source_.view_week_start});
    const auto [units, claimed] = linked_planning_units(detached_.project(), source_.active_rules, cards, profile);
    QSet<QString> failed_units;
    for (const LinkedPlanningUnit& unit : units) {
      ensure_not_cancelled();
      const QString signature = unit_signature(source_.project, unit);
      // A unit like one that found no layout earlier in this profile is skipped without repeating
      // the costly search.
      if (failed_units.contains(signature)) {
        for (const QString& id : unit.lesson_ids) {
          skip({.lesson_id = id,
                .profile_id = profile,
                .reason = QStringLiteral("A kapcsolt egység nem helyezhető el biztonságosan: %1.").arg(unit.label()),
                .reason_code = u"linked_unit_blocked"_s,
                .title = u"A kapcsolt egység nem fér el együtt"_s,
                .guidance = u"A kötelező kapcsolat minden kártyájának egyszerre kell szabályos helyet találni."_s,
                .detail = unit.label(),
                .related_rule_ids = unit_rules(unit)});
        }
        progress_.report(unit.lesson_ids, u"Kapcsolt órák ellenőrzése"_s);
        continue;
      }
      const std::vector<BatchCompoundOption> options = unit_options(unit);
      if (options.empty()) {
        failed_units.insert(signature);
        skip_blocked_unit(unit, profile, false);
        progress_.report(unit.lesson_ids, u"Kapcsolt órák ellenőrzése"_s);
        continue;
      }
      if (!apply_batch_compound_unit(detached_, options.front().layout, profile)) {
        skip_failed_unit(unit, profile,
                         QStringLiteral("A kapcsolt egység előnézeti elhelyezése meghiúsult: %1.").arg(unit.label()),
                         u"Ellenőrizd a kapcsolt kártyákat és a kötelező szabály célpontjait."_s, false);
        progress_.report(unit.lesson_ids, u"Kapcsolt órák ellenőrzése"_s);
        continue;
      }
      add_unit_items(unit, options.front());
      progress_.report(unit.lesson_ids, u"Kapcsolt órák elhelyezése"_s);
    }

    QStringList singles;
    // Claimed cards were placed or skipped with their unit above, so only the others go on as
    // singles.
    for (const QString& id : cards) {
      if (!claimed.contains(id)) singles.push_back(id);
    }
    QHash<BatchConstraintSignature, int> option_counts;
    std::vector<std::tuple<int, int, QString>> keyed;
    for (const QString& id : singles) {
      const BatchConstraintSignature signature = signature_of(id, profile);
      if (!option_counts.contains(signature)) {
        option_counts.insert(signature, batch_single_option_bound(detached_, id, profile, principles_));
      }
      // The hardest cards go first: fewest options, then longest, then id. The duration is negated
      // so that an ascending sort puts longer cards ahead. For example, bounds and durations (3,
      // 1), (3, 2) and (1, 1) become keys (3, -1), (3, -2) and (1, -1), giving the order (1, 1),
      // (3, 2), (3, 1). The bounds are taken once, before any single is placed, and are not
      // refreshed.
      keyed.emplace_back(option_counts.value(signature), -detached_.project().lesson_cards.at(id).duration_units, id);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) < std::get<0>(b);
      if (std::get<1>(a) != std::get<1>(b)) return std::get<1>(a) < std::get<1>(b);
      return code_point_less(std::get<2>(a), std::get<2>(b));
    });
    QStringList remaining;
    for (const auto& entry : keyed) remaining.push_back(std::get<2>(entry));

    // Both budgets count attempts, not successes, and hold for the whole profile: they are not
    // refilled between rounds, which bounds the time spent on repairs.
    int single_repairs = 4;
    int two_step_repairs = 2;
    // Each further round needs at least one card placed or repaired, and such a card leaves the
    // list, so the loop must end. A round with neither explains what is left and breaks.
    while (!remaining.isEmpty()) {
      ensure_not_cancelled();
      // Valid for one round only. Inside it, a failed signature spares the search for all cards
      // like it; the next round tries them afresh, as the workspace has changed by then.
      QSet<BatchConstraintSignature> unavailable;
      QStringList deferred;
      bool placed_any = false;
      for (const QString& id : remaining) {
        ensure_not_cancelled();
        const BatchConstraintSignature signature = signature_of(id, profile);
        if (unavailable.contains(signature)) {
          deferred.push_back(id);
          continue;
        }
        const std::vector<BatchSingleOption> options = batch_single_options(detached_, id, profile, principles_);
        if (options.empty()) {
          unavailable.insert(signature);
          deferred.push_back(id);
          continue;
        }
        const BatchSingleOption& best = options.front();
        bool moved = false;
        try {
          // A move refused by exception counts the same as one refused by return value: the card
          // is deferred, not lost. Other exceptions end the run.
          moved = detached_.move_lesson(id, best.suggestion.target, profile, best.teaching_period_id);
        } catch (const ValidationError&) {
          moved = false;
        }
        if (!moved) {
          unavailable.insert(signature);
          deferred.push_back(id);
          continue;
        }
        items_.push_back({.lesson_id = id,
                          .profile_id = profile,
                          .target = best.suggestion.target,
                          .status = best.suggestion.status,
                          .message = best.suggestion.message,
                          .teaching_period_id = detached_.project().placements.at(id).teaching_period_id});
        placed_any = true;
        progress_.report({id}, u"Normál órák elhelyezése"_s);
      }
      // Deferred cards are tried again the normal way before any repair, so the small repair
      // budgets are touched only when plain placement has come to a halt.
      if (placed_any) {
        remaining = deferred;
        continue;
      }
      QSet<BatchConstraintSignature> failed_single;
      QSet<BatchConstraintSignature> failed_two_step;
      QStringList unrepaired;
      bool repaired_any = false;
      for (const QString& id : deferred) {
        ensure_not_cancelled();
        const BatchConstraintSignature signature = signature_of(id, profile);
        // The budget is spent before the outcome is known. With five deferred cards of different
        // signatures and no repair possible, the first four use up the single repairs, the fifth
        // skips that stage, and the first two also use up the two-step repairs; all five end in
        // unrepaired.
        if (!failed_single.contains(signature) && single_repairs > 0) {
          --single_repairs;
          if (const std::optional<BatchSingleRepair> repair =
                  try_batch_single_repair(detached_, id, profile, items_, principles_)) {
            // The moved card already has its place in the plan, so its item is overwritten; only
            // the incoming card adds a new one. Appending both would list the moved card twice.
            replace_item(repair->moved);
            items_.push_back(repair->incoming);
            repaired_any = true;
            progress_.report({id}, u"Elhelyezési ütközések javítása"_s);
            continue;
          }
          failed_single.insert(signature);
        } else if (!failed_single.contains(signature)) {
          failed_single.insert(signature);
        }
        // Reached only when the single repair failed or was not tried, so the larger change of two
        // moved cards is the last resort.
        if (!failed_two_step.contains(signature) && two_step_repairs > 0) {
          --two_step_repairs;
          if (const std::optional<BatchTwoStepRepair> repair =
                  try_batch_two_step_repair(detached_, id, profile, items_, principles_)) {
            replace_item(repair->first_moved);
            replace_item(repair->second_moved);
            items_.push_back(repair->incoming);
            repaired_any = true;
            progress_.report({id}, u"Kétlépéses ütközések javítása"_s);
            continue;
          }
          failed_two_step.insert(signature);
        }
        unrepaired.push_back(id);
      }
      // A repair moves cards and may open slots, so the rest return to plain placement first.
      if (repaired_any) {
        remaining = unrepaired;
        continue;
      }
      QHash<BatchConstraintSignature, BatchPlacementSkip> explained;
      for (const QString& id : deferred) {
        ensure_not_cancelled();
        const BatchConstraintSignature signature = signature_of(id, profile);
        // The explanation is worked out for the first card of a signature and copied for the
        // others, with only lesson_id replaced. Nothing was repaired in this round, so deferred
        // holds exactly the cards still without a place.
        if (!explained.contains(signature)) explained.insert(signature, batch_no_target_skip(detached_, id, profile));
        BatchPlacementSkip entry = explained.value(signature);
        entry.lesson_id = id;
        skip(std::move(entry));
      }
      progress_.report(deferred, u"Kimaradt órák indoklása"_s);
      break;
    }
    ensure_not_cancelled();
    // Comes last in the profile, when no card is waiting for a slot any more. It receives items_
    // along with the workspace, as the two must keep telling the same placements. The callback
    // throws on cancellation, straight through the optimiser.
    optimize_batch_local_quality(detached_, items_, profile, [this] { ensure_not_cancelled(); });
  }

  // Keeps the item's position in the list; an id without an item changes nothing.
  void replace_item(const BatchPlacementItem& moved) {
    for (BatchPlacementItem& item : items_) {
      if (item.lesson_id == moved.lesson_id) {
        item = moved;
        return;
      }
    }
  }

  // Pairs the placements of the untouched source with those of the workspace. The fingerprint and
  // the expected cards come from the source too, so the plan records the state it was computed
  // from; the expected cards include skipped ones.
  BatchPlacementPlan finish() {
    const ProjectAggregate& project = source_.project;
    BatchPlacementPlan plan{.before_placements = ordered_placements(project),
                            .after_placements = detached_.ordered_placements(),
                            .items = std::move(items_),
                            .skipped = std::move(skipped_),
                            .profile_id = source_.viewed_profile_id,
                            .scope = request_.scope,
                            .snapshot_fingerprint = semantic_project_fingerprint(project)};
    for (const QString& id : selection_) plan.expected_cards.push_back(project.lesson_cards.at(id));
    progress_.finish(selection_);
    // Cancelling still works after the closing progress report: the plan is then dropped before
    // its issues are refreshed.
    ensure_not_cancelled();
    return refresh_batch_plan_issues(source_.checks, project, source_.viewed_profile_id, std::move(plan));
  }

  const BatchPlanningSource& source_;
  const BatchPlanningRequest& request_;
  QStringList selection_;
  ProgressReports progress_;
  PlanningWorkspace detached_;
  TimetablePrinciplesEvaluator principles_;
  BatchSignatures signatures_;
  std::vector<BatchPlacementItem> items_;
  std::vector<BatchPlacementSkip> skipped_;
};

}  // namespace

// An unknown scope is a programming error and throws logic_error, while an unknown card id is bad
// input and throws ValidationError. The id check lets the later at() lookups rely on existing
// cards.
void validate_batch_planning_request(const ProjectAggregate& project, const BatchPlanningRequest& request) {
  if (!SCOPES.contains(request.scope)) {
    throw std::logic_error("Unknown batch planning scope: " + request.scope.toStdString());
  }
  if (request.lesson_ids) {
    for (const QString& id : *request.lesson_ids) {
      if (!project.lesson_cards.contains(id)) {
        throw ValidationError(QStringLiteral("A hatókör ismeretlen órakártyát tartalmaz."));
      }
    }
  }
}

BatchPlacementPlan build_batch_placement_plan(const BatchPlanningSource& source, const BatchPlanningRequest& request) {
  validate_batch_planning_request(source.project, request);
  if (request.cancelled && request.cancelled()) throw BatchPlanningCancelled();
  const ProjectAggregate& project = source.project;
  QStringList selection;
  // A given but empty list means nothing to plan; only an absent one falls back to the scope's
  // cards. Placed and locked cards drop out here without a skip entry.
  if (request.lesson_ids) {
    for (const QString& id : sorted_distinct(*request.lesson_ids)) {
      if (!project.placements.contains(id) && !project.lesson_cards.at(id).is_locked) selection.push_back(id);
    }
  } else {
    // These ids were not validated, so unknown ones are passed over. Their order is kept and
    // repeats are not removed, so the list must name each card once.
    for (const QString& id : source.scope_card_ids) {
      const LessonCard* card = project.lesson_cards.find(id);
      if (card != nullptr && !card->is_locked && !project.placements.contains(id)) selection.push_back(id);
    }
  }
  return Planner(source, request, std::move(selection)).run();
}

}  // namespace zorvek
