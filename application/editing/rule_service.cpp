/*
 * Adds, edits, copies, switches and deletes timetable rules, and keeps one editor-made room
 * preference rule per subject or teacher. Each change is made on a copy of the open project and
 * handed to commit, which validates the whole candidate, looks for rules that contradict each
 * other and publishes last. A failure in these checks therefore leaves the open project as it was.
 * Callers get the rule as read back from the project after publishing.
 */
#include "application/editing/rule_service.h"

#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/rule_catalog.h"
#include "domain/rule_validation.h"
#include "domain/student_conflict_pairs.h"
#include "domain/text_rules.h"
#include "domain/time_text.h"

#include <QJsonArray>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace zorvek {
namespace {

const QString RULE_NAME_LABEL = QStringLiteral("Szabály neve");

// Ties an owner kind to its label and to the target list that holds its id, so the code for
// subjects and teachers can be shared.
struct RoomPreferenceOwner {
  QString label;                 // "tantárgy" or "tanár"
  QStringList RuleTargets::*of;  // the targets that name the owner
};

// Only "subject" and "teacher" are known kinds; any other text gives none, which
// known_room_preference_owner turns into an error.
std::optional<RoomPreferenceOwner> room_preference_owner(const QString& owner_kind) {
  if (owner_kind == u"subject") return RoomPreferenceOwner{QStringLiteral("tantárgy"), &RuleTargets::subjects};
  if (owner_kind == u"teacher") return RoomPreferenceOwner{QStringLiteral("tanár"), &RuleTargets::teachers};
  return std::nullopt;
}

RoomPreferenceOwner known_room_preference_owner(const QString& owner_kind) {
  const std::optional<RoomPreferenceOwner> owner = room_preference_owner(owner_kind);
  if (!owner) throw ReferentialIntegrityError(QStringLiteral("Ismeretlen teremigény-tulajdonos."));
  return *owner;
}

// A value that is not an array gives an empty set, and duplicates and order are dropped, so period
// lists can be compared by content.
std::set<QString> texts_of(const QJsonValue& value) {
  std::set<QString> texts;
  for (const QJsonValue& item : value.toArray()) texts.insert(item.toString());
  return texts;
}

// True when one rule wants the two sets of cards directly after each other and the other forbids
// adjacency. Both card lists must be equal as stored, including their order. Either rule may come
// first.
bool relations_exclude_each_other(const TimetableRule& first, const TimetableRule& second) {
  if (first.rule_type != u"lesson_relation" || second.rule_type != u"lesson_relation") return false;
  for (const char* key : {"first_card_ids", "second_card_ids"}) {
    if (first.config.value(QLatin1StringView(key)) != second.config.value(QLatin1StringView(key))) return false;
  }
  const QString one = first.config.value(u"relation").toString();
  const QString other = second.config.value(u"relation").toString();
  return (one == u"immediately_follows" && other == u"not_adjacent") ||
         (one == u"not_adjacent" && other == u"immediately_follows");
}

// Two windows exclude each other when they concern the same blocks, durations and week mode but
// share no allowed period. {P1, P2} and {P3} do, {P1, P2} and {P2, P3} do not since P2 satisfies
// both. An empty list shares nothing and so excludes any other.
bool start_windows_exclude_each_other(const TimetableRule& first, const TimetableRule& second) {
  if (first.rule_type != u"block_start_window" || second.rule_type != u"block_start_window") return false;
  for (const char* key : {"lesson_structure_ids", "durations", "week_mode"}) {
    if (first.config.value(QLatin1StringView(key)) != second.config.value(QLatin1StringView(key))) return false;
  }
  const std::set<QString> one = texts_of(first.config.value(u"allowed_period_ids"));
  const std::set<QString> other = texts_of(second.config.value(u"allowed_period_ids"));
  return std::none_of(one.begin(), one.end(), [&](const QString& period) { return other.contains(period); });
}

// Copies the rules of the given project, which lets commit examine a candidate that is not yet the
// open one.
QList<TimetableRule> rules_of(const ProjectAggregate& project) {
  QList<TimetableRule> rules;
  rules.reserve(static_cast<qsizetype>(project.timetable_rules.size()));
  for (const auto& entry : project.timetable_rules) rules.push_back(entry.second);
  return rules;
}

}  // namespace

// A service without a writer can still answer queries; the first attempt to write ends here with a
// logic_error, a programming mistake and not a user error.
ProjectWriter& RuleService::writer() const {
  if (writer_ == nullptr) throw std::logic_error("RuleService: a read-only owner cannot be written");
  return *writer_;
}

// The reference points into the open project, so edit_rule takes a copy before it changes
// anything.
const TimetableRule& RuleService::existing_rule(const QString& rule_id) const {
  const TimetableRule* rule = projects().project().timetable_rules.find(rule_id);
  if (rule == nullptr) throw ReferentialIntegrityError(QStringLiteral("A szabály nem található."));
  return *rule;
}

// The id and the timestamps are left out, since add_rule gives a new rule its own.
RuleDraft rule_draft_of(const TimetableRule& rule) {
  return {.name = rule.name,
          .rule_type = rule.rule_type,
          .requirement_level = rule.requirement_level,
          .config = rule.config,
          .targets = rule.targets,
          .active = rule.active,
          .priority = rule.priority,
          .notes = rule.notes};
}

