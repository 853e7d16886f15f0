/*
 * Checks the canonical JSON that CanonicalData writes and the fingerprint taken over that text.
 * Values enter through implicit conversions or the map, record, bytes and builder calls, are
 * written with json(), and stable_fingerprint hashes the UTF-8 result with SHA-256. Expected texts
 * and digests are mostly literals, so a change in key order, escaping or number form shows up
 * here. The last test covers semantic_project_data, which drops bookkeeping fields from a value
 * before it is written.
 */
#include "fingerprints/canonical_data.h"
#include "fingerprints/semantic_project_data.h"
#include "fingerprints/stable_fingerprint.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <tsl/ordered_map.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace zorvek {
namespace {

// The parameter type makes the caller's value convert implicitly, so json_of(1.0) or
// json_of(QDate()) tests the conversion as well as the text.
QByteArray json_of(const CanonicalData& value) { return value.json(); }

TEST(CanonicalJson, WritesTheCompactSortedTextByteForByte) {
  // Reference text and hash from an independent JSON writer with sorted keys, compact
  // separators and non-ASCII characters left as they are.
  const CanonicalData value = CanonicalData::map({
      {"zeta", CanonicalData::List{1, std::numeric_limits<qint64>::min(),
                                   std::numeric_limits<qint64>::max(), true, false, nullptr}},
      {"alpha", QString::fromUtf8("Árvíztűrő tükörfúrógép \"q\" \\ / \x7f \u2028 "
                                  "\x01\x1f\b\f\n\r\t")},
      {QString::fromUtf8("\U0001F600"), 1},
      {QString::fromUtf8("\uFFFD"), 2},
      {QString::fromUtf8("é"), 0.1},
      {"B", CanonicalData::List{}},
      {"b", CanonicalData::map({})},
  });
  EXPECT_EQ(json_of(value),
            QByteArray("{\"B\":[],\"alpha\":\"Árvíztűrő tükörfúrógép \\\"q\\\" \\\\ / \x7f "
                       "\u2028 \\u0001\\u001f\\b\\f\\n\\r\\t\",\"b\":{},\"zeta\":[1,"
                       "-9223372036854775808,9223372036854775807,true,false,null],"
                       "\"é\":{\"$float_hex\":\"0x1.999999999999ap-4\"},\"\uFFFD\":2,"
                       "\"\U0001F600\":1}"));
  EXPECT_EQ(stable_fingerprint(value),
            "92a00372735f8facb21f785dc883a0762573578258f96ddd37109fde42ad224c");
}

TEST(CanonicalJson, FloatsTakeTheirExactHexadecimalForm) {
  // Normal numbers have a leading 1 and 13 hexadecimal digits: 3.0 is 1.5 times 2 to the 1st, and
  // 1.5 is 1.8 in hexadecimal. Subnormals keep a leading 0 with the exponent fixed at -1022, and
  // zero has a short form that still carries its sign.
  const std::pair<double, const char*> cases[] = {
      {1.0, "0x1.0000000000000p+0"},
      {0.5, "0x1.0000000000000p-1"},
      {3.0, "0x1.8000000000000p+1"},
      {0.1, "0x1.999999999999ap-4"},
      {0.0, "0x0.0p+0"},
      {-0.0, "-0x0.0p+0"},
      {-2.5, "-0x1.4000000000000p+1"},
      {123456.789, "0x1.e240c9fbe76c9p+16"},
      {std::numeric_limits<double>::max(), "0x1.fffffffffffffp+1023"},
      {std::numeric_limits<double>::min(), "0x1.0000000000000p-1022"},
      {std::numeric_limits<double>::denorm_min(), "0x0.0000000000001p-1022"},
      {1e-310, "0x0.012688b70e62bp-1022"},
  };
  for (const auto& [number, expected] : cases) {
    EXPECT_EQ(float_hex(number), QString::fromLatin1(expected)) << number;
    EXPECT_EQ(json_of(number), "{\"$float_hex\":\"" + QByteArray(expected) + "\"}");
  }
}

TEST(CanonicalJson, KindsThatLookAlikeStayDistinct) {
  // This is the SHA-256 of the one-character text 1; the next digest is that of the four letters
  // true. A bool that slipped into the integer conversion would give the first digest twice.
  EXPECT_EQ(stable_fingerprint(1),
            "6b86b273ff34fce19d6b804eff5a3f5747ada4eaa22f1d49c01e52ddb7875b4b");
  EXPECT_EQ(stable_fingerprint(true),
            "b5bea41b6c623f7c09f1bf24dcae58ebab3c0cdd90ad966bc43a45b44867e12b");
  EXPECT_NE(stable_fingerprint(1.0), stable_fingerprint(1));
  // The two zeros compare equal in C++, so only the sign in the written text keeps them apart.
  EXPECT_NE(stable_fingerprint(0.0), stable_fingerprint(-0.0));
  EXPECT_NE(stable_fingerprint("1"), stable_fingerprint(1));
  EXPECT_EQ(json_of(nullptr), "null");
  EXPECT_EQ(json_of(std::optional<QString>()), "null");
  EXPECT_EQ(json_of(std::optional<QString>(QStringLiteral("x"))), "\"x\"");
}

TEST(CanonicalJson, ByteStringsAndDatesUseTheirTaggedForms) {
  // A byte string is represented by its digest, so its content cannot be read from the JSON.
  EXPECT_EQ(json_of(CanonicalData::bytes(QByteArray("abc"))),
            "{\"$bytes_sha256\":"
            "\"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\"}");
  EXPECT_EQ(stable_fingerprint(CanonicalData::bytes(QByteArray::fromHex("00ff"))),
            "b92cafb271fbcb39eddfe9a1b2231ddb7dd659007f8b4be6c853cfb2931162b8");
  EXPECT_EQ(json_of(QDate(2026, 9, 1)), "{\"$iso\":\"2026-09-01\"}");
  EXPECT_EQ(json_of(QDate()), "null");
}

TEST(CanonicalJson, NonFiniteFloatsAreRefusedAnywhere) {
  // The try block builds the value and never calls json(), so the refusal has to come during
  // construction, even for a number inside a list inside a map.
  for (double bad : {std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    try {
      const CanonicalData nested = CanonicalData::map({{"a", CanonicalData::List{1, bad}}});
      FAIL() << "accepted " << bad;
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), "Fingerprint floats must be finite");
    }
  }
}

