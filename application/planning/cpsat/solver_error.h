#pragma once

#include "domain/errors.h"

namespace zorvek {

// A failure of the CP-SAT solver itself: its library cannot be loaded, the model is too big
// for it, or it gives no readable answer. The planners tell these apart from failures of the
// project they plan.
class SolverError : public ZorvekError {
 public:
  using ZorvekError::ZorvekError;
};

}  // namespace zorvek
