#pragma once

#include "domain/project_aggregate.h"

namespace zorvek {

// The aggregate in the shape in which the project file reader returns it: branch–site links
// sorted by branch, primary first, then site; rule targets sorted by id; every group with
// its source classes; every room in the room-to-site map with its effective site; rule
// configurations as they decode from their stored text. The read-back of a new file is
// compared in this shape, so that only a real difference of content fails it.
ProjectAggregate read_back_shape(ProjectAggregate project);

}  // namespace zorvek
