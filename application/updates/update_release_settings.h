#pragma once

#include <QString>
#include <QStringList>

namespace zorvek {

// The update settings fixed per release build. The maker's host and the public keys come from
// the build configuration (ZORVEK_UPDATE_HOST, ZORVEK_UPDATE_PUBLIC_KEY_B64); a build without a
// host has no update addresses at all and makes no update request.

inline constexpr char UPDATE_PRODUCT_ID[] = "zorvek-revozaz-windows-x64";
inline constexpr char UPDATE_CHANNEL[] = "stable";
inline constexpr char UPDATE_KEY_ID[] = "zorvek-update-2026";
inline constexpr bool UPDATE_REQUIRE_AUTHENTICODE = false;
inline constexpr bool UPDATE_DIRECT_RELEASE_MARKER = true;

// The maker's one https host name, empty when the build names none.
QString update_host();
// "https://{host}/releases/update-manifest-v1.json", empty without a host.
QString update_manifest_url();
// The one allowed origin "https://{host}", empty without a host.
QStringList update_allowed_origins();
// The host names of the allowed origins, lower-cased; origins without a host are skipped.
QStringList update_allowed_hosts();
// Standard base64 of the 32-byte Ed25519 public key that verifies the manifest.
QString update_public_key_b64();

}  // namespace zorvek
