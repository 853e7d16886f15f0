/*
 * Explains to the user why a card could not be placed. A scan over rows, days and teaching periods
 * gathers the blocking findings without placing anything, so all starts are judged against the
 * same state. Two cases end early: no start fits, or no start met a blocking finding. Otherwise
 * decide picks a reason code with the findings behind it, and these give the most frequent
 * obstacle, the related rules and the other cards involved. Each code that decide can return needs
 * an entry in REASONS, which supplies its title and guidance.
 */
#include "application/planning/engine/no_target_explanations.h"

#include "application/checks/check_service.h"
#include "application/planning/units/linked_planning_units.h"
#include "domain/hungarian_article.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <utility>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

struct ReasonText {
  QStringView code;
  QStringView title;
  QStringView guidance;
};

// Titles and guidance of the reasons; the current-plan reasons carry their diagnostic title.
constexpr std::array<ReasonText, 22> REASONS{{
    {u"duration_no_fit", u"A kártya hossza nem fér el",
     u"Ellenőrizd az órakártya hosszát és az órarendi profil pontos idősorait."},
    {u"no_free_target", u"Nem maradt szabad célcella",
     u"Mutasd meg a kártyát az órarend mellett, majd helyezd el kézzel, vagy szabadíts fel egy megfelelő időpontot."},
    {u"group_source_schedule_incomplete", u"A forrásórarend még hiányos",
     u"Előbb helyezd el vagy oldd fel a forrásosztály elhelyezetlen rendes óráit."},
    {u"group_policy_no_allowed_target", u"Nincs hely az engedélyezett idősávban",
     u"Bővítsd a csoport engedélyezett napjait vagy periódusait az Adatok / Csoportok / Órarendi beállítások lapon."},
    {u"group_after_source_no_target", u"Nincs hely a forrásórák után",
     u"Ellenőrizd a forrásosztályok órarendjét, csökkentsd a várakozást, vagy szabadíts fel későbbi periódust."},
    {u"student_conflict_group_overlap", u"Lehetséges közös tanulói csoport ütközne",
     u"Nyisd meg a konfliktuscsoportot, vagy jelenítsd meg a blokkoló órát, és válassz másik időpontot."},
    {u"insufficient_site_travel_time", u"Nincs elég utazási idő",
     u"Válassz távolabbi időpontot, vagy ellenőrizd az Utazási idők beállításait."},
    {u"missing_site_travel_time", u"Hiányzik a feladatellátási helyek közötti utazási idő",
     u"Add meg az irányított értéket az Adatok / Iskola / Utazási idők oldalon."},
    {u"invalid_multi_site_resources", u"Az óra feladatellátási helye érvénytelen",
     u"Rendeld az óra kötelező termeit egyetlen feladatellátási helyhez."},
    {u"lesson_site_unknown", u"Az óra feladatellátási helye nem állapítható meg",
     u"Adj meg egyértelmű terem- vagy osztálykapcsolatot."},
    {u"invalid_reference_or_profile", u"A kártya adata vagy profilja nem használható",
     u"Ellenőrizd az órakártya tanár-, osztály-, csoport-, terem- és órarendi profil-hozzárendelését."},
    {u"mandatory_rule", u"Kötelező szabály nem engedi", u""},
    {u"resource_conflict", u"Minden használható időpont ütközik", u""},
    {u"teacher_time_window_limit", u"Kötelező órarendi szabály nem engedi", u""},
    {u"teacher_lunch_break", u"Kötelező órarendi szabály nem engedi", u""},
    {u"teacher_afternoon_limit", u"Kötelező órarendi szabály nem engedi", u""},
    {u"target_latest_period", u"Kötelező órarendi szabály nem engedi", u""},
    {u"target_afternoon_limit", u"Kötelező órarendi szabály nem engedi", u""},
    {u"weekly_distribution", u"Kötelező órarendi szabály nem engedi", u""},
    {u"lesson_relation", u"Kötelező órarendi szabály nem engedi", u""},
    {u"block_start_window", u"Kötelező órarendi szabály nem engedi", u""},
    {u"block_crosses_forbidden_break", u"Kötelező órarendi szabály nem engedi", u""},
}};

