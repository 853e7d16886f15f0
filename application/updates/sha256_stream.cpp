/*
 * Wraps one OpenSSL digest context that the constructor starts, add feeds and finish_hex closes,
 * in that order.
 */
#include "application/updates/sha256_stream.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace zorvek {

struct Sha256Stream::Context {
  EVP_MD_CTX* digest = EVP_MD_CTX_new();
  // Also runs when the constructor throws, since context_ is already built by then; freeing a null
  // context does nothing.
  ~Context() { EVP_MD_CTX_free(digest); }
};

Sha256Stream::Sha256Stream() : context_(std::make_unique<Context>()) {
  if (context_->digest == nullptr || EVP_DigestInit_ex(context_->digest, EVP_sha256(), nullptr) != 1) {
    throw std::logic_error("SHA-256 is not available");
  }
}

// Defaulted here because unique_ptr needs the complete Context to delete it.
Sha256Stream::~Sha256Stream() = default;

void Sha256Stream::add(const QByteArray& bytes) {
  EVP_DigestUpdate(context_->digest, bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString Sha256Stream::finish_hex() {
  unsigned char out[32];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_->digest, out, &length);
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(length)).toHex());
}

}  // namespace zorvek
