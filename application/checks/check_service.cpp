#include "application/checks/check_service.h"

#include "application/checks/group_scheduling_intent.h"
#include "application/project/project_service.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zorvek {
namespace {

}  // namespace

CheckService::CheckService(ProjectService& projects, std::shared_ptr<const RuleReadService> rules)
    : CheckService(nullptr, std::make_unique<ProjectServiceReader>(projects), &projects, std::move(rules)) {}

CheckService::CheckService(const ProjectReader& projects, std::shared_ptr<const RuleReadService> rules)
    : CheckService(&projects, nullptr, nullptr, std::move(rules)) {}

CheckService::CheckService(const ProjectReader* reader, std::unique_ptr<ProjectReader> owned_reader,
                           ProjectService* writer, std::shared_ptr<const RuleReadService> rules)
    : owned_reader_(std::move(owned_reader)),
      reader_(owned_reader_ ? owned_reader_.get() : reader),
      writer_(writer),
      rules_(rules ? std::move(rules) : std::make_shared<const RuleReadService>(*reader_)),
      check_state_(reader_->project().check_state) {}

ProjectService& CheckService::writer(const char* operation) const {
  if (writer_ == nullptr) {
    throw std::logic_error(std::string(operation) + " needs the check service of the open project");
  }
  return *writer_;
}

void CheckService::suppress(const CheckIssue& issue, const QString& reason) {
  ProjectService& service = writer("suppress");
  if (issue.severity != u"warning" && issue.severity != u"suggestion") {
    throw ValidationError(QStringLiteral("A kötelező hibák nem hagyhatók figyelmen kívül."));
  }
  const QString trimmed = reason.trimmed();
  if (trimmed.isEmpty()) throw ValidationError(QStringLiteral("A figyelmen kívül hagyás indoklása kötelező."));
  ProjectAggregate candidate = service.project();
  const QString now = utc_now();
  candidate.issue_suppressions.insert_or_assign(
      issue.fingerprint,
      IssueSuppression{.fingerprint = issue.fingerprint, .reason = trimmed, .created_at = now, .updated_at = now});
  // The editors' undo history stays: hiding a finding changes nothing they edited.
  service.publish_candidate(std::move(candidate), false);
}

void CheckService::restore(const QString& fingerprint) {
  ProjectService& service = writer("restore");
  if (!service.project().issue_suppressions.contains(fingerprint)) return;
  ProjectAggregate candidate = service.project();
  candidate.issue_suppressions.erase(fingerprint);
  service.publish_candidate(std::move(candidate), false);
}

CheckIssue CheckService::issue(const FactIssueSpec& spec) {
  QStringList placement_ids;
  QStringList card_ids;
  QStringList day_ids;
  QStringList slot_ids;
  std::optional<QString> earliest;
  std::optional<QString> latest;
  for (const PlacementFact* fact : spec.facts) {
    placement_ids << fact->placement.id;
    if (fact->card) card_ids << fact->card->id;
    if (fact->day) day_ids << fact->day->id;
    if (!fact->occupied_slots.empty()) {
      for (const BellPeriod* slot : fact->occupied_slots) slot_ids << slot->id;
    } else if (fact->slot) {
      slot_ids << fact->slot->id;
    }
    if (!earliest || fact->start < *earliest) earliest = fact->start;
    if (!latest || fact->end > *latest) latest = fact->end;
  }
  const QString start = spec.start_time.value_or(earliest.value_or(QString()));
  const QString end = spec.end_time.value_or(latest.value_or(QString()));
  const std::optional<int> weekday = spec.facts.empty() ? std::nullopt : spec.facts.front()->weekday;

  CheckIssue issue{.check_type = spec.check_type,
                   .severity = spec.severity,
                   .category = spec.category,
                   .description = spec.description,
                   .affected_ids = sorted_distinct_non_empty(spec.affected_ids),
                   .placement_ids = sorted_distinct_non_empty(placement_ids),
                   .lesson_card_ids = sorted_distinct_non_empty(card_ids),
                   .teaching_day_ids = sorted_distinct_non_empty(day_ids),
                   .bell_period_ids = sorted_distinct_non_empty(slot_ids),
                   .rule_id = spec.rule_id,
                   .related_rule_ids = sorted_distinct_non_empty(spec.related_rule_ids),
                   .weekday_key = weekday,
                   .start_time = start,
                   .end_time = end,
                   .violation_value = spec.violation_value};
  issue.fingerprint = issue_fingerprint(
      spec.check_type, {{QStringLiteral("rule_id"), spec.rule_id.value_or(QString())},
                        {QStringLiteral("affected_ids"), issue.affected_ids},
                        {QStringLiteral("placement_ids"), issue.placement_ids},
                        {QStringLiteral("weekday"), weekday},
                        {QStringLiteral("interval"), QStringList{start, end}},
                        {QStringLiteral("context"), CanonicalData::map(spec.context)}});
  return issue;
}

