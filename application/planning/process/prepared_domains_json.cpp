#include "application/planning/process/prepared_domains_json.h"

#include "application/planning/process/planning_json_fields.h"
#include "application/planning/units/global_candidate_domains.h"
#include "domain/sorted_texts.h"

#include <QJsonArray>

#include <limits>

namespace zorvek {

namespace {

constexpr int MAX_OFFSET = 1000;
constexpr int MAX_GRID_INDEX = 10000;

QJsonArray integers_json(const QList<int>& values) {
  QJsonArray array;
  for (const int value : values) array.append(value);
  return array;
}

QJsonObject relation_json(const CompoundRelation& relation) {
  return {{"kind", relation.kind},
          {"rule_id", relation.rule_id},
          {"card_ids", QJsonArray::fromStringList(relation.card_ids)},
          {"start_offsets", integers_json(relation.start_offsets)}};
}

std::optional<CompoundRelation> relation_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  CompoundRelation relation{.kind = fields.text("kind"),
                            .rule_id = fields.text("rule_id"),
                            .card_ids = fields.texts("card_ids"),
                            .start_offsets = fields.integers("start_offsets", 0, MAX_OFFSET)};
  if (!fields.ok()) return std::nullopt;
  return relation;
}

QJsonObject unit_json(const BatchPlanningUnit& unit) {
  return {{"identifier", unit.identifier},
          {"rule_id", unit.rule_id},
          {"kind", unit.kind},
          {"rule_name", unit.rule_name},
          {"profile_id", unit.profile_id},
          {"lesson_ids", QJsonArray::fromStringList(unit.lesson_ids)},
          {"start_offsets", integers_json(unit.start_offsets)},
          {"rule_ids", QJsonArray::fromStringList(unit.rule_ids)},
          {"relations", json_list(unit.relations, relation_json)},
          {"issue_code", unit.issue_code},
          {"issue_message", unit.issue_message}};
}

std::optional<BatchPlanningUnit> unit_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  BatchPlanningUnit unit{.identifier = fields.text("identifier"),
                         .rule_id = fields.text("rule_id"),
                         .kind = fields.text("kind"),
                         .rule_name = fields.text("rule_name"),
                         .profile_id = fields.text("profile_id"),
                         .lesson_ids = fields.texts("lesson_ids"),
                         .start_offsets = fields.integers("start_offsets", 0, MAX_OFFSET),
                         .rule_ids = fields.texts("rule_ids"),
                         .issue_code = fields.text("issue_code"),
                         .issue_message = fields.text("issue_message")};
  const std::vector<CompoundRelation> relations = fields.list("relations", relation_from_json);
  if (!fields.ok()) return std::nullopt;
  unit.relations = QList<CompoundRelation>(relations.begin(), relations.end());
  return unit;
}

QJsonObject member_json(const GlobalMemberAssignment& member) {
  return {{"lesson_id", member.lesson_id},
          {"profile_id", member.profile_id},
          {"row", member.target.row},
          {"column", member.target.column},
          {"teaching_period_id", optional_json(member.teaching_period_id)}};
}

std::optional<GlobalMemberAssignment> member_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  GlobalMemberAssignment member{.lesson_id = fields.text("lesson_id"),
                                .profile_id = fields.text("profile_id"),
                                .target = {.row = fields.integer("row"), .column = fields.integer("column")},
                                .teaching_period_id = fields.optional_text("teaching_period_id")};
  if (!fields.ok() || member.lesson_id.isEmpty()) return std::nullopt;
  if (member.target.row < 0 || member.target.row > MAX_GRID_INDEX || member.target.column < 0 ||
      member.target.column > MAX_GRID_INDEX) {
    return std::nullopt;
  }
  return member;
}

QJsonObject candidate_json(const GlobalCandidate& candidate) {
  return {{"atom_id", candidate.atom_id},
          {"lesson_ids", QJsonArray::fromStringList(candidate.lesson_ids)},
          {"members", json_list(candidate.members, member_json)},
          {"status", candidate.status},
          {"message_hu", candidate.message_hu},
          {"connection_label", candidate.connection_label},
          {"connection_id", candidate.connection_id},
          {"quality_cost", static_cast<qint64>(candidate.quality_cost)},
          {"preservation_cost", static_cast<qint64>(candidate.preservation_cost)}};
}

