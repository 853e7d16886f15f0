#pragma once

#include "application/updates/semantic_version.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

namespace zorvek {

inline constexpr char MANIFEST_FORMAT[] = "ZORVEK-UPDATE-MANIFEST";
inline constexpr int MANIFEST_SCHEMA_VERSION = 1;
inline constexpr qint64 MAX_MANIFEST_BYTES = 65536;
inline constexpr qint64 MAX_INSTALLER_BYTES = 262144000;
inline constexpr int MAX_RELEASE_NOTES = 20;
inline constexpr int MAX_RELEASE_NOTE_CHARS = 500;

struct InstallerInfo {
  QString url;  // exactly as received
  qint64 size_bytes = 0;
  QString sha256;  // 64 lower-case hex digits
};

struct SignedPayload {
  QString product_id;
  QString channel;
  SemanticVersion version;
  QString published_at_utc;  // exactly as received
  SemanticVersion minimum_supported_version;
  bool mandatory = false;
  QStringList release_notes;
  InstallerInfo installer;
};

struct SignatureInfo {
  QString algorithm;
  QString key_id;
  QString value_b64;  // exactly as received
};

// A verified update manifest. The runtime, the dialog and the window pass one shared object
// around and tell offers apart by identity, so it is handed out as a shared const pointer.
struct UpdateManifest {
  QString format;
  int schema_version = MANIFEST_SCHEMA_VERSION;
  SignedPayload signed_payload;
  SignatureInfo signature;

  const SemanticVersion& version() const { return signed_payload.version; }
  const InstallerInfo& installer() const { return signed_payload.installer; }
  const QStringList& release_notes() const { return signed_payload.release_notes; }
  bool mandatory() const { return signed_payload.mandatory; }
};

using UpdateManifestPtr = std::shared_ptr<const UpdateManifest>;

// Checks every field of the received bytes in a fixed order and then the Ed25519 signature over
// the canonical form of `signed`; raises ManifestValidationError at the first failed test.
UpdateManifestPtr parse_update_manifest(const QByteArray& raw, const QString& expected_product_id,
                                        const QString& expected_channel, const QString& expected_key_id,
                                        const QString& public_key_b64, const QStringList& allowed_hosts);

}  // namespace zorvek