// Pairs the type of a finding with its reason code. The code cannot be had by cutting off the
// ending: teacher_afternoon_day_limit_violation leads to teacher_afternoon_limit, and
// block_crosses_forbidden_break is the same on both sides. A new pair needs its code in REASONS
// too.
constexpr std::array<std::pair<QStringView, QStringView>, 9> MANDATORY_TIME_RULES{{
    {u"teacher_time_window_limit_violation", u"teacher_time_window_limit"},
    {u"teacher_lunch_break_violation", u"teacher_lunch_break"},
    {u"teacher_afternoon_day_limit_violation", u"teacher_afternoon_limit"},
    {u"target_latest_period_violation", u"target_latest_period"},
    {u"target_afternoon_load_violation", u"target_afternoon_limit"},
    {u"weekly_distribution_violation", u"weekly_distribution"},
    {u"lesson_relation_violation", u"lesson_relation"},
    {u"block_start_window_violation", u"block_start_window"},
    {u"block_crosses_forbidden_break", u"block_crosses_forbidden_break"},
}};

// These types lead to three reasons: the incomplete source schedule has its own, the day and
// period violations share one, and the other two fall to group_after_source_no_target.
constexpr std::array<QStringView, 5> GROUP_POLICY_CHECKS{
    u"group_source_day_empty", u"group_placement_day_violation", u"group_placement_period_violation",
    u"group_source_schedule_incomplete", u"group_before_source_classes_finished"};
constexpr std::array<QStringView, 3> TRAVEL_CHECKS{u"lesson_site_unresolved", u"teacher_site_travel_time_missing",
                                                   u"teacher_site_travel_time_insufficient"};
constexpr std::array<QStringView, 3> OVERLAP_CHECKS{u"room_time_overlap", u"teacher_time_overlap",
                                                    u"class_or_group_time_overlap"};

// A null pointer stands for an unknown code. no_target_title turns it into a null text, while
// batch_no_target_skip counts on getting an entry.
const ReasonText* reason_of(QStringView code) {
  for (const ReasonText& reason : REASONS) {
    if (reason.code == code) return &reason;
  }
  return nullptr;
}

template <std::size_t N>
bool among(const std::array<QStringView, N>& types, QStringView type) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

std::optional<QStringView> mandatory_time_code(QStringView type) {
  for (const auto& [check, code] : MANDATORY_TIME_RULES) {
    if (check == type) return code;
  }
  return std::nullopt;
}

bool any_of_type(const std::vector<const CheckIssue*>& issues, QStringView type) {
  return std::any_of(issues.begin(), issues.end(), [&](const CheckIssue* issue) { return issue->check_type == type; });
}

