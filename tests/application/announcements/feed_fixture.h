#pragma once

#include "tests/support/qstring_printer.h"

#include "tests/application/updates/test_signing_key.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>


namespace zorvek::testing {

inline const QString TEST_FEED_HOST = QStringLiteral("news.zorvek.test");

// One announcement object as JSON text.
QString announcement_text(const QString& id, const QString& title = QStringLiteral("Új kiadás"),
                          const QString& show_from = QStringLiteral("2026-03-01"),
                          const QString& show_until = QStringLiteral("2026-03-31"),
                          const QString& body = QStringLiteral("Elérhető a következő változat."));

// The feed document around these announcement objects, signed by `key` over the canonical form
// of its `signed` object, for `product_id`.
QByteArray signed_feed(const TestSigningKey& key, const QStringList& announcements,
                       const QString& product_id = QStringLiteral("zorvek-revozaz-windows-x64"));

// The message of parse_announcements with this build's product and key id, `key`'s public half
// and the test host; empty when the feed passes.
QString feed_error(const QByteArray& raw, const TestSigningKey& key);

}  // namespace zorvek::testing
