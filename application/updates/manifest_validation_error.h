#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace zorvek {

// The failure of every test of a signed update document (manifest or announcement feed). It is
// an invalid-argument error rather than a ZorvekError: the update runtime never shows these
// texts but turns them into its own message, and callers that catch invalid arguments in
// general catch it too. The Hungarian message still names the failed test exactly.
class ManifestValidationError : public std::invalid_argument {
 public:
  explicit ManifestValidationError(const QString& message)
      : std::invalid_argument(message.toStdString()), message_(message) {}

  const QString& message() const noexcept { return message_; }

 private:
  QString message_;
};

}  // namespace zorvek
