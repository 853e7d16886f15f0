/*
 * Turns the rows of a test into a workbook on disk and a review session read back from it.
 */
#include "tests/ui/import/master_data_review_fixture.h"

#include "tests/importing/workbook_fixture.h"

namespace zorvek::test {

std::unique_ptr<ImportReviewSession> ReviewWorkbooks::review(const QString& sheet, const std::vector<QStringList>& rows,
                                                             const ProjectAggregate& project,
                                                             const MasterDataSourceContract& contract) {
  // Must come before from_file, which reads this path; later calls reuse it.
  write_xlsx(path(), {{sheet, rows}});
  return std::make_unique<ImportReviewSession>(ImportReviewSession::from_file(path(), project, contract.contract_id));
}

}  // namespace zorvek::test
