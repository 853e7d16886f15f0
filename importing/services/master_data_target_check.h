#pragma once

#include "domain/project_aggregate.h"
#include "importing/group_class_resolution.h"
#include "importing/services/master_data_mapping_decision.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace zorvek {

// What a master-data row's decision is checked against in the project it is imported into:
// the codes its collection already uses and the classes a group may name. Both are taken once
// when the review starts; the review never changes the project.
class MasterDataTargetCheck {
 public:
  MasterDataTargetCheck() = default;
  MasterDataTargetCheck(const ProjectAggregate& project, const QString& entity_kind);

  // The case-folded codes of the kind's collection, which a new row's code may not repeat.
  const QSet<QString>& reserved_codes() const { return project_codes_; }
  const ProjectClassIndex& class_index() const { return class_index_; }
  // The reason codes why the decision cannot be committed as it stands over the project;
  // empty for a skipped row and a complete decision.
  QStringList missing_data_codes(const ProjectAggregate& project, const MasterDataMappingDecision& decision) const;

 private:
  QString entity_kind_;
  ProjectClassIndex class_index_;
  QSet<QString> project_codes_;
};

}  // namespace zorvek
