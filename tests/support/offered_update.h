#pragma once

#include "application/updates/semantic_version.h"
#include "application/updates/update_manifest.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

namespace zorvek::testing {

// A manifest that offers version 2.3.0 with an installer of `size_bytes` and the notes;
// it is never verified, so its signature fields stay empty.
inline UpdateManifestPtr offered_update_manifest(QStringList notes = {}, qint64 size_bytes = 1000) {
  auto manifest = std::make_shared<UpdateManifest>();
  manifest->format = QString::fromLatin1(MANIFEST_FORMAT);
  manifest->signed_payload.version = parse_semantic_version(QStringLiteral("2.3.0"));
  manifest->signed_payload.release_notes = std::move(notes);
  manifest->signed_payload.installer = InstallerInfo{
      .url = QStringLiteral("https://updates.zorvek.test/setup.exe"), .size_bytes = size_bytes, .sha256 = QString(64, u'a')};
  return manifest;
}

}  // namespace zorvek::testing
