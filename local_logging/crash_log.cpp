/*
 * Prepares the crash log at the start of a run and keeps it open for the fault handler. An
 * existing file is first cleaned and, if too big, moved aside, both by path; then it is opened for
 * appending, given its start line and handed to the crash writer. The descriptor has to outlive
 * the call, so open_crash_log_fd holds it. The helpers signal trouble by throwing or returning
 * false, and enable_crash_log turns both into an empty result.
 */
#include "local_logging/crash_log.h"

#include "local_logging/crash_dump_writer.h"
#include "local_logging/log_folder.h"
#include "local_logging/redaction.h"
#include "persistence/atomic_file.h"
#include "program_version.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace zorvek {

namespace {

int open_crash_log_fd = -1;

// The user's home folder is written as the platform gives it, the way a dump spells it.
void hide_home_folder(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("crash log unreadable");
  const QString text = QString::fromUtf8(file.readAll());
  file.close();
  const QString home = QDir::toNativeSeparators(QDir::homePath());
  // A home of "/" would turn every slash in the log into the placeholder.
  if (home.isEmpty() || QDir(home).isRoot() || !text.contains(home)) return;
  QString cleaned = text;
  cleaned.replace(home, QString::fromLatin1(USER_FOLDER_PLACEHOLDER));
  const QByteArray bytes = cleaned.toUtf8();
  write_atomically(
      to_fs_path(path),
      [&bytes](const std::filesystem::path& temporary) {
        QFile out(from_fs_path(temporary));
        // QFile buffers its output, so a full disk may show only at the flush.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush()) {
          throw std::runtime_error("crash log not rewritten");
        }
      },
      FileOperations::standard());
}

void move_aside_when_too_large(const QString& path) {
  const std::filesystem::path file = to_fs_path(path);
  if (std::filesystem::file_size(file) <= CRASH_LOG_MAX_BYTES) return;
  std::filesystem::path aside = file;
  // "crash.log" becomes "crash.log.1"; the rename replaces an earlier one, so a single old log is
  // kept.
  aside.replace_extension(".log.1");
  std::filesystem::rename(file, aside);
}

bool write_all(int fd, const QByteArray& bytes) {
  qsizetype written = 0;
  while (written < bytes.size()) {
    // A write may take only a part: when 40 of 60 bytes are taken, the next turn starts at byte
    // 40.
    const ssize_t step = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
    if (step <= 0) return false;
    written += step;
  }
  return true;
}

}  // namespace

std::optional<QString> enable_crash_log(const std::optional<QString>& base) {
  try {
    const QString folder = log_folder(base);
    if (!QDir().mkpath(folder)) return std::nullopt;
    const QString path = QDir(folder).filePath(QString::fromLatin1(CRASH_LOG_FILE_NAME));
    if (QFileInfo::exists(path)) {
      hide_home_folder(path);
      move_aside_when_too_large(path);
    }
    // Opened after the move, because a descriptor follows its file through a rename and dumps
    // would land in "crash.log.1".
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return std::nullopt;
    const QString header = QStringLiteral("--- ZORVEK Ridevuz %1 indítás %2 ---\n")
                               .arg(QString::fromLatin1(PROGRAM_VERSION),
                                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!write_all(fd, header.toUtf8()) || !install_crash_dump_writer(fd)) {
      ::close(fd);
      return std::nullopt;
    }
    // Closed only after the crash writer has switched to the new file; sooner, a fault in between
    // would have nowhere to write.
    if (open_crash_log_fd >= 0 && open_crash_log_fd != fd) ::close(open_crash_log_fd);
    open_crash_log_fd = fd;
    return path;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace zorvek
