#pragma once

#include "domain/project_aggregate.h"
#include "importing/import_contracts.h"

#include <QString>

#include <vector>

namespace zorvek {

// What the master-data import reads of one entity of any of the five collections.
struct EntityFacts {
  QString id{};
  QString name{};
  QString code{};  // empty for teachers, who have none
  bool active = true;
};

// "teacher", "class", "group", "subject" or "room" by the ending of the source kind's text;
// empty for any other contract.
QString master_data_entity_kind(const SourceContractId& contract);
QString master_data_entity_kind(const QString& source_kind_text);

// The entities of the kind's collection in project order, active or not.
std::vector<EntityFacts> entity_facts(const ProjectAggregate& project, const QString& entity_kind);

// Whether the project teaches the branch at the site.
bool branch_site_linked(const ProjectAggregate& project, const QString& branch_id, const QString& site_id);

}  // namespace zorvek
