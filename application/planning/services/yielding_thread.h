#pragma once

namespace zorvek {

// Lowers the calling thread's priority, so that where the cores are shared the run's primary
// search comes first, while on a core of its own the thread still runs in full. A thread that
// helps a search which would succeed without it (a proof that may stop it, a search beside it
// with another seed) calls this first. On Linux the niceness is the thread's own, and the
// threads it starts inherit it; elsewhere the thread keeps the normal priority.
void yield_this_thread_to_the_search();

}  // namespace zorvek
