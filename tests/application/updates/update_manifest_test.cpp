/*
 * Checks which update manifests the parser accepts and the exact message it gives for the ones it
 * refuses. Most tests take a correctly signed document, change one thing and pass it to
 * failure_of, which turns the outcome into a string that can be compared. An edit made after the
 * signing also spoils the signature, so a field message in such a case shows that the field is
 * examined before the signature. The final test needs no key: it pins the canonical bytes of the
 * payload.
 */
#include "application/updates/manifest_validation_error.h"
#include "application/updates/signed_json.h"
#include "application/updates/update_manifest.h"
#include "tests/application/updates/manifest_fixture.h"
#include "tests/application/updates/test_signing_key.h"
#include "tests/support/refusal_message.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::parse_with;
using testing::signed_manifest;
using testing::signed_payload_text;
using testing::TestSigningKey;

// The parsed manifest is dropped, as just the outcome counts here. The marker in angle brackets
// stands for "no refusal" and differs from every message expected in these tests.
QString failure_of(const QByteArray& raw, const TestSigningKey& key) {
  return refusal_message<ManifestValidationError>([&] { testing::parse_with(raw, key); }, QStringLiteral("<accepted>"));
}

class UpdateManifestTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so the key pair is never shared between
  // tests.
  TestSigningKey key;
};

TEST_F(UpdateManifestTest, ValidManifestCarriesEveryField) {
  // The allowed host is written partly in capitals while the installer URL has it in lower case,
  // so this call passes only if hosts are compared without regard to case.
  const UpdateManifestPtr manifest = parse_update_manifest(
      signed_manifest(key, signed_payload_text()), QStringLiteral("zorvek-revozaz-windows-x64"),
      QStringLiteral("stable"), QStringLiteral("zorvek-update-2026"), key.public_key_b64(),
      {QStringLiteral("UPDATES.zorvek.test")});
  EXPECT_EQ(manifest->version().text(), QStringLiteral("2.3.0"));
  EXPECT_EQ(manifest->signed_payload.minimum_supported_version.text(), QStringLiteral("2.0.0"));
  EXPECT_EQ(manifest->installer().url, QStringLiteral("https://updates.zorvek.test/releases/setup.exe"));
  EXPECT_EQ(manifest->installer().size_bytes, 1234);
  EXPECT_EQ(manifest->release_notes(), (QStringList{QStringLiteral("Gyorsabb tervezés."), QStringLiteral("Javított nyomtatás.")}));
  EXPECT_FALSE(manifest->mandatory());
  EXPECT_EQ(manifest->signed_payload.published_at_utc, QStringLiteral("2026-03-01T10:00:00Z"));
}

TEST_F(UpdateManifestTest, SizeLimitIsExactly64KiB) {
  QByteArray raw = signed_manifest(key, signed_payload_text());
  // Blanks after the value keep the document valid, so exactly the limit is read.
  QByteArray at_limit = raw + QByteArray(MAX_MANIFEST_BYTES - raw.size(), ' ');
  ASSERT_EQ(at_limit.size(), 65536);
  EXPECT_EQ(failure_of(at_limit, key), QStringLiteral("<accepted>"));
  // One more blank makes 65537 bytes. The document is still valid JSON, so size is the sole reason
  // to refuse it.
  EXPECT_EQ(failure_of(at_limit + ' ', key), QStringLiteral("A manifest túllépi a 64 KiB méretkorlátot."));
  // The size test runs before decoding: invalid UTF-8 over the limit still gets the size message.
  EXPECT_EQ(failure_of(QByteArray(65537, '\xff'), key), QStringLiteral("A manifest túllépi a 64 KiB méretkorlátot."));
}

