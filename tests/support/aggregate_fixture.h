#pragma once

#include "domain/project_aggregate.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace zorvek::testing {

// Inserts a record under its own id.
template <class Record>
void put(OrderedMap<QString, Record>& map, Record record) {
  const QString id = record.id;
  map.insert_or_assign(id, std::move(record));
}

// The keys of a map, in the map's order.
template <class Map>
QStringList keys_of(const Map& map) {
  QStringList keys;
  for (const auto& entry : map) keys << entry.first;
  return keys;
}

// Stores a rule of the type and requirement level, named by its id.
inline void put_rule(ProjectAggregate& project, const QString& id, const QString& type, const QString& level,
                     const QJsonObject& config, const RuleTargets& targets) {
  put(project.timetable_rules, TimetableRule{.id = id,
                                             .name = id,
                                             .rule_type = type,
                                             .requirement_level = level,
                                             .config = config,
                                             .targets = targets});
}

// A small school that passes validation and uses every part of the aggregate: two sites
// with travel times, two branches on two profiles (a single-week one with two terms and an
// A/B one), days and lesson, break and lunch slots, teachers, classes, subjects, groups,
// rooms (with a home room and an inactive one without a site), lesson cards of every week
// mode and period scope, an imported card, placements, a lesson structure, rules, a
// suppression, a check state and import mappings.
//
// Ids are short readable texts: sites "s1", "s2"; profiles "pr1" (single, terms "tp1",
// "tp2", days "d1".."d5", lessons "l1".."l6" on rows 0..5, break "br1", lunch "lu1") and
// "pr2" (A/B, term "tp3", days "e1".."e3", lessons "m1".."m3"); branches "b1" (pr1) and
// "b2" (pr2); teachers "t1".."t4"; classes "k1", "k2" (b1) and "k3" (b2); subjects
// "sub1".."sub4"; groups "g1" (k1) and "g2" (k1, k2); rooms "r1" (home room of k1) .. "r4";
// cards "c1".."c7"; structure "st1" over c1 and c7.
ProjectAggregate rich_project();

// The same school made alike on every run, for tests that compare written bytes: its master
// data, cards, placements and rules stamped at one fixed time instead of the clock's, and a
// fixed import secret instead of a random one.
ProjectAggregate reproducible_rich_project();

}  // namespace zorvek::testing
