/*
 * Builds rule records and filters or orders lists of them, without reading or writing a project. A
 * built rule has a new id and the given stamp as both of its times; reuse overwrites these from
 * the rule it replaces, so it has to run after build.
 */
#include "application/editing/managed_rule_building.h"

#include "domain/ids.h"
#include "domain/rule_validation.h"
#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek::managed_rules {

using namespace Qt::StringLiterals;

TimetableRule build(const QString& name, const QString& rule_type, const QString& level, const QJsonObject& config,
                    const RuleTargets& targets, QStringView marker, const QString& stamp, int priority) {
  TimetableRule rule{.id = new_id(),
                     .name = name,
                     .rule_type = rule_type,
                     .requirement_level = level,
                     .config = config,
                     .targets = targets.normalized(),
                     .active = true,
                     .priority = priority,
                     .notes = marker.toString(),
                     .created_at = stamp,
                     .updated_at = stamp};
  // Checks the finished record with its targets already normalised, so the form that is checked is
  // the form returned.
  validate_rule_definition(rule);
  return rule;
}

void reuse(TimetableRule& rule, const TimetableRule& replaced, bool keep_update_time) {
  rule.id = replaced.id;
  rule.created_at = replaced.created_at;
  // Without the flag the rule keeps the stamp from build.
  if (keep_update_time) rule.updated_at = replaced.updated_at;
}

void sort_by(QList<TimetableRule>& rules, const std::function<QString(const TimetableRule&)>& key) {
  std::stable_sort(rules.begin(), rules.end(), [&](const TimetableRule& a, const TimetableRule& b) {
    const QString left = key(a);
    const QString right = key(b);
    if (left != right) return left < right;
    // Equal keys fall back to the id, so rules that share a key come out in the same order however
    // they were listed.
    return code_point_less(a.id, b.id);
  });
}

QList<TimetableRule> claimed(const QList<TimetableRule>& listed, const std::function<bool(const TimetableRule&)>& claims) {
  QList<TimetableRule> found;
  for (const TimetableRule& rule : listed) {
    if (claims(rule)) found.push_back(rule);
  }
  return found;
}

QString managed_name(const QString& owner, const QString& suffix) { return owner + u" – "_s + suffix; }

}  // namespace zorvek::managed_rules
