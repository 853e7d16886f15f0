#pragma once

// What the planners of editor-managed rules share: building a rule of the editor's fixed form,
// reusing the id of the rule it replaces, and the comparison that keeps an unchanged save
// from touching the stored rules.

#include "domain/rule_records.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace zorvek::managed_rules {

// A new active rule of priority 50 with the marker as notes, stamped with the plan's time;
// its targets are normalised and it has passed validate_rule_definition.
TimetableRule build(const QString& name, const QString& rule_type, const QString& level, const QJsonObject& config,
                    const RuleTargets& targets, QStringView marker, const QString& stamp, int priority = 50);

// Takes over the id and creation time of the rule it replaces; its update time too when
// `keep_update_time` says the stored rule did not change in substance.
void reuse(TimetableRule& rule, const TimetableRule& replaced, bool keep_update_time);

// Stable order by a key, then by id.
void sort_by(QList<TimetableRule>& rules, const std::function<QString(const TimetableRule&)>& key);

// The claimed rules in listing order, inactive ones included.
QList<TimetableRule> claimed(const QList<TimetableRule>& listed, const std::function<bool(const TimetableRule&)>& claims);

// "{owner} – {suffix}" with an en dash.
QString managed_name(const QString& owner, const QString& suffix);

}  // namespace zorvek::managed_rules
