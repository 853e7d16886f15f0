/*
 * Pins down how short codes are suggested and checked for newly imported data. suggest_code
 * derives a base code from the entity kind and name, then numbers it if it collides with a code
 * already in use, within the limits of a CodePolicy. validate_code_override covers the other path,
 * where a code is typed in instead of suggested.
 */
#include "importing/code_suggestions.h"
#include "domain/errors.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

// No codes are in use here, so each result is the bare base code. The rows fix that digits follow
// the letters ("9-12. fakultáció" gives FAKU912), that a generic word such as "terem" is dropped
// unless it stands alone, and that a blank name still yields a code.
TEST(CodeSuggestions, DeriveShortCodesFromNames) {
  const std::tuple<const char*, const char16_t*, const char16_t*> cases[] = {
      {"subject", u"Matematika", u"MAT"},
      {"subject", u"Magyar nyelv és irodalom", u"MNYI"},
      {"subject", u"Fizika 1", u"FIZ1"},
      {"room", u"Kémia terem", u"KEM"},
      {"room", u"Tornaterem", u"TOR"},
      {"room", u"Terem", u"TER"},
      {"room", u"  ", u"TER"},
      {"class", u"9.A", u"9A"},
      {"class", u"A osztály", u"AO"},
      {"group", u"Angol", u"ANG"},
      {"group", u"Német", u"NEMET"},
      {"group", u"Matematika", u"MATE"},
      {"group", u"Angol 9.A", u"ANG9A"},
      {"group", u"9-12. fakultáció", u"FAKU912"},
      {"subject", u"DÖK foglalkozás", u"DÖK"},
      {"teacher", u"", u"KOD"},
  };
  for (const auto& [kind, name, code] : cases) {
    EXPECT_EQ(suggest_code(QString::fromLatin1(kind), QString::fromUtf16(name)).code, QString::fromUtf16(code))
        << kind << " " << QString::fromUtf16(name).toStdString();
  }
}

TEST(CodeSuggestions, NumberCollisionsCaseInsensitively) {
  // Numbering starts at 2, so the first collision gives MAT2 with collision_index 2; there is no
  // MAT1.
  EXPECT_EQ(suggest_code(QStringLiteral("subject"), QStringLiteral("Matematika"), {QStringLiteral("mat")}),
            (CodeSuggestion{.code = QStringLiteral("MAT2"), .base_code = QStringLiteral("MAT"), .collision_index = 2}));
  EXPECT_EQ(suggest_code(QStringLiteral("subject"), QStringLiteral("Matematika"), {QStringLiteral("MAT"), QStringLiteral("Mat2")})
                .code,
            QStringLiteral("MAT3"));
  // An empty entry among the used codes collides with nothing.
  EXPECT_EQ(suggest_code(QStringLiteral("subject"), QStringLiteral("Matematika"), {QString(), QStringLiteral("FIZ")}).code,
            QStringLiteral("MAT"));
  // The name fills the default limit of 40, so the number replaces the last character instead of
  // making a code of 41.
  const QString long_name = QString(40, u'1');
  const CodeSuggestion cut = suggest_code(QStringLiteral("subject"), long_name, {long_name});
  EXPECT_EQ(cut.code, QString(39, u'1') + u'2');
  // The policy's separator goes between base and number: MAT, X and 2 give MATX2.
  EXPECT_EQ(suggest_code(QStringLiteral("subject"), QStringLiteral("Matematika"), {QStringLiteral("MAT")},
                         code_policy(40, QStringLiteral("X")))
                .code,
            QStringLiteral("MATX2"));
}

TEST(CodeSuggestions, NeverExceedTheMaximumLength) {
  const CodePolicy one = code_policy(1);
  EXPECT_EQ(suggest_code(QStringLiteral("subject"), QStringLiteral("Matematika"), {}, one).code, QStringLiteral("M"));
  // With room for one character the number pushes out the whole base, leaving "2".
  EXPECT_EQ(suggest_code(QStringLiteral("subject"), QStringLiteral("Matematika"), {QStringLiteral("M")}, one).code,
            QStringLiteral("2"));
  // M and 2 to 9 are taken, and 10 would need two characters. Only the length of the result is
  // fixed, not which code comes back.
  QStringList all{QStringLiteral("M")};
  for (int digit = 2; digit <= 9; ++digit) all.append(QString::number(digit));
  EXPECT_EQ(suggest_code(QStringLiteral("subject"), QStringLiteral("Matematika"), all, one).code.size(), 1);
}

TEST(CodeSuggestions, PolicyAndOverrideRefusals) {
  // A bad policy is a programming error and throws std::logic_error, whereas a bad override below
  // throws ValidationError with a message in Hungarian.
  EXPECT_THROW(code_policy(0), std::logic_error);
  EXPECT_THROW(code_policy(40, QStringLiteral("-")), std::logic_error);
  EXPECT_EQ(validate_code_override(QStringLiteral("  9A ")), QStringLiteral("9A"));
  try {
    // One character over the limit of 40.
    validate_code_override(QString(41, u'A'));
    FAIL();
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("A rövid kód legfeljebb 40 karakter lehet."));
  }
  try {
    validate_code_override(QStringLiteral("   "));
    FAIL();
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("Az új adathoz rövid kód kell."));
  }
}

}  // namespace
}  // namespace zorvek
