#pragma once

#include "domain/project_aggregate.h"
#include "importing/services/master_data_review_session.h"
#include "tests/importing/workbook_fixture.h"

#include <QString>

#include <optional>

namespace zorvek::test {

// Whether the master-data review of a workbook whose one sheet holds a header row and one
// record row offers that row as a link to the project's `existing` record.
inline bool master_data_links_the_row(const Files& files, const ProjectAggregate& project, const QString& existing,
                                      const WrittenSheet& sheet) {
  const QString path = files.path(QStringLiteral("torzsadatok.xlsx"));
  write_xlsx(path, {sheet});
  const ImportReviewSession session = ImportReviewSession::from_file(path, project);
  const std::optional<MasterDataMappingDecision> decision = session.decision_for(sheet.name + QStringLiteral("!2"));
  return decision && decision->action == ImportAction::Link && decision->target_id == existing;
}

}  // namespace zorvek::test
