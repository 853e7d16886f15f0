/*
 * Builds the feed address from the update host, giving an empty one without a host, and hands out
 * the key and release flag compiled in.
 */
#include "application/announcements/announcement_settings.h"

#include "application/updates/update_release_settings.h"

namespace zorvek {

QString announcement_feed_url() {
  const QString host = update_host();
  return host.isEmpty() ? QString() : QStringLiteral("https://%1/releases/announcements-v1.json").arg(host);
}

QString announcement_public_key_b64() { return QStringLiteral(ZORVEK_ANNOUNCEMENT_PUBLIC_KEY_B64); }

bool is_release_build() { return ZORVEK_RELEASE_BUILD_VALUE; }

}  // namespace zorvek
