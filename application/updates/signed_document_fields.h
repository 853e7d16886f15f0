#pragma once

#include "application/updates/signed_json.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// The field tests shared by the update manifest and the announcement feed. Each returns the
// checked value or raises ManifestValidationError with its Hungarian message.

// The object itself when its member names are exactly `expected`; `location` names it.
const SignedJsonValue& require_exact_keys(const SignedJsonValue& value, const QSet<QString>& expected,
                                          const QString& location);
const QString& require_string(const SignedJsonValue& value, const QString& location);
// A strict UTC time stamp YYYY-MM-DDTHH:MM:SSZ that names a real moment.
const QString& validate_timestamp(const SignedJsonValue& value);
// Strict standard base64 of exactly `expected_length` bytes.
QByteArray decode_base64(const SignedJsonValue& value, const QString& location, qsizetype expected_length);
// The URL unchanged when it is https on one of `allowed_hosts` (port 443 or none, no user
// information, no fragment, a path from "/").
QString validate_update_url(const QString& url, const QStringList& allowed_hosts);

// The text of strict UTF-8 bytes (no overlong forms, no encoded surrogates, nothing above
// U+10FFFF), or nullopt.
std::optional<QString> decode_strict_utf8(const QByteArray& bytes);

// Plain Ed25519 (RFC 8032, no pre-hash, no context) through OpenSSL: true only for a valid
// signature of `message` under the 32-byte public key.
bool verify_ed25519(const QByteArray& public_key, const QByteArray& message, const QByteArray& signature);

}  // namespace zorvek
