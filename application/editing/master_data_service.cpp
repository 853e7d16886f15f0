#include "application/editing/master_data_service.h"

namespace zorvek {

const ProjectAggregate& MasterDataService::project() const { return projects_.project(); }

void MasterDataService::commit_candidate(ProjectAggregate candidate) {
  projects_.publish_candidate(std::move(candidate));
}

}  // namespace zorvek