TEST_F(UpdateManifestTest, ReadingFailuresTable) {
  const QByteArray valid = signed_manifest(key, signed_payload_text());
  // The input is raw bytes rather than a QString, because several cases are not valid UTF-8 and
  // could not survive a trip through QString.
  struct Case {
    QByteArray raw;
    const char* message;
  };
  const Case cases[] = {
      {QByteArray("\xEF\xBB\xBF") + valid, "A manifest nem érvényes JSON."},
      {QByteArray(), "A manifest nem érvényes JSON."},
      {valid + "{}", "A manifest nem érvényes JSON."},
      {QByteArray("{\"a\": 01}"), "A manifest nem érvényes JSON."},
      {QByteArray("{\"a\": \"x\ny\"}"), "A manifest nem érvényes JSON."},
      {QByteArray(200, '[') + QByteArray(200, ']'), "A manifest nem érvényes JSON."},
      {QByteArray("{\"a\": \"\xC0\xAF\"}"), "A manifest nem érvényes UTF-8."},
      {QByteArray("{\"a\": \"\xED\xA0\x80\"}"), "A manifest nem érvényes UTF-8."},
      {QByteArray("{\"a\": \"\xF4\x90\x80\x80\"}"), "A manifest nem érvényes UTF-8."},
      {QByteArray("{\"format\": 1, \"\\u0066ormat\": 2}"), "Ismétlődő manifest mező: format"},
      {QByteArray("{\"signed\": 1, \"signed\": {\"installer\": {\"url\": 1, \"url\": 2}}}"),
       "Ismétlődő manifest mező: url"},
      {QByteArray("[]"), "A(z) manifest objektum kell legyen."},
  };
  for (const Case& c : cases) {
    // The input is cut to 80 bytes in the failure output to keep it readable.
    EXPECT_EQ(failure_of(c.raw, key), QString::fromUtf8(c.message)) << c.raw.left(80).toStdString();
  }
}

TEST_F(UpdateManifestTest, FieldFailuresTable) {
  const QString good = signed_payload_text();
  // One edit per case: `from` is replaced by `to` in the finished document, and the first refusal
  // must be `message`.
  struct Case {
    QString from;
    QString to;
    const char* message;
  };
  // Types are strict: true and 1.0 do not pass for the integer 1, nor 0 for false. A renamed
  // member is reported twice, as missing and as unknown. 2026-02-29 has the right shape but is no
  // calendar day, so it gets another message than the lower-case z, which breaks the shape.
  // 262144001 is one byte more than 250 MiB (250 * 1024 * 1024 = 262144000), and the 26-digit size
  // must be refused rather than wrap round. The "!" put before the signature lies outside the
  // base64 alphabet.
  const Case cases[] = {
      {"\"schema_version\": 1", "\"schema_version\": true", "Nem támogatott manifest sémaverzió."},
      {"\"schema_version\": 1", "\"schema_version\": 1.0", "Nem támogatott manifest sémaverzió."},
      {"\"ZORVEK-UPDATE-MANIFEST\"", "\"ZORVEK-UPDATE\"", "Ismeretlen manifest formátum."},
      {"\"product_id\": \"zorvek-revozaz-windows-x64\"", "\"product_id\": null",
       "A manifest product_id értéke nem engedélyezett."},
      {"\"channel\": \"stable\"", "\"chanel\": \"stable\"", "Hibás signed mezők (hiányzó: channel; ismeretlen: chanel)."},
      {"\"channel\": \"stable\"", "\"channel\": \"beta\"", "A manifest channel értéke nem engedélyezett."},
      {"\"version\": \"2.3.0\"", "\"version\": \"02.3.0\"", "A verzió csak MAJOR.MINOR.PATCH formátumú lehet."},
      {"\"2026-03-01T10:00:00Z\"", "\"2026-02-29T10:00:00Z\"", "A published_at_utc értéke érvénytelen."},
      {"\"2026-03-01T10:00:00Z\"", "\"2026-03-01T10:00:00z\"", "A published_at_utc értéke nem szigorú UTC időpont."},
      {"\"mandatory\": false", "\"mandatory\": 0", "A mandatory mező logikai érték kell legyen."},
      {"[\"Gyorsabb tervezés.\", \"Javított nyomtatás.\"]", "[\"\"]", "Érvénytelen release note."},
      {"[\"Gyorsabb tervezés.\", \"Javított nyomtatás.\"]", "[1]", "Érvénytelen release note."},
      {"\"size_bytes\": 1234", "\"size_bytes\": true", "Az installer size_bytes értéke érvénytelen."},
      {"\"size_bytes\": 1234", "\"size_bytes\": 0", "Az installer size_bytes értéke érvénytelen."},
      {"\"size_bytes\": 1234", "\"size_bytes\": 262144001", "Az installer size_bytes értéke érvénytelen."},
      {"\"size_bytes\": 1234", "\"size_bytes\": 1e3", "Az installer size_bytes értéke érvénytelen."},
      {"\"size_bytes\": 1234", "\"size_bytes\": 99999999999999999999999999", "Az installer size_bytes értéke érvénytelen."},
      {"\"sha256\": \"aaaa", "\"sha256\": \"AAAA", "Az installer SHA-256 értéke érvénytelen."},
      {"\"algorithm\": \"ed25519\"", "\"algorithm\": \"Ed25519\"", "Ismeretlen manifest aláírási algoritmus."},
      {"\"key_id\": \"zorvek-update-2026\"", "\"key_id\": \"other\"", "Ismeretlen update-signing key ID."},
      {"\"value\": \"", "\"value\": \"!", "A(z) signature.value nem érvényes base64."},
  };
  for (const Case& c : cases) {
    // Built anew for every case, so that edits do not add up.
    QString document = QString::fromUtf8(signed_manifest(key, good));
    // Without this test a change in the fixture's wording would turn the replacement into a no-op,
    // and the case would fail with a puzzling "accepted".
    ASSERT_TRUE(document.contains(c.from)) << c.from.toStdString();
    document.replace(c.from, c.to);
    EXPECT_EQ(failure_of(document.toUtf8(), key), QString::fromUtf8(c.message)) << c.to.toStdString();
  }
}

