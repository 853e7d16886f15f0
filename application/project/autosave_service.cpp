#include "application/project/autosave_service.h"

#include "application/project/project_service.h"

namespace zorvek {

bool AutosaveService::run() {
  if (!projects_.dirty()) return false;
  projects_.autosave();
  ++run_count_;
  return true;
}

}  // namespace zorvek
