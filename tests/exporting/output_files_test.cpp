/*
 * Checks the way from a wished file name to a finished file on disk and to opening it. Names are
 * first made safe, then resolve_output_path applies the overwrite policy, and AtomicOutputFile or
 * atomic_output_path writes to a temporary file in the target folder before it takes the final
 * name. Each OutputFiles test works in its own temporary folder and compares the complete list of
 * files left there, so a forgotten temporary file makes it fail. Errors are compared by their
 * message and, where it matters, by their kind.
 */
#include "exporting/atomic_writer.h"
#include "exporting/errors.h"
#include "exporting/filenames.h"
#include "exporting/os_open.h"
#include "persistence/native_path.h"

#include "tests/exporting/output_file_fixture.h"
#include "tests/support/validation_message.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

using testing::output_bytes;
using testing::write_old_output;

// Hidden files are included because the temporary files begin with a dot. Sorting by name gives a
// list that can be compared directly.
QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Returns an empty string when the action succeeds, so a missing error fails the comparison of
// messages. Exceptions of other types pass through to the test. The kind is written only when an
// OutputFileError was caught.
template <class Action>
QString output_failure(Action action, OutputFileError::Kind* kind = nullptr) {
  try {
    action();
  } catch (const OutputFileError& error) {
    if (kind) *kind = error.kind();
    return error.message();
  }
  return {};
}

TEST(SafeFilenameComponent, MakesEveryNameSafeForWindows) {
  struct Case {
    QString given;
    QString safe;
  };
  // A name with nothing left after trimming becomes the fallback word. Reserved device names get
  // an underscore in either case of letters, while COM0 and CONSOLE are not reserved and stay. In
  // the last case the name has 73 characters: the cut to 72 leaves a space and a dot at the end,
  // and these are trimmed too, down to 70.
  const Case cases[] = {
      {"", "revozaz"},
      {"  .. ", "revozaz"},
      {"CON", "_CON"},
      {"con", "_con"},
      {"LPT9", "_LPT9"},
      {"COM0", "COM0"},
      {"CONSOLE", "CONSOLE"},
      {"a/b:c\td", "a_b_c_d"},
      {"két  szó", "két szó"},
      {"9.A osztály – Őszi félév", "9.A osztály – Őszi félév"},
      {"név*?\"<>|", "név______"},
      {".rejtett.", "rejtett"},
      {QString(70, u'x') + QStringLiteral(" .é"), QString(70, u'x')},
  };
  for (const Case& item : cases) EXPECT_EQ(safe_filename_component(item.given), item.safe) << item.given.toStdString();
  // The limit counts characters, not bytes: 72 of these letters take 144 bytes in UTF-8.
  EXPECT_EQ(safe_filename_component(QString(80, u'ő')).size(), 72);
}

TEST(SuggestedOutputName, JoinsTheSafePartsWithTheDate) {
  // The date goes between the second and the third part. The extension is put in lower case and
  // may be given with or without its dot, and an empty part is replaced by the fallback word.
  EXPECT_EQ(suggested_output_name("9. évfolyam", "PDF", "A-B", ".PDF", QDate(2025, 9, 2)),
            "ZORVEK_9. évfolyam_PDF_2025-09-02_A-B.pdf");
  EXPECT_EQ(suggested_output_name("Projekt: ősz", "Tanárok", "", "xlsx", QDate(2025, 9, 2)),
            "ZORVEK_Projekt_ ősz_Tanárok_2025-09-02_revozaz.xlsx");
}

class OutputFiles : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return folder_.filePath(name); }
  QTemporaryDir folder_;
};

TEST_F(OutputFiles, TheOverwritePolicyRefusesReplacesOrNumbersTheTarget) {
  write_old_output(path("tanarok.xlsx"), "old");
  write_old_output(path("tanarok (2).xlsx"), "old");
  // The plain name and number 2 are both taken, so the search ends at 3.
  EXPECT_EQ(resolve_output_path(path("tanarok.xlsx"), OverwritePolicy::Rename), path("tanarok (3).xlsx"));
  EXPECT_EQ(resolve_output_path(path("tanarok.xlsx"), OverwritePolicy::Replace), path("tanarok.xlsx"));
  OutputFileError::Kind kind{};
  EXPECT_EQ(output_failure([&] { resolve_output_path(path("tanarok.xlsx"), OverwritePolicy::Fail); }, &kind),
            "A célfájl már létezik.");
  EXPECT_EQ(kind, OutputFileError::Kind::Exists);
  // The name is made safe before the policy looks for an existing file, so the returned path can
  // differ from the requested one even when nothing is in the way.
  EXPECT_EQ(resolve_output_path(path("CON.xlsx"), OverwritePolicy::Fail), path("_CON.xlsx"));
  // A base name of exactly 150 characters is still kept whole.
  EXPECT_EQ(resolve_output_path(path(QString(150, u'a') + ".xlsx"), OverwritePolicy::Fail),
            path(QString(150, u'a') + ".xlsx"));
  EXPECT_EQ(validation_message([&] { resolve_output_path(folder_.path() + "/..", OverwritePolicy::Fail); }),
            "Érvénytelen célfájlnév.");
}

