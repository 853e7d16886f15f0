/*
 * Builds the main window for the shell tests with its dialogs replaced by callbacks that read
 * scripted answers and log what was asked. Settings, project files and recovery snapshots lie in
 * one temporary folder per test, so a second window in the same test finds what the first one left
 * behind. A test calls make_window(), fills the answers before triggering an action, and then
 * inspects the logs, the service or the files.
 */
#include "tests/ui/shell/window_fixture.h"

#include "tests/support/aggregate_fixture.h"

#include <QDialog>
#include <QFile>

namespace zorvek::testing {

namespace {

// Takes the oldest scripted answer, or returns `otherwise` when the queue is empty, which for most
// dialogs means cancel or no. With one file queued, the first file dialog gets it and the second
// gets an empty path. Both arguments must have the same answer type, which is why callers spell
// out QString() or std::optional<int>().
template <typename Answer>
Answer next(std::deque<Answer>& queue, Answer otherwise) {
  if (queue.empty()) return otherwise;
  Answer answer = queue.front();
  queue.pop_front();
  return answer;
}

// A dialog the test did not script fails it instead of opening.
template <typename Function>
const Function& answered(const Function& function) {
  // ADD_FAILURE records the failure without leaving this function, so the caller still goes on
  // with its call.
  if (!function) ADD_FAILURE() << "an import dialog opened that the test did not script";
  return function;
}

}  // namespace

// The callbacks hold a reference to `answers`, which must therefore outlive the window that uses
// them. In return, a test can change the script at any time after the window is made, and the next
// dialog sees the change.
WindowDialogs scripted_dialogs(ScriptedAnswers& answers) {
  // Opening and saving share this callback and one queue, so files are handed out in the order the
  // dialogs appear, whichever kind they are. choose_folder draws from the same queue but does not
  // log its start folder, so `starts` counts only the open and save dialogs.
  const auto file = [&answers](QWidget*, const QString& caption, const QString& start, const QString&) {
    answers.asked << caption;
    answers.starts << start;
    return next(answers.files, QString());
  };
  return {
      .open_file = file,
      .save_file = file,
      .choose_folder = [&answers](QWidget*, const QString& caption,
                                  const QString&) { return answers.asked << caption, next(answers.files, QString()); },
      .unsaved_changes =
          [&answers](QWidget*) {
            answers.asked << QStringLiteral("unsaved");
            // Runs while the question counts as open and before the answer is taken, so the hook
            // can still act on the window or queue the decision.
            if (answers.while_unsaved) answers.while_unsaved();
            return next(answers.unsaved, UnsavedChangesDecision::Cancel);
          },
      .recovery =
          [&answers](QWidget*) {
            answers.asked << QStringLiteral("recovery");
            return next(answers.recovery, RecoveryDecision::Cancel);
          },
      .ask =
          [&answers](QWidget*, const WindowQuestion& question) {
            answers.asked << question.title;
            // The newline is present even when the informative text is empty, so an exact
            // comparison has to include it.
            answers.question_texts << question.text + u'\n' + question.informative_text;
            return next(answers.questions, false);
          },
      .choose_item =
          [&answers](QWidget*, const QString& title, const QString& text, const QStringList& labels) -> std::optional<int> {
            answers.asked << title;
            answers.question_texts << text;
            answers.choices = labels;
            // Picks the first item without consulting a queue; the labels offered are kept in
            // `choices` for the test to check.
            return 0;
          },
      .notify = [&answers](QWidget*, QMessageBox::Icon, const QString& title,
                           const QString&) { answers.asked << title; },
      .choose_demo =
          [&answers](QWidget*) {
            answers.asked << QStringLiteral("demo");
            // The scripted string selects one of three outcomes: "new" asks for a new project, an
            // empty string or an empty queue gives a default DemoChoice, and anything else is used
            // as the demo key.
            const QString answer = next(answers.demos, QString());
            if (answer == QStringLiteral("new")) return DemoChoice{.new_project_requested = true};
            if (answer.isEmpty()) return DemoChoice{};
            return DemoChoice{.demo_key = answer};
          },
      .notice =
          [&answers](QWidget*, const QString& title, const QString&) {
            answers.asked << title;
            // The link is only logged and reported as opened, so no browser starts.
            return next(answers.details, false);
          },
      .open_link = [&answers](const QUrl& link) { return answers.opened_links << link, true; },
      .about =
          [&answers](QWidget*) {
            answers.asked << QStringLiteral("about");
            if (answers.while_about) answers.while_about();
          },
      .support_contact_notice =
          [&answers](QWidget*) {
            answers.asked << QStringLiteral("support");
            if (answers.while_support_notice) answers.while_support_notice();
          },
      .import_error =
          [&answers](QWidget*, const ImportErrorNotice& notice) {
            answers.asked << notice.title;
            answers.import_errors.push_back(notice);
          },
      .lesson_commands =
          {
              .run_form =
                  [&answers](QDialog& form) {
                    answers.asked << form.windowTitle();
                    // With no script left, the form counts as rejected without being shown.
                    if (answers.forms.empty()) return int(QDialog::Rejected);
                    // Copied and removed from the queue before it runs, so a script that causes
                    // another form to open leads to the next script rather than to itself.
                    const std::function<int(QDialog&)> script = answers.forms.front();
                    answers.forms.pop_front();
                    return script(form);
                  },
              .choose_action =
                  [&answers](QWidget*, const WindowChoice& choice) {
                    answers.asked << choice.title;
                    answers.choices_shown.push_back(choice);
                    return next(answers.actions, std::optional<int>());
                  },
              .repair_project =
                  [&answers](QWidget* parent, const ProjectIntegrityReport& report, bool clears_undo_history) {
                    answers.asked << QStringLiteral("repair");
                    // Without a script the result is a default RepairChoice.
                    return answers.repair ? answers.repair(parent, report, clears_undo_history) : RepairChoice{};
                  },
              .recommend_rooms =
                  [&answers](const ProjectAggregate& project, const QStringList& ids, bool overwrite) {
                    // Falls back to the program's own recommendation instead of a cancelled
                    // answer, so tests that script nothing still get real room suggestions.
                    return answers.recommend_rooms ? answers.recommend_rooms(project, ids, overwrite)
                                                   : recommend_rooms_automatically(project, ids, overwrite);
                  },
          },
      .imports =
          {
              .kreta_timetable_guide = [&answers](QWidget* parent) { return answered(answers.imports.kreta_timetable_guide)(parent); },
              .kreta_timetable_review =
                  [&answers](QWidget* parent, const KretaTimetablePreview& preview, const QString& school_year) {
                    // The import callbacks are looked up at the moment of the call, not when the
                    // window is built, so a test may assign answers_.imports after make_window().
                    return answered(answers.imports.kreta_timetable_review)(parent, preview, school_year);
                  },
              .teaching_assignments_guide =
                  [&answers](QWidget* parent) { return answered(answers.imports.teaching_assignments_guide)(parent); },
              .clipboard_preview =
                  [&answers](QWidget* parent, const SourceContractId& contract, std::function<QString()> provider) {
                    return answered(answers.imports.clipboard_preview)(parent, contract, std::move(provider));
                  },
              .import_wizard =
                  [&answers](QWidget* parent, ImportWizardRequest request, ImportWizardRequests requests) {
                    return answered(answers.imports.import_wizard)(parent, std::move(request), std::move(requests));
                  },
              .saved_mappings =
                  [&answers](QWidget* parent, ProjectService& projects, bool prompts,
                             std::function<void(const QString&, const QString&)> open_target) {
                    return answered(answers.imports.saved_mappings)(parent, projects, prompts, std::move(open_target));
                  },
          },
  };
}

void WindowFixture::SetUp() {
  ASSERT_TRUE(folder_.isValid());
  settings_ = std::make_shared<QSettingsStore>(
      std::make_unique<QSettings>(folder_.filePath(QStringLiteral("beallitasok.ini")), QSettings::IniFormat));
  // The folder is only named here, not created; a test can rely on it being absent at first.
  settings_->setValue(QStringLiteral("files/preferredProjectFolder"), folder_.filePath(QStringLiteral("Projektek")));
}

// The window goes first, while the settings, service, answers and folder it uses still exist.
void WindowFixture::TearDown() { window_.reset(); }

void SchoolWindowFixture::SetUp() {
  WindowFixture::SetUp();
  // A failed ASSERT in the base SetUp() returns only from that function, so the failure has to be
  // checked here before a window is built on an unusable folder.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(make_window().project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
}

// Destroys the previous window before building the next, so a reference from an earlier call is
// invalid once this is called again. Settings and answers carry over to the new window, but the
// project service does not: an open project is gone unless it was saved or left a recovery
// snapshot.
MainWindow& WindowFixture::make_window(bool interactive_prompts,
                                                std::optional<EditorDecisionProvider> editor_decisions) {
  window_.reset();
  // A window's session stays registered with its project service: every window gets its own,
  // over the same files and recovery folder, as the next run of the program would.
  service_ = std::make_shared<ProjectService>(
      repository_, std::make_shared<RecoveryStore>(repository_, folder_.filePath(QStringLiteral("recovery"))));
  // `today` is fixed at 2 September 2031, so results that depend on it do not change with the day
  // the tests run.
  window_ = std::make_unique<MainWindow>(MainWindowOptions{
      .settings = settings_,
      .project_service = service_,
      .interactive_prompts = interactive_prompts,
      .dialogs = scripted_dialogs(answers_),
      .today = [] { return QDate(2031, 9, 2); },
      .demo_locations = DemoSearchLocations{.package_data_folder = QString(),
                                            .executable_folder = QStringLiteral(ZORVEK_BUILD_ROOT),
                                            .source_root = QString()},
      .editor_decisions = std::move(editor_decisions),
      .output_opener = output_opener_,
      .print_factories = print_factories_,
  });
  return *window_;
}

// For tests that need some filled project but not a particular one.
QString WindowFixture::project_file(const QString& name) { return project_file(name, rich_project()); }

QString WindowFixture::project_file(const QString& name, const ProjectAggregate& project) {
  const QString file = path(name);
  // Writes a real project file through the repository, without involving a window or its service.
  repository_->create(file, project);
  return file;
}

QByteArray WindowFixture::file_bytes(const QString& file) const {
  QFile input(file);
  // A file that cannot be opened gives an empty array, the same as an empty file.
  if (!input.open(QIODevice::ReadOnly)) return {};
  return input.readAll();
}

}  // namespace zorvek::testing
