#pragma once

#include "application/checks/preview_matrix.h"

#include <ostream>

namespace zorvek {

// How GoogleTest prints a preview cell's status in a failed expectation.
inline void PrintTo(const PreviewCellStatus& status, std::ostream* out) {
  *out << status.status.toStdString() << " / " << status.message.toStdString();
}

}  // namespace zorvek
