#include "persistence/sqlite/failed_create.h"

#include <sqlite3.h>

#include <cerrno>
#include <mutex>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#endif

namespace zorvek {
namespace {

#ifndef _WIN32
// The signature of the "open" system call of SQLite's unix file layer.
using OpenCall = int (*)(const char*, int, int);

OpenCall next_open = nullptr;

struct FailedCreate {
  std::string name;
  int code = 0;
  bool retried = false;  // the read-only open of the same name has failed since
};

thread_local FailedCreate last_failed_create;

int open_keeping_failed_creates(const char* name, int flags, int mode) {
  const int descriptor = next_open(name, flags, mode);
  const int code = errno;
  FailedCreate& last = last_failed_create;
  if (descriptor < 0 && (flags & O_CREAT) != 0) {
    last = {name, code, false};
  } else if (descriptor < 0 && code == ENOENT && last.code != 0 && !last.retried && last.name == name) {
    last.retried = true;
  } else {
    last = {};
  }
  errno = code;
  return descriptor;
}
#endif

}  // namespace

void keep_failed_create_codes() {
#ifndef _WIN32
  static std::once_flag installed;
  std::call_once(installed, [] {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs == nullptr || vfs->iVersion < 3 || vfs->xGetSystemCall == nullptr) return;
    next_open = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
    // A file layer without an "open" of its own (not SQLite's unix one) keeps its codes itself.
    if (next_open == nullptr) return;
    if (vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&open_keeping_failed_creates)) !=
        SQLITE_OK) {
      throw std::logic_error("SQLite's open system call cannot be wrapped");
    }
  });
#endif
}

int meaningful_system_error(int kept) {
#ifndef _WIN32
  const FailedCreate& last = last_failed_create;
  if (kept == ENOENT && last.retried) return last.code;
#endif
  return kept;
}

}  // namespace zorvek
