#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <unistd.h>

#include <vector>

namespace zorvek::testing {

// The children of this process that still exist, zombies included, from /proc.
inline std::vector<pid_t> living_children() {
  std::vector<pid_t> children;
  const QString own = QString::number(::getpid());
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool numeric = false;
    const pid_t pid = entry.toInt(&numeric);
    if (!numeric) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QString line = QString::fromUtf8(stat.readAll());
    // "pid (name) state ppid …": the name may hold blanks, so read after its last ')'.
    const QStringList after = line.mid(line.lastIndexOf(u')') + 2).split(u' ');
    if (after.size() > 1 && after.at(1) == own) children.push_back(pid);
  }
  return children;
}

}  // namespace zorvek::testing
