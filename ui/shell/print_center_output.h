#pragma once

#include "domain/export_contracts.h"
#include "ui/shell/output_services.h"

namespace zorvek {

class WindowFeedback;
struct NativePrintFactories;
struct PrintCenterRequest;
struct WindowDialogs;

// The printing center's outputs: the preview and the print on the GUI thread, the PDF on the
// output worker from the documents built beforehand. No preflight runs on this road. The
// output flows own it; everything it is built over outlives it.
class PrintCenterOutput {
 public:
  PrintCenterOutput(OutputServices& outputs, WindowFeedback& feedback, const WindowDialogs& dialogs,
                    OutputFlowsParts parts, const NativePrintFactories& print_factories);

  // A preview, print or PDF of the request; the status line says how it ended.
  void execute(ExportKind kind, const PrintCenterRequest& request);

 private:
  OutputServices& outputs_;
  WindowFeedback& feedback_;
  const WindowDialogs& dialogs_;
  OutputFlowsParts parts_;
  const NativePrintFactories& print_factories_;
};

}  // namespace zorvek
