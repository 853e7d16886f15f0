#pragma once

namespace zorvek {

// Makes a native fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT) append the fault kind and
// the stack of every thread to the open file `fd`, then lets the process die of the same
// signal. The handler itself uses only async-signal-safe calls; function names, source files
// and lines are resolved in a forked child that is given a few seconds, and raw addresses are
// written when it fails. Installing again moves the writer to the new file.
bool install_crash_dump_writer(int fd);

}  // namespace zorvek
