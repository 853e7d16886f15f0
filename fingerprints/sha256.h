#pragma once

#include <QByteArray>
#include <QString>

namespace zorvek {

// 64 lowercase hexadecimal digits: the SHA-256 of the given bytes. Fingerprints hash
// megabytes of canonical text for a large project, so this uses the optimised OpenSSL digest.
QString sha256_hex(const QByteArray& bytes);

}  // namespace zorvek
