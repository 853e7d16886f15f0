#pragma once

#include "importing/import_contracts.h"
#include "importing/services/kreta_timetable_import_service.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <variant>

class QWidget;

namespace zorvek {

class ImportReviewSession;
class ProjectService;
class TeachingAssignmentReviewSession;

// What the user settled in the review of a weekly timetable: the working preview (left-out
// groups removed, added classes in), the two names as typed and every group's classes.
struct KretaTimetableReviewAnswer {
  KretaTimetablePreview preview{};
  QString institution_name{};
  QString display_name{};
  std::map<QString, QStringList> group_classes{};
};

// The review session an import wizard works over: master data or a teaching-assignment table.
using ImportReviewSessionPtr =
    std::variant<std::shared_ptr<ImportReviewSession>, std::shared_ptr<TeachingAssignmentReviewSession>>;

// What the window hands the import wizard it opens.
struct ImportWizardRequest {
  // The open project's service, through which the wizard commits.
  ProjectService* projects = nullptr;
  QString path{};
  // Empty when the source type was detected rather than chosen.
  std::optional<SourceContractId> selected_contract{};
  ImportReviewSessionPtr session{};
  bool interactive_prompts = true;
  bool guided_flow = false;
  // A teaching-assignment wizard runs as a page of the window instead of a dialog.
  bool embedded = false;
  // The wizard's title for a source that is no KRÉTA export (a pasted table); empty keeps the
  // KRÉTA import's title.
  QString source_title{};
  // What the same run imports after this wizard (the next sheet of the workbook); empty when
  // nothing follows.
  QString next_step{};
};

// The wizard's ways back into the window, called while it runs.
struct ImportWizardRequests {
  std::function<void(const QString& section)> open_data{};
  std::function<void()> open_cards{};
  std::function<void()> add_teaching_assignments{};
  std::function<void()> new_import{};
};

// One run of the import wizard as the window drives it: the window places the widget (as a
// page when embedded), runs it once and then reads what it committed.
class ImportWizardRun {
 public:
  virtual ~ImportWizardRun() = default;
  virtual QWidget* widget() = 0;
  // The dialog's result code; the embedded wizard returns when it has finished.
  virtual int exec() = 0;
  // Asks the running wizard to end as its close button does: after a commit it ends at once,
  // before one it may ask whether to drop the decisions made. True once it has ended; its
  // exec() returns when the event loop next turns.
  virtual bool end() = 0;
  // Whether a commit summary exists, i.e. the commit went through (also a commit that found
  // nothing to change).
  virtual bool committed() const = 0;
  virtual QString success_message() const = 0;
};

// The import center's dialogs as the window opens them. The defaults open the program's own
// dialogs; tests give answers instead.
struct ImportDialogs {
  // Each guide: true when the user went on to pick the file.
  std::function<bool(QWidget*)> kreta_timetable_guide{};
  // The review of a timetable's preview for a new project of `school_year`; nothing when the
  // user closed it without creating.
  std::function<std::optional<KretaTimetableReviewAnswer>(QWidget*, const KretaTimetablePreview&,
                                                          const QString& school_year)>
      kreta_timetable_review{};
  std::function<bool(QWidget*)> teaching_assignments_guide{};
  // The pasted text as the user left it in the preview; nothing when the preview was closed.
  // The provider reads the clipboard each time it is called.
  std::function<std::optional<QString>(QWidget*, const SourceContractId&, std::function<QString()> clipboard_text)>
      clipboard_preview{};
  std::function<std::unique_ptr<ImportWizardRun>(QWidget* parent, ImportWizardRequest, ImportWizardRequests)>
      import_wizard{};
  // The saved-mappings dialog over the open project; true when it was accepted.
  std::function<bool(QWidget*, ProjectService&, bool interactive_prompts,
                     std::function<void(const QString& target_type, const QString& target_id)> open_target)>
      saved_mappings{};
};

// The program's own import dialogs.
ImportDialogs standard_import_dialogs();

}  // namespace zorvek
