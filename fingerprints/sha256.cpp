/*
 * Hashes a byte array with one OpenSSL EVP_Digest call and returns the digest as hexadecimal text,
 * or throws std::runtime_error when the call fails or reports an unexpected length.
 */
#include "fingerprints/sha256.h"

#include <openssl/evp.h>

#include <array>
#include <stdexcept>

namespace zorvek {

QString sha256_hex(const QByteArray& bytes) {
  std::array<unsigned char, 32> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.constData(), static_cast<std::size_t>(bytes.size()), digest.data(),
                 &length, EVP_sha256(), nullptr) != 1 ||
      length != digest.size()) {
    throw std::runtime_error("SHA-256 digest failed");
  }
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(digest.data()), digest.size()).toHex());
}

}  // namespace zorvek
