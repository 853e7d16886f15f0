#pragma once

#include "domain/project_aggregate.h"
#include "importing/import_contracts.h"
#include "importing/import_user_error.h"
#include "ui/shell/guided_manual_entry.h"
#include "ui/shell/import_flows_parts.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QStackedWidget;
class QWidget;

namespace zorvek {

class BackgroundWork;
class DataCenterPage;
class ImportCenterPage;
class ImportWizardRun;
class ImportPages;
class ImportWorkflow;
class ProjectService;
class SessionCommands;
class WindowFeedback;
struct ShellFrame;
struct WindowDialogs;

// The window's import flows: the workbook road, the pasted table, the teaching assignments,
// the KRÉTA weekly timetable, the saved mappings and the import center page that hosts them
// with its guided manual entry. Nothing here writes the project: the only write of an import
// is the wizard's commit, and a new project from a timetable is handed to the window. Every
// flow returns true when an import was committed.
class ImportFlows : public QObject {
  Q_OBJECT

 public:
  ImportFlows(WindowFeedback& feedback, BackgroundWork& background_work, const WindowDialogs& dialogs,
              ProjectService& project_service, SessionCommands& commands, std::function<QDate()> today,
              ImportFlowsParts parts);
  ~ImportFlows() override;

  // A new project from a KRÉTA weekly timetable: guide, file, preview on the worker, review,
  // build on the worker, then the built project becomes the open one.
  bool import_kreta_timetable(const std::optional<QString>& path = std::nullopt);
  // The main road of a workbook import. Without a path the user picks the file; without a
  // contract the workbook's own kind is used, asked of the user when it is undecided.
  // `allow_teaching_assignments` false refuses a teaching-assignment workbook (the quick
  // manual roads); `guided_flow` lets the wizard offer the next step of the manual entry.
  // `source_title` titles the wizard of a workbook that is no KRÉTA export (a pasted table).
  bool open_import_file(std::optional<SourceContractId> selected_contract = std::nullopt,
                        std::optional<QString> path = std::nullopt, bool allow_teaching_assignments = true,
                        bool guided_flow = false, const QString& source_title = QString());
  // A teaching-assignment workbook, after the guide that names the one export it reads. A
  // cancelled or refused import returns to `return_page` (the import center when none).
  bool open_teaching_assignments_import(std::optional<QString> path = std::nullopt, bool guided_flow = false,
                                        QWidget* return_page = nullptr);
  bool open_master_import_file(std::optional<QString> path = std::nullopt);
  // A pasted table of master data, written as a short-lived workbook and imported from it.
  bool open_import_clipboard(std::optional<SourceContractId> selected_contract = std::nullopt,
                             std::optional<QString> text = std::nullopt, bool guided_flow = false);
  void open_imported_data_section(const QString& section);

  // The guided manual entry of the import center.
  GuidedManualEntry& guided_entry() { return guided_entry_; }
  // The saved-mappings dialog of the open project; true when it was accepted.
  bool show_saved_mappings();
  // The data-center section of a saved mapping's target type; an unknown type does nothing.
  void open_mapping_target(const QString& target_type, const QString& target_id);

  // The import center page, built on first use and then hosted in the page stack for the
  // window's whole life.
  ImportCenterPage* import_center();
  // The import center once built, else none.
  ImportCenterPage* built_import_center() const { return import_center_; }
  // Builds the import center page, wired to the flows, for its place in the page stack.
  QWidget* build_import_center();
  // Whether the import center is the current page and shows its manual entry, which carries
  // its own step line.
  bool manual_journey_shown() const;
  // Ends the teaching-assignment wizard that runs as a page of the window, as its close button
  // would; true when none runs or it has ended, false when the person kept it. A close request
  // of the window goes through here first, and so does leaving the wizard's page by a tab.
  bool end_embedded_wizard();

  // A rejected import: the texts come from the failure's code alone; the technical detail is
  // kept in `last_import_developer_detail`. A workbook of the wrong export variant then leads
  // back to the import choice. A header row that is not the expected one names the column
  // titles of `expected_contract` (of every master-data kind without one) instead of a code.
  void show_import_error(std::exception_ptr error,
                         const std::optional<ImportInspectionFacts>& inspection = std::nullopt,
                         const QString& expected_source_hu = QString(),
                         const std::optional<SourceContractId>& expected_contract = std::nullopt);
  const QString& last_import_developer_detail() const { return last_import_developer_detail_; }
  // Clears the undo history when the open project was replaced since `revision_before`; a
  // commit that changed nothing keeps it. True when it cleared.
  bool clear_undo_after_external_project_change(int revision_before);

 private:
  void open_import_center_file(const SourceContractId& contract);
  // Back where a cancelled or refused teaching-assignment import started.
  void restore_ttf_import_origin();
  // The full check the guided entry's last step leads to, over the open project; its
  // findings are the checks page's too.
  void run_guided_entry_check();

  WindowFeedback& feedback_;
  BackgroundWork& background_work_;
  const WindowDialogs& dialogs_;
  ProjectService& project_service_;
  SessionCommands& commands_;
  std::function<QDate()> today_;
  ImportFlowsParts parts_;
  ImportCenterPage* import_center_ = nullptr;
  // Where a cancelled or refused teaching-assignment import returns, during such an import.
  QPointer<QWidget> ttf_import_return_page_;
  // The teaching-assignment wizard while it runs as a page of the window.
  ImportWizardRun* embedded_run_ = nullptr;
  // While the sheets of one workbook are imported in turn: what comes after the sheet whose
  // wizard opens next, for its result page. The wizard takes it as it opens.
  QString next_sheet_step_;
  QString last_import_developer_detail_;
  GuidedManualEntry guided_entry_;
};

}  // namespace zorvek
