#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>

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

// The children of this process that have not ended yet: zombies, which only wait to be
// reaped, do not count.
inline std::vector<pid_t> running_children() {
  std::vector<pid_t> running;
  for (const pid_t pid : living_children()) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QString line = QString::fromUtf8(stat.readAll());
    if (line.mid(line.lastIndexOf(u')') + 2, 1) != u"Z") running.push_back(pid);
  }
  return running;
}

// Runs the event loop until the condition holds or the time is up.
template <class Condition>
bool wait_until(Condition condition, int timeout_ms = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeout_ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace zorvek::testing
