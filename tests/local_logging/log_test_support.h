/*
 * Sets up the environment of the logging tests and reads back the log files they produce.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek::testing {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::optional<QByteArray>& value) : name_(name) {
    // Stays without a value when the variable was not set, so the destructor removes it instead of
    // leaving it set but empty.
    if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
    if (value) {
      qputenv(name, *value);
    } else {
      qunsetenv(name);
    }
  }
  ~ScopedEnvironment() {
    if (old_) {
      qputenv(name_, *old_);
    } else {
      qunsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<QByteArray> old_;
};

inline QString read_text(const QString& path) {
  QFile file(path);
  // A file that cannot be opened reads as empty text, so read_lines gives no lines for it.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

inline QStringList read_lines(const QString& path) {
  return read_text(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace zorvek::testing
