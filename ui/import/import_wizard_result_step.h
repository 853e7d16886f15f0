#pragma once

#include <QObject>
#include <QString>

class QStackedWidget;

namespace zorvek {

class ImportWizardErrorLine;
class ImportWizardResultPage;
class ImportWizardTeachingAssignmentResultPage;
class ImportWizardTransaction;
class ProjectService;

// The wizard's last step: the result page of the import's kind, what it says about the
// commit, and what its buttons ask of the wizard. The wizard answers the requests; the
// step never closes it itself, so the step machine stays in one place.
class ImportWizardResultStep : public QObject {
  Q_OBJECT

 public:
  // Adds the result page of the transaction's kind to `stack`; a failing request of its
  // buttons is said in `requests`.
  ImportWizardResultStep(const ImportWizardTransaction& transaction, const ProjectService& projects, bool guided_flow,
                         ImportWizardErrorLine& requests, QStackedWidget* stack, QObject* parent = nullptr);

  // The master-data page after its commit: the summary of what was imported, or the refusal.
  void show_master_success();
  void show_master_failure(const QString& code, const QString& reason);
  // The teaching-assignment page's figures and the scope, project and time of the commit.
  void fill_teaching_assignment_summary();

  // The page of the transaction's kind; the other stays null.
  ImportWizardResultPage* master_page = nullptr;
  ImportWizardTeachingAssignmentResultPage* teaching_assignment_page = nullptr;

 signals:
  // The section key of the imported master data ("teachers", "classes", …).
  void openDataRequested(const QString& section);
  void openCardsRequested();
  void addTtfRequested();
  // "Új import" after a master-data import: the window asks for the next file.
  void newImportRequested();
  // The wizard ends accepted, ends with a cancel (and its question), or commits again.
  void finishRequested();
  void cancelRequested();
  void retryRequested();

 private:
  void open_data();
  void add_another();
  void new_import();
  void finish();
  void retry();
  // "Bezárás": after a refusal nothing was imported, so it is a cancel.
  void close_result();

  const ImportWizardTransaction& transaction_;
  const ProjectService& projects_;
  ImportWizardErrorLine& requests_;
};

}  // namespace zorvek