std::optional<GlobalCandidate> candidate_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  GlobalCandidate candidate{.atom_id = fields.text("atom_id"),
                            .lesson_ids = fields.texts("lesson_ids"),
                            .members = fields.list("members", member_from_json),
                            .status = fields.text("status"),
                            .message_hu = fields.text("message_hu"),
                            .connection_label = fields.text("connection_label"),
                            .connection_id = fields.text("connection_id"),
                            .quality_cost = fields.integer64("quality_cost"),
                            .preservation_cost = fields.integer64("preservation_cost")};
  if (!fields.ok() || candidate.members.empty()) return std::nullopt;
  if (candidate.status != u"allowed" && candidate.status != u"warning" && candidate.status != u"neutral") {
    return std::nullopt;
  }
  return candidate;
}

QJsonObject atom_json(const GlobalLessonAtom& atom) {
  return {{"key", atom.key},
          {"lesson_ids", QJsonArray::fromStringList(atom.lesson_ids)},
          {"unit", atom.unit ? QJsonValue(unit_json(*atom.unit)) : QJsonValue(QJsonValue::Null)},
          {"candidates", json_list(atom.candidates, candidate_json)}};
}

std::optional<GlobalLessonAtom> atom_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  GlobalLessonAtom atom{.key = fields.text("key"),
                        .lesson_ids = fields.texts("lesson_ids"),
                        .unit = fields.optional_record("unit", unit_from_json),
                        .candidates = fields.list("candidates", candidate_from_json)};
  if (!fields.ok() || atom.key.isEmpty() || atom.lesson_ids.isEmpty()) return std::nullopt;
  return atom;
}

bool sorted_and_distinct(const QStringList& ids) { return ids == sorted_distinct(ids); }

}  // namespace

QJsonObject to_json(const PreparedGlobalPlacementDomains& domains) {
  QJsonArray signature;
  for (const QStringList& entry : domains.preferred_placements_signature) {
    signature.append(QJsonArray::fromStringList(entry));
  }
  return {{"version", PREPARED_DOMAINS_WIRE_VERSION},
          {"project_fingerprint", domains.project_fingerprint},
          {"lesson_ids", QJsonArray::fromStringList(domains.lesson_ids)},
          {"candidate_limit", domains.candidate_limit},
          {"atoms", json_list(domains.atoms, atom_json)},
          {"domainless_lesson_ids", QJsonArray::fromStringList(domains.domainless_lesson_ids)},
          {"preferred_placements_signature", signature}};
}

std::optional<PreparedGlobalPlacementDomains> prepared_global_domains_from_json(const QJsonValue& value) {
  JsonFields fields(value);
  if (fields.integer("version") != PREPARED_DOMAINS_WIRE_VERSION) return std::nullopt;
  PreparedGlobalPlacementDomains domains{.project_fingerprint = fields.text("project_fingerprint"),
                                         .lesson_ids = fields.texts("lesson_ids"),
                                         .candidate_limit = fields.integer("candidate_limit"),
                                         .atoms = fields.list("atoms", atom_from_json),
                                         .domainless_lesson_ids = fields.texts("domainless_lesson_ids")};
  const QJsonValue signature = fields.value("preferred_placements_signature");
  if (!fields.ok() || !signature.isArray()) return std::nullopt;
  for (const QJsonValue& entry : signature.toArray()) {
    if (!entry.isArray()) return std::nullopt;
    QStringList texts;
    for (const QJsonValue& text : entry.toArray()) {
      if (!text.isString()) return std::nullopt;
      texts.push_back(text.toString());
    }
    domains.preferred_placements_signature.push_back(texts);
  }
  if (domains.project_fingerprint.isEmpty() || domains.candidate_limit < GLOBAL_MINIMUM_CANDIDATE_LIMIT ||
      !sorted_and_distinct(domains.lesson_ids) || !sorted_and_distinct(domains.domainless_lesson_ids)) {
    return std::nullopt;
  }
  return domains;
}

}  // namespace zorvek