TEST(CanonicalJson, ContainersWithTheSameContentFingerprintAlike) {
  std::map<QString, int> sorted{{"b", 2}, {"a", 1}};
  // This map iterates in insertion order, b before a, and QHash promises no order at all; equal
  // fingerprints therefore depend on the keys being sorted when written.
  tsl::ordered_map<QString, int> inserted;
  inserted.insert({"b", 2});
  inserted.insert({"a", 1});
  QMap<QString, int> qt_map{{"a", 1}, {"b", 2}};
  QHash<QString, int> qt_hash{{"b", 2}, {"a", 1}};
  const QString expected = stable_fingerprint(sorted);
  EXPECT_EQ(stable_fingerprint(CanonicalData::map_of(inserted)), expected);
  EXPECT_EQ(stable_fingerprint(qt_map), expected);
  EXPECT_EQ(stable_fingerprint(qt_hash), expected);
  EXPECT_EQ(stable_fingerprint(CanonicalData::record({{"b", 2}, {"a", 1}})), expected);
  EXPECT_EQ(json_of(sorted), "{\"a\":1,\"b\":2}");

  // Unlike map keys, list elements keep their order, so x, y and y, x are different content.
  const QStringList texts{"x", "y"};
  EXPECT_EQ(stable_fingerprint(texts), stable_fingerprint(std::vector<QString>{"x", "y"}));
  EXPECT_EQ(json_of(texts), "[\"x\",\"y\"]");
  EXPECT_NE(stable_fingerprint(texts), stable_fingerprint(QStringList{"y", "x"}));
}

