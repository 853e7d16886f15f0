// The toolkit's own file dialog as a planner whose system is not Hungarian meets it, opened
// by the static call the program makes: its list gives each file's modification time and size
// in Hungarian, not as "29 Dec 2026".
#include "ui_system/components/dialog_localizer.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(FileDialogLocalization, TheListGivesTimesAndSizesInHungarian) {
  install_dialog_localization(*qobject_cast<QApplication*>(QCoreApplication::instance()));
  QTemporaryDir folder;
  QFile file(folder.filePath(QStringLiteral("iskola.zorvek")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(2560, 'x'));
  file.close();
  const QDateTime modified = QFileInfo(file).lastModified();

  QStringList row;
  QTimer poll;
  poll.setInterval(10);
  QDeadlineTimer deadline(10'000);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    const QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
    // The list fills itself in the background: it is read once the file stands in it.
    if (model != nullptr && model->rowCount(view->rootIndex()) > 0) {
      const QModelIndex first = model->index(0, 0, view->rootIndex());
      for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
        row << model->index(first.row(), column, view->rootIndex()).data().toString();
      }
    }
    if (!row.isEmpty() || deadline.hasExpired()) dialog->reject();
  });
  poll.start();
  QFileDialog::getOpenFileName(nullptr, QStringLiteral("Projekt megnyitása"), folder.path(),
                               QStringLiteral("ZORVEK-projekt (*.zorvek)"), nullptr,
                               QFileDialog::DontUseNativeDialog);
  ASSERT_EQ(row.size(), 4) << row.join(u'|').toStdString();
  EXPECT_EQ(row[0], QStringLiteral("iskola.zorvek"));
  const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
  EXPECT_EQ(row[1], hungarian.formattedDataSize(2560)) << "a Hungarian decimal comma";
  EXPECT_EQ(row[3], hungarian.toString(modified, QStringLiteral("yyyy. MM. dd. HH:mm")));
}

}  // namespace
}  // namespace zorvek
