#include "importing/adapters/clipboard/clipboard_table.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;
using test::argument_refusal;

ImportLimits small_limits() {
  ImportLimits limits;
  limits.max_row_count = 3;
  limits.max_column_count = 4;
  limits.max_cell_count = 7;
  limits.max_text_length = 5;
  limits.max_artifact_bytes = 64;
  return limits;
}

TEST(ClipboardTable, EmptyPastesAreRefusedAsEmpty) {
  for (const QString& text : {u""_s, u"  \n \n\n"_s, u"\t\t\n\t"_s, u"\uFEFF\r\n"_s}) {
    EXPECT_EQ(argument_refusal([&] { parse_tabular_clipboard(text); }), u"clipboard_empty"_s) << text.toStdString();
  }
}

TEST(ClipboardTable, LineEndsAndByteOrderMarkDoNotChangeTheRows) {
  const ClipboardRows plain = parse_tabular_clipboard(u"Név\tMunkakör\nKiss Anna\tTanár\n\nNagy Béla\t\n"_s);
  EXPECT_EQ(parse_tabular_clipboard(u"\uFEFFNév\tMunkakör\r\nKiss Anna\tTanár\r\n\r\nNagy Béla\t\r\n"_s), plain);
  EXPECT_EQ(parse_tabular_clipboard(u"Név\tMunkakör\rKiss Anna\tTanár\r\rNagy Béla\t"_s), plain);
  // Rows keep their own lengths, the trailing empty value included; the blank line is gone.
  const ClipboardRows expected{{u"Név"_s, u"Munkakör"_s}, {u"Kiss Anna"_s, u"Tanár"_s}, {u"Nagy Béla"_s, u""_s}};
  EXPECT_EQ(plain, expected);
}

TEST(ClipboardTable, QuotingFollowsTheSpreadsheetDialect) {
  struct Case {
    QString text;
    QStringList row;
  };
  const Case cases[] = {
      {u"\"a\tb\nc\"\tx"_s, {u"a b c"_s, u"x"_s}},           // tab and line feed inside become blanks
      {u"\"say \"\"hi\"\"\"\ty"_s, {u"say \"hi\""_s, u"y"_s}},  // doubled quotes stand for one
      {u"\"ab\"cd\tz"_s, {u"abcd"_s, u"z"_s}},                // text after the closing quote is kept
      {u"a\"b\"\tz"_s, {u"a\"b\""_s, u"z"_s}},                // a quote inside a value is ordinary
      {u"  \"q\"\tz"_s, {u"\"q\""_s, u"z"_s}},                // blanks before a quote: not quoted
      {u"\"open\tto the end"_s, {u"open to the end"_s}},      // an open quote runs to the end
      {u"  Kiss   Anna \t x "_s, {u"Kiss Anna"_s, u"x"_s}},    // display form: runs of blanks, trimmed
  };
  for (const Case& item : cases) {
    const ClipboardRows rows = parse_tabular_clipboard(item.text);
    ASSERT_EQ(rows.size(), 1u) << item.text.toStdString();
    EXPECT_EQ(rows.front(), item.row) << item.text.toStdString();
  }
}

TEST(ClipboardTable, LimitsAreCheckedInTheirOrderAtTheirBounds) {
  struct Case {
    QString text;
    QString code;  // empty: accepted
  };
  const Case cases[] = {
      {u"a\tb\tc\td"_s, u""_s},
      {u"a\tb\tc\td\te"_s, u"column_limit_exceeded"_s},
      {u"\t\t\t\t\t\t\nx"_s, u""_s},  // a blank row of many tabs counts toward nothing
      {u"abcde"_s, u""_s},
      {u"abcdef"_s, u"text_too_long"_s},
      {u"a    b"_s, u""_s},  // the display form "a b" is what is measured
      {u"a\nb\n\n\n\nc"_s, u""_s},
      {u"a\nb\nc\nd"_s, u"row_limit_exceeded"_s},
      {u"a\tb\tc\nd\te\tf\ng"_s, u""_s},
      {u"a\tb\tc\nd\te\tf\ng\th"_s, u"cell_limit_exceeded"_s},
      // The column check comes before the length check within one row.
      {u"abcdefgh\tb\tc\td\te"_s, u"column_limit_exceeded"_s},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(argument_refusal([&] { parse_tabular_clipboard(item.text, small_limits()); }), item.code)
        << item.text.toStdString();
  }
}