// Long names are cut to what every file system takes; names that agree up to the cut stay two
// files, and one name gives one file each time.
TEST_F(OutputFiles, LongNamesThatDifferOnlyAfterTheCutStayTwoFiles) {
  const QString plain_start(150, u'a');
  const QString accented_start(100, u'é');  // 200 bytes
  // The two starts reach different limits. With "-hetfo" the plain one has 156 characters, above
  // 150. The accented one has only 106 characters but 206 bytes, above 200.
  for (const QString& start : {plain_start, accented_start}) {
    const QString monday = resolve_output_path(path(start + "-hetfo.pdf"), OverwritePolicy::Replace);
    const QString tuesday = resolve_output_path(path(start + "-kedd.pdf"), OverwritePolicy::Replace);
    EXPECT_NE(monday, tuesday);
    EXPECT_EQ(resolve_output_path(path(start + "-hetfo.pdf"), OverwritePolicy::Replace), monday);
    for (const QString& name : {monday, tuesday}) {
      const QString base = QFileInfo(name).completeBaseName();
      EXPECT_LE(base.size(), 150) << name.toStdString();
      EXPECT_LE(base.toUtf8().size(), 200) << name.toStdString();
      // Only the first 90 characters are required to survive, which leaves room after the cut for
      // whatever tells the two names apart.
      EXPECT_TRUE(base.startsWith(start.left(90))) << name.toStdString();
      EXPECT_TRUE(name.endsWith(u".pdf"));
    }
    // Both are written, neither replacing the other.
    write_old_output(monday, "hétfő");
    write_old_output(tuesday, "kedd");
    EXPECT_EQ(output_bytes(monday), "hétfő");
    EXPECT_EQ(output_bytes(tuesday), "kedd");
  }
}

TEST_F(OutputFiles, AWriterThatFailsHalfwayLeavesTheOldFileWholeAndNoTemporaryBehind) {
  write_old_output(path("tanarok.xlsx"), "the old workbook");
  // The callback checks the name of the temporary file, writes part of the content and then
  // throws. The exception has to reach the caller unchanged, with the temporary file already
  // removed. The process id in the name is what later tells a leftover from a file still being
  // written.
  EXPECT_THROW(atomic_output_path(to_fs_path(path("tanarok.xlsx")),
                                  [](const std::filesystem::path& temporary) {
                                    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\.zvk-%1-[0-9a-f]{16}\\.tmp$")
                                                                       .arg(QCoreApplication::applicationPid()))
                                                    .match(from_fs_path(temporary.filename()))
                                                    .hasMatch())
                                        << temporary;
                                    write_old_output(from_fs_path(temporary), "half a workb");
                                    throw std::runtime_error("halfway");
                                  }),
               std::runtime_error);
  EXPECT_EQ(output_bytes(path("tanarok.xlsx")), "the old workbook");
  EXPECT_EQ(entries(folder_.path()), QStringList({"tanarok.xlsx"}));
}

// The id of a process that ran and has ended.
qint64 ended_process_id() {
  QProcess process;
  process.start(QStringLiteral("true"), {});
  EXPECT_TRUE(process.waitForStarted());
  const qint64 id = process.processId();
  EXPECT_TRUE(process.waitForFinished());
  return id;
}

// A killed output leaves its temporary file behind; the next output into the folder takes
// away what a process that no longer runs left, and nothing else.
TEST_F(OutputFiles, TheNextOutputRemovesOnlyLeftoversWhoseWriterHasEnded) {
  const qint64 ended = ended_process_id();
  // An id above 1 also keeps the dead name different from the live one, which uses process 1.
  ASSERT_GT(ended, 1);
  const QString dead = QStringLiteral(".zvk-%1-0123456789abcdef.tmp").arg(ended);
  const QString live = QStringLiteral(".zvk-1-0123456789abcdef.tmp");  // process 1 runs as long as the system does
  const QString other = QStringLiteral(".orarend.pdf.0123456789abcdef0123456789abcdef.tmp");
  // The "-journal" file stands for a side file of a leftover and must go with it. The name in
  // other follows a different pattern without a process id, so it has to stay.
  for (const QString& name : {dead, dead + "-journal", live, other, QStringLiteral("orarend.pdf")}) write_old_output(path(name), "x");
  atomic_output_path(to_fs_path(path("tanarok.xlsx")),
                     [](const std::filesystem::path& temporary) { write_old_output(from_fs_path(temporary), "new"); });
  EXPECT_EQ(entries(folder_.path()), QStringList({other, live, "orarend.pdf", "tanarok.xlsx"}));
}

