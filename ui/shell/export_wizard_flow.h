#pragma once

#include "domain/export_contracts.h"
#include "ui/shell/output_services.h"

#include <QDate>
#include <QObject>

#include <functional>

class QDialog;

namespace zorvek {

class ExportPlan;
class ExportWizardDialog;
struct ExportSnapshot;
struct ExportWizardRequest;
class WindowFeedback;
struct NativePrintFactories;
struct WindowDialogs;

// The export wizard's owner: it opens the wizard over one snapshot of the open project,
// proposes the target file, produces the requested output through the output flows and hands
// the result back to the wizard. While the wizard is open a due autosave waits. The output
// flows own it; everything it is built over outlives it.
class ExportWizardFlow : public QObject {
  Q_OBJECT

 public:
  ExportWizardFlow(OutputServices& outputs, WindowFeedback& feedback, const WindowDialogs& dialogs,
                   const std::function<QDate()>& today, OutputFlowsParts parts,
                   const NativePrintFactories& print_factories);

  // The wizard, opened window-modally without waiting; an open dialog of the window is raised
  // and returned instead. None without a project.
  QDialog* open(ExportKind kind = ExportKind::HumanXlsx, TimetableScope initial_scope = TimetableScope::CurrentView);
  void choose_output_path(ExportWizardDialog& wizard, ExportKind kind, const ExportSnapshot& snapshot);
  void execute_request(ExportWizardDialog& wizard, const ExportSnapshot& snapshot, const ExportWizardRequest& request);
  static ExportPlan plan_from_request(const ExportSnapshot& snapshot, const ExportWizardRequest& request);

 private:
  OutputServices& outputs_;
  WindowFeedback& feedback_;
  const WindowDialogs& dialogs_;
  const std::function<QDate()>& today_;
  OutputFlowsParts parts_;
  const NativePrintFactories& print_factories_;
};

}  // namespace zorvek
