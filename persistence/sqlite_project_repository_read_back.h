#pragma once

#include "domain/project_aggregate.h"

namespace zorvek {

// The aggregate in the shape in which the project file reader returns it: its normal form
// (domain/project_normal_form.h) with rule configurations as they decode from their stored
// text. The read-back of a new file is compared in this shape, so that only a real
// difference of content fails it.
ProjectAggregate read_back_shape(ProjectAggregate project);

}  // namespace zorvek
