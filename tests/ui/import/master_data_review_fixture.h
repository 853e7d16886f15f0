#pragma once

#include "domain/project_aggregate.h"
#include "importing/services/master_data_review_session.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace zorvek::test {

// Writes one sheet into a workbook of a temporary folder and opens a review session over it
// against the given project, as the import worker does.
class ReviewWorkbooks {
 public:
  std::unique_ptr<ImportReviewSession> review(const QString& sheet, const std::vector<QStringList>& rows,
                                              const ProjectAggregate& project, const MasterDataSourceContract& contract);
  QString path() const { return folder_.filePath(QStringLiteral("import.xlsx")); }

 private:
  QTemporaryDir folder_;
};

}  // namespace zorvek::test
