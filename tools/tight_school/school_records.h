#pragma once

#include "domain/project_aggregate.h"

#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace zorvek::tight_school {

// The id of a generated school's record: stable under the school's key, so that one recipe
// always gives the same ids.
QString school_record_id(const QString& school_key, const char* kind, const QString& value);

// The records every generated school writes alike, whatever its week: the institution with
// its one site, the rooms, the cards with their placements and the mandatory rules, each with
// an id stable under the school's key and stamped `stamp`. It writes into a project it does
// not own, which must outlive it.
class SchoolRecords {
 public:
  SchoolRecords(ProjectAggregate& project, const QString& school_key, const QString& stamp)
      : project_(project), school_key_(school_key), stamp_(stamp) {}
  // A copy would write into the project of the builder it was copied from.
  SchoolRecords(const SchoolRecords&) = delete;
  SchoolRecords& operator=(const SchoolRecords&) = delete;

  QString id(const char* kind, const QString& value) const { return school_record_id(school_key_, kind, value); }

  // The institution under the metadata's institution name, and the site every room and class
  // is on; returns the site's id.
  QString write_institution_and_site(const QString& short_name);
  // The profile's teaching period of the whole school year the metadata names.
  void write_year_period(const QString& profile_id, const QString& id_value);
  // A teaching day of the profile on the weekday (0 for Monday), named after it; returns its id.
  QString add_teaching_day(const QString& profile_id, const QString& id_value, int weekday_index);
  // A room of the site at the sort order given; returns its id.
  QString add_room(const QString& site_id, const QString& name, const QString& type, int capacity,
                   const std::optional<QString>& home_class_id, int sort_order);
  // The card with its placement, stacked above the cards placed in the cell before it.
  void place(const LessonCard& lesson_card, const QString& day_id, const QString& period_id);
  // A mandatory rule; two rules of one name are a fault of the generator.
  void add_rule(const QString& name, const QString& type, const QJsonObject& config, const RuleTargets& targets);

 private:
  ProjectAggregate& project_;
  QString school_key_;
  QString stamp_;
  std::map<std::pair<QString, QString>, int> stack_;  // (day id, period id) → cards placed there
};

}  // namespace zorvek::tight_school
