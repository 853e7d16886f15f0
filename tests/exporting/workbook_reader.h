#pragma once

// Reads a written workbook back with openpyxl in a child Python process: an independent
// reader, so that a fault shared by the writer and our own reading cannot hide.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace zorvek::testing {

// The first Python 3 that has openpyxl: the one on the search path, else the system's.
inline QString python_with_openpyxl() {
  for (const QString& candidate : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
    QProcess probe;
    probe.start(candidate, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    if (probe.waitForFinished(60'000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) {
      return candidate;
    }
  }
  return {};
}

// The workbook as read_workbook.py describes it; empty with a test failure when it cannot be read.
inline QJsonObject read_back(const QString& path) {
  static const QString python = python_with_openpyxl();
  if (python.isEmpty()) {
    ADD_FAILURE() << "No Python 3 with openpyxl was found (python3-openpyxl).";
    return {};
  }
  QProcess reader;
  reader.start(python, {QStringLiteral(ZORVEK_EXPORT_TEST_DIR "/read_workbook.py"), path});
  if (!reader.waitForFinished(120'000) || reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0) {
    ADD_FAILURE() << "openpyxl could not read " << path.toStdString() << ": "
                  << reader.readAllStandardError().toStdString();
    return {};
  }
  const QJsonDocument document = QJsonDocument::fromJson(reader.readAllStandardOutput());
  if (!document.isObject() || !document.object()["sheets"].isArray()) {
    ADD_FAILURE() << "read_workbook.py gave no description of " << path.toStdString() << ": "
                  << reader.readAllStandardError().toStdString();
    return {};
  }
  return document.object();
}

// The sheet at a zero-based position of what read_back gave; empty with a test failure when
// the book has no such sheet, so that a reader that returned nothing fails instead of crashing.
inline QJsonObject sheet_at(const QJsonObject& book, int index) {
  const QJsonArray sheets = book["sheets"].toArray();
  if (index < 0 || index >= sheets.size()) {
    ADD_FAILURE() << "The workbook read back has " << sheets.size() << " sheets; sheet " << index << " was asked for.";
    return {};
  }
  return sheets[index].toObject();
}

}  // namespace zorvek::testing
