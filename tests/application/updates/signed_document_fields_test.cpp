/*
 * Covers the checks that single fields of a signed update document must pass: version, URL,
 * timestamp, base64 and key set. Most tests are tables of an input and the exact message it must
 * be refused with. `message_of` turns acceptance into a text as well, so accepted and refused rows
 * go through the same comparison.
 */
#include "application/updates/manifest_validation_error.h"
#include "application/updates/semantic_version.h"
#include "application/updates/signed_document_fields.h"
#include "tests/application/updates/manifest_fixture.h"
#include "tests/support/refusal_message.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

QString message_of(const std::function<void()>& call) {
  return refusal_message<ManifestValidationError>(call, QStringLiteral("<accepted>"));
}

// Only kind and text are filled in, as the field checks under test take a parsed value. A default
// `SignedJsonValue` serves as the value that is not a string.
SignedJsonValue string_value(const QString& text) {
  SignedJsonValue value;
  value.kind = SignedJsonValue::Kind::String;
  value.text = text;
  return value;
}

TEST(SemanticVersion, UpdateAvailabilityIsNumeric) {
  // Parts compare as numbers: 10 is above 2 in the second part, whereas text order would put "10"
  // before "2". The same holds for 9 and 10 in the last part further down.
  EXPECT_TRUE(is_update_available(QStringLiteral("2.2.10"), QStringLiteral("2.10.0")));
  EXPECT_TRUE(is_update_available(QStringLiteral("2.2.10"), QStringLiteral("2.2.11")));
  EXPECT_FALSE(is_update_available(QStringLiteral("2.2.10"), QStringLiteral("2.2.10")));
  EXPECT_FALSE(is_update_available(QStringLiteral("2.2.10"), QStringLiteral("2.2.9")));
  EXPECT_TRUE(is_update_available(QStringLiteral("2.2.9"), parse_semantic_version(QStringLiteral("2.2.10"))));
  // With 25 digits this number does not fit in 64 bits, so the parts have to be kept and compared
  // as digit strings. It must still rank above 999, though its first digit is smaller.
  const QString huge = QStringLiteral("1234567890123456789012345");
  EXPECT_TRUE(is_update_available(QStringLiteral("1.0.999"), QStringLiteral("1.0.") + huge));
  EXPECT_EQ(parse_semantic_version(QStringLiteral("1.0.") + huge).patch, huge);
}

TEST(SemanticVersion, FormTable) {
  const QString format = QStringLiteral("A verzió csak MAJOR.MINOR.PATCH formátumú lehet.");
  // A lone 0 is allowed but a leading zero is not. The final newline catches a pattern whose `$`
  // also matches before a line end, and U+0663 is a digit in Unicode but not in ASCII. The length
  // limit covers the whole text: "1.2." plus 60 digits makes 64 characters and passes, 61 digits
  // make 65 and fail.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("1.2.3"), QStringLiteral("<accepted>")},
      {QStringLiteral("0.0.0"), QStringLiteral("<accepted>")},
      {QStringLiteral("01.2.3"), format},
      {QStringLiteral("1.2"), format},
      {QStringLiteral("1.2.3-rc1"), format},
      {QStringLiteral("v1.2.3"), format},
      {QStringLiteral(" 1.2.3"), format},
      {QStringLiteral("1.2.3\n"), format},
      {QStringLiteral("1.2.\u0663"), format},
      {QStringLiteral("1.2.") + QString(61, u'1'), QStringLiteral("A verzió túl hosszú.")},
      {QStringLiteral("1.2.") + QString(60, u'1'), QStringLiteral("<accepted>")},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(message_of([&] { parse_semantic_version(text); }), expected) << text.toStdString();
  }
}

TEST(UpdateUrlPolicy, Table) {
  const QStringList hosts{QStringLiteral("updates.zorvek.test")};
  // Scheme and host ignore case, and port 443 may be written out or left empty after the colon. A
  // bare "#" passes because its fragment is empty, while a bare "@" is refused even with no user
  // name. Port 99999 is above 65535 and makes the URL invalid, whereas 8443 is a possible port
  // that is not allowed. The host must match exactly, so neither a subdomain nor a trailing dot
  // gets through.
  const std::pair<const char*, const char*> cases[] = {
      {"https://updates.zorvek.test/a.exe", "<accepted>"},
      {"HTTPS://UPDATES.zorvek.test/a.exe?x=1", "<accepted>"},
      {"https://updates.zorvek.test:443/a.exe#", "<accepted>"},
      {"https://updates.zorvek.test:/a.exe", "<accepted>"},
      {"", "Érvénytelen frissítési URL."},
      {"https://updates.zorvek.test/a\tb", "Érvénytelen frissítési URL."},
      {"https://updates.zorvek.test\\a.exe", "A frissítési URL visszaperjelet tartalmaz."},
      {"https://updates.zorvek.test:99999/a.exe", "Érvénytelen frissítési URL."},
      {"https://updates.zorvek.test:4x3/a.exe", "Érvénytelen frissítési URL."},
      {"https://[::1/a.exe", "Érvénytelen frissítési URL."},
      {"http://updates.zorvek.test/a.exe", "A frissítési URL csak HTTPS lehet."},
      {"https://user@updates.zorvek.test/a.exe", "A frissítési URL nem tartalmazhat userinfo mezőt."},
      {"https://@updates.zorvek.test/a.exe", "A frissítési URL nem tartalmazhat userinfo mezőt."},
      {"https://updates.zorvek.test/a.exe#top", "A frissítési URL nem tartalmazhat fragmentet."},
      {"https://sub.updates.zorvek.test/a.exe", "A frissítési URL originje nem engedélyezett."},
      {"https://updates.zorvek.test./a.exe", "A frissítési URL originje nem engedélyezett."},
      {"https:///a.exe", "A frissítési URL originje nem engedélyezett."},
      {"https://updates.zorvek.test:8443/a.exe", "A frissítési URL portja nem engedélyezett."},
      {"https://updates.zorvek.test", "A frissítési URL path része érvénytelen."},
      {"https://updates.zorvek.test?x=1", "A frissítési URL path része érvénytelen."},
  };
  for (const auto& [url, expected] : cases) {
    // The table holds UTF-8 literals, so the accented messages must be converted before they are
    // compared.
    EXPECT_EQ(message_of([&] { validate_update_url(QString::fromUtf8(url), hosts); }), QString::fromUtf8(expected))
        << url;
  }
}

