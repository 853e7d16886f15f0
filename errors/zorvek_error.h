#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

namespace zorvek {

// Base of every failure the system expects and reports to the user. The message is a
// complete Hungarian sentence shown unchanged; `what()` yields it as UTF-8. It lies below
// every layer, so that each adds the failures of its own (the domain's validation and file
// failures, the widget kit's installation failure) without knowing the others.
class ZorvekError : public std::exception {
 public:
  explicit ZorvekError(QString message, std::exception_ptr cause = nullptr);

  const char* what() const noexcept override { return utf8_.constData(); }
  const QString& message() const noexcept { return message_; }
  // The lower-level failure that this error wraps, if any (storage wraps database errors).
  std::exception_ptr cause() const noexcept { return cause_; }

 private:
  QString message_;
  QByteArray utf8_;
  std::exception_ptr cause_;
};

}  // namespace zorvek