TEST_F(UpdateManifestTest, ReleaseNoteLimitsCountCodePoints) {
  QStringList many;
  // Each note is acceptable by itself, so the refusal can come from the count of 21 alone.
  for (int i = 0; i < 21; ++i) many << QStringLiteral("\"x\"");
  QString text = signed_payload_text();
  const QString notes = QStringLiteral("[\"Gyorsabb tervezés.\", \"Javított nyomtatás.\"]");
  // Here the text is edited before it is signed, so the signature fits and acceptance is possible.
  // QString(text) makes a copy, because replace() works in place and the later cases need the
  // original.
  EXPECT_EQ(failure_of(signed_manifest(key, QString(text).replace(notes, u'[' + many.join(u',') + u']')), key),
            QStringLiteral("A release_notes lista mérete érvénytelen."));
  EXPECT_EQ(failure_of(signed_manifest(key, QString(text).replace(notes, QStringLiteral("[]"))), key),
            QStringLiteral("<accepted>"));
  // U+0151 takes two bytes in UTF-8, so 500 of them fill 1000 bytes. Their acceptance shows that
  // the limit of 500 does not count bytes.
  const QString wide = QString(500, QChar(0x0151));
  EXPECT_EQ(failure_of(signed_manifest(key, QString(text).replace(notes, "[\"" + wide + "\"]")), key),
            QStringLiteral("<accepted>"));
  // One further character makes 501 and tips the note over the limit.
  EXPECT_EQ(failure_of(signed_manifest(key, QString(text).replace(notes, "[\"" + wide + "x\"]")), key),
            QStringLiteral("Érvénytelen release note."));
}

TEST_F(UpdateManifestTest, SignatureCoversParsedValuesNotLayout) {
  // Another member order and other blanks give the same canonical form, so it still verifies.
  const QString signed_text = signed_payload_text();
  const QByteArray canonical = canonicalize_signed_payload(read_signed_json(signed_text));
  const QString reordered = QStringLiteral(
      "{\"installer\":{\"sha256\":\"%1\",\"size_bytes\":1234,\"url\":\"https://updates.zorvek.test/releases/setup.exe\"},"
      "\"release_notes\":[\"Gyorsabb tervez\\u00e9s.\",\"Javított nyomtatás.\"],\"mandatory\":false,"
      "\"published_at_utc\":\"2026-03-01T10:00:00Z\",\"minimum_supported_version\":\"2.0.0\",\"version\":\"2.3.0\","
      "\"channel\":\"stable\",\"product_id\":\"zorvek-revozaz-windows-x64\"}")
                                .arg(testing::TEST_INSTALLER_SHA);
  // Asserted first, so that a failure further down points to the signature step and not to a
  // difference in the payload values.
  ASSERT_EQ(canonicalize_signed_payload(read_signed_json(reordered)), canonical);
  QString document = QString::fromUtf8(signed_manifest(key, signed_text));
  // Just the payload text is swapped. The signature value stays the one made for the first layout.
  document.replace(signed_text, reordered);
  EXPECT_EQ(failure_of(document.toUtf8(), key), QStringLiteral("<accepted>"));

  // A changed release note breaks the signature.
  QString tampered = QString::fromUtf8(signed_manifest(key, signed_text));
  // The changed note is still a valid one, so no field test can stop it before the signature is
  // checked.
  tampered.replace(QStringLiteral("Javított nyomtatás."), QStringLiteral("Javított nyomtatás!"));
  EXPECT_EQ(failure_of(tampered.toUtf8(), key), QStringLiteral("A manifest Ed25519 aláírása érvénytelen."));
}