TEST(SignedDocumentFields, TimestampTable) {
  const QString strict = QStringLiteral("A published_at_utc értéke nem szigorú UTC időpont.");
  const QString invalid = QStringLiteral("A published_at_utc értéke érvénytelen.");
  // Two messages separate form from value. Another shape, such as a fraction, a small "z" or the
  // equivalent offset +00:00, is not strict; the right shape with an impossible date or time is
  // invalid. 2000 is a leap year because 400 divides it, 1900 is not, and hour 24 and second 60
  // are refused too.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("2028-02-29T10:00:00Z"), QStringLiteral("<accepted>")},
      {QStringLiteral("2026-02-29T10:00:00Z"), invalid},
      {QStringLiteral("2000-02-29T23:59:59Z"), QStringLiteral("<accepted>")},
      {QStringLiteral("1900-02-29T10:00:00Z"), invalid},
      {QStringLiteral("2026-01-01T24:00:00Z"), invalid},
      {QStringLiteral("2026-01-01T10:00:60Z"), invalid},
      {QStringLiteral("0000-01-01T10:00:00Z"), invalid},
      {QStringLiteral("2026-13-01T10:00:00Z"), invalid},
      {QStringLiteral("2026-01-01T10:00:00z"), strict},
      {QStringLiteral("2026-01-01T10:00:00.5Z"), strict},
      {QStringLiteral("2026-01-01T10:00:00+00:00"), strict},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(message_of([&] { validate_timestamp(string_value(text)); }), expected) << text.toStdString();
  }
  EXPECT_EQ(message_of([] { validate_timestamp(SignedJsonValue{}); }),
            QStringLiteral("A(z) published_at_utc szöveg kell legyen."));
}

TEST(SignedDocumentFields, Base64Table) {
  const QString location = QStringLiteral("kulcs");
  // Three bytes are expected, which is four characters without padding. "AAE=" is proper base64
  // but gives two bytes, so it fails on length. The other rows fail on form: missing or misplaced
  // padding, blanks, a line end, or the "-" and "_" of the URL variant. By default Qt's decoder
  // skips such characters, so decoding alone would not reveal them.
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("AAEC"), QStringLiteral("<accepted>")},
      {QStringLiteral("AAE="), QStringLiteral("A(z) kulcs hossza érvénytelen.")},
      {QStringLiteral("AAE"), QStringLiteral("A(z) kulcs nem érvényes base64.")},
      {QStringLiteral("AA EC"), QStringLiteral("A(z) kulcs nem érvényes base64.")},
      {QStringLiteral("AA-_"), QStringLiteral("A(z) kulcs nem érvényes base64.")},
      {QStringLiteral("=AAE"), QStringLiteral("A(z) kulcs nem érvényes base64.")},
      {QStringLiteral("AA=C"), QStringLiteral("A(z) kulcs nem érvényes base64.")},
      {QStringLiteral("AAEC\n"), QStringLiteral("A(z) kulcs nem érvényes base64.")},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(message_of([&] { decode_base64(string_value(text), location, 3); }), expected) << text.toStdString();
  }
  EXPECT_EQ(message_of([&] { decode_base64(SignedJsonValue{}, location, 3); }), QStringLiteral("A(z) kulcs szöveg kell legyen."));
}

TEST(SignedDocumentFields, ExactKeysNamesMissingAndUnknownSorted) {
  // The keys stand in the order z, b, x, so the message can list "x, z" only if it sorts them. b
  // is both present and expected and is not named.
  SignedJsonValue object = read_signed_json(QStringLiteral("{\"z\": 1, \"b\": 2, \"x\": 3}"));
  EXPECT_EQ(message_of([&] { require_exact_keys(object, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, QStringLiteral("signed")); }),
            QStringLiteral("Hibás signed mezők (hiányzó: a, c; ismeretlen: x, z)."));
  // The kind is checked before the keys: a string is refused as no object even though no keys are
  // required.
  EXPECT_EQ(message_of([&] { require_exact_keys(string_value(QStringLiteral("x")), {}, QStringLiteral("installer")); }),
            QStringLiteral("A(z) installer objektum kell legyen."));
}

}  // namespace
}  // namespace zorvek
