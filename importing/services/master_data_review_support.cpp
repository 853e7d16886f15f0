/*
 * Maps a source kind to one of five entity kinds and reads the matching project collection into
 * one uniform row shape, so that callers can treat the collections alike. The kind strings the
 * first function returns are the ones the collection reader compares against, so the two lists
 * have to change together. Nothing here keeps state or changes the project.
 */
#include "importing/services/master_data_review_support.h"

#include <algorithm>

namespace zorvek {

// The match is case-sensitive and looks at the ending alone: "x_teachers" gives "teacher", while
// "Teachers" falls through to the null string.
QString master_data_entity_kind(const QString& source_kind_text) {
  if (source_kind_text.endsWith(u"teachers")) return QStringLiteral("teacher");
  if (source_kind_text.endsWith(u"classes")) return QStringLiteral("class");
  if (source_kind_text.endsWith(u"groups")) return QStringLiteral("group");
  if (source_kind_text.endsWith(u"subjects")) return QStringLiteral("subject");
  if (source_kind_text.endsWith(u"rooms")) return QStringLiteral("room");
  return QString();
}

QString master_data_entity_kind(const SourceContractId& contract) {
  return master_data_entity_kind(source_kind_text(contract.source_kind));
}

std::vector<EntityFacts> entity_facts(const ProjectAggregate& project, const QString& entity_kind) {
  std::vector<EntityFacts> facts;
  if (entity_kind == u"teacher") {
    for (const auto& [id, teacher] : project.teachers) facts.push_back({id, teacher.name, QString(), teacher.active});
  } else if (entity_kind == u"class") {
    for (const auto& [id, entity] : project.classes) facts.push_back({id, entity.name, entity.code, entity.active});
  } else if (entity_kind == u"group") {
    for (const auto& [id, group] : project.groups) facts.push_back({id, group.name, group.code, group.active});
  } else if (entity_kind == u"subject") {
    for (const auto& [id, entity] : project.subjects) facts.push_back({id, entity.name, entity.code, entity.active});
  } else if (entity_kind == u"room") {
    for (const auto& [id, room] : project.rooms) facts.push_back({id, room.name, room.code, room.active});
  }
  // An unknown or empty kind matches no branch and gives an empty list, not an error.
  return facts;
}

bool branch_site_linked(const ProjectAggregate& project, const QString& branch_id, const QString& site_id) {
  return std::any_of(project.education_branch_sites.begin(), project.education_branch_sites.end(),
                     [&](const EducationBranchSite& link) {
                       return link.education_branch_id == branch_id && link.site_id == site_id;
                     });
}

}  // namespace zorvek
