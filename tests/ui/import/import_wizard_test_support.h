#pragma once

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/importing/project_fixture.h"
#include <QTemporaryDir>
#include "ui/import/import_wizard_dialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

namespace zorvek::testing {

// A review page that follows the page contract and nothing more, so that the wizard's frame
// can be tried before and apart from the real pages.
class ContractReviewPage : public QWidget {
  Q_OBJECT

 public:
  explicit ContractReviewPage(QWidget* parent = nullptr) : QWidget(parent), mapping_search(new QLineEdit(this)) {
    (new QVBoxLayout(this))->addWidget(mapping_search);
  }

  bool can_continue() const { return continue_allowed; }
  void refresh() { ++refreshes; }
  void set_metric_columns(int columns) { metric_columns = columns; }

  QLineEdit* mapping_search;
  bool continue_allowed = true;
  int refreshes = 0;
  int metric_columns = 0;

 signals:
  void reviewChanged();
  void requestFailed(const QString& message);
};

// The contract pages for both kinds; `built` receives the two pages of the wizard's kind.
inline ImportWizardPages contract_pages(std::function<void(ContractReviewPage*, ContractReviewPage*)> built = {}) {
  auto make = [built](QWidget* parent) {
    auto* first = new ContractReviewPage(parent);
    auto* second = new ContractReviewPage(parent);
    if (built) built(first, second);
    return ImportWizardPagePair{host_import_wizard_page(first), host_import_wizard_page(second)};
  };
  return ImportWizardPages{
      .master_data = [make](ImportReviewSession&, QWidget* parent) { return make(parent); },
      .teaching_assignments = [make](TeachingAssignmentReviewSession&, QWidget* parent) { return make(parent); },
  };
}

// A teachers sheet: the header row, then Kovács Anna, Kiss Béla and Tóth Ede with their ids.
std::vector<QStringList> teacher_rows();

// Writes a teachers workbook of these rows.
void write_teachers_workbook(const QString& path, const std::vector<QStringList>& rows);
// Writes a teaching-assignment matrix over the classes 9.b and 10.a: teacher i teaches
// subject i, one lesson in 9.b and two in 10.a, for the listed i.
void write_assignment_matrix(const QString& path, const QList<int>& teachers);

// An open project, the workbooks written for it and the wizards built over it.
class WizardFixture {
 public:
  explicit WizardFixture(ProjectAggregate project = test::school_project())
      : repository_(std::make_shared<SQLiteProjectRepository>()),
        projects(std::make_unique<ProjectService>(
            repository_, std::make_shared<RecoveryStore>(repository_, files.filePath(QStringLiteral("recovery"))),
            std::move(project))) {
    listener_ = projects->listeners().on_domain_change([this] { ++domain_changes; });
  }

  QString teachers_workbook(const std::vector<QStringList>& rows = teacher_rows()) {
    const QString path = files.filePath(QStringLiteral("tanarok.xlsx"));
    write_teachers_workbook(path, rows);
    return path;
  }
  QString assignment_workbook(const QList<int>& teachers, const QString& name = QStringLiteral("ttf.xlsx")) {
    const QString path = files.filePath(name);
    write_assignment_matrix(path, teachers);
    return path;
  }

  std::unique_ptr<ImportWizardDialog> master_wizard(const QString& path, bool prompts = false, bool guided = false,
                                                    ImportWizardPages pages = contract_pages()) {
    return std::make_unique<ImportWizardDialog>(*projects, path, std::nullopt,
                                                ImportReviewSession::from_file(path, projects->project()), nullptr,
                                                prompts, guided, false, std::move(pages));
  }
  std::unique_ptr<ImportWizardDialog> ttf_wizard(TeachingAssignmentReviewSession session, const QString& path,
                                                 bool prompts = false, ImportWizardPages pages = contract_pages()) {
    return std::make_unique<ImportWizardDialog>(*projects, path, std::nullopt, std::move(session), nullptr, prompts,
                                                false, true, std::move(pages));
  }
  std::unique_ptr<ImportWizardDialog> ttf_wizard(const QString& path, bool prompts = false,
                                                 ImportWizardPages pages = contract_pages()) {
    return ttf_wizard(TeachingAssignmentReviewSession::from_file(path, projects->project()), path, prompts,
                      std::move(pages));
  }

  QTemporaryDir files;

 private:
  std::shared_ptr<SQLiteProjectRepository> repository_;

 public:
  std::unique_ptr<ProjectService> projects;
  int domain_changes = 0;

 private:
  ListenerHandle listener_;
};

// Answers every question box that opens with `answer`, while this object lives.
class ModalAnswerer {
 public:
  explicit ModalAnswerer(std::function<void(QMessageBox&)> answer) : answer_(std::move(answer)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* modal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!modal || modal == last_) return;
      last_ = modal;
      ++answered;
      answer_(*modal);
    });
    timer_.start();
  }

  int answered = 0;

 private:
  std::function<void(QMessageBox&)> answer_;
  QTimer timer_;
  QPointer<QMessageBox> last_;
};

}  // namespace zorvek::testing
