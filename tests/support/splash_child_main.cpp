// The program that the splash tests start as the splash child. With ZORVEK_TEST_SILENT_CHILD
// set to a file name it writes its process id there and never reports its window.
#include "ui/splash_process.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <unistd.h>

#include <chrono>
#include <thread>

int main(int, char**) {
  const QByteArray silent = qgetenv("ZORVEK_TEST_SILENT_CHILD");
  if (silent.isEmpty()) return zorvek::run_splash_process();
  QFile pid_file(QString::fromLocal8Bit(silent));
  if (pid_file.open(QIODevice::WriteOnly)) pid_file.write(QByteArray::number(static_cast<qint64>(getpid())));
  pid_file.close();
  std::this_thread::sleep_for(std::chrono::seconds(60));
  return 0;
}
