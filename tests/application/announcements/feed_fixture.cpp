/*
 * Produces signed announcement feeds as JSON text for the tests and reads back the message with
 * which the parser refuses one. The items are joined into the signed object, that object is
 * signed, and both are put into the outer document.
 */
#include "tests/application/announcements/feed_fixture.h"

#include "application/announcements/announcement_feed.h"
#include "application/announcements/announcement_settings.h"
#include "application/updates/signed_json.h"
#include "application/updates/update_release_settings.h"
#include "tests/support/refusal_message.h"

namespace zorvek::testing {

QString announcement_text(const QString& id, const QString& title, const QString& show_from, const QString& show_until,
                          const QString& body) {
  // The values go in without JSON escaping, so a caller passes text that is already escaped. The
  // id is used twice, as the id and as the end of the link.
  return QStringLiteral(R"({"id":"%1","title":"%2","body":"%3","link_url":"https://%4/hirek/%1",)"
                        R"("show_from":"%5","show_until":"%6"})")
      .arg(id, title, body, TEST_FEED_HOST, show_from, show_until);
}

QByteArray signed_feed(const TestSigningKey& key, const QStringList& announcements, const QString& product_id) {
  const QString signed_text =
      QStringLiteral(R"({"product_id":"%1","published_at_utc":"2026-02-01T08:00:00Z","announcements":[%2]})")
          .arg(product_id, announcements.join(u','));
  // The signature is made over the canonical form, while the document carries the text as written;
  // the parser has to arrive at the same canonical form.
  const QByteArray signature = key.sign(canonicalize_signed_payload(read_signed_json(signed_text)));
  return QStringLiteral(R"({"format":"ZORVEK-ANNOUNCEMENTS","schema_version":1,"signed":%1,)"
                        R"("signature":{"algorithm":"ed25519","key_id":"zorvek-announce-2026","value":"%2"}})")
      .arg(signed_text, QString::fromLatin1(signature.toBase64()))
      .toUtf8();
}

QString feed_error(const QByteArray& raw, const TestSigningKey& key) {
  return refusal_message<AnnouncementValidationError>([&] {
    parse_announcements(raw, QString::fromLatin1(UPDATE_PRODUCT_ID), QString::fromLatin1(ANNOUNCEMENT_KEY_ID),
                        key.public_key_b64(), QStringList{TEST_FEED_HOST});
  });
}

}  // namespace zorvek::testing