// The decisive code of the blocking findings and the findings of its class.
std::pair<QString, std::vector<const CheckIssue*>> decide(const std::vector<CheckIssue>& blocking) {
  // The lists point into blocking, so the caller must leave that vector unchanged while it uses
  // the result. One finding can be in several lists: a lunch break violation that carries a rule
  // id is in both time_rule and rule, and the order of the tests below settles which class counts.
  std::vector<const CheckIssue*> group_policy, conflict, travel, time_rule, rule, overlap;
  for (const CheckIssue& issue : blocking) {
    if (among(GROUP_POLICY_CHECKS, issue.check_type)) group_policy.push_back(&issue);
    if (issue.check_type == u"student_conflict_group_overlap") conflict.push_back(&issue);
    if (among(TRAVEL_CHECKS, issue.check_type)) travel.push_back(&issue);
    if (mandatory_time_code(issue.check_type)) time_rule.push_back(&issue);
    if (issue.rule_id && !issue.rule_id->isEmpty()) rule.push_back(&issue);
    if (among(OVERLAP_CHECKS, issue.check_type)) overlap.push_back(&issue);
  }
  // The order of the classes decides, not the number of findings: one group policy finding
  // outweighs thirty room overlaps.
  if (!group_policy.empty()) {
    if (any_of_type(group_policy, u"group_source_schedule_incomplete")) {
      return {u"group_source_schedule_incomplete"_s, group_policy};
    }
    if (any_of_type(group_policy, u"group_placement_day_violation") ||
        any_of_type(group_policy, u"group_placement_period_violation")) {
      return {u"group_policy_no_allowed_target"_s, group_policy};
    }
    return {u"group_after_source_no_target"_s, group_policy};
  }
  if (!conflict.empty()) return {u"student_conflict_group_overlap"_s, conflict};
  // A travel time that is too short goes before one that is missing. What remains is
  // lesson_site_unresolved alone, which gives invalid_multi_site_resources if one of the findings
  // is an error and lesson_site_unknown if none is.
  if (!travel.empty()) {
    if (any_of_type(travel, u"teacher_site_travel_time_insufficient")) return {u"insufficient_site_travel_time"_s, travel};
    if (any_of_type(travel, u"teacher_site_travel_time_missing")) return {u"missing_site_travel_time"_s, travel};
    const bool error = std::any_of(travel.begin(), travel.end(),
                                   [](const CheckIssue* issue) { return issue->severity == u"error"; });
    return {error ? u"invalid_multi_site_resources"_s : u"lesson_site_unknown"_s, travel};
  }
  // The code follows the first time finding in scan order, while all findings of the class go back
  // to the caller.
  if (!time_rule.empty()) return {mandatory_time_code(time_rule.front()->check_type)->toString(), time_rule};
  if (!rule.empty()) return {u"mandatory_rule"_s, rule};
  if (!overlap.empty()) return {u"resource_conflict"_s, overlap};
  std::vector<const CheckIssue*> all;
  for (const CheckIssue& issue : blocking) all.push_back(&issue);
  return {u"invalid_reference_or_profile"_s, all};
}

// True for the codes that the skip reports as obstacles of the partial plan so far, with the
// advice to replan in full. The time codes are read from the table's second column, so a new pair
// there is covered here as well.
bool blocks_the_current_plan(const QString& code) {
  return code == u"mandatory_rule" || code == u"resource_conflict" ||
         std::any_of(MANDATORY_TIME_RULES.begin(), MANDATORY_TIME_RULES.end(),
                     [&](const auto& entry) { return entry.second == code; });
}

}  // namespace

QString no_target_title(QStringView reason_code) {
  const ReasonText* reason = reason_of(reason_code);
  return reason ? reason->title.toString() : QString();
}