TEST(CanonicalJson, AccentedTextIsHashedOverItsUtf8Bytes) {
  const QString text = QString::fromUtf8("Ének-zene");
  EXPECT_EQ(json_of(text), QByteArray("\"Ének-zene\""));
  // The hash covers the JSON text including its quotation marks, not the bare string.
  EXPECT_EQ(stable_fingerprint(text), sha256_hex(QByteArray("\"Ének-zene\"")));
  // A lone surrogate has no UTF-8 form; it is written as the replacement character.
  const QChar lone[] = {QChar(u'a'), QChar(char16_t(0xD800)), QChar(u'b')};
  // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
  // the \xBD escape.
  EXPECT_EQ(json_of(QString(lone, 3)), QByteArray("\"a\xEF\xBF\xBD" "b\""));
}

TEST(CanonicalJson, JsonValuesKeepIntegersApartFromFloats) {
  // The big value is 2 to the 53rd plus 1, which a double cannot hold; reading it as a double
  // would end in 992.
  const QJsonDocument document = QJsonDocument::fromJson(
      R"({"max": 3, "ratio": 1.5, "whole": 2.0, "big": 9007199254740993, "ids": ["b", "a"],)"
      R"( "on": true, "none": null, "nested": {"z": -1}})");
  EXPECT_EQ(CanonicalData(document.object()).json(),
            "{\"big\":9007199254740993,\"ids\":[\"b\",\"a\"],\"max\":3,"
            "\"nested\":{\"z\":-1},\"none\":null,\"on\":true,"
            "\"ratio\":{\"$float_hex\":\"0x1.8000000000000p+0\"},"
            // Qt's JSON keeps no difference between 2.0 and 2; rule settings hold whole
            // numbers, so such a value counts as the integer.
            "\"whole\":2}");
}

TEST(CanonicalJson, BuilderMovesMembersIn) {
  CanonicalObjectBuilder builder = CanonicalObjectBuilder::record(2);
  builder.add(QStringLiteral("b"), QStringList{"x"}).add(QStringLiteral("a"), 1);
  // Building consumes the builder, so members must be added before this and the builder left alone
  // afterwards.
  const CanonicalData value = std::move(builder).build();
  ASSERT_NE(value.as_object(), nullptr);
  EXPECT_TRUE(value.as_object()->is_record);
  EXPECT_EQ(value.json(), "{\"a\":1,\"b\":[\"x\"]}");
}

TEST(SemanticProjectData, DropsChangeTimesOfRecordsAndTheTopCheckState) {
  // The updated_at under teachers is a map key, that is data, and survives; the same name as a
  // record field is dropped, as is last_used_at, while created_at stays. Likewise check_state goes
  // at the top level but stays inside nested.
  const CanonicalData project = CanonicalData::record({
      {"id", "p"},
      {"updated_at", "2026-01-01T00:00:00+00:00"},
      {"check_state", CanonicalData::record({{"last_run_at", nullptr}})},
      {"teachers",
       CanonicalData::map({
           {"updated_at", CanonicalData::record({{"name", "T"},
                                                  {"created_at", "c"},
                                                  {"updated_at", "u"},
                                                  {"last_used_at", "l"}})},
       })},
      {"nested", CanonicalData::record({{"check_state", 1}})},
  });
  EXPECT_EQ(semantic_project_data(project).json(),
            "{\"id\":\"p\",\"nested\":{\"check_state\":1},"
            "\"teachers\":{\"updated_at\":{\"created_at\":\"c\",\"name\":\"T\"}}}");
  // The plain canonical form keeps everything.
  EXPECT_TRUE(project.json().contains("\"check_state\":{\"last_run_at\":null}"));
}

}  // namespace
}  // namespace zorvek
