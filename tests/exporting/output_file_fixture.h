#pragma once

// The files an export writes and the old ones it finds in its place, for the tests of what an
// export leaves behind.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <gtest/gtest.h>

namespace zorvek::testing {

// What the file holds now; empty when there is no file to read.
inline QByteArray output_bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts an old file where an export will write, so that the test can see whether it stays whole.
inline void write_old_output(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace zorvek::testing
