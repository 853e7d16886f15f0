/*
 * Checks which failures show their own message to the person and which are replaced by the general
 * program fault text with the detail sent to the log. Each error travels as an exception_ptr
 * through text_logging, which swaps in a Qt message handler around the call and hands back both
 * the text and what was logged.
 */
#include "domain/user_failure_text.h"

#include "domain/errors.h"

#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

namespace zorvek {
namespace {

const QString PROGRAM_FAULT =
    QStringLiteral("Váratlan programhiba történt. A részleteket a diagnosztikai napló tartalmazza.");

// Global because a Qt message handler is a plain function pointer and cannot capture a list;
// text_logging empties it before each call.
QStringList logged_messages;

void collect(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& message) {
  logged_messages.append(message);
}

// The texts logged while the text for `error` is made.
QString text_logging(std::exception_ptr error, QStringList& logged) {
  logged_messages.clear();
  const QtMessageHandler previous = qInstallMessageHandler(collect);
  const QString text = user_failure_text(error);
  qInstallMessageHandler(previous);
  logged = logged_messages;
  return text;
}

TEST(UserFailureTextTest, TheProjectsOwnErrorsReachThePersonUnchangedAndLogNothing) {
  const std::exception_ptr errors[] = {
      std::make_exception_ptr(ZorvekError(QStringLiteral("A mentés nem sikerült."))),
      std::make_exception_ptr(ReferentialIntegrityError(QStringLiteral("A tanár még szerepel egy órán."))),
      std::make_exception_ptr(UnsupportedSchemaError(28)),
  };
  const QString expected[] = {QStringLiteral("A mentés nem sikerült."), QStringLiteral("A tanár még szerepel egy órán."),
                              QStringLiteral("Nem támogatott ZORVEK projektverzió: 28.")};
  for (std::size_t index = 0; index < std::size(errors); ++index) {
    QStringList logged;
    EXPECT_EQ(text_logging(errors[index], logged), expected[index]);
    EXPECT_TRUE(logged.isEmpty());
  }
}

TEST(UserFailureTextTest, AnyOtherFailureShowsTheGeneralTextAndLogsItsDetail) {
  QStringList logged;
  EXPECT_EQ(text_logging(std::make_exception_ptr(std::invalid_argument("name is required")), logged), PROGRAM_FAULT);
  ASSERT_EQ(logged.size(), 1);
  EXPECT_TRUE(logged[0].contains(QStringLiteral("name is required")));

  // An int has no what() to read, yet one log entry is still expected.
  EXPECT_EQ(text_logging(std::make_exception_ptr(42), logged), PROGRAM_FAULT);
  EXPECT_EQ(logged.size(), 1);

  // A null exception_ptr holds nothing to rethrow, so it needs its own path to the general text.
  // The log is not checked here.
  EXPECT_EQ(text_logging(nullptr, logged), PROGRAM_FAULT);
}

}  // namespace
}  // namespace zorvek
