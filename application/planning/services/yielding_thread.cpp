/*
 * On Linux, raises the calling thread's niceness through its kernel thread id; on other platforms
 * the function body is empty.
 */
#include "application/planning/services/yielding_thread.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace zorvek {

void yield_this_thread_to_the_search() {
#if defined(__linux__)
  constexpr int YIELDING_NICENESS = 10;
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), YIELDING_NICENESS);
#endif
}

}  // namespace zorvek