BatchPlacementSkip batch_no_target_skip(PlanningWorkspace& detached, const QString& lesson_id,
                                        const QString& profile_id) {
  const ProjectAggregate& project = detached.project();
  const ProfileGrid& grid = detached.grid(profile_id);
  // A start is tried with each teaching period, so one cell can count more than once: 8 rows, 5
  // days and 2 periods give up to 80 targets.
  const std::vector<std::optional<QString>> periods = batch_member_period_ids(project, lesson_id);
  int structural = 0;
  std::vector<CheckIssue> blocking;
  const SinglePlacementContext context{.existing_facts = &detached.placement_facts(),
                                       .index = &detached.feasibility_index()};
  for (int row : grid.lesson_rows()) {
    for (int column = 0; column < grid.column_count(); ++column) {
      for (const std::optional<QString>& period : periods) {
        const GridCell target{.row = row, .column = column};
        if (!detached.timetable().can_place_lesson(lesson_id, target, profile_id, period)) continue;
        ++structural;
        const Placement candidate = detached.timetable().preview_placement(lesson_id, target, profile_id, period);
        const PlacementPreview preview = detached.checks().preview_placement(lesson_id, candidate, context);
        blocking.insert(blocking.end(), preview.errors.begin(), preview.errors.end());
        // Of the warnings, only those that is_generator_blocking_travel_check picks out count as
        // obstacles; the rest have no part in the reason.
        for (const CheckIssue& warning : preview.warnings) {
          if (is_generator_blocking_travel_check(warning.check_type)) blocking.push_back(warning);
        }
      }
    }
  }
  const auto simple = [&](const QString& code, const QString& reason, const QString& detail) {
    const ReasonText& text = *reason_of(code);
    return BatchPlacementSkip{.lesson_id = lesson_id,
                              .profile_id = profile_id,
                              .reason = reason,
                              .reason_code = code,
                              .title = text.title.toString(),
                              .guidance = text.guidance.toString(),
                              .detail = detail};
  };
  // Has to be tested before the empty findings: with no start checked there are no findings
  // either, and the card would be reported as having no free cell.
  if (structural == 0) {
    return simple(u"duration_no_fit"_s, u"A kártya hossza egyik aktív órasávból indulva sem fér el."_s,
                  u"Nem található fizikailag használható kezdőcella."_s);
  }
  if (blocking.empty()) {
    return simple(u"no_free_target"_s, u"Nincs szabályosan használható szabad célcella."_s,
                  QStringLiteral("%1 fizikailag használható cél ellenőrizve.").arg(structural));
  }

  const auto [code, relevant] = decide(blocking);
  // Findings with the same description are counted together. The second pass goes over the
  // findings and not over the hash, whose order is not fixed, and only a greater count replaces
  // the leader. A tie thus goes to the text met first: for A, B, B, A both count 2 and A is named.
  QHash<QString, int> counts;
  for (const CheckIssue* issue : relevant) ++counts[issue->description];
  QString primary;
  int count = 0;
  for (const CheckIssue* issue : relevant) {
    const int occurrences = counts.value(issue->description);
    if (occurrences > count) {
      count = occurrences;
      primary = issue->description;
    }
  }
  QStringList rule_ids;
  QStringList lesson_ids;
  // Ids come from all findings of the deciding class, not just the most frequent one, and the card
  // being explained is left out of its own related cards.
  for (const CheckIssue* issue : relevant) {
    if (issue->rule_id && !issue->rule_id->isEmpty()) rule_ids.push_back(*issue->rule_id);
    rule_ids.append(issue->related_rule_ids);
    for (const QString& id : issue->lesson_card_ids) {
      if (id != lesson_id) lesson_ids.push_back(id);
    }
  }
  // The sorting also sets the order of the names below, so the rule named in the text is the first
  // by id that the project holds, however often it occurs. An id without a rule in the project
  // stays in rule_ids but gives no name.
  rule_ids = sorted_distinct(rule_ids);
  lesson_ids = sorted_distinct(lesson_ids);
  QStringList rule_names;
  for (const QString& id : rule_ids) {
    if (const TimetableRule* rule = project.timetable_rules.find(id)) rule_names.push_back(rule->name);
  }
  const ReasonText& text = *reason_of(code);
  QString diagnostic = text.title.toString();
  if (code == u"mandatory_rule" && !rule_names.isEmpty()) {
    diagnostic = QStringLiteral("%1 „%2” szabály nem engedi").arg(hungarian_article(rule_names.front(), true), rule_names.front());
  }
  // The four texts go into arg together, which fills all places in one pass, so a percent sign
  // with a digit in a rule name or description is not taken for a place. Title, guidance and
  // reason are set by the branches below.
  BatchPlacementSkip skip{.lesson_id = lesson_id,
                          .profile_id = profile_id,
                          .reason_code = code,
                          .detail = QStringLiteral("%1 cél ellenőrizve; a leggyakoribb akadály %2 célcellát érint. %3. %4")
                                        .arg(QString::number(structural), QString::number(count), diagnostic, primary),
                          .related_rule_ids = rule_ids,
                          .related_lesson_ids = lesson_ids};
  // For these codes the title says only that this run found no place; the obstacle's own title
  // still reaches the user through diagnostic in the detail.
  if (blocks_the_current_plan(code)) {
    skip.title = u"Ebben a futásban nem talált helyet"_s;
    skip.guidance =
        u"A megnevezett akadály az eddigi résztervben fordult elő. Futtass teljes újratervezést nagyobb változtatási "
        u"kerettel; a szabályt csak akkor módosítsd, ha a korlátozás nem szándékos."_s;
    skip.reason = u"Az eddigi részterv mellett nem maradt használható célcella. A leggyakoribb észlelt akadály: "_s + primary;
  } else {
    skip.title = text.title.toString();
    skip.guidance = text.guidance.toString();
    skip.reason = skip.title + u". "_s + primary;
  }
  return skip;
}

}  // namespace zorvek
