// The toolkit's own dialogs speak Hungarian once the program's application is set up: the
// save-as dialog that the window opens, as the user sees it.
#include "ui/shell/window_dialogs.h"
#include "ui/program_start.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

struct SeenDialog {
  bool found = false;
  QStringList button_texts;  // texts and tooltips of every button, mnemonics removed
  QStringList label_texts;
};

QString without_mnemonic(QString text) { return text.remove(QLatin1Char('&')); }

// Looks for the shown file dialog until it appears, reads its texts and closes it; a dialog that
// never appears is closed after a generous wait, so the test fails instead of hanging.
void read_and_close_file_dialog(SeenDialog& seen) {
  auto* poll = new QTimer(qApp);
  auto waited = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, waited, &seen] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      seen.found = true;
      for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (!button->text().isEmpty()) seen.button_texts.append(without_mnemonic(button->text()));
        if (!button->toolTip().isEmpty()) seen.button_texts.append(without_mnemonic(button->toolTip()));
      }
      for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) seen.label_texts.append(without_mnemonic(label->text()));
      }
      dialog->reject();
      poll->deleteLater();
      return;
    }
    if (++*waited > 400) {
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      poll->deleteLater();
    }
  });
  poll->start(25);
}

TEST(ToolkitDialogs, TheSaveAsDialogShowsHungarianButtons) {
  int argc = 1;
  char name[] = "zorvek";
  char* argv[] = {name, nullptr};
  ASSERT_EQ(create_application(argc, argv), nullptr);
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());

  SeenDialog seen;
  read_and_close_file_dialog(seen);
  const QString chosen = standard_window_dialogs().save_file(
      nullptr, QStringLiteral("ZORVEK projekt mentése másként"), QDir(folder.path()).filePath(QStringLiteral("x.zorvek")),
      QStringLiteral("ZORVEK projekt (*.zorvek)"));

  EXPECT_TRUE(chosen.isEmpty());
  ASSERT_TRUE(seen.found) << "no toolkit file dialog was shown";
  EXPECT_TRUE(seen.button_texts.contains(QStringLiteral("Mentés"))) << seen.button_texts.join(", ").toStdString();
  EXPECT_TRUE(seen.button_texts.contains(QStringLiteral("Mégse"))) << seen.button_texts.join(", ").toStdString();
  // The toolkit's English texts of the same dialog, none of which may remain.
  const QStringList english{"Save",      "Cancel",      "Back",        "Forward",      "Parent Directory",
                            "Create New Folder", "List View", "Detail View", "File name:", "Files of type:",
                            "Look in:"};
  for (const QString& text : english) {
    EXPECT_FALSE(seen.button_texts.contains(text)) << text.toStdString();
    EXPECT_FALSE(seen.label_texts.contains(text)) << text.toStdString();
  }
}

}  // namespace
}  // namespace zorvek::testing
