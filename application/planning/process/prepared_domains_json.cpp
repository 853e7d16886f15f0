/*
 * Writes prepared placement domains to JSON under a version number and reads them back with
 * stricter checks than field types alone. The data nests as domains, atoms, candidates and
 * members, with an optional linked unit on each atom, and the tables are declared from the
 * innermost outwards because each one uses those before it. Readers at the member, candidate and
 * atom levels add their own rules, and a refusal at any level makes the whole read fail.
 */
#include "application/planning/process/prepared_domains_json.h"

#include "application/planning/process/json_record_description.h"
#include "application/planning/units/global_candidate_domains.h"
#include "domain/sorted_texts.h"

#include <tuple>

namespace zorvek {

namespace {

// Upper limits applied on reading, so that an absurd number in the input is refused before it can
// serve as an offset or a grid position.
constexpr int MAX_OFFSET = 1000;
constexpr int MAX_GRID_INDEX = 10000;

constexpr auto COMPOUND_RELATION_FIELDS = std::tuple{
    record_field("kind", &CompoundRelation::kind),
    record_field("rule_id", &CompoundRelation::rule_id),
    record_field("card_ids", &CompoundRelation::card_ids),
    record_field("start_offsets", &CompoundRelation::start_offsets, BoundedIntegersJsonCodec{0, MAX_OFFSET})};

// Describes LinkedPlanningUnit, despite the table's name. Relations have no named reader or
// writer, so both are given in place as lambdas over the relation table. The unit's own start
// offsets have the same bounds as those of its relations.
constexpr auto BATCH_PLANNING_UNIT_FIELDS = std::tuple{
    record_field("identifier", &LinkedPlanningUnit::identifier),
    record_field("rule_id", &LinkedPlanningUnit::rule_id),
    record_field("kind", &LinkedPlanningUnit::kind),
    record_field("rule_name", &LinkedPlanningUnit::rule_name),
    record_field("profile_id", &LinkedPlanningUnit::profile_id),
    record_field("lesson_ids", &LinkedPlanningUnit::lesson_ids),
    record_field("start_offsets", &LinkedPlanningUnit::start_offsets, BoundedIntegersJsonCodec{0, MAX_OFFSET}),
    record_field("rule_ids", &LinkedPlanningUnit::rule_ids),
    record_field("relations", &LinkedPlanningUnit::relations, json_list_of(
        [](const QJsonValue& value) { return read_json_fields<CompoundRelation>(value, COMPOUND_RELATION_FIELDS); },
        [](const CompoundRelation& relation) { return write_json_fields(relation, COMPOUND_RELATION_FIELDS); })),
    record_field("issue_code", &LinkedPlanningUnit::issue_code),
    record_field("issue_message", &LinkedPlanningUnit::issue_message)};

constexpr auto GLOBAL_MEMBER_ASSIGNMENT_FIELDS = std::tuple{
    record_field("lesson_id", &GlobalMemberAssignment::lesson_id),
    record_field("profile_id", &GlobalMemberAssignment::profile_id),
    // The member's cell is written flat beside its ids.
    record_field("row", &GlobalMemberAssignment::target, &GridCell::row),
    record_field("column", &GlobalMemberAssignment::target, &GridCell::column),
    record_field("teaching_period_id", &GlobalMemberAssignment::teaching_period_id)};

// Needs a lesson id and a cell within the grid limits, both ends included: row 0 and row 10000
// pass, -1 and 10001 are refused. An empty profile id or teaching period id is accepted.
std::optional<GlobalMemberAssignment> member_from_json(const QJsonValue& value) {
  const std::optional<GlobalMemberAssignment> member =
      read_json_fields<GlobalMemberAssignment>(value, GLOBAL_MEMBER_ASSIGNMENT_FIELDS);
  if (!member || member->lesson_id.isEmpty()) return std::nullopt;
  if (member->target.row < 0 || member->target.row > MAX_GRID_INDEX || member->target.column < 0 ||
      member->target.column > MAX_GRID_INDEX) {
    return std::nullopt;
  }
  return member;
}

QJsonObject member_json(const GlobalMemberAssignment& member) {
  return write_json_fields(member, GLOBAL_MEMBER_ASSIGNMENT_FIELDS);
}

constexpr auto GLOBAL_CANDIDATE_FIELDS = std::tuple{
    record_field("atom_id", &GlobalCandidate::atom_id),
    record_field("lesson_ids", &GlobalCandidate::lesson_ids),
    record_field("members", &GlobalCandidate::members, json_list_of(member_from_json, member_json)),
    record_field("status", &GlobalCandidate::status),
    record_field("message_hu", &GlobalCandidate::message_hu),
    record_field("connection_label", &GlobalCandidate::connection_label),
    record_field("connection_id", &GlobalCandidate::connection_id),
    record_field("quality_cost", &GlobalCandidate::quality_cost),
    record_field("preservation_cost", &GlobalCandidate::preservation_cost)};

// A candidate must place at least one member, and its status must be one of the three words below,
// compared with case, so "Allowed" is refused. Any new status that the search can store in a
// candidate has to be added here, or domains holding it can be written but not read.
std::optional<GlobalCandidate> candidate_from_json(const QJsonValue& value) {
  const std::optional<GlobalCandidate> candidate = read_json_fields<GlobalCandidate>(value, GLOBAL_CANDIDATE_FIELDS);
  if (!candidate || candidate->members.empty()) return std::nullopt;
  if (candidate->status != u"allowed" && candidate->status != u"warning" && candidate->status != u"neutral") {
    return std::nullopt;
  }
  return candidate;
}

QJsonObject candidate_json(const GlobalCandidate& candidate) {
  return write_json_fields(candidate, GLOBAL_CANDIDATE_FIELDS);
}

constexpr auto GLOBAL_LESSON_ATOM_FIELDS = std::tuple{
    record_field("key", &GlobalLessonAtom::key),
    record_field("lesson_ids", &GlobalLessonAtom::lesson_ids),
    record_field("unit", &GlobalLessonAtom::unit, json_optional_record(
        [](const QJsonValue& value) { return read_json_fields<LinkedPlanningUnit>(value, BATCH_PLANNING_UNIT_FIELDS); },
        [](const LinkedPlanningUnit& unit) { return write_json_fields(unit, BATCH_PLANNING_UNIT_FIELDS); })),
    record_field("candidates", &GlobalLessonAtom::candidates, json_list_of(candidate_from_json, candidate_json))};

// An atom needs a key and at least one lesson. Its candidate list may be empty and its unit
// absent; neither is a reason to refuse it.
std::optional<GlobalLessonAtom> atom_from_json(const QJsonValue& value) {
  const std::optional<GlobalLessonAtom> atom = read_json_fields<GlobalLessonAtom>(value, GLOBAL_LESSON_ATOM_FIELDS);
  if (!atom || atom->key.isEmpty() || atom->lesson_ids.isEmpty()) return std::nullopt;
  return atom;
}

QJsonObject atom_json(const GlobalLessonAtom& atom) { return write_json_fields(atom, GLOBAL_LESSON_ATOM_FIELDS); }

constexpr auto PREPARED_DOMAINS_FIELDS = std::tuple{
    record_field("project_fingerprint", &PreparedGlobalPlacementDomains::project_fingerprint),
    record_field("lesson_ids", &PreparedGlobalPlacementDomains::lesson_ids),
    record_field("candidate_limit", &PreparedGlobalPlacementDomains::candidate_limit),
    record_field("atoms", &PreparedGlobalPlacementDomains::atoms, json_list_of(atom_from_json, atom_json)),
    record_field("domainless_lesson_ids", &PreparedGlobalPlacementDomains::domainless_lesson_ids),
    record_field("preferred_placements_signature", &PreparedGlobalPlacementDomains::preferred_placements_signature)};

// The written form's version, beside the fields of the domains.
constexpr const char* VERSION_KEY = "version";

// Compares the list with its own sorted, duplicate-free copy: ["a", "b"] passes, ["b", "a"] and
// ["a", "a"] do not, and an empty list passes.
bool sorted_and_distinct(const QStringList& ids) { return ids == sorted_distinct(ids); }

}  // namespace

// The version is no member of the domains, so it is inserted after the table has been written. No
// table entry may use the key "version", as this insert would overwrite it.
QJsonObject to_json(const PreparedGlobalPlacementDomains& domains) {
  QJsonObject object = write_json_fields(domains, PREPARED_DOMAINS_FIELDS);
  object.insert(QLatin1StringView(VERSION_KEY), PREPARED_DOMAINS_WIRE_VERSION);
  return object;
}

// The version is checked before anything else, so a form written under another version is refused
// without its fields being interpreted. The rules for the whole follow: a project fingerprint, a
// candidate limit no lower than the minimum, and both id lists sorted without duplicates. Empty id
// lists and an empty atom list are accepted. Raise PREPARED_DOMAINS_WIRE_VERSION whenever a table
// here changes its meaning.
std::optional<PreparedGlobalPlacementDomains> prepared_global_domains_from_json(const QJsonValue& value) {
  JsonFields version(value);
  if (version.integer(VERSION_KEY) != PREPARED_DOMAINS_WIRE_VERSION) return std::nullopt;
  const std::optional<PreparedGlobalPlacementDomains> domains =
      read_json_fields<PreparedGlobalPlacementDomains>(value, PREPARED_DOMAINS_FIELDS);
  if (!domains || domains->project_fingerprint.isEmpty() ||
      domains->candidate_limit < GLOBAL_MINIMUM_CANDIDATE_LIMIT || !sorted_and_distinct(domains->lesson_ids) ||
      !sorted_and_distinct(domains->domainless_lesson_ids)) {
    return std::nullopt;
  }
  return domains;
}

}  // namespace zorvek
