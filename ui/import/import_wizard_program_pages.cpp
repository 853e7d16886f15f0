#include "ui/import/import_wizard_program_pages.h"

#include "application/project/project_service.h"
#include "ui/import/master_data_file_page.h"
#include "ui/import/master_data_review_page.h"
#include "ui/import/teaching_assignment_wizard_pages.h"

namespace zorvek {

ImportWizardPages import_wizard_program_pages(const ProjectService& projects) {
  return ImportWizardPages{
      .master_data =
          [&projects](ImportReviewSession& session, QWidget* parent) {
            // The file page comes first: it works out the notice that the review page shows.
            auto* file_page = new MasterDataFilePage(session, parent);
            auto* review_page = new MasterDataReviewPage(session, projects.project(), parent);
            return ImportWizardPagePair{host_import_wizard_page(file_page), host_import_wizard_page(review_page)};
          },
      .teaching_assignments = make_teaching_assignment_wizard_pages,
  };
}

}  // namespace zorvek
