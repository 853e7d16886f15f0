/*
 * Writes the stacks of the process's threads to a descriptor when a fatal signal arrives, then
 * lets the default action of that signal end the process. The crashing thread records itself in
 * slot 0 of a static table, signals the other threads so that each fills its own slot, and waits
 * for them for a limited time. A child process then writes the stacks with names, and raw
 * addresses are written if that fails. The handlers work on static storage and plain system calls,
 * because the heap or a lock may be in a broken state at that moment. Installation has to come
 * first, since it sets the descriptor and the signal number that the handlers use.
 */
#include "local_logging/crash_dump_writer.h"

#include "local_logging/crash_stacks.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unwind.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <ctime>

namespace zorvek {

namespace {

using crash::MAX_FRAMES;
using crash::MAX_THREADS;
using crash::ThreadStack;

constexpr std::array FATAL_SIGNALS = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Upper limits on the two waits, so that a stuck child or thread delays the end of the process but
// cannot prevent it.
constexpr long SYMBOLIZER_WAIT_MS = 8000;
constexpr long THREAD_WAIT_MS = 1000;

std::atomic<int> crash_fd{-1};
// The first thread to exchange this to 1 writes the dump. It is never reset, as the process does
// not outlive the dump.
std::atomic<int> crashing{0};
int dump_signal = 0;
// In a slot, state 1 means that the thread has been asked for its stack and 2 that no more is
// awaited from it. The thread concerned fills its own frames.
ThreadStack stacks[MAX_THREADS];
std::atomic<int> stack_count{0};
// After a stack overflow the normal stack has no room left for a handler, so the fatal signals get
// this one.
alignas(16) char alternate_stack[64 * 1024];
// The resolver reads debug information with deep call chains; the child that runs it gets a
// stack of its own instead of the small signal stack it would inherit.
alignas(16) char symbolizer_stack[8 * 1024 * 1024];

// --- async-signal-safe helpers -------------------------------------------------------------

pid_t current_tid() { return static_cast<pid_t>(syscall(SYS_gettid)); }

void sleep_ms(long ms) {
  timespec pause{ms / 1000, (ms % 1000) * 1'000'000};
  nanosleep(&pause, nullptr);
}

std::size_t text_length(const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// Goes on after a partial write and gives up silently on an error, as there is nowhere left to
// report it.
void put(const char* text) {
  const int fd = crash_fd.load();
  std::size_t written = 0;
  const std::size_t length = text_length(text);
  while (written < length) {
    const ssize_t step = ::write(fd, text + written, length - written);
    if (step <= 0) return;
    written += static_cast<std::size_t>(step);
  }
}

// Digits come out lowest first and are then reversed. min_digits pads with zeros, so base 16 with
// 16 digits gives addresses of equal width, and the do loop prints 0 as "0". The digit buffer
// holds 32, which bounds min_digits; a 64-bit value in base 10 needs at most 20.
void put_number(std::uint64_t value, unsigned base, int min_digits) {
  char digits[32];
  int count = 0;
  do {
    const unsigned digit = static_cast<unsigned>(value % base);
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    value /= base;
  } while (value != 0 || count < min_digits);
  char text[36];
  int length = 0;
  if (base == 16) {
    text[length++] = '0';
    text[length++] = 'x';
  }
  while (count > 0) text[length++] = digits[--count];
  text[length] = '\0';
  put(text);
}

const char* signal_name(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV (segmentation fault)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    case SIGILL:
      return "SIGILL (illegal instruction)";
    case SIGFPE:
      return "SIGFPE (arithmetic fault)";
    case SIGABRT:
      return "SIGABRT (abort)";
    default:
      return "unknown signal";
  }
}

// The buffer behind name must hold crash::MAX_NAME characters. The path is put together by hand
// because the printf family is not async-signal-safe. The name is left empty if the file cannot be
// opened, as when the thread has already ended.
void read_thread_name(pid_t tid, char* name) {
  char path[64] = "/proc/self/task/";
  std::size_t length = text_length(path);
  char digits[16];
  int count = 0;
  for (auto value = static_cast<unsigned>(tid); value != 0 || count == 0; value /= 10) digits[count++] = static_cast<char>('0' + value % 10);
  while (count > 0) path[length++] = digits[--count];
  const char* tail = "/comm";
  for (std::size_t i = 0; tail[i] != '\0'; ++i) path[length++] = tail[i];
  path[length] = '\0';
  name[0] = '\0';
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  const ssize_t read = ::read(fd, name, crash::MAX_NAME - 1);
  ::close(fd);
  // The kernel ends the name with a line feed, which would break the quoted name in the dump.
  std::size_t end = read > 0 ? static_cast<std::size_t>(read) : 0;
  while (end > 0 && (name[end - 1] == '\n' || name[end - 1] == '\0')) --end;
  name[end] = '\0';
}

struct Capture {
  ThreadStack* stack;
  std::uintptr_t interrupted_ip;
  bool reached;
};

// _Unwind_Backtrace calls this for each frame. _URC_NO_REASON asks for the next one; the walk
// stops at a null address or when the slot is full.
_Unwind_Reason_Code capture_frame(_Unwind_Context* context, void* argument) {
  auto* capture = static_cast<Capture*>(argument);
  const std::uintptr_t ip = _Unwind_GetIP(context);
  // Frames of the signal handler itself come first; the stack proper starts at the
  // interrupted instruction.
  if (!capture->reached) {
    if (ip != capture->interrupted_ip) return _URC_NO_REASON;
    capture->reached = true;
  }
  ThreadStack& stack = *capture->stack;
  if (stack.frame_count >= MAX_FRAMES || ip == 0) return _URC_END_OF_STACK;
  stack.frames[stack.frame_count++] = reinterpret_cast<void*>(ip);
  return _URC_NO_REASON;
}

void capture_stack(ThreadStack& stack, void* context) {
  const auto* machine = static_cast<ucontext_t*>(context);
  // RIP in the saved context is the x86-64 instruction pointer at the moment of the signal, and it
  // marks where the handler's own frames end.
  Capture capture{&stack, static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_RIP]), false};
  stack.frame_count = 0;
  _Unwind_Backtrace(capture_frame, &capture);
  if (stack.frame_count == 0) {
    // The unwinder did not pass through the signal frame: at least the faulting address.
    stack.frames[0] = reinterpret_cast<void*>(capture.interrupted_ip);
    stack.frame_count = 1;
  }
}

