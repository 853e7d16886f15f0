#pragma once

namespace zorvek {

class ProjectService;

// What the main window's autosave timer calls after the last edit.
class AutosaveService {
 public:
  explicit AutosaveService(ProjectService& projects) : projects_(projects) {}

  // Autosaves a project with unsaved changes and returns true; false when there was
  // nothing to save. A failure propagates and leaves run_count as it was.
  bool run();
  int run_count() const noexcept { return run_count_; }

 private:
  ProjectService& projects_;
  int run_count_ = 0;
};

}  // namespace zorvek
