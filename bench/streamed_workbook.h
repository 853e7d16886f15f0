#pragma once

#include <QFile>
#include <QString>

#include <xlsxwriter.h>

#include <stdexcept>

namespace zorvek::bench {

// A new workbook at path that writes each row straight to its sheet file (libxlsxwriter's
// constant memory mode), for the import benchmarks' large sheets.
inline lxw_workbook* new_streamed_workbook(const QString& path) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  const QByteArray file = QFile::encodeName(path);
  lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
  if (!workbook) throw std::runtime_error("workbook_new_opt");
  return workbook;
}

}  // namespace zorvek::bench
