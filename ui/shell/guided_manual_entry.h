#pragma once

#include "importing/import_contracts.h"

#include <QString>

#include <functional>

namespace zorvek {

class ImportCenterPage;
class ImportPages;
class ProjectService;
class WindowFeedback;

// What the guided entry takes of the import flows: the workbook road of one step from a file
// or a pasted table (true when an import was committed), and the import center that hosts it.
struct GuidedEntryImports {
  std::function<bool(const SourceContractId&)> import_file;
  std::function<bool(const SourceContractId&)> import_clipboard;
  std::function<ImportCenterPage*()> import_center;
};

// The guided manual entry of the import center: each of its five steps is filled from a
// workbook or a pasted table through the import flows' workbook road, or one entity at a time
// through the data center's own editors. Its last step leads to the lesson-card manager. The
// import flows own it; the flows, the pages, the feedback and the project service outlive it.
class GuidedManualEntry {
 public:
  GuidedManualEntry(GuidedEntryImports imports, ImportPages& navigation, WindowFeedback& feedback,
                    const ProjectService& project_service);

  // One step filled from a workbook or a pasted table; true when an import was committed.
  bool open_file(const SourceContractId& contract);
  bool open_clipboard(const SourceContractId& contract);
  void show_step_status(int step, const QString& title);
  // The step's entries as the open project holds them; a contract without a data-center
  // section does nothing (false).
  bool refresh_entries(const SourceContractId& contract);
  // One entity through the data center's editors; true when something changed.
  bool create_entry(const SourceContractId& contract);
  bool edit_entry(const SourceContractId& contract, const QString& entity_id);
  bool delete_entry(const SourceContractId& contract, const QString& entity_id);
  // The lesson-card manager in its teaching-task view, once the master data is in place.
  bool show_teaching_task_manager();

 private:
  void step_imported(const SourceContractId& contract);
  bool change_entry(const SourceContractId& contract, const QString& entity_id, bool remove);

  GuidedEntryImports imports_;
  ImportPages& navigation_;
  WindowFeedback& feedback_;
  const ProjectService& project_service_;
};

}  // namespace zorvek
