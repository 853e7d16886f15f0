#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace zorvek {

// A running SHA-256 over bytes that arrive in pieces (OpenSSL), so a download never has to be
// read back for its digest.
class Sha256Stream {
 public:
  Sha256Stream();
  ~Sha256Stream();
  Sha256Stream(const Sha256Stream&) = delete;
  Sha256Stream& operator=(const Sha256Stream&) = delete;

  void add(const QByteArray& bytes);
  // 64 lower-case hex digits; the stream is finished afterwards.
  QString finish_hex();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace zorvek
