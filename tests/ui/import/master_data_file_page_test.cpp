/*
 * Checks the file page of the import and its two text helpers, unsupported_fields_notice and
 * grouped_byte_count. The session tests hand rows to ReviewWorkbooks, which writes a real workbook
 * and opens a session on it, and the page is then built from that session. The session is declared
 * before the page, so it is destroyed after it. The byte count test needs neither.
 */
#include "ui/import/master_data_file_page.h"

#include "tests/importing/project_fixture.h"
#include "tests/ui/import/master_data_review_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/cards.h"

#include <QFormLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// The notice is compared as a whole, head, labels and tail, so a changed space or full stop fails
// too.
const QString NOTICE_HEAD = s("A fájl támogatott, de a jelenlegi projektséma nem tárolja automatikusan ezeket a mezőket: ");
const QString NOTICE_TAIL = s(". Ezek az értékek nem kerülnek csendben a projektbe.");

// A column alone gives no notice; at least one of its cells must be filled. The second case fills
// the two fields in different rows and puts the practical column first, yet the category is still
// named first, so the labels do not follow the column order. The teachers' case has a filled
// category and still expects no notice.
TEST(MasterDataFileNotice, NamesOnlyTheFilledUnstoredFieldsOfSubjectsAndRooms) {
  const ProjectAggregate project = test::school_project();
  test::ReviewWorkbooks files;
  const struct {
    const char* sheet;
    std::vector<QStringList> rows;
    const MasterDataSourceContract* contract;
    const char* labels;  // empty: no notice
  } cases[] = {
      {"Tantárgyak",
       {{s("Tantárgy neve"), s("Tantárgy kategóriája"), s("Gyakorlati tárgy")}, {s("Matematika"), s("Közismereti"), {}}},
       &SUBJECTS_V1,
       "tantárgykategória"},
      {"Tantárgyak",
       {{s("Tantárgy neve"), s("Gyakorlati tárgy"), s("Tantárgy kategóriája")},
        {s("Matematika"), {}, s("Közismereti")},
        {s("Fizika"), s("Igen"), {}}},
       &SUBJECTS_V1,
       "tantárgykategória, gyakorlati tárgy jelölése"},
      {"Tantárgyak", {{s("Tantárgy neve"), s("Tantárgy kategóriája")}, {s("Matematika"), {}}}, &SUBJECTS_V1, ""},
      {"Tanárok",
       {{s("Tanár neve"), s("Oktatási azonosító"), s("Kategória")}, {s("Kovács Anna"), s("7000000001"), s("Tanár")}},
       &TEACHERS_V1,
       ""},
  };
  for (const auto& c : cases) {
    const auto session = files.review(s(c.sheet), c.rows, project, *c.contract);
    const QString labels = s(c.labels);
    const QString expected = labels.isEmpty() ? QString() : NOTICE_HEAD + labels + NOTICE_TAIL;
    EXPECT_EQ(unsupported_fields_notice(*session), expected) << c.labels;
    const MasterDataFilePage page(*session);
    EXPECT_EQ(page.has_unsupported_fields(), !labels.isEmpty()) << c.labels;
  }
}

TEST(MasterDataFileNotice, GroupsByteCountsByThreeWithCommas) {
  // The values sit around the grouping edges: 999 gets no comma, 1000 gets its first, and 123456
  // fills two whole groups without a leading comma.
  const struct {
    qint64 bytes;
    const char* text;
  } cases[] = {{0, "0 bájt"}, {999, "999 bájt"}, {1000, "1,000 bájt"}, {1234567, "1,234,567 bájt"}, {123456, "123,456 bájt"}};
  for (const auto& c : cases) EXPECT_EQ(grouped_byte_count(c.bytes), s(c.text)) << c.bytes;
}

TEST(MasterDataFilePageTest, ShowsTheCheckedFileWithItsContract) {
  const ProjectAggregate project = test::school_project();
  test::ReviewWorkbooks files;
  const auto session = files.review(s("Tanárok"), {{s("Tanár neve"), s("Oktatási azonosító")}, {s("Kovács Anna"), s("7000000001")}},
                                    project, TEACHERS_V1);
  MasterDataFilePage page(*session);
  auto* form = qobject_cast<QFormLayout*>(page.file_details_card->layout());
  ASSERT_NE(form, nullptr);
  // Asserted before the values are read, because the lambda below uses the item and label of a row
  // without a null check.
  ASSERT_EQ(form->rowCount(), 5);
  const auto value = [&](int row) {
    return qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget())->text();
  };
  EXPECT_EQ(value(0), s("import.xlsx"));
  EXPECT_EQ(value(1), s(".xlsx"));
  EXPECT_EQ(value(2), grouped_byte_count(session->inspection().evidence.size_bytes));
  EXPECT_EQ(value(3), session->inspection().evidence.sha256.left(16) + s("…"));
  // Sixteen characters of the hash and the ellipsis, which is one character, make 17.
  EXPECT_EQ(value(3).size(), 17);
  EXPECT_EQ(value(4), s("Tanárok / 1"));
  EXPECT_EQ(page.file_page_title->text(), s("1. Fájl és ellenőrzés"));
}

}  // namespace
}  // namespace zorvek
