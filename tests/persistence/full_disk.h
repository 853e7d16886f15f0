#pragma once

// A disk that fills up. By default SQLite's writes meet it through a file layer of its own
// (DiskFillingVfs); with ZORVEK_FILL_REAL_DISK set, as scripts/disk-full-tests.sh runs the
// tests on a small tmpfs, the temporary folder's own file system is filled (FullDisk).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace zorvek::testing {

// While it is in place, every database this process opens goes through a file layer that
// passes each step to the real one, except that writes stop with SQLITE_FULL once a byte
// budget is spent, as SQLite's own layer reports ENOSPC.
class DiskFillingVfs {
 public:
  // `bytes` may still be written, summed over every file, before the disk is full.
  explicit DiskFillingVfs(long long bytes) {
    budget().store(bytes);
    real() = sqlite3_vfs_find(nullptr);
    if (real() == nullptr) throw std::logic_error("no default SQLite VFS");
    vfs_ = *real();
    vfs_.szOsFile = static_cast<int>(sizeof(FillingFile)) + real()->szOsFile;
    vfs_.zName = "zorvek-disk-filling";
    vfs_.pNext = nullptr;
    vfs_.xOpen = &open;
    if (sqlite3_vfs_register(&vfs_, 1) != SQLITE_OK) throw std::logic_error("cannot register the VFS");
  }
  ~DiskFillingVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real(), 1);
  }
  DiskFillingVfs(const DiskFillingVfs&) = delete;
  DiskFillingVfs& operator=(const DiskFillingVfs&) = delete;

 private:
  struct FillingFile {
    sqlite3_file base;
    sqlite3_file* inner;
  };

  static std::atomic<long long>& budget() {
    static std::atomic<long long> bytes{0};
    return bytes;
  }
  static sqlite3_vfs*& real() {
    static sqlite3_vfs* vfs = nullptr;
    return vfs;
  }
  static sqlite3_file* inner(sqlite3_file* file) { return reinterpret_cast<FillingFile*>(file)->inner; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    auto* filling = reinterpret_cast<FillingFile*>(file);
    filling->inner = reinterpret_cast<sqlite3_file*>(filling + 1);
    std::memset(filling->inner, 0, static_cast<std::size_t>(real()->szOsFile));
    const int result = real()->xOpen(real(), name, filling->inner, flags, out_flags);
    filling->base.pMethods = filling->inner->pMethods != nullptr ? &methods() : nullptr;
    return result;
  }

  static const sqlite3_io_methods& methods() {
    static const sqlite3_io_methods io = [] {
      sqlite3_io_methods m{};
      m.iVersion = 1;
      m.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
      m.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
        return inner(f)->pMethods->xRead(inner(f), data, amount, offset);
      };
      m.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
        if (budget().fetch_sub(amount) < amount) {
          budget().store(0);
          return SQLITE_FULL;
        }
        return inner(f)->pMethods->xWrite(inner(f), data, amount, offset);
      };
      m.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return inner(f)->pMethods->xTruncate(inner(f), size); };
      m.xSync = [](sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); };
      m.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return inner(f)->pMethods->xFileSize(inner(f), size); };
      m.xLock = [](sqlite3_file* f, int lock) { return inner(f)->pMethods->xLock(inner(f), lock); };
      m.xUnlock = [](sqlite3_file* f, int lock) { return inner(f)->pMethods->xUnlock(inner(f), lock); };
      m.xCheckReservedLock = [](sqlite3_file* f, int* out) {
        return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
      };
      m.xFileControl = [](sqlite3_file* f, int op, void* arg) {
        return inner(f)->pMethods->xFileControl(inner(f), op, arg);
      };
      m.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
      m.xDeviceCharacteristics = [](sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); };
      return m;
    }();
    return io;
  }

  sqlite3_vfs vfs_{};
};

// The disk that has `bytes_left` of room for what the test writes next. On the real file
// system a filler file beside the temporary folders takes the rest (in 1 MiB pieces until
// the system refuses one, then cut back by `bytes_left`) and is removed at the end; anywhere
// else SQLite's writes are stopped by DiskFillingVfs and the other writers by the seams the
// tests inject (on_real_disk() tells which).
class FullDisk {
 public:
  explicit FullDisk(long long bytes_left) {
    if (!on_real_disk()) {
      vfs_.emplace(bytes_left);
      return;
    }
    filler_.setFileName(QDir::temp().filePath(QStringLiteral("zorvek-disk-filler")));
    if (!filler_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
      throw std::runtime_error("cannot create the filler file");
    }
    const QByteArray piece(1 << 20, 'x');
    qint64 written = 0;
    for (;;) {
      const qint64 wrote = filler_.write(piece);
      if (wrote <= 0) break;
      written += wrote;
      if (wrote < piece.size()) break;
    }
    // Smaller pieces take what the last large one could not.
    for (const QByteArray small(4096, 'x'); filler_.write(small) > 0;) written += small.size();
    filler_.resize(written > bytes_left ? written - bytes_left : 0);
    filler_.flush();
  }
  ~FullDisk() {
    if (filler_.isOpen()) filler_.close();
    if (!filler_.fileName().isEmpty()) filler_.remove();
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  static bool on_real_disk() { return std::getenv("ZORVEK_FILL_REAL_DISK") != nullptr; }

 private:
  std::optional<DiskFillingVfs> vfs_;
  QFile filler_;
};

}  // namespace zorvek::testing
