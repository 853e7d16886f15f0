#pragma once

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek::testing {

// Runs Qt's model tester over a model for the life of the guard and fails the test when the
// tester reported anything: its warnings are collected instead of only being printed.
class CheckedModel {
 public:
  explicit CheckedModel(QAbstractItemModel* model) {
    failures().clear();
    previous_ = qInstallMessageHandler(&CheckedModel::collect);
    tester_ = std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning);
  }
  ~CheckedModel() {
    tester_.reset();
    qInstallMessageHandler(previous_);
    EXPECT_TRUE(failures().isEmpty()) << failures().join(QLatin1Char('\n')).toStdString();
  }
  CheckedModel(const CheckedModel&) = delete;
  CheckedModel& operator=(const CheckedModel&) = delete;

 private:
  static QStringList& failures() {
    static QStringList list;
    return list;
  }
  static void collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category && QByteArray(context.category) == "qt.modeltest") failures() << message;
  }

  QtMessageHandler previous_ = nullptr;
  std::unique_ptr<QAbstractItemModelTester> tester_;
};

}  // namespace zorvek::testing
