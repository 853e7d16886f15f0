#include "application/editing/constraint_plans.h"

#include "domain/rule_catalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

QString compact(const QJsonArray& form) { return QString::fromUtf8(QJsonDocument(form).toJson(QJsonDocument::Compact)); }

QJsonArray targets_form(const RuleTargets& targets) {
  const RuleTargets normal = targets.normalized();
  return {QJsonArray::fromStringList(normal.teachers), QJsonArray::fromStringList(normal.classes),
          QJsonArray::fromStringList(normal.groups), QJsonArray::fromStringList(normal.subjects),
          QJsonArray::fromStringList(normal.rooms), QJsonArray::fromStringList(normal.schedule_profiles)};
}

QStringList sorted(QStringList forms) {
  std::sort(forms.begin(), forms.end());
  return forms;
}

// The value key of a scalar teacher limit: the catalogue checks one whole number on a rule
// aimed at teachers alone. Every other type, the teacher's lunch break among them, has none.
QString teacher_value_key(const QString& rule_type) {
  const RuleTypeEntry* entry = rule_type_entry(rule_type);
  const bool scalar_teacher_limit = entry != nullptr && entry->targets.all_of == TargetTeachers &&
                                    entry->targets.any_of == 0 && entry->config.size() == 1 &&
                                    entry->config.front().kind == ConfigCheckKind::Integer;
  return scalar_teacher_limit ? entry->config.front().key.toString() : QString();
}

}  // namespace

QStringList rule_semantics(const QList<TimetableRule>& rules) {
  QStringList forms;
  // QJsonObject keeps its keys sorted, so the compact text of a configuration is canonical;
  // JSON tells true from 1 and a text from a number.
  for (const TimetableRule& rule : rules) {
    forms.push_back(compact({rule.rule_type, rule.requirement_level, rule.config, targets_form(rule.targets),
                             rule.active}));
  }
  return sorted(forms);
}

QString teacher_rule_identity(const TimetableRule& rule) {
  const QString teacher = rule.targets.teachers.value(0);
  if (rule.rule_type == u"teacher_unavailable_time"_s) {
    return compact({teacher, rule.rule_type, rule.targets.schedule_profiles.value(0), rule.config.value(u"weekday"_s),
                    rule.config.value(u"start_time"_s), rule.config.value(u"end_time"_s)});
  }
  return compact({teacher, rule.rule_type, rule.config.value(teacher_value_key(rule.rule_type))});
}

QStringList teacher_constraint_semantics(const QList<TimetableRule>& rules) {
  QStringList forms;
  for (const TimetableRule& rule : rules) {
    forms.push_back(compact({teacher_rule_identity(rule), rule.requirement_level, rule.active}));
  }
  return sorted(forms);
}

}  // namespace zorvek
