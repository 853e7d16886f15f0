#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/import_errors.h"
#include "importing/sources/kreta_master_data/master_data_parser.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace zorvek {
namespace {

// Every damaged part must end in a coded refusal or a description, never in a crash or an
// uncoded failure: the parts are written afresh, so their checksums are right and only the
// reader stands between the damage and the import.
TEST(DamagedWorkbooks, EndInACodedRefusalOrADescription) {
  test::Files files;
  const std::vector<test::ZipMember> intact = test::workbook_members(
      {{.name = QStringLiteral("Tanárok"),
        .rows = {test::texts({QStringLiteral("Tanár neve"), QStringLiteral("Munkakör")}),
                 {test::text(QStringLiteral("Kiss Anna")), test::number(QStringLiteral("12.5"))},
                 {test::formula(QStringLiteral("A1")), test::text(QStringLiteral("tanár"))}},
        .dimension = QStringLiteral("A1:B3")}});
  std::mt19937 random(20260901);
  const QByteArray alphabet("<>&\"'=/ :x1rcvtsf!?;#\x01\xff");
  int described = 0;
  int refused = 0;
  for (std::size_t part = 1; part < intact.size(); ++part) {
    const QByteArray original = intact[part].data;
    for (int attempt = 0; attempt < 60; ++attempt) {
      std::vector<test::ZipMember> members = intact;
      QByteArray& damaged = members[part].data;
      if (attempt % 3 == 0) {
        damaged.truncate(static_cast<qsizetype>(random() % static_cast<unsigned>(original.size())));
      } else {
        for (int flips = 0; flips < 1 + attempt % 5; ++flips) {
          damaged[static_cast<qsizetype>(random() % static_cast<unsigned>(damaged.size()))] =
              alphabet[static_cast<qsizetype>(random() % static_cast<unsigned>(alphabet.size()))];
        }
      }
      const QString path = files.path(QStringLiteral("damaged_%1_%2.xlsx").arg(part).arg(attempt));
      test::write_zip(path, members);
      try {
        const XlsxFileEvidence evidence = preflight_xlsx(path);
        describe_xlsx_workbook(evidence);
        parse_master_data(evidence, TEACHERS_V1);
        ++described;
      } catch (const ImportCoreError&) {
        ++refused;
      } catch (const ImportStructureError&) {
        ++refused;
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(described + refused, 0);
}

}  // namespace
}  // namespace zorvek
