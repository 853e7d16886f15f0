#include "application/planning/services/proven_contradiction.h"

#include "application/planning/readiness/exact_resource_core.h"
#include "application/planning/readiness/late_start_capacity.h"
#include "application/planning/workspace/batch_records.h"
#include "domain/errors.h"
#include "domain/hungarian_article.h"
#include "domain/sorted_texts.h"
#include "sorting/hungarian_natural_key.h"

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// A crowded resource fails the model's counting cuts at once; a contradiction that needs
// search is left to the run, which must not wait long for a proof before it starts.
constexpr double PRECHECK_TIME_LIMIT_S = 0.2;

// „Első” és „Második” szabály / „Első”, „Második” és „Harmadik” szabály.
QString named_rules(const ProjectAggregate& project, const QStringList& rule_ids) {
  QStringList names;
  for (const QString& id : rule_ids) {
    const TimetableRule* rule = project.timetable_rules.find(id);
    names.push_back(u"„"_s + (rule && !rule->name.isEmpty() ? rule->name : id) + u"”"_s);
  }
  if (names.size() == 1) return names.front();
  const QString last = names.takeLast();
  return names.join(u", "_s) + u" és "_s + last;
}

// The late-start limits that leave a class or group too few periods: counting proves them
// at once, where a search would only run out of time. The message names the late-start rules;
// the evidence tells the first target's numbers and the time rules that close its mornings.
// The rules are named in alphabetical order.
std::optional<ProvenContradiction> late_start_contradiction(const ProjectAggregate& project,
                                                            const QStringList& card_ids,
                                                            const CompoundPlanningGraph& graph) {
  PlanningTestTerms terms(project, card_ids, graph);
  const std::vector<PlanningTestFinding> findings = late_start_capacity_findings(terms);
  if (findings.empty()) return std::nullopt;
  QStringList late_start_rules;
  QStringList affected;
  for (const PlanningTestFinding& finding : findings) {
    for (const QString& id : finding.rule_ids) {
      if (project.timetable_rules.at(id).rule_type == u"late_start_days_max") late_start_rules.push_back(id);
    }
    affected += finding.card_ids;
  }
  late_start_rules = sorted_distinct(late_start_rules);
  std::stable_sort(late_start_rules.begin(), late_start_rules.end(), [&](const QString& a, const QString& b) {
    return hungarian_natural_key(project.timetable_rules.at(a).name) <
           hungarian_natural_key(project.timetable_rules.at(b).name);
  });
  const QString rules = named_rules(project, late_start_rules);
  const QString message = u"A kötelező feltételek mellett nincs megfelelő időpont: %1 %2 késői kezdés szabály nem "
                          u"hagy elég időpontot az órák számára."_s.arg(hungarian_article(rules), rules);
  const PlanningTestFinding& first = findings.front();
  QString explanation = first.detail_hu;
  if (findings.size() > 1) {
    explanation += u" Ugyanez még %1 osztályt vagy csoportot érint."_s.arg(findings.size() - 1);
  }
  return ProvenContradiction{
      .evidence = {.category = u"late_start_capacity"_s,
                   .title_hu = first.title_hu,
                   .explanation_hu = explanation + u" "_s + first.guidance_hu,
                   .affected_card_ids = sorted_distinct(affected),
                   .exclusion_count = 1,
                   .severity = u"error"_s,
                   .target_kind = u"rule"_s,
                   .target_id = late_start_rules.front(),
                   .guidance_hu = first.guidance_hu,
                   .detail_hu = message},
      .message_hu = message};
}

}  // namespace

std::optional<ProvenContradiction> proven_resource_contradiction(const ProjectAggregate& project,
                                                                 const QStringList& card_ids,
                                                                 const CompoundPlanningGraph& graph,
                                                                 const std::function<bool()>& is_cancelled) {
  if (std::optional<ProvenContradiction> late_start = late_start_contradiction(project, card_ids, graph)) {
    return late_start;
  }
  ExactResourceCoreOutcome outcome;
  try {
    outcome = exact_resource_core_finding(project, card_ids, graph,
                                          {.time_limit_s = PRECHECK_TIME_LIMIT_S, .is_cancelled = is_cancelled});
  } catch (const BatchPlanningCancelled&) {
    throw;
  } catch (const ZorvekError&) {
    // A solver that cannot run or data the model cannot read proves nothing; the search
    // meets the same data on its own terms.
    return std::nullopt;
  }
  if (!outcome.finding) return std::nullopt;
  const PlanningTestFinding& finding = *outcome.finding;
  QString message = u"A kötelező feltételek mellett nincs megfelelő időpont: "_s;
  if (finding.rule_ids.isEmpty()) {
    message += finding.detail_hu;
  } else {
    const QString rules = named_rules(project, finding.rule_ids);
    message += finding.rule_ids.size() == 1
                   ? u"%1 %2 szabály nem hagy elég időpontot az órák számára."_s.arg(hungarian_article(rules), rules)
                   : u"%1 %2 szabály együtt nem teljesíthető."_s.arg(hungarian_article(rules), rules);
  }
  return ProvenContradiction{
      .evidence = {.category = u"exact_resource_core"_s,
                   .title_hu = finding.title_hu,
                   .explanation_hu = finding.detail_hu + u" "_s + finding.guidance_hu,
                   .affected_card_ids = finding.card_ids,
                   .exclusion_count = 1,
                   .severity = u"error"_s,
                   .target_kind = finding.rule_ids.isEmpty() ? u"cards"_s : u"rule"_s,
                   .target_id = finding.rule_ids.isEmpty() ? finding.target_id : finding.rule_ids.front(),
                   .guidance_hu = finding.guidance_hu,
                   .detail_hu = message},
      .message_hu = message};
}

}  // namespace zorvek