CheckService::GraphKey CheckService::GraphKey::of(const ProjectAggregate& project, ParallelPairingCells pairing) {
  return {{project.timetable_rules}, {project.lesson_structure_occurrences}, {project.lesson_cards},
          {project.groups},          {project.class_branch_assignments},    {project.education_branches},
          {project.teachers},        {project.rooms},                       std::move(pairing)};
}

bool CheckService::GraphKey::same_as(const ProjectAggregate& project) const {
  return rules.same_as(project.timetable_rules) && occurrences.same_as(project.lesson_structure_occurrences) &&
         cards.same_as(project.lesson_cards) && groups.same_as(project.groups) &&
         class_branches.same_as(project.class_branch_assignments) &&
         branches.same_as(project.education_branches) && teachers.same_as(project.teachers) &&
         rooms.same_as(project.rooms);
}

QList<TimetableRule> CheckService::effective_rules(const ProjectAggregate& project) {
  const ProjectAggregate& owner = reader_->project();
  const bool shared = project.timetable_rules.shares_storage_with(owner.timetable_rules) &&
                      project.groups.shares_storage_with(owner.groups) &&
                      project.subjects.shares_storage_with(owner.subjects) &&
                      project.lesson_cards.shares_storage_with(owner.lesson_cards);
  if (!shared) return effective_planning_rules(project);
  const int revision = reader_->domain_revision();
  if (!rules_key_ || rules_key_->revision != revision || !rules_key_->rules.same_as(owner.timetable_rules)) {
    rules_value_ = effective_planning_rules(project);
    rules_key_ = RulesKey{revision, {owner.timetable_rules}};
  }
  return rules_value_;
}

std::shared_ptr<const CompoundPlanningGraph> CheckService::compound_graph(const ProjectAggregate& project) {
  // Which lessons of parallel groups pair up follows the timetable as it stands: a preview of
  // other placements over the same cards is judged against the live pairs, and needs no
  // graph of its own.
  const ProjectAggregate& live = reader_->project();
  const OrderedMap<QString, Placement>& pairing =
      project.lesson_cards.shares_storage_with(live.lesson_cards) ? live.placements : project.placements;
  if (!graph_key_ || !graph_key_->same_as(project) || !graph_key_->pairing.pair_alike(pairing)) {
    ProjectAggregate paired = project;
    paired.placements = pairing;
    graph_value_ = std::make_shared<const CompoundPlanningGraph>(
        compile_compound_planning_graph(paired, effective_rules(project)));
    graph_key_ = GraphKey::of(project, ParallelPairingCells(graph_value_->pairing_card_ids, pairing));
  }
  return graph_value_;
}

CardPairSet CheckService::parallel_card_pairs(const ProjectAggregate& project) {
  std::shared_ptr<const CompoundPlanningGraph> graph = compound_graph(project);
  if (graph != pairs_graph_) {
    pairs_value_ = mandatory_parallel_card_pairs(*graph);
    pairs_graph_ = std::move(graph);
  }
  return pairs_value_;
}

}  // namespace zorvek