// Creation and update share one timestamp. Targets are normalized and notes trimmed before the
// commit, as in edit_rule, so both ways store the same form.
TimetableRule RuleService::add_rule(const RuleDraft& draft) {
  const QString now = utc_now();
  const TimetableRule rule{.id = new_id(),
                           .name = required_text(draft.name, RULE_NAME_LABEL),
                           .rule_type = draft.rule_type,
                           .requirement_level = draft.requirement_level,
                           .config = draft.config,
                           .targets = draft.targets.normalized(),
                           .active = draft.active,
                           .priority = draft.priority,
                           .notes = draft.notes.trimmed(),
                           .created_at = now,
                           .updated_at = now};
  ProjectAggregate candidate = projects().project();
  candidate.timetable_rules.insert_or_assign(rule.id, rule);
  commit(std::move(candidate));
  return projects().project().timetable_rules.at(rule.id);
}

// An absent field keeps its value. A given config or target set replaces the stored one as a whole
// and is not merged, so a caller changing one key must pass the others too. The id and the
// creation time do not change.
TimetableRule RuleService::edit_rule(const QString& rule_id, const RuleChanges& changes) {
  TimetableRule rule = existing_rule(rule_id);
  if (changes.name) rule.name = required_text(*changes.name, RULE_NAME_LABEL);
  if (changes.rule_type) rule.rule_type = *changes.rule_type;
  if (changes.requirement_level) rule.requirement_level = *changes.requirement_level;
  if (changes.config) rule.config = *changes.config;
  if (changes.targets) rule.targets = changes.targets->normalized();
  if (changes.active) rule.active = *changes.active;
  if (changes.priority) rule.priority = *changes.priority;
  if (changes.notes) rule.notes = changes.notes->trimmed();
  rule.updated_at = utc_now();
  ProjectAggregate candidate = projects().project();
  candidate.timetable_rules.insert_or_assign(rule_id, std::move(rule));
  commit(std::move(candidate));
  return projects().project().timetable_rules.at(rule_id);
}

// The copy keeps the type, targets, configuration and active flag of the source and differs in id,
// name and timestamps. It passes the full commit checks like any new rule.
TimetableRule RuleService::copy_rule(const QString& rule_id) {
  RuleDraft copy = rule_draft_of(existing_rule(rule_id));
  copy.name += QStringLiteral(" másolata");
  return add_rule(copy);
}

void RuleService::set_active(const QString& rule_id, bool active) {
  // Setting the state a rule already has publishes nothing and leaves its update time alone; an
  // unknown id still throws.
  if (existing_rule(rule_id).active == active) return;
  edit_rule(rule_id, RuleChanges{.active = active});
}

void RuleService::delete_rule(const QString& rule_id) {
  // Called only for its exception, so that deleting an unknown rule is reported and not committed
  // as an unchanged project.
  existing_rule(rule_id);
  ProjectAggregate candidate = projects().project();
  candidate.timetable_rules.erase(rule_id);
  commit(std::move(candidate));
}

// Recognizes the editor's own rule by type, by its note and by a target list holding exactly this
// owner. A preference rule with another note, or one that names two subjects, is not returned and
// so is not overwritten by set_room_preference.
std::optional<TimetableRule> RuleService::room_preference_rule(const QString& owner_kind,
                                                               const QString& owner_id) const {
  const RoomPreferenceOwner owner = known_room_preference_owner(owner_kind);
  for (const TimetableRule& rule : rules()) {
    if (rule.rule_type == ROOM_PREFERENCE_RULE_TYPE && rule.notes == ROOM_PREFERENCE_EDITOR_NOTE &&
        rule.targets.*owner.of == QStringList{owner_id}) {
      return rule;
    }
  }
  return std::nullopt;
}

