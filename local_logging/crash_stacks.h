#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>

namespace zorvek::crash {

inline constexpr int MAX_THREADS = 256;
inline constexpr int MAX_FRAMES = 64;
inline constexpr int MAX_NAME = 32;

// The stack of one thread as captured at the moment of a crash: return addresses, the most
// recent call first. Filled inside signal handlers, so it is plain memory prepared in advance.
struct ThreadStack {
  pid_t tid = 0;
  char name[MAX_NAME] = {};
  void* frames[MAX_FRAMES] = {};
  int frame_count = 0;
  bool crashed = false;
  // 0 free, 1 asked for, 2 captured.
  std::atomic<int> state{0};
};

// Writes the stacks with function, source file and line of every frame. It allocates and
// reads debug information, so it runs only in a child process forked for the purpose,
// never in the crashed process itself.
void write_symbolized_stacks(int fd, const ThreadStack* stacks, int count);

}  // namespace zorvek::crash
