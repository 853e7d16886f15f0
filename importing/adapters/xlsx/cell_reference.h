#pragma once

#include <QtGlobal>

namespace zorvek {

// The column and row numbers of an "A1" style cell reference, both counted from 1.
struct CellReference {
  qint64 column = 0;
  qint64 row = 0;
};

}  // namespace zorvek
