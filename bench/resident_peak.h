#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

namespace zorvek::bench {

// The resident high-water mark of the process since it was last reset, in megabytes.
inline double resident_peak_mb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;  // kilobytes
  }
  return 0.0;
}

// Starts a new high-water mark at the current resident size, after the memory the allocator
// still holds from earlier runs has been returned, so that a run is not charged for them.
inline void reset_resident_peak() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace zorvek::bench