TEST_F(UpdateManifestTest, ManifestSignedByAnotherKeyIsRefused) {
  // The key ID in the document is still the expected one; the message shows that the mismatch is
  // found by the signature check, not by the ID.
  const TestSigningKey other;
  EXPECT_EQ(failure_of(signed_manifest(other, signed_payload_text()), key),
            QStringLiteral("A manifest Ed25519 aláírása érvénytelen."));
}

TEST_F(UpdateManifestTest, ForeignInstallerHostIsRefusedBeforeTheSignature) {
  // Correctly signed, but the installer lives on a host outside the allowed list.
  const QString text = signed_payload_text(QStringLiteral("2.3.0"), QStringLiteral("https://evil.test/setup.exe"));
  EXPECT_EQ(failure_of(signed_manifest(key, text), key), QStringLiteral("A frissítési URL originje nem engedélyezett."));
  // Even with a broken signature the origin message comes first.
  QString broken = QString::fromUtf8(signed_manifest(TestSigningKey(), text));
  EXPECT_EQ(failure_of(broken.toUtf8(), key), QStringLiteral("A frissítési URL originje nem engedélyezett."));
}

TEST_F(UpdateManifestTest, LoneSurrogateInReleaseNoteFailsAsSignature) {
  QString text = signed_payload_text();
  text.replace(QStringLiteral("Javított nyomtatás."), QStringLiteral("Hiba \\ud800 itt"));
  EXPECT_EQ(failure_of(signed_manifest(key, text), key), QStringLiteral("A manifest Ed25519 aláírása érvénytelen."));
}

TEST_F(UpdateManifestTest, MisconfiguredPublicKeyFailsAfterTheDocumentTests) {
  const QByteArray raw = signed_manifest(key, signed_payload_text());
  // The manifest is valid throughout, so whatever is refused here is refused because of the public
  // key.
  auto parse_with_key = [&](const QString& public_key) {
    return refusal_message<ManifestValidationError>([&] {
      parse_update_manifest(raw, QStringLiteral("zorvek-revozaz-windows-x64"), QStringLiteral("stable"),
                            QStringLiteral("zorvek-update-2026"), public_key, {testing::TEST_UPDATE_HOST});
    });
  };
  // An empty key decodes to zero bytes and fails on its length. "abc" has three characters where
  // base64 needs groups of four, so it already fails at decoding.
  EXPECT_EQ(parse_with_key(QString()), QStringLiteral("A(z) update public key hossza érvénytelen."));
  EXPECT_EQ(parse_with_key(QStringLiteral("abc")), QStringLiteral("A(z) update public key nem érvényes base64."));
}

// Signer and verifier must arrive at identical bytes, so a change in order, spacing or escaping
// would invalidate signatures already made.
TEST(CanonicalSignedPayload, SortsMembersAndEscapesMinimally) {
  const QByteArray canonical = canonicalize_signed_payload(read_signed_json(QStringLiteral("{\"b\": 1, \"a\": \"x\\ny\"}")));
  EXPECT_EQ(canonical, QByteArray("{\"a\":\"x\\ny\",\"b\":1}"));
  // The line feed stays a two-character escape, backslash and n; a raw line feed would give 17
  // bytes.
  EXPECT_EQ(canonical.size(), 18);
  // U+0001 needs an escape and the quote a backslash, while the slash and U+007F stand as they
  // are. Negative zero loses its sign.
  EXPECT_EQ(canonicalize_signed_payload(read_signed_json(QStringLiteral("[\"\\u0001/\\u007f\\\"\", -0, true, null]"))),
            QByteArray("[\"\\u0001/\x7f\\\"\",0,true,null]"));
  // Code point order: U+E000 sorts before U+1F600 although its UTF-16 unit is larger.
  EXPECT_EQ(canonicalize_signed_payload(read_signed_json(QStringLiteral("{\"\\ud83d\\ude00\": 1, \"\\ue000\": 2}"))),
            QStringLiteral("{\"\ue000\":2,\"\U0001F600\":1}").toUtf8());
}

}  // namespace
}  // namespace zorvek