TEST_F(OutputFiles, AFinishedWriteReplacesTheTargetAndAnEmptyOneIsRefused) {
  write_old_output(path("tanarok.xlsx"), "old");
  atomic_output_path(to_fs_path(path("tanarok.xlsx")),
                     [](const std::filesystem::path& temporary) { write_old_output(from_fs_path(temporary), "new"); });
  EXPECT_EQ(output_bytes(path("tanarok.xlsx")), "new");
  // An empty result counts as a failure even though the callback returned normally. The target
  // must still hold "new" from the previous write.
  EXPECT_EQ(output_failure([&] {
              atomic_output_path(to_fs_path(path("tanarok.xlsx")),
                                 [](const std::filesystem::path& temporary) { write_old_output(from_fs_path(temporary), ""); });
            }),
            "A kimeneti fájl nem jött létre vagy üres.");
  EXPECT_EQ(output_bytes(path("tanarok.xlsx")), "new");
  EXPECT_EQ(entries(folder_.path()), QStringList({"tanarok.xlsx"}));
  // The expected value is the SHA-256 of the three bytes "new", written as lower-case hex.
  EXPECT_EQ(file_sha256(to_fs_path(path("tanarok.xlsx"))),
            "11507a0e2f5e69d5dfa40a62a1bd7b6ee57e6bcd85c67c9b8431b36fff21c437");
}

TEST_F(OutputFiles, AFileThatAppearsMeanwhileIsNeverReplacedWithoutLeave) {
  AtomicOutputFile output(to_fs_path(path("orarend.xlsx")));
  write_old_output(from_fs_path(output.temporary_path()), "mine");
  write_old_output(path("orarend.xlsx"), "someone else's");
  // With false as the second argument publish() reports a taken name through its return value and
  // keeps the temporary file. That is why the same object can be published again under another
  // name without writing the content twice.
  EXPECT_FALSE(output.publish(to_fs_path(path("orarend.xlsx")), false));
  EXPECT_EQ(output_bytes(path("orarend.xlsx")), "someone else's");
  EXPECT_TRUE(output.publish(to_fs_path(path("orarend (2).xlsx")), false));
  EXPECT_EQ(output_bytes(path("orarend (2).xlsx")), "mine");
  // The output object is still alive here, so the temporary file is gone through the successful
  // publish() and not through the destructor.
  EXPECT_EQ(entries(folder_.path()), QStringList({"orarend (2).xlsx", "orarend.xlsx"}));
}

TEST_F(OutputFiles, AMissingFolderIsRefusedBeforeAnythingIsWritten) {
  bool wrote = false;
  OutputFileError::Kind kind{};
  EXPECT_EQ(output_failure(
                [&] {
                  // The folder is checked before the callback runs, so no work is spent on an
                  // output that has nowhere to go. The missing folder is not created either.
                  atomic_output_path(to_fs_path(path("nincs/orarend.xlsx")),
                                     [&wrote](const std::filesystem::path&) { wrote = true; });
                },
                &kind),
            "A célmappa nem található.");
  EXPECT_EQ(kind, OutputFileError::Kind::NotFound);
  EXPECT_FALSE(wrote);
  EXPECT_FALSE(QDir(path("nincs")).exists());
}

// Takes the place of the system's opener, so the test starts no program. It notes the local path
// of each URL and reports success.
class RecordingOpener : public SystemOpener {
 public:
  bool open_url(const QUrl& url) override {
    opened << url.toLocalFile();
    return true;
  }
  QStringList opened;
};

TEST_F(OutputFiles, OpeningAResultHandsTheRealFileOrItsFolderToTheSystem) {
  write_old_output(path("kész.xlsx"), "x");
  ASSERT_TRUE(QFile::link(path("kész.xlsx"), path("link.xlsx")));
  RecordingOpener opener;
  open_output_file(path("link.xlsx"), opener);
  open_output_folder(path("kész.xlsx"), opener);
  // The link must be resolved to the file it points to. The expected paths are made canonical as
  // well, since the temporary folder may itself be reached through a link.
  EXPECT_EQ(opener.opened, QStringList({QFileInfo(path("kész.xlsx")).canonicalFilePath(),
                                        QFileInfo(folder_.path()).canonicalFilePath()}));

  QFile::remove(path("kész.xlsx"));
  EXPECT_EQ(output_failure([&] { open_output_file(path("kész.xlsx"), opener); }),
            "A létrehozott kimeneti fájl nem található.");
  // A folder in place of a file is refused with the same message. The size check below shows that
  // neither refused call reached the opener.
  EXPECT_EQ(output_failure([&] { open_output_folder(folder_.path(), opener); }),
            "A létrehozott kimeneti fájl nem található.");
  EXPECT_EQ(opener.opened.size(), 2);
}

}  // namespace
}  // namespace zorvek
