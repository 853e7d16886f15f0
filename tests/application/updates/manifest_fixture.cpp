/*
 * Builds update manifests as text for the parser tests. `signed_payload_text` makes the inner
 * object, `signed_manifest` signs it and wraps it, and `parse_with` hands the bytes to the parser.
 */
#include "tests/application/updates/manifest_fixture.h"

#include "application/updates/manifest_validation_error.h"
#include "application/updates/signed_json.h"
#include "application/updates/update_manifest.h"
#include "application/updates/update_release_settings.h"

namespace zorvek::testing {

QString signed_payload_text(const QString& version, const QString& url, const QString& sha, qint64 size) {
  // The first `arg` fills %1 and %2 together. Each later call takes the lowest marker left, so the
  // size has to come before the hash.
  return QStringLiteral(
             "{\"product_id\": \"zorvek-revozaz-windows-x64\", \"channel\": \"stable\", \"version\": \"%1\", "
             "\"minimum_supported_version\": \"2.0.0\", \"published_at_utc\": \"2026-03-01T10:00:00Z\", "
             "\"mandatory\": false, \"release_notes\": [\"Gyorsabb tervezés.\", \"Javított nyomtatás.\"], "
             "\"installer\": {\"url\": \"%2\", \"size_bytes\": %3, \"sha256\": \"%4\"}}")
      .arg(version, url)
      .arg(size)
      .arg(sha);
}

QByteArray signed_manifest(const TestSigningKey& key, const QString& signed_text) {
  QByteArray message;
  try {
    message = canonicalize_signed_payload(read_signed_json(signed_text));
  } catch (const ManifestValidationError&) {
    // A payload that the reader refuses still gets a signature, so tests can build a complete
    // document around broken text.
    message = signed_text.toUtf8();
  }
  const QString signature = QString::fromLatin1(key.sign(message).toBase64());
  // Both values go in with a single `arg` call, so a percent sign within `signed_text` is not
  // taken for a marker.
  return QStringLiteral(
             "{\"format\": \"ZORVEK-UPDATE-MANIFEST\", \"schema_version\": 1, \"signed\": %1, "
             "\"signature\": {\"algorithm\": \"ed25519\", \"key_id\": \"zorvek-update-2026\", \"value\": \"%2\"}}")
      .arg(signed_text, signature)
      .toUtf8();
}

// The parsed manifest is dropped: callers learn only whether the parser throws.
void parse_with(const QByteArray& raw, const TestSigningKey& key) {
  parse_update_manifest(raw, QString::fromLatin1(UPDATE_PRODUCT_ID), QString::fromLatin1(UPDATE_CHANNEL),
                        QString::fromLatin1(UPDATE_KEY_ID), key.public_key_b64(), {TEST_UPDATE_HOST});
}

}  // namespace zorvek::testing
