// The autosave as a planner meets it: an edit made with keys and clicks, the delay that ends,
// the file on disk that gets the edit while the window goes on taking keys, and a header and
// status line that say at each moment whether the edit is on disk.
#include "application/project/autosave_service.h"
#include "persistence/atomic_file.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/data/data_center_page.h"
#include "ui/data/teacher_edit_dialog.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/text_fields.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace zorvek::testing {
namespace {

// The disk as the program sees it, where a test can hold the next write of a project file
// open: the writing thread waits at the gate until the test lets it through (or, so that no
// run hangs, 20 s have passed).
class GatedFiles : public FileOperations {
 public:
  Connection open_database(const QString& path, bool read_only) override {
    if (!read_only && armed.exchange(false)) {
      reached = true;
      const QDeadlineTimer deadline(20'000);
      while (!let_through && !deadline.hasExpired()) QThread::msleep(1);
    }
    return FileOperations::open_database(path, read_only);
  }

  std::atomic<bool> armed{false};
  std::atomic<bool> reached{false};
  std::atomic<bool> let_through{false};
};

class AutosaveInTheWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    repository_ = std::make_shared<SQLiteProjectRepository>(files_);
    WindowFixture::SetUp();
  }
  void TearDown() override {
    files_.let_through = true;
    WindowFixture::TearDown();
  }

  GatedFiles files_;
};

// Answers the next modal dialog that opens with `answer`.
void answer_next_dialog(std::function<void(QDialog&)> answer) {
  auto* timer = new QTimer(QApplication::instance());
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = std::move(answer)] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    answer(*dialog);
  });
  timer->start();
}

TEST_F(AutosaveInTheWindowTest, AnEditMadeByHandIsWrittenToTheFileWhileTheWindowTakesKeysAndTheHeaderSaysSo) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(file));
  window.show();
  QLabel* save_state = window.header()->save_state_text;
  EXPECT_EQ(save_state->text(), QStringLiteral("Mentve"));

  // "Új tanár" in the teachers' list, a name typed and Enter.
  ASSERT_TRUE(window.page_navigator().show_data_center());
  DataCenterPage* data = window.page_navigator().data_center();
  ASSERT_TRUE(data->show_section(QStringLiteral("teachers")));
  QWidget* teachers = data->page(QStringLiteral("teachers"));
  QAbstractButton* create = nullptr;
  for (QAbstractButton* button : teachers->findChildren<QAbstractButton*>()) {
    if (button->isVisible() && button->text() == QStringLiteral("Új tanár")) create = button;
  }
  ASSERT_NE(create, nullptr);
  answer_next_dialog([](QDialog& dialog) {
    auto* editor = qobject_cast<TeacherEditDialog*>(&dialog);
    if (editor == nullptr) {
      ADD_FAILURE() << "no teacher editor: " << dialog.windowTitle().toStdString();
      dialog.reject();
      return;
    }
    QTest::keyClicks(editor->name, QStringLiteral("Mento Marta"));
    QTest::keyClick(editor->name, Qt::Key_Return);
  });
  QTest::mouseClick(create, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 10'000));
  EXPECT_EQ(save_state->text(), QStringLiteral("Mentetlen módosítások"));
  QTimer* autosave = window.project_workflow().autosave_timer();
  ASSERT_TRUE(autosave->isActive()) << "the edit made an autosave due";

  // The delay ends; the write reaches the file on a thread of its own and is held there.
  AutosaveService& autosave_service = service_->autosave_service();
  files_.armed = true;
  ASSERT_TRUE(QMetaObject::invokeMethod(autosave, "timeout"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return files_.reached.load(); }, 10'000));
  // Meanwhile the window takes keys, and says nothing is saved yet.
  QLineEdit* field = nullptr;
  for (QLineEdit* candidate : teachers->findChildren<QLineEdit*>()) {
    if (candidate->isVisible() && candidate->isEnabled() && !candidate->isReadOnly()) {
      field = candidate;
      break;
    }
  }
  ASSERT_NE(field, nullptr);
  QTest::keyClicks(field, QStringLiteral("Mento"));
  EXPECT_EQ(field->text(), QStringLiteral("Mento"));
  EXPECT_TRUE(autosave_service.writing()) << "the keys were taken while the write waited";
  EXPECT_EQ(save_state->text(), QStringLiteral("Mentetlen módosítások"));
  const QString status_while_writing = status();
  EXPECT_NE(status_while_writing, QStringLiteral("Automatikusan mentve"));

  files_.let_through = true;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !autosave_service.writing(); }, 10'000));
  QApplication::processEvents();
  bool on_disk = false;
  for (const auto& [id, teacher] : repository_->load(file).teachers) {
    on_disk = on_disk || teacher.name == QStringLiteral("Mento Marta");
  }
  EXPECT_TRUE(on_disk) << "the autosave wrote the new teacher into the file";
  EXPECT_EQ(save_state->text(), QStringLiteral("Mentve"));
  // The status line says so, unless it still shows what the planner did last.
  EXPECT_TRUE(status() == QStringLiteral("Automatikusan mentve") || status() == status_while_writing)
      << status().toStdString();
  EXPECT_FALSE(service_->dirty());
}

}  // namespace
}  // namespace zorvek::testing
