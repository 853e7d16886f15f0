/*
 * Checks the sort key for Hungarian names from four sides: strict order between pairs, equal keys
 * for equivalent spellings, key length, and a whole list sorted by key. The first three tests
 * mostly build keys through one helper that decodes UTF-8 literals; the last sorts QStrings with
 * the key as comparator. Nothing is shared between the tests, so pairs and names can be added
 * freely, as long as each expectation agrees with the order the others pin down.
 */
#include "sorting/hungarian_natural_key.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>

namespace zorvek {
namespace {

HungarianSortKey key(const char* utf8) { return hungarian_natural_key(QString::fromUtf8(utf8)); }

TEST(HungarianNaturalKey, OrdersPairsAsHungarianReadersExpect) {
  // Each pair is strictly ordered, so ties in value need a tie-breaker: A7, A07 and A007 all hold
  // 7, and fewer leading zeros come first. Digraphs are letters of their own, which puts Cukor
  // before Csiga although s precedes u. A blank sorts after the Hungarian letters (az before a b)
  // but before foreign ones (a b before aä).
  const std::pair<const char*, const char*> before[] = {
      {"A2", "A10"},        {"A7", "A07"},        {"A07", "A007"},   {"Cukor", "Csiga"},
      {"Zab", "Zsák"},      {"abc", "ábc"},       {"ábc", "b"},      {"c", "cs"},
      {"cs", "d"},          {"z", "zs"},          {"dz", "dzs"},     {"dzs", "e"},
      {"o", "ó"},           {"ó", "ö"},           {"ö", "ő"},        {"ő", "p"},
      {"u", "ú"},           {"ú", "ü"},           {"ü", "ű"},        {"ű", "v"},
      {"ab", "a b"},        {"1a", "a1"},         {"", "a"},         {"", "0"},
      {"Cs", "Csizmadia"},  {"Csizmadia", "D"},   {"Ó", "Ö"},        {"Zs", "Zsolt"},
      {"Zoltán", "Zs"},     {"ny", "o"},          {"n", "ny"},       {"gy", "h"},
      {"sz", "t"},          {"s", "sz"},          {"ty", "u"},       {"ly", "m"},
      {"az", "a b"},        {"a b", "aä"},        {"aű", "aç"},      {"a.", "aα"},
      {"a", "a1"},          {"9", "10"},
      // Digit runs far beyond any machine integer compare by value.
      {"9999999999999999999999999999", "10000000000000000000000000000"},
      {"x123456789012345678901234567890", "x123456789012345678901234567891"},
      {"x00000000000000000000000000001", "x2"},
  };
  for (const auto& [first, second] : before) {
    // Both directions are checked, so a comparison that calls two different keys equal, or each
    // less than the other, fails here.
    EXPECT_LT(key(first), key(second)) << first << " < " << second;
    EXPECT_GT(key(second), key(first)) << second << " > " << first;
  }
}

TEST(HungarianNaturalKey, IgnoresCaseSeparatorKindAndAccentComposition) {
  // The no-break space literal is split before its b, because a hex escape takes in every hex
  // digit that follows and b is one.
  const std::pair<const char*, const char*> equal[] = {
      {"alma", "Alma"},
      {"ALMA", "alma"},
      {"\xC5\x91", "o\xCC\x8B"},  // ő composed and as o + combining double acute
      {"Ő", "o\xCC\x8B"},
      {"a-b", "a b"},
      {"a b", "a.b"},
      {"a/b", "a\xC2\xA0" "b"},  // slash and no-break space
      {"Straße", "STRASSE"},
      {"A\xD9\xA3", "A3"},  // Arabic-Indic three is the decimal digit 3
      {"CSIGA", "csiga"},
  };
  for (const auto& [first, second] : equal) {
    EXPECT_EQ(key(first), key(second)) << first << " == " << second;
  }
  // A null string gives an empty key, which sorts before every non-empty one.
  EXPECT_TRUE(hungarian_natural_key(QString()).empty());
}

TEST(HungarianNaturalKey, MatchesDigraphsGreedily) {
  // "cs" inside a word is one letter: "kocsi" has the letters k, o, cs, i.
  EXPECT_EQ(key("kocsi").size(), 4u);
  // The letters are dzs, u, n, g, e, l. Matching dz first would leave the s over and give seven.
  EXPECT_EQ(key("dzsungel").size(), 6u);
  // Here dz has no s after it and still counts as one letter: m, a, dz, a, g.
  EXPECT_EQ(key("madzag").size(), 5u);
  // Superscript and circled digits are no decimal digits; they still give a key.
  EXPECT_EQ(key("x\xC2\xB2").size(), 2u);
  EXPECT_EQ(key("\xE2\x91\xA0").size(), 1u);
}

TEST(HungarianNaturalKey, SortsRealisticNamesInHungarianOrder) {
  std::vector<QString> names;
  for (const char* name :
       {"Zsigmond Éva", "Zoltai Péter", "Ö", "Őry Dániel", "Oláh Gábor", "Óvári Anna",
        "Csizmadia", "Cs", "Cukor Ákos", "Czakó Béla", "Ábel Tamás", "Abonyi Zsolt",
        "Terem 10", "Terem 2", "Terem 007", "Zs", "Dzsida Jenő", "Dudás Ede", "Gyöngyösi",
        "Gulyás", "Szabó", "Sebők", "Tóth", "Tyukodi", "12345678901234567890123", "99",
        "ügyelet", "Uzsoki", "Ürge"}) {
    names.push_back(QString::fromUtf8(name));
  }
  // The sort is stable, so names with equal keys would keep their order in the list above.
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return hungarian_natural_key(a) < hungarian_natural_key(b);
  });
  QStringList sorted(names.begin(), names.end());
  // Abonyi comes before Ábel although e precedes o, so the accent on the first letter outweighs
  // the letters after it. Terem 007 stands between 2 and 10 by its value.
  EXPECT_EQ(sorted.join(QStringLiteral(" | ")).toStdString(),
            std::string(
                "99 | 12345678901234567890123 | Abonyi Zsolt | Ábel Tamás | Cukor Ákos | "
                "Czakó Béla | Cs | Csizmadia | Dudás Ede | Dzsida Jenő | Gulyás | Gyöngyösi | "
                "Oláh Gábor | Óvári Anna | Ö | Őry Dániel | Sebők | Szabó | Terem 2 | "
                "Terem 007 | Terem 10 | Tóth | Tyukodi | Uzsoki | ügyelet | Ürge | "
                "Zoltai Péter | Zs | Zsigmond Éva"));
}

}  // namespace
}  // namespace zorvek
