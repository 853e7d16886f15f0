#pragma once

#include "tests/support/qstring_printer.h"

#include "tests/application/updates/test_signing_key.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>


namespace zorvek::testing {

inline const QString TEST_UPDATE_HOST = QStringLiteral("updates.zorvek.test");
inline const QString TEST_INSTALLER_SHA = QString(64, u'a');

// The `signed` object of a valid manifest as JSON text; `url`, `sha` and `size` fill in the
// installer.
QString signed_payload_text(const QString& version = QStringLiteral("2.3.0"),
                            const QString& url = QStringLiteral("https://updates.zorvek.test/releases/setup.exe"),
                            const QString& sha = TEST_INSTALLER_SHA, qint64 size = 1234);

// The manifest document around `signed_text`, signed by `key` over the canonical form of the
// parsed payload (or over `signed_text` itself when it cannot be canonicalized).
QByteArray signed_manifest(const TestSigningKey& key, const QString& signed_text);

// The parser called with this build's expected product, channel and key id, `key`'s public
// half and the test host.
void parse_with(const QByteArray& raw, const TestSigningKey& key);

}  // namespace zorvek::testing