// Replaces the owner's preference with the given rooms; an empty choice removes the rule. The
// result tells whether anything was committed.
bool RuleService::set_room_preference(const QString& owner_kind, const QString& owner_id,
                                      const QStringList& room_ids, bool mandatory) {
  const RoomPreferenceOwner owner = known_room_preference_owner(owner_kind);
  const ProjectAggregate& live = projects().project();
  std::optional<QString> owner_name;
  // The kind has already been checked, so whatever is not a subject is a teacher here.
  if (owner_kind == u"subject") {
    if (const NamedEntity* subject = live.subjects.find(owner_id)) owner_name = subject->name;
  } else if (const Teacher* teacher = live.teachers.find(owner_id)) {
    owner_name = teacher->name;
  }
  if (!owner_name) throw ReferentialIntegrityError(QStringLiteral("A %1 nem található.").arg(owner.label));
  // Empty ids and repeats are dropped and the rest sorted, so the order of selection does not
  // matter: {r2, "", r1, r2} becomes {r1, r2}.
  QStringList rooms;
  for (const QString& room_id : room_ids) {
    if (!room_id.isEmpty() && !rooms.contains(room_id)) rooms.append(room_id);
  }
  std::sort(rooms.begin(), rooms.end(), code_point_less);
  for (const QString& room_id : rooms) {
    const Room* room = live.rooms.find(room_id);
    if (room == nullptr || !room->active) {
      throw ReferentialIntegrityError(QStringLiteral("Csak aktív, létező terem választható."));
    }
  }
  const std::optional<TimetableRule> existing = room_preference_rule(owner_kind, owner_id);
  ProjectAggregate candidate = live;
  // Erased first in either case: with rooms chosen the rule is put back below under the same id
  // and creation time, with none chosen it stays removed.
  if (existing) candidate.timetable_rules.erase(existing->id);
  if (!rooms.isEmpty()) {
    const QString now = utc_now();
    TimetableRule rule{.id = existing ? existing->id : new_id(),
                       .name = QStringLiteral("%1 teremigénye").arg(*owner_name),
                       .rule_type = ROOM_PREFERENCE_RULE_TYPE.toString(),
                       .requirement_level = mandatory ? QStringLiteral("mandatory") : QStringLiteral("recommended"),
                       .active = true,
                       .priority = 100,
                       .notes = ROOM_PREFERENCE_EDITOR_NOTE.toString(),
                       .created_at = existing ? existing->created_at : now,
                       .updated_at = now};
    rule.targets.*owner.of = {owner_id};
    rule.targets.rooms = rooms;
    rule.targets = rule.targets.normalized();
    // Copied out because the next call moves from the rule that holds the id.
    const QString id = rule.id;
    candidate.timetable_rules.insert_or_assign(id, std::move(rule));
  }
  // Clearing the preference of an owner that has none leaves the rules equal, and no commit is
  // made.
  if (candidate.timetable_rules == live.timetable_rules) return false;
  commit(std::move(candidate));
  return true;
}

// Without a rule list the open project's rules are examined. A draft stands in for its stored
// version, so a rule is not held to contradict what it was before the edit. Only active mandatory
// rules take part.
QStringList RuleService::direct_contradictions(const std::optional<TimetableRule>& draft,
                                               const std::optional<QList<TimetableRule>>& rules) const {
  const QList<TimetableRule> given = rules ? *rules : this->rules();
  std::vector<const TimetableRule*> mandatory;
  for (const TimetableRule& rule : given) {
    if (draft && rule.id == draft->id) continue;
    if (rule.active && rule.requirement_level == u"mandatory") mandatory.push_back(&rule);
  }
  if (draft && draft->active && draft->requirement_level == u"mandatory") mandatory.push_back(&*draft);
  // Ordering by id makes the order of the messages independent of how the rules are stored; commit
  // reports just the first one.
  std::stable_sort(mandatory.begin(), mandatory.end(),
                   [](const TimetableRule* a, const TimetableRule* b) { return code_point_less(a->id, b->id); });
  QStringList messages;
  const auto add = [&](const QString& message) {
    if (!messages.contains(message)) messages.append(message);
  };
  for (std::size_t i = 0; i < mandatory.size(); ++i) {
    // Both comparisons give the same answer either way round, so each pair is visited once. Rules
    // with different targets are passed over.
    for (std::size_t j = i + 1; j < mandatory.size(); ++j) {
      const TimetableRule& first = *mandatory[i];
      const TimetableRule& second = *mandatory[j];
      if (!(first.targets == second.targets)) continue;
      if (relations_exclude_each_other(first, second)) {
        add(QStringLiteral("Ugyanaz a két foglalkozás nem követheti közvetlenül egymást és nem is lehet nem "
                           "szomszédos."));
      }
      if (start_windows_exclude_each_other(first, second)) {
        add(QStringLiteral("Ugyanahhoz a blokkhoz két egymást kizáró kötelező kezdési ablak tartozik."));
      }
    }
  }
  return messages;
}

// Every change of this service ends here. The writer is fetched first, so a read-only service
// fails before any validation.
void RuleService::commit(ProjectAggregate candidate) {
  ProjectWriter& owner = writer();
  for (const auto& entry : candidate.timetable_rules) validate_rule_definition(entry.second);
  candidate.validate();
  const GroupPairRules conflicts = build_student_conflict_pair_lookup(candidate.timetable_rules, candidate.groups);
  const GroupPairRules parallels = build_mandatory_parallel_pair_lookup(candidate.timetable_rules);
  // A pair of groups cannot be required to run at the same time and be kept apart for its
  // students. If G1 and G2 appear in both lookups, the candidate is refused, whichever of the two
  // rules was changed.
  for (const auto& entry : parallels) {
    if (conflicts.contains(entry.first)) {
      throw ReferentialIntegrityError(
          QStringLiteral("Ez a beállítás ellentmond egy meglévő kötelező ütközési vagy párhuzamos szabálynak."));
    }
  }
  // The candidate already contains the change, so no draft is passed. Its rules must be given
  // explicitly, because the default would examine the open project.
  const QStringList contradictions = direct_contradictions(std::nullopt, rules_of(candidate));
  if (!contradictions.isEmpty()) throw ReferentialIntegrityError(contradictions.first());
  owner.publish_candidate(std::move(candidate));
}

}  // namespace zorvek
