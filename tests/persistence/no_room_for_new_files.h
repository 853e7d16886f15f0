#pragma once

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace zorvek::testing {

// While it is in place, SQLite may create `files_left` more files (databases, temporary
// copies, journals) in this process; the file system then refuses the next new one with
// `code` as the kernel does: ENOSPC for a disk without room or without a free inode, EDQUOT
// for a spent quota. It stands in for the system's own "open" below SQLite's unix file layer,
// so that the layer goes its own way from there: it tries the name again read-only, which
// fails with ENOENT, and keeps that code. Files that exist already open as before. It is put
// in place before the program opens its first database, so that whatever the program
// itself puts around that "open" stands above it.
class NoRoomForNewFiles {
 public:
  NoRoomForNewFiles(int files_left, int code) {
    if (!installed) throw std::logic_error("SQLite's open system call could not be replaced");
    state().files_left = files_left;
    state().code = code;
    state().active = true;
  }
  ~NoRoomForNewFiles() { state().active = false; }
  NoRoomForNewFiles(const NoRoomForNewFiles&) = delete;
  NoRoomForNewFiles& operator=(const NoRoomForNewFiles&) = delete;

 private:
  using OpenCall = int (*)(const char*, int, int);
  struct State {
    OpenCall real = nullptr;
    bool active = false;
    int files_left = 0;
    int code = 0;
  };
  static State& state() {
    static State shared;
    return shared;
  }

  static int open(const char* name, int flags, int mode) {
    State& now = state();
    if (now.active && (flags & O_CREAT) != 0 && ::access(name, F_OK) != 0 && now.files_left-- <= 0) {
      errno = now.code;
      return -1;
    }
    return now.real(name, flags, mode);
  }

  static bool install() {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (vfs == nullptr || vfs->iVersion < 3) return false;
    state().real = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
    return state().real != nullptr &&
           vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&open)) == SQLITE_OK;
  }

  inline static const bool installed = install();
};

}  // namespace zorvek::testing
