#pragma once

#include "exporting/contracts.h"

#include <QString>

#include <exception>

namespace zorvek {

// What the user reads of a failed output and the code a failed result keeps: the output
// core's own errors with their codes, the file errors and invalid plans by their kind, and
// any other failure as a program fault (its detail stays in the log).
struct OutputFailure {
  QString message;
  QString code;
  QString preflight_summary{};  // of a blocked output
};

OutputFailure describe_output_failure(std::exception_ptr error);

// The result that the export wizard shows for a failure.
ExportResult failed_output_result(const OutputFailure& failure);

}  // namespace zorvek
