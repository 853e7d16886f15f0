#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace zorvek::testing {

// An Ed25519 key pair made at run time, so that no private key ever sits in the repository.
class TestSigningKey {
 public:
  TestSigningKey();
  ~TestSigningKey();
  TestSigningKey(const TestSigningKey&) = delete;
  TestSigningKey& operator=(const TestSigningKey&) = delete;

  QString public_key_b64() const;
  QByteArray sign(const QByteArray& message) const;

 private:
  struct Key;
  std::unique_ptr<Key> key_;
};

}  // namespace zorvek::testing
