#pragma once

// Runs a step of a test as a user without privileges, as a teacher's account on a school's
// shared drive is: in a child process that drops root for the user "nobody".

#include <QByteArray>
#include <QString>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace zorvek::testing {

inline constexpr uid_t UNPRIVILEGED_USER = 65534;  // "nobody", and its group

// Runs `action` in a child process, as UNPRIVILEGED_USER when `as_unprivileged` (which needs
// root), and returns the text it gave.
inline QString in_child_process(bool as_unprivileged, const std::function<QString()>& action) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return QStringLiteral("(no pipe)");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_ends[0]);
    QByteArray said = "(could not become the unprivileged user)";
    if (!as_unprivileged ||
        (::setgroups(0, nullptr) == 0 && ::setresgid(UNPRIVILEGED_USER, UNPRIVILEGED_USER, UNPRIVILEGED_USER) == 0 &&
         ::setresuid(UNPRIVILEGED_USER, UNPRIVILEGED_USER, UNPRIVILEGED_USER) == 0)) {
      said = action().toUtf8();
    }
    for (qsizetype sent = 0; sent < said.size();) {
      const ssize_t wrote = ::write(pipe_ends[1], said.constData() + sent, static_cast<std::size_t>(said.size() - sent));
      if (wrote <= 0) break;
      sent += wrote;
    }
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  QByteArray heard;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) heard.append(buffer, got);
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return QString::fromUtf8(heard);
}

}  // namespace zorvek::testing
