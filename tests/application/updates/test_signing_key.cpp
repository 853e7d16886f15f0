/*
 * Makes a fresh Ed25519 key pair through OpenSSL's EVP interface, signs messages with it and hands
 * out the public half as base64. The constructor either leaves a key in place or throws, so the
 * const methods use it without a null test.
 */
#include "tests/application/updates/test_signing_key.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace zorvek::testing {

struct TestSigningKey::Key {
  EVP_PKEY* pkey = nullptr;
  // Freeing null does nothing, so this also holds when the constructor throws after a failed
  // generation.
  ~Key() { EVP_PKEY_free(pkey); }
};

TestSigningKey::TestSigningKey() : key_(std::make_unique<Key>()) {
  key_->pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
  if (key_->pkey == nullptr) throw std::logic_error("Ed25519 key generation failed");
}

// Defaulted here because unique_ptr needs the complete Key to delete it.
TestSigningKey::~TestSigningKey() = default;

QString TestSigningKey::public_key_b64() const {
  unsigned char raw[32];
  size_t length = sizeof raw;
  if (EVP_PKEY_get_raw_public_key(key_->pkey, raw, &length) != 1) throw std::logic_error("no public key");
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(length)).toBase64());
}

QByteArray TestSigningKey::sign(const QByteArray& message) const {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  unsigned char signature[64];
  size_t length = sizeof signature;
  // Ed25519 does its own hashing, so the digest stays null and the message goes through the
  // one-shot call.
  const bool ok = EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_->pkey) == 1 &&
                  EVP_DigestSign(context, signature, &length, reinterpret_cast<const unsigned char*>(message.constData()),
                                 static_cast<size_t>(message.size())) == 1;
  // Freed before the throw below, so a failed signing leaks no context.
  EVP_MD_CTX_free(context);
  if (!ok) throw std::logic_error("Ed25519 signing failed");
  return QByteArray(reinterpret_cast<const char*>(signature), static_cast<qsizetype>(length));
}

}  // namespace zorvek::testing
