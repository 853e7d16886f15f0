/*
 * Derives the update addresses from update_host(): the origin is built from it, and the host list
 * is parsed back out of the origin, so an empty host empties them all.
 */
#include "application/updates/update_release_settings.h"

#include <QUrl>

namespace zorvek {

QString update_host() { return QStringLiteral(ZORVEK_UPDATE_HOST); }

QString update_manifest_url() {
  const QString host = update_host();
  return host.isEmpty() ? QString() : QStringLiteral("https://%1/releases/update-manifest-v1.json").arg(host);
}

QStringList update_allowed_origins() {
  const QString host = update_host();
  return host.isEmpty() ? QStringList() : QStringList{QStringLiteral("https://") + host};
}

QStringList update_allowed_hosts() {
  QStringList hosts;
  for (const QString& origin : update_allowed_origins()) {
    // QUrl finds a host here because the origin carries its scheme.
    const QString host = QUrl(origin).host();
    if (!host.isEmpty()) hosts << host.toLower();
  }
  return hosts;
}

QString update_public_key_b64() { return QStringLiteral(ZORVEK_UPDATE_PUBLIC_KEY_B64); }

}  // namespace zorvek
