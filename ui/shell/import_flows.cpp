// The import flows' common ground: the import center page with its requests, the way back to
// where a teaching-assignment import started, the rejected-import notice and the undo history
// after a commit.
#include "ui/shell/import_flows.h"

#include "ui/shell/flow_collaborators.h"
#include "ui/shell/shell_frame.h"

#include "application/project/project_service.h"
#include "editing_session/session_commands.h"
#include "importing/import_errors.h"
#include "local_logging/library_log.h"
#include "ui/data/data_center_page.h"
#include "ui/import/expected_column_titles.h"
#include "ui/import/import_center_page.h"
#include "ui/import/manual_import_journey.h"
#include "ui/shell/import_contract_choice.h"
#include "ui/shell/window_dialogs.h"
#include "ui/wizard/new_project_start_workspace.h"
#include "ui_system/window_feedback.h"

#include <QStackedWidget>

namespace zorvek {

ImportFlows::ImportFlows(WindowFeedback& feedback, BackgroundWork& background_work, const WindowDialogs& dialogs,
                         ProjectService& project_service, SessionCommands& commands, std::function<QDate()> today,
                         ImportFlowsParts parts)
    : feedback_(feedback),
      background_work_(background_work),
      dialogs_(dialogs),
      project_service_(project_service),
      commands_(commands),
      today_(std::move(today)),
      parts_(parts) {}

ImportFlows::~ImportFlows() = default;

ImportCenterPage* ImportFlows::import_center() {
  parts_.navigation.host_import_center();
  return import_center_;
}

QWidget* ImportFlows::build_import_center() {
  import_center_ = new ImportCenterPage(parts_.pages);
  // Every request is one guarded call: a failure ends that request and is shown, never more.
  const auto request = [this](auto body) {
    return [this, body](auto&&... arguments) {
      feedback_.guarded(QStringLiteral("Az import nem sikerült"), [&] { body(arguments...); });
    };
  };
  ImportCenterPage* page = import_center_;
  connect(page, &ImportCenterPage::fileRequested, this,
          request([this](const SourceContractId& contract) { open_import_center_file(contract); }));
  connect(page, &ImportCenterPage::clipboardRequested, this, request([this] { open_import_clipboard(); }));
  connect(page, &ImportCenterPage::masterFileRequested, this, request([this] { open_master_import_file(); }));
  connect(page, &ImportCenterPage::guidedFileRequested, this,
          request([this](const SourceContractId& contract) { open_guided_manual_file(contract); }));
  connect(page, &ImportCenterPage::guidedClipboardRequested, this,
          request([this](const SourceContractId& contract) { open_guided_manual_clipboard(contract); }));
  connect(page, &ImportCenterPage::guidedCreateRequested, this,
          request([this](const SourceContractId& contract) { create_guided_manual_entry(contract); }));
  connect(
      page, &ImportCenterPage::guidedEditRequested, this,
      request([this](const SourceContractId& contract, const QString& id) { edit_guided_manual_entry(contract, id); }));
  connect(page, &ImportCenterPage::guidedDeleteRequested, this,
          request([this](const SourceContractId& contract, const QString& id) {
            delete_guided_manual_entry(contract, id);
          }));
  connect(page, &ImportCenterPage::guidedEntriesRequested, this,
          request([this](const SourceContractId& contract) { refresh_guided_manual_entries(contract); }));
  connect(page->manual_journey, &ManualImportJourney::stepChanged, this,
          request([this](int step, const QString& title) { show_manual_step_status(step, title); }));
  connect(page, &ImportCenterPage::manualFinished, this, request([this] { show_teaching_task_manager(); }));
  connect(page, &ImportCenterPage::mappingsRequested, this, request([this] { show_saved_mappings(); }));
  connect(page->content_stack, &QStackedWidget::currentChanged, this,
          request([this](int) { parts_.frame.sync_status_bar(); }));
  return page;
}

bool ImportFlows::manual_journey_shown() const {
  return import_center_ && parts_.pages->currentWidget() == import_center_ &&
         import_center_->content_stack->currentWidget() == import_center_->manual_journey;
}

void ImportFlows::restore_ttf_import_origin() {
  auto* start = qobject_cast<NewProjectStartWorkspace*>(ttf_import_return_page_.data());
  if (start && parts_.pages->indexOf(start) >= 0) {
    start->show();
    parts_.frame.show_other_page(start, QStringLiteral("Új projekt · Adatbetöltés"), QStringLiteral("Kezdőlap"));
    feedback_.show_status(QStringLiteral("Projektalap létrehozva · Válassz adatbetöltési módot."), 0);
    return;
  }
  parts_.navigation.show_import_center();
  import_center()->show_start_path(QStringLiteral("start"));
}

void ImportFlows::show_import_error(std::exception_ptr error, const std::optional<ImportInspectionFacts>& inspection,
                                    const QString& expected_source_hu,
                                    const std::optional<SourceContractId>& expected_contract) {
  ImportUserError texts = format_import_user_error(error, inspection, expected_source_hu);
  const QString code = import_failure_code(error).code;
  const bool variant_required = code == QString::fromLatin1(TTF_EXPORT_VARIANT_REQUIRED);
  // A header row that no master-data kind reads is mended in the file: the person needs the
  // titles it must hold, not the refusal's code, which stays in the log and the kept detail.
  const std::optional<MasterDataSourceContract> master =
      expected_contract ? master_data_contract(*expected_contract) : std::nullopt;
  const bool unknown_header = is_unknown_header_refusal(code) && (master || !expected_contract);
  if (unknown_header) {
    texts.message += QStringLiteral("\n\n") +
                     (master ? expected_column_titles_text(*master) : expected_column_titles_text(ALL_MASTER_DATA_CONTRACTS));
  }
  qCWarning(library_log).noquote() << "Import rejected safely:" << code;
  feedback_.record_notice(texts.message);
  last_import_developer_detail_ = texts.developer_detail;
  if (feedback_.interactive_prompts()) {
    dialogs_.import_error(feedback_.dialog_parent(),
                          {.title = texts.title,
                           .message = texts.message,
                           .developer_detail = variant_required || unknown_header ? QString() : texts.developer_detail,
                           .export_variant_required = variant_required});
    if (variant_required) restore_ttf_import_origin();
    return;
  }
  // The way back comes first, so that the switch of page does not cover the message.
  if (variant_required) restore_ttf_import_origin();
  feedback_.show_status(QString(texts.message).replace(u'\n', u' '), 7000);
}

bool ImportFlows::clear_undo_after_external_project_change(int revision_before) {
  // A commit that changed something published a new project; one that found nothing to do
  // published nothing, and the user's edits stay undoable.
  if (project_service_.domain_revision() == revision_before) return false;
  commands_.undo_stack().clear();
  return true;
}

void ImportFlows::open_imported_data_section(const QString& section) {
  parts_.navigation.show_data_center();
  parts_.navigation.data_center()->show_section(section);
}

}  // namespace zorvek