// Another thread's answer to the crashing thread: its stack, then it stays still until the
// process ends.
void on_dump_request(int, siginfo_t*, void* context) {
  const pid_t self = current_tid();
  const int count = stack_count.load();
  for (int index = 0; index < count; ++index) {
    // The slot is found by thread id, so a thread without a waiting slot records nothing and just
    // pauses.
    if (stacks[index].tid == self && stacks[index].state.load() == 1) {
      capture_stack(stacks[index], context);
      // Stored after the frames are complete, because the crashing thread takes 2 as leave to read
      // them.
      stacks[index].state.store(2);
      break;
    }
  }
  for (;;) pause();
}

// Mirrors the record that getdents64 writes. The name runs on past its declared single character
// to a NUL, so the step to the next record is record_length and not the size of this struct.
struct LinuxDirent64 {
  std::uint64_t inode;
  std::int64_t offset;
  unsigned short record_length;
  unsigned char type;
  char name[1];
};

// Lists the threads through the raw system call, since opendir allocates memory. Slots are added
// behind those already counted, which is why the caller fills slot 0 first.
void ask_other_threads(pid_t self) {
  const int folder = ::open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  alignas(8) char buffer[4096];
  for (;;) {
    const long read = syscall(SYS_getdents64, folder, buffer, sizeof buffer);
    if (read <= 0) break;
    for (long offset = 0; offset < read;) {
      const auto* entry = reinterpret_cast<const LinuxDirent64*>(buffer + offset);
      offset += entry->record_length;
      pid_t tid = 0;
      bool numeric = entry->name[0] != '\0';
      for (const char* c = entry->name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') numeric = false;
        tid = tid * 10 + (*c - '0');
      }
      // Skips "." and "..", whose tid is meaningless, and the crashing thread, which has recorded
      // itself.
      if (!numeric || tid == self) continue;
      const int index = stack_count.load();
      if (index >= MAX_THREADS) break;
      stacks[index].tid = tid;
      read_thread_name(tid, stacks[index].name);
      // The slot must be marked and counted before the signal goes out, or the thread could look
      // for it and find nothing. If the signal cannot be sent, state 2 with no frames keeps the
      // wait below from being held up.
      stacks[index].state.store(1);
      stack_count.store(index + 1);
      if (syscall(SYS_tgkill, getpid(), tid, dump_signal) != 0) stacks[index].state.store(2);
    }
  }
  ::close(folder);
  // A thread that blocks the signal never answers, so after about a second the dump goes on
  // without it.
  for (long waited = 0; waited < THREAD_WAIT_MS; ++waited) {
    bool all = true;
    for (int index = 0; index < stack_count.load(); ++index) all = all && stacks[index].state.load() == 2;
    if (all) return;
    sleep_ms(1);
  }
}

void write_raw_stacks() {
  for (int index = 0; index < stack_count.load(); ++index) {
    const ThreadStack& stack = stacks[index];
    put("\nThread ");
    put_number(static_cast<std::uint64_t>(stack.tid), 10, 1);
    put(" \"");
    put(stack.name);
    put(stack.crashed ? "\" (crashed), most recent call first:\n" : "\", most recent call first:\n");
    if (stack.frame_count == 0) put("  (stack not available)\n");
    for (int frame = 0; frame < stack.frame_count; ++frame) {
      put("  #");
      put_number(static_cast<std::uint64_t>(frame), 10, 1);
      put(" ");
      put_number(reinterpret_cast<std::uintptr_t>(stack.frames[frame]), 16, 16);
      put(" in ?? (names not resolved)\n");
    }
  }
}

