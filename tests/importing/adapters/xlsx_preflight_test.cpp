/*
 * Checks what preflight_xlsx admits and which code it refuses with, before a workbook is opened
 * for its contents. Each test starts from one small valid workbook, changes the member list, the
 * policy or the written bytes, and compares the "code: key" text of the refusal. Limits are tested
 * on both sides of their boundary, and some inputs break two rules at once to pin down which check
 * comes first. The last test takes the evidence of an admitted file and shows that later changes
 * to that file are noticed.
 */
#include "importing/adapters/xlsx/xlsx_describe.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <chrono>
#include <filesystem>
#include <functional>

namespace zorvek {
namespace {

using test::ZipMember;

// The baseline has four members. The tests rely on their order: [Content_Types].xml comes first,
// so its local header starts the file, and xl/workbook.xml is second. A fresh copy is built at
// each call, so a test may change its own freely.
std::vector<ZipMember> small_workbook() {
  return test::workbook_members({{.name = QStringLiteral("Tanárok"),
                                  .rows = {test::texts({QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")})},
                                  .dimension = QStringLiteral("A1:B1")}});
}

// The refusal that a call raises, as "code: key"; empty when it raises nothing.
using test::refusal;

// Fixture around a folder of test files. Unless a name is given, each workbook goes to the same
// path and replaces the one before it.
class Preflight : public ::testing::Test {
 protected:
  QString write(const std::vector<ZipMember>& members, const QString& name = QStringLiteral("book.xlsx")) {
    const QString path = files.path(name);
    test::write_zip(path, members);
    return path;
  }
  // Writes and checks in one step, with the default import limits. The policy can be narrowed to
  // reach a boundary without building a large archive.
  QString refusal_of(const std::vector<ZipMember>& members, const XlsxSecurityPolicy& policy = {}) {
    const QString path = write(members);
    return refusal([&] { preflight_xlsx(path, DEFAULT_IMPORT_LIMITS, policy); });
  }
  // Edits the file's bytes in place, as a damaged or tampered copy would have them.
  static void rewrite(const QString& path, const std::function<void(QByteArray&)>& edit) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    edit(bytes);
    // Reading moved the position to the end, so it has to go back before writing. The edit must
    // keep the length: the file is not truncated, and a shorter result would leave old bytes
    // behind it.
    file.seek(0);
    file.write(bytes);
  }
  test::Files files;
};

TEST_F(Preflight, AdmitsAWorkbookWithItsEvidence) {
  // The extension is written in capitals on purpose: it is compared without regard to letter case,
  // and the path in the evidence keeps the spelling.
  const QString path = write(small_workbook(), QStringLiteral("Book.XLSX"));
  const XlsxFileEvidence evidence = preflight_xlsx(path);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_EQ(evidence.size_bytes, bytes.size());
  EXPECT_EQ(evidence.sha256, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
  EXPECT_EQ(evidence.entry_count, 4);
  EXPECT_TRUE(evidence.path.endsWith(QStringLiteral("Book.XLSX")));
  qint64 total = 0;
  // The total counts the members' sizes before compression, so it differs from size_bytes, the
  // length of the archive on disk.
  for (const ZipMember& member : small_workbook()) total += member.data.size();
  EXPECT_EQ(evidence.total_uncompressed_bytes, total);
  EXPECT_NO_THROW(verify_file_evidence(evidence));
  // Every member is decompressed for its checksum, and a request to stop is heeded meanwhile.
  int asked = 0;
  // The callback agrees to stop at its second call. A final count of 2 shows both that it is asked
  // repeatedly and that nothing more is asked once it has said yes.
  EXPECT_THROW(preflight_xlsx(path, DEFAULT_IMPORT_LIMITS, {}, [&] { return ++asked == 2; }), ImportCancelledError);
  EXPECT_EQ(asked, 2);
}

TEST_F(Preflight, RefusesOtherExtensionsMissingFilesAndNonArchives) {
  // The content is the valid baseline, so the name alone causes this refusal.
  const QString macro = files.path(QStringLiteral("f.xlsm"));
  test::write_zip(macro, small_workbook());
  EXPECT_EQ(refusal([&] { preflight_xlsx(macro); }), QStringLiteral("unsupported_extension: import.xlsx.extension_only"));
  // Nothing at the path is a wrong path; something there that cannot be read is no workbook.
  EXPECT_EQ(refusal([&] { preflight_xlsx(files.path(QStringLiteral("missing.xlsx"))); }),
            QStringLiteral("file_not_found: import.xlsx.file_not_found"));
  // A folder exists at its path but can't be read as a file, so it gets a different code from the
  // missing file above.
  ASSERT_TRUE(QDir(files.path(QString())).mkdir(QStringLiteral("folder.xlsx")));
  EXPECT_EQ(refusal([&] { preflight_xlsx(files.path(QStringLiteral("folder.xlsx"))); }),
            QStringLiteral("invalid_zip: import.xlsx.not_readable"));
  QFile text(files.path(QStringLiteral("text.xlsx")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("name;code\n");
  // Closing flushes the text to disk; the preflight opens the path on its own and would otherwise
  // find an empty file.
  text.close();
  EXPECT_EQ(refusal([&] { preflight_xlsx(text.fileName()); }), QStringLiteral("invalid_zip: import.xlsx.invalid_signature"));
}

TEST_F(Preflight, AdmitsAFileOfExactlyTheSizeLimit) {
  const QString path = write(small_workbook());
  ImportLimits limits;
  // The limit is set from the file as written, because the compressed size isn't known beforehand.
  // It is inclusive: a file of that size passes, and with the limit one byte lower the same file
  // is refused.
  limits.max_artifact_bytes = QFileInfo(path).size();
  EXPECT_EQ(refusal([&] { preflight_xlsx(path, limits); }), QString());
  limits.max_artifact_bytes -= 1;
  EXPECT_EQ(refusal([&] { preflight_xlsx(path, limits); }), QStringLiteral("artifact_too_large: import.xlsx.artifact_too_large"));
}

TEST_F(Preflight, CountsArchiveEntriesUpTo2048) {
  std::vector<ZipMember> members = small_workbook();
  // Four members are there already, so this adds 2044, named f4.bin to f2047.bin. Taking the
  // number from the current size keeps the names distinct, which matters since duplicates are
  // refused with another code.
  while (members.size() < 2048) {
    members.push_back({.name = "xl/media/f" + std::to_string(members.size()) + ".bin", .data = QByteArray("x")});
  }
  EXPECT_EQ(refusal_of(members), QString());
  // This is member 2049, one past the default policy's limit.
  members.push_back({.name = "xl/media/last.bin", .data = QByteArray("x")});
  EXPECT_EQ(refusal_of(members), QStringLiteral("zip_entry_limit_exceeded: import.xlsx.entry_limit_exceeded"));
}

TEST_F(Preflight, LooksForTheWorkbookPartsBeforeTheEntryNames) {
  std::vector<ZipMember> members = small_workbook();
  // Both rules are now broken: a required part is gone and a name climbs out of the folder. The
  // code that comes back tells which check runs first.
  members.erase(members.begin() + 1);  // xl/workbook.xml
  members.push_back({.name = "../evil.xml", .data = QByteArray("<a/>")});
  EXPECT_EQ(refusal_of(members), QStringLiteral("invalid_zip: import.xlsx.structure_missing"));
}

TEST_F(Preflight, RefusesNamesThatCouldLeaveAFolder) {
  struct Case {
    std::string name;
    bool safe;
  };
  // What counts is ".." as a whole path segment, not two dots somewhere: "xl/.." is refused while
  // "..data/x.xml" and "xl/a..b/x.xml" pass. Backslashes, a leading slash and a drive letter, with
  // or without a slash after it, are refused too.
  const Case cases[] = {{"../x.xml", false},      {"xl\\worksheets\\s.xml", false}, {"/etc/x.xml", false},
                        {"C:/x.xml", false},      {"c:x.xml", false},               {"xl/../../x.xml", false},
                        {"xl/..", false},         {"..data/x.xml", true},           {"xl/a..b/x.xml", true}};
  for (const Case& c : cases) {
    std::vector<ZipMember> members = small_workbook();
    members.push_back({.name = c.name, .data = QByteArray("<a/>")});
    EXPECT_EQ(refusal_of(members), c.safe ? QString() : QStringLiteral("zip_path_traversal: import.xlsx.unsafe_archive_path"))
        << c.name;
  }
}

TEST_F(Preflight, RefusesHostileMembersWithTheirOwnCodes) {
  const QByteArray data(1000, 'a');
  // Kept apart from the data so that the raw members below can carry sound deflate output under a
  // false size or checksum.
  const QByteArray packed = test::deflated(data);
  struct Case {
    const char* title;
    ZipMember member;
    const char* expected;
  };
  // The two oversized entries would also break the ratio limit of 200, so their code shows that
  // the size of a single entry is tested first. 10,000,000,000 does not fit 32 bits either. For
  // the mismatch, flipping the lowest bit guarantees a checksum other than the true one. For the
  // short member the checksum is right and the length wrong: 1000 bytes come out where 1500 are
  // declared.
  const Case cases[] = {
      {"encrypted", {.name = "xl/secret.bin", .data = data, .flags = 1}, "zip_encrypted: import.xlsx.encrypted_archive"},
      {"declared 64 MiB and one byte",
       {.name = "xl/big.bin", .data = packed, .mode = ZipMember::Mode::Raw, .declared_crc = 0,
        .declared_size = 67'108'865},
       "zip_entry_too_large: import.xlsx.entry_too_large"},
      {"declared 10 GB",
       {.name = "xl/huge.bin", .data = packed, .mode = ZipMember::Mode::Raw, .declared_crc = 0,
        .declared_size = 10'000'000'000ull},
       "zip_entry_too_large: import.xlsx.entry_too_large"},
      {"macro project", {.name = "xl/vbaProject.bin", .data = data}, "macro_unsupported: import.xlsx.macro_content"},
      {"macro module", {.name = "xl/module.VBA", .data = data}, "macro_unsupported: import.xlsx.macro_content"},
      {"external link part",
       {.name = "xl/externalLinks/externalLink1.xml", .data = QByteArray("<externalLink/>")},
       "external_link_unsupported: import.xlsx.external_links"},
      {"hyperlink relationship",
       {.name = "xl/worksheets/_rels/sheet1.xml.rels",
        .data = QByteArray("<Relationships><Relationship Id=\"rId1\" Target=\"https://example.org\" "
                           "TargetMode=\"External\"/></Relationships>")},
       "external_link_unsupported: import.xlsx.external_relationship"},
      {"single-quoted target mode",
       {.name = "xl/x.rels", .data = QByteArray("<Relationship TargetMode='External'/>")},
       "external_link_unsupported: import.xlsx.external_relationship"},
      {"macro content type",
       {.name = "xl/extra.xml", .data = QByteArray("<Override ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.main+xml\"/>")},
       "macro_unsupported: import.xlsx.macro_content_type"},
      {"billion laughs",
       {.name = "xl/laughs.xml",
        .data = QByteArray("<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol \"lol\"><!ENTITY lol2 "
                           "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">]><lolz>&lol2;</lolz>")},
       "xml_dtd_unsupported: import.xlsx.dtd_or_entity"},
      {"checksum mismatch",
       {.name = "xl/data.bin", .data = packed, .mode = ZipMember::Mode::Raw, .declared_crc = test::crc_of(data) ^ 1u,
        .declared_size = 1000},
       "invalid_zip: import.xlsx.corrupt_archive"},
      {"data shorter than declared",
       {.name = "xl/short.bin", .data = packed, .mode = ZipMember::Mode::Raw, .declared_crc = test::crc_of(data),
        .declared_size = 1500},
       "invalid_zip: import.xlsx.invalid_or_corrupt"},
  };
  for (const Case& c : cases) {
    // Starting from a fresh workbook gives each archive just one offending member, so the code can
    // be traced to it.
    std::vector<ZipMember> members = small_workbook();
    members.push_back(c.member);
    EXPECT_EQ(refusal_of(members), QString::fromLatin1(c.expected)) << c.title;
  }
}

TEST_F(Preflight, BoundsTheCompressionRatioAtExactly200) {
  // The ratio is the declared size over these 1000 packed bytes: 200,000 gives exactly 200 and is
  // allowed, 200,001 gives 200.001 and is not.
  const QByteArray compressed(1000, 'z');
  std::vector<ZipMember> members = small_workbook();
  // At a ratio of exactly 200 the member passes the ratio test and is then found corrupt; one
  // byte more is refused for its ratio before anything is decompressed.
  members.push_back({.name = "xl/ratio.bin", .data = compressed, .mode = ZipMember::Mode::Raw, .declared_size = 200'000});
  EXPECT_EQ(refusal_of(members), QStringLiteral("invalid_zip: import.xlsx.invalid_or_corrupt"));
  members.back().declared_size = 200'001;
  EXPECT_EQ(refusal_of(members), QStringLiteral("zip_ratio_limit_exceeded: import.xlsx.compression_ratio_limit"));
}

TEST_F(Preflight, BoundsTheTotalOfDeclaredSizes) {
  XlsxSecurityPolicy policy;
  qint64 total = 0;
  for (const ZipMember& member : small_workbook()) total += member.data.size();
  // The bound is inclusive too: a total equal to it passes, and one byte less room refuses the
  // same members.
  policy.max_total_uncompressed_bytes = total;
  EXPECT_EQ(refusal_of(small_workbook(), policy), QString());
  policy.max_total_uncompressed_bytes = total - 1;
  EXPECT_EQ(refusal_of(small_workbook(), policy), QStringLiteral("zip_size_limit_exceeded: import.xlsx.uncompressed_size_limit"));
  // A limit of zero is treated as a programming error, a std::logic_error, and not as a refusal of
  // the user's file.
  EXPECT_THROW(checked_policy({.max_archive_entries = 0}), std::logic_error);
}

TEST_F(Preflight, ScansOnlyTheStartOfEachXmlPart) {
  std::vector<ZipMember> members = small_workbook();
  // The comment of 71,680 bytes pushes the DOCTYPE behind the part that is scanned. It has to be
  // incompressible, or the member could be refused for its ratio before the scan has a say.
  members.push_back({.name = "xl/late.xml", .data = "<!--" + test::incompressible(70 * 1024) + "--><!DOCTYPE x>"});
  EXPECT_EQ(refusal_of(members), QString());
}

TEST_F(Preflight, RefusesALocalHeaderThatDisagreesWithTheDirectory) {
  const QString path = write(small_workbook());
  rewrite(path, [](QByteArray& bytes) {
    // The first local header is [Content_Types].xml; claim a larger uncompressed size in it.
    const quint32 declared = static_cast<quint8>(bytes[22]) | (static_cast<quint8>(bytes[23]) << 8);
    const quint32 larger = declared + 4096;
    bytes[22] = static_cast<char>(larger & 0xFF);
    bytes[23] = static_cast<char>((larger >> 8) & 0xFF);
  });
  EXPECT_EQ(refusal([&] { preflight_xlsx(path); }), QStringLiteral("invalid_zip: import.xlsx.invalid_or_corrupt"));
}

TEST_F(Preflight, RefusesALocalHeaderThatNamesAnotherMember) {
  // The directory says "[Content_Types].xml"; the local header, read by tools that stream an
  // archive from its start, says "[Content_Types].xmm".
  const QString path = write(small_workbook());
  rewrite(path, [](QByteArray& bytes) {
    // The name follows the 30 fixed bytes of the header and is 19 characters long, so its last
    // letter is at 30 + 18 = 48. The check makes sure that the edit hits this letter and not some
    // other field.
    ASSERT_EQ(bytes.mid(30, 19), QByteArray("[Content_Types].xml"));
    bytes[48] = 'm';
  });
  EXPECT_EQ(refusal([&] { preflight_xlsx(path); }), QStringLiteral("invalid_zip: import.xlsx.invalid_or_corrupt"));
}

TEST_F(Preflight, RefusesATruncatedArchive) {
  const QString path = write(small_workbook());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  // A ZIP directory is at the end of the file, so half the length loses it while the signature at
  // the start remains. That is why the code differs from the one for a plain text file.
  file.resize(file.size() / 2);
  file.close();
  EXPECT_EQ(refusal([&] { preflight_xlsx(path); }), QStringLiteral("invalid_zip: import.xlsx.invalid_or_corrupt"));
}

TEST_F(Preflight, StopsADeflateBombAtItsDeclaredSizeWithBoundedMemory) {
  // Half a GiB of zeros packed into about half a MiB, declared as 32 MiB with the checksum of the whole:
  // the ratio passes, decompression stops at the declared size, the checksum differs.
  const auto [packed, crc] = test::deflated_zeros(512LL * 1024 * 1024);
  std::vector<ZipMember> members = small_workbook();
  // 32 MiB stays under the 64 MiB allowed for one entry and is roughly 64 times the packed size,
  // well under 200. The declared figures therefore raise no objection, and decompression has to
  // start.
  members.push_back({.name = "xl/bomb.bin", .data = packed, .mode = ZipMember::Mode::Raw, .declared_crc = crc,
                     .declared_size = 32ull * 1024 * 1024});
  const QString path = write(members);
  EXPECT_EQ(refusal([&] { preflight_xlsx(path); }), QStringLiteral("invalid_zip: import.xlsx.corrupt_archive"));
#ifndef __SANITIZE_ADDRESS__
  // The sanitized build counts its shadow memory and quarantine in the peak as well.
  EXPECT_LT(test::peak_resident_bytes(), 100LL * 1024 * 1024);
#endif
}

TEST_F(Preflight, EvidenceNoticesEveryChangeOfTheFile) {
  const QString path = write(small_workbook());
  const XlsxFileEvidence evidence = preflight_xlsx(path);
  const auto fs_path = std::filesystem::path(path.toStdString());
  const auto original_time = std::filesystem::last_write_time(fs_path);
  // The bytes are untouched here; a different modification time is enough for the evidence to be
  // rejected.
  std::filesystem::last_write_time(fs_path, original_time + std::chrono::seconds(5));
  EXPECT_EQ(refusal([&] { describe_xlsx_workbook(evidence); }), QStringLiteral("workbook_changed: import.xlsx.file_changed"));
  // Same size and time, other bytes.
  rewrite(path, [](QByteArray& bytes) { bytes[bytes.size() - 3] = static_cast<char>(bytes[bytes.size() - 3] ^ 0x20); });
  // Rewriting sets a new modification time, so the old one is put back afterwards. In the opposite
  // order the time would give the change away, and the hash would not be what is tested.
  std::filesystem::last_write_time(fs_path, original_time);
  EXPECT_EQ(refusal([&] { verify_file_evidence(evidence); }), QStringLiteral("workbook_changed: import.xlsx.hash_changed"));
  std::filesystem::remove(fs_path);
  EXPECT_EQ(refusal([&] { verify_file_evidence(evidence); }), QStringLiteral("workbook_changed: import.xlsx.file_missing"));
}

}  // namespace
}  // namespace zorvek
