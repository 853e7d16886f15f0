#pragma once

// A real file system that runs out of inodes: a small tmpfs mounted for the test in a mount
// namespace of this process's own (so that the mount goes with the process, however it ends),
// whose free inodes the test can use up while every byte of room stays free. Mounting needs
// root; elsewhere skip_reason() says why there is none.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace zorvek::testing {

class FolderWithoutFreeInodes {
 public:
  FolderWithoutFreeInodes() {
    if (!mount_point_.isValid()) {
      skip_reason_ = QStringLiteral("no temporary folder to mount a tmpfs on");
      return;
    }
    if (const std::optional<QString> refused = own_mount_namespace()) {
      skip_reason_ = *refused;
      return;
    }
    const std::string options = "size=16m,nr_inodes=256,mode=0755";
    if (::mount("zorvek-no-free-inode", path_bytes().c_str(), "tmpfs", 0, options.c_str()) != 0) {
      skip_reason_ = QStringLiteral("a tmpfs cannot be mounted here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
      return;
    }
    mounted_ = true;
  }
  ~FolderWithoutFreeInodes() {
    if (mounted_) ::umount2(path_bytes().c_str(), MNT_DETACH);
  }
  FolderWithoutFreeInodes(const FolderWithoutFreeInodes&) = delete;
  FolderWithoutFreeInodes& operator=(const FolderWithoutFreeInodes&) = delete;

  // Why the test has no such file system; nothing when it has one.
  const std::optional<QString>& skip_reason() const noexcept { return skip_reason_; }
  QString path() const { return mount_point_.path(); }
  QString file(const QString& name) const { return mount_point_.filePath(name); }

  // Creates empty files until the file system takes no more: from then on every new file or
  // folder is refused with ENOSPC, while the bytes of room stay.
  void use_up_inodes() {
    for (;;) {
      const std::string filler = path_bytes() + "/.filler-" + std::to_string(fillers_.size());
      const int descriptor = ::open(filler.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
      if (descriptor < 0) break;
      ::close(descriptor);
      fillers_.push_back(filler);
    }
  }
  void free_inodes() {
    for (const std::string& filler : fillers_) ::unlink(filler.c_str());
    fillers_.clear();
  }

 private:
  std::string path_bytes() const { return QFile::encodeName(mount_point_.path()).toStdString(); }

  // Once per process: a mount namespace of its own, whose mounts reach no other process.
  static std::optional<QString> own_mount_namespace() {
    static const std::optional<QString> refusal = []() -> std::optional<QString> {
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return QStringLiteral("no mount namespace of its own for the test: %1")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
      }
      return std::nullopt;
    }();
    return refusal;
  }

  QTemporaryDir mount_point_;
  std::optional<QString> skip_reason_;
  bool mounted_ = false;
  std::vector<std::string> fillers_;
};

}  // namespace zorvek::testing