// Resolves names, files and lines in a child: a copy of this process that may allocate
// freely. A child that hangs on a lock held at the moment of the crash is killed.
int run_symbolizer(void*) {
  // The child inherits crashing as 1. If it faulted with the handlers still in place, it would
  // pause in on_fatal_signal until the time limit; with the default action it ends at once and the
  // raw stacks are written.
  for (const int signal : FATAL_SIGNALS) ::signal(signal, SIG_DFL);
  crash::write_symbolized_stacks(crash_fd.load(), stacks, stack_count.load());
  // _exit skips the exit handlers and stream buffers copied from the parent, which must not run or
  // be flushed twice.
  _exit(0);
}

// True only if the child exits with status 0 in time; otherwise the caller writes the raw stacks.
// The child starts at the end of its stack array because the stack grows downwards.
bool write_symbolized_in_child() {
  // A plain copy of the process (no shared memory), started on its own stack.
  const pid_t child = clone(run_symbolizer, symbolizer_stack + sizeof symbolizer_stack, SIGCHLD, nullptr);
  if (child < 0) return false;
  int status = 0;
  for (long waited = 0; waited < SYMBOLIZER_WAIT_MS; waited += 10) {
    const pid_t done = static_cast<pid_t>(syscall(SYS_wait4, child, &status, WNOHANG, nullptr));
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    sleep_ms(10);
  }
  // The child is killed and reaped before anything more is written, so its output cannot mix with
  // the parent's.
  kill(child, SIGKILL);
  syscall(SYS_wait4, child, &status, 0, nullptr);
  put("\n(symbol resolution timed out)\n");
  return false;
}

void on_fatal_signal(int signal, siginfo_t* info, void* context) {
  if (crashing.exchange(1) != 0) {
    // Another thread is writing the dump; it ends the process.
    for (;;) pause();
  }
  const pid_t self = current_tid();
  put("\nFatal signal ");
  put(signal_name(signal));
  put(", address ");
  put_number(reinterpret_cast<std::uintptr_t>(info->si_addr), 16, 1);
  put(", thread ");
  put_number(static_cast<std::uint64_t>(self), 10, 1);
  put("\n");
  // Slot 0 is complete, in state 2 and counted before the other threads are asked, so the wait
  // does not include this thread and new slots start at 1.
  ThreadStack& own = stacks[0];
  own.tid = self;
  own.crashed = true;
  read_thread_name(self, own.name);
  capture_stack(own, context);
  own.state.store(2);
  stack_count.store(1);
  ask_other_threads(self);
  if (!write_symbolized_in_child()) write_raw_stacks();
  put("\n");
  // The action is back at its default (SA_RESETHAND): the signal, blocked while this handler
  // runs, ends the process as soon as the handler returns.
  syscall(SYS_tgkill, getpid(), self, signal);
}

bool install_handlers() {
  stack_t alternate{};
  alternate.ss_sp = alternate_stack;
  alternate.ss_size = sizeof alternate_stack;
  // An alternate stack belongs to the calling thread alone. In other threads SA_ONSTACK has no
  // effect unless they set one up themselves.
  if (sigaltstack(&alternate, nullptr) != 0) return false;

  struct sigaction action {};
  action.sa_sigaction = on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : FATAL_SIGNALS) {
    if (sigaction(signal, &action, nullptr) != 0) return false;
  }
  struct sigaction dump {};
  dump.sa_sigaction = on_dump_request;
  dump.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&dump.sa_mask);
  return sigaction(dump_signal, &dump, nullptr) == 0;
}

// Records nothing and asks for every frame, so the walk at installation goes through the whole
// stack.
_Unwind_Reason_Code ignore_frame(_Unwind_Context*, void*) { return _URC_NO_REASON; }

}  // namespace

// The setup runs once, and a failed one is remembered rather than tried again. Later calls only
// change the descriptor, which is never closed here and must stay open for as long as a dump may
// be needed.
bool install_crash_dump_writer(int fd) {
  static const bool installed = [] {
    // SIGRTMIN is a run-time value in glibc, so the number is set here, before install_handlers
    // registers it.
    dump_signal = SIGRTMIN + 7;
    // The unwinder loads what it needs on first use; that must not happen inside a handler.
    _Unwind_Backtrace(ignore_frame, nullptr);
    return install_handlers();
  }();
  if (!installed) return false;
  crash_fd.store(fd);
  return true;
}

}  // namespace zorvek