TEST(ClipboardTable, DefaultLimitsHoldAtTheirExactBounds) {
  QStringList wide;
  for (int index = 0; index < 512; ++index) wide.append(u"x"_s);
  EXPECT_EQ(parse_tabular_clipboard(wide.join(u'\t')).front().size(), 512);
  wide.append(u"x"_s);
  EXPECT_EQ(argument_refusal([&] { parse_tabular_clipboard(wide.join(u'\t')); }), u"column_limit_exceeded"_s);

  EXPECT_EQ(parse_tabular_clipboard(QString(10'000, u'a')).front().front().size(), 10'000);
  EXPECT_EQ(argument_refusal([&] { parse_tabular_clipboard(QString(10'001, u'a')); }), u"text_too_long"_s);

  QString rows;
  for (int index = 0; index < 250'000; ++index) rows += (index % 1000 == 0) ? u"n\n\n"_s : u"n\n"_s;
  EXPECT_EQ(parse_tabular_clipboard(rows).size(), 250'000u);
  EXPECT_EQ(argument_refusal([&] { parse_tabular_clipboard(rows + u"n"_s); }), u"row_limit_exceeded"_s);
}

// A NUL would cut the value where the workbook is written, a lone surrogate would become "?"
// and U+FFFE would break the workbook's XML: each is refused with its place, blank lines
// counted, and nothing of the value.
TEST(ClipboardTable, AValueThatNoProjectStoresIsRefusedWithItsCell) {
  const struct {
    const char* title;
    QString text;
    int row;
    int column;
  } cases[] = {
      {"NUL", u"Név\tMunkakör\nNagy"_s + QChar(u'\0') + u"Anna\ttanár"_s, 2, 1},
      {"lone surrogate", u"Kiss Anna\n\nNagy Béla\tx"_s + QChar(0xD800), 3, 2},
      {"noncharacter", u"a\tb\tc"_s + QChar(0xFFFE), 1, 3},
      {"noncharacter in a quoted value", u"\"x\ny"_s + QChar(0xFDD0) + u"\""_s, 1, 1},
  };
  for (const auto& c : cases) {
    try {
      parse_tabular_clipboard(c.text);
      ADD_FAILURE() << c.title << " was accepted";
    } catch (const ClipboardCellRefused& refused) {
      EXPECT_EQ(refused.code(), u"text_not_storable"_s) << c.title;
      EXPECT_EQ(refused.row(), c.row) << c.title;
      EXPECT_EQ(refused.column(), c.column) << c.title;
      EXPECT_EQ(refused.user_message(),
                u"A vágólap %1. sorának %2. cellájában olyan karakter áll, amelyet a program nem tud tárolni. "
                u"Javítsd a cellát, majd másold újra."_s.arg(c.row).arg(c.column))
          << c.title;
    }
  }
  // A whole pair outside the basic plane is a character like any other.
  EXPECT_EQ(parse_tabular_clipboard(QString::fromUtf8("Kiss \U0001F600")).front().front(), QString::fromUtf8("Kiss \U0001F600"));
}

TEST(ClipboardTable, TextAboveTheArtifactLimitIsRefusedBeforeParsing) {
  // 32 two-byte letters are 64 bytes in UTF-8 and pass; one more byte is refused, whatever
  // the rows would have been.
  ImportLimits limits;
  limits.max_artifact_bytes = 64;
  const QString at_limit(32, u'é');
  EXPECT_EQ(parse_tabular_clipboard(at_limit, limits).size(), 1u);
  EXPECT_EQ(argument_refusal([&] { parse_tabular_clipboard(at_limit + u"\n"_s, limits); }), u"cell_limit_exceeded"_s);
  // Blank text of that size would otherwise be "clipboard_empty": the size comes first.
  EXPECT_EQ(argument_refusal([&] { parse_tabular_clipboard(QString(65, u'\n'), limits); }), u"cell_limit_exceeded"_s);
  // Characters outside the basic plane take four bytes for their two UTF-16 units.
  QString emoji;
  for (int index = 0; index < 16; ++index) emoji += QString::fromUcs4(U"\U0001F600", 1);
  EXPECT_EQ(parse_tabular_clipboard(emoji, limits).size(), 1u);
  EXPECT_EQ(argument_refusal([&] { parse_tabular_clipboard(emoji + u"x"_s, limits); }), u"cell_limit_exceeded"_s);
}

TEST(ClipboardTable, HeaderRowIsOneNamingAnyColumnTitleOfTheContract) {
  EXPECT_TRUE(is_clipboard_header_row({u"x"_s, u"  munkakör "_s}, TEACHERS_V1));
  EXPECT_TRUE(is_clipboard_header_row({u"TANAR NEVE"_s}, TEACHERS_V1));
  EXPECT_FALSE(is_clipboard_header_row({u"Kiss Anna"_s, u""_s}, TEACHERS_V1));
  EXPECT_FALSE(is_clipboard_header_row({u"Helyiség kódja"_s}, TEACHERS_V1));
  EXPECT_TRUE(is_clipboard_header_row({u"Helyiség kódja"_s}, ROOMS_V1));
}

TEST(ClipboardTable, SerialisedRowsParseBackToTheSameValues) {
  const ClipboardRows rows{{u"Név"_s, u"Megjegyzés"_s},
                           {u"Kiss \"Tündi\" Anna"_s, u""_s},
                           {u"\"idézet\""_s},
                           {u"a\tb"_s, u"sor\ntörés"_s, u"x"_s}};
  const QString text = tabular_clipboard_text(rows);
  EXPECT_FALSE(text.endsWith(u'\n'));
  const ClipboardRows back = parse_tabular_clipboard(text);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[0], rows[0]);
  EXPECT_EQ(back[1], rows[1]);
  EXPECT_EQ(back[2], rows[2]);
  // Tabs and line breaks inside a value are blanks once parsed, as in any paste.
  EXPECT_EQ(back[3], (QStringList{u"a b"_s, u"sor törés"_s, u"x"_s}));
}

}  // namespace
}  // namespace zorvek
