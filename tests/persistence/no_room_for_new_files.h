#pragma once

#include <sqlite3.h>

#include <unistd.h>

#include <stdexcept>

namespace zorvek::testing {

// While it is in place, SQLite may create `files_left` more files (databases, temporary
// copies, journals) in this process; the file system then refuses the next new one with
// `code` as the real layer meets it: ENOSPC for a disk without room or without a free inode,
// EDQUOT for a spent quota. SQLite reports that as SQLITE_CANTOPEN, with the code as its
// system error. Files that exist already open as before.
class NoRoomForNewFiles {
 public:
  NoRoomForNewFiles(int files_left, int code) {
    state().files_left = files_left;
    state().code = code;
    state().real = sqlite3_vfs_find(nullptr);
    if (state().real == nullptr) throw std::logic_error("no default SQLite VFS");
    vfs_ = *state().real;
    vfs_.zName = "zorvek-no-room-for-new-files";
    vfs_.pNext = nullptr;
    vfs_.xOpen = &open;
    vfs_.xGetLastError = &last_error;
    if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::logic_error("cannot register the VFS");
  }
  ~NoRoomForNewFiles() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(state().real, 1);
  }
  NoRoomForNewFiles(const NoRoomForNewFiles&) = delete;
  NoRoomForNewFiles& operator=(const NoRoomForNewFiles&) = delete;

 private:
  struct State {
    sqlite3_vfs* real = nullptr;
    int files_left = 0;
    int code = 0;
    int last = 0;
  };
  static State& state() {
    static State shared;
    return shared;
  }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    if (name != nullptr && (flags & SQLITE_OPEN_CREATE) != 0 && ::access(name, F_OK) != 0 && state().files_left-- <= 0) {
      state().last = state().code;
      file->pMethods = nullptr;
      return SQLITE_CANTOPEN;
    }
    return state().real->xOpen(state().real, name, file, flags, out_flags);
  }
  static int last_error(sqlite3_vfs*, int, char*) { return state().last; }

  sqlite3_vfs vfs_{};
};

}  // namespace zorvek::testing
