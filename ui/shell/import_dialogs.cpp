/*
 * Connects the window's import flows to the real dialogs by filling a table of functions that the
 * window calls. The short dialogs live on the stack for one call and turn their result into a
 * plain value, with a closed dialog giving nothing or false. The import wizard is different: it is
 * created on the heap and wrapped in a run object, because the window places it, runs it and reads
 * its outcome in separate steps. The run must therefore be kept until that outcome has been read.
 */
#include "ui/shell/import_dialogs.h"

#include "importing/services/master_data_review_session.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "ui/import/clipboard_preview_dialog.h"
#include "ui/import/import_wizard_dialog.h"
#include "ui/import/kreta_timetable_export_guide_dialog.h"
#include "ui/import/kreta_timetable_import_dialog.h"
#include "ui/import/saved_mappings_dialog.h"
#include "ui/import/teaching_assignments_export_guide_dialog.h"
#include "ui/shell/import_contract_choice.h"

#include <QDialog>
#include <QPointer>

#include <stdexcept>

namespace zorvek {

namespace {

// The wizard widget goes with the run; an embedded one is already out of the window's stack.
class ImportWizardDialogRun final : public ImportWizardRun {
 public:
  // The finished signal is the one source of ended_, so the flag covers closing by the user as
  // well as through end().
  explicit ImportWizardDialogRun(ImportWizardDialog* dialog) : dialog_(dialog) {
    QObject::connect(dialog, &QDialog::finished, [this] { ended_ = true; });
  }
  ~ImportWizardDialogRun() override {
    // Deletion waits for the event loop, since the run may go while the dialog is still handling
    // an event. The QPointer is null if the dialog was already destroyed, for example together
    // with its parent.
    if (dialog_) dialog_->deleteLater();
  }

  QWidget* widget() override { return dialog_; }
  int exec() override { return dialog_->exec(); }
  // A dialog that is gone or has finished counts as ended. Otherwise reject() may be turned down
  // by the user; then finished is not emitted, ended_ stays false and the caller learns that the
  // wizard is still open.
  bool end() override {
    if (!dialog_ || ended_) return true;
    dialog_->reject();
    return ended_;
  }
  // Once the dialog is gone this reads false and the message is empty, even after a commit.
  bool committed() const override { return dialog_ && dialog_->transaction().has_summary(); }
  QString success_message() const override { return dialog_ ? dialog_->transaction().success_message() : QString(); }

 private:
  QPointer<ImportWizardDialog> dialog_;
  bool ended_ = false;
};

// Moves the session itself out of the shared pointer, so other holders of that pointer are left
// with a moved-from object and a session serves one wizard only. A request whose session was never
// set holds a null first alternative and throws here.
ImportWizardDialog::ReviewSession take_session(ImportReviewSessionPtr& session) {
  return std::visit(
      [](auto& pointer) -> ImportWizardDialog::ReviewSession {
        if (!pointer) throw std::logic_error("The import wizard needs a review session");
        return std::move(*pointer);
      },
      session);
}

std::unique_ptr<ImportWizardRun> open_import_wizard(QWidget* parent, ImportWizardRequest request,
                                                    ImportWizardRequests requests) {
  // The project service is dereferenced unchecked, so the request must carry one. A missing
  // session throws while the arguments are evaluated, before the wizard's constructor runs.
  auto* dialog = new ImportWizardDialog(*request.projects, request.path, request.selected_contract,
                                        take_session(request.session), parent, request.interactive_prompts,
                                        request.guided_flow, request.embedded);
  if (!request.source_title.isEmpty()) dialog->set_source_title(request.source_title);
  if (!request.next_step.isEmpty()) dialog->set_next_step(request.next_step);
  auto run = std::make_unique<ImportWizardDialogRun>(dialog);
  // The dialog is also the context object, so these connections end with it. The callbacks are
  // copied into them and may outlast the requests argument; calling an empty std::function throws,
  // so each one needs a target.
  QObject::connect(dialog, &ImportWizardDialog::openDataRequested, dialog, requests.open_data);
  QObject::connect(dialog, &ImportWizardDialog::openCardsRequested, dialog, requests.open_cards);
  QObject::connect(dialog, &ImportWizardDialog::addTtfRequested, dialog, requests.add_teaching_assignments);
  QObject::connect(dialog, &ImportWizardDialog::newImportRequested, dialog, requests.new_import);
  return run;
}

std::optional<KretaTimetableReviewAnswer> review_kreta_timetable(QWidget* parent, const KretaTimetablePreview& preview,
                                                                 const QString& school_year) {
  KretaTimetableImportDialog dialog(preview, school_year, parent);
  // Closing the dialog only hides it, so its accessors still give the user's final state below.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return KretaTimetableReviewAnswer{.preview = dialog.preview(),
                                    .institution_name = dialog.institution_name(),
                                    .display_name = dialog.display_name(),
                                    .group_classes = dialog.group_classes()};
}

std::optional<QString> preview_clipboard(QWidget* parent, const SourceContractId& contract,
                                         std::function<QString()> clipboard_text) {
  const std::optional<MasterDataSourceContract> master = master_data_contract(contract);
  // A contract without master data opens no dialog and looks like a closed preview to the caller;
  // open_import_clipboard rules that case out beforehand.
  if (!master) return std::nullopt;
  ClipboardPreviewDialog dialog(*master, std::move(clipboard_text), parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.clipboard_text();
}

bool show_saved_mappings_dialog(QWidget* parent, ProjectService& projects, bool interactive_prompts,
                                std::function<void(const QString&, const QString&)> open_target) {
  SavedMappingsDialog dialog(projects, parent, interactive_prompts);
  QObject::connect(&dialog, &SavedMappingsDialog::openTargetRequested, &dialog, open_target);
  return dialog.exec() == QDialog::Accepted;
}

// Fits any dialog that can be built from a parent alone; each instantiation is a plain function
// that the table below can store.
template <typename Guide>
bool guide_accepted(QWidget* parent) {
  Guide guide(parent);
  return guide.exec() == QDialog::Accepted;
}

}  // namespace

ImportDialogs standard_import_dialogs() {
  // Designated initializers must follow the order in which ImportDialogs declares its fields, so
  // reordering them there means reordering them here.
  return {.kreta_timetable_guide = guide_accepted<KretaTimetableExportGuideDialog>,
          .kreta_timetable_review = review_kreta_timetable,
          .teaching_assignments_guide = guide_accepted<TeachingAssignmentsExportGuideDialog>,
          .clipboard_preview = preview_clipboard,
          .import_wizard = open_import_wizard,
          .saved_mappings = show_saved_mappings_dialog};
}

}  // namespace zorvek
