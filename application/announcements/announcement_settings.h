#pragma once

#include <QString>

namespace zorvek {

// The feed settings fixed per release build. The feed lives on the maker's update host
// (ZORVEK_UPDATE_HOST) and is verified by a key of its own (ZORVEK_ANNOUNCEMENT_PUBLIC_KEY_B64).

inline constexpr char ANNOUNCEMENT_KEY_ID[] = "zorvek-announce-2026";

// "https://{host}/releases/announcements-v1.json", empty without an update host.
QString announcement_feed_url();
// Standard base64 of the 32-byte Ed25519 public key of the feed, empty when the build names none.
QString announcement_public_key_b64();
// Whether this program was built as a release (ZORVEK_RELEASE_BUILD); a development build never
// fetches the feed.
bool is_release_build();

}  // namespace zorvek
