// Outputs whose write the disk or the permissions refuse: a full disk and a folder that takes
// no file are named as what they are, in Hungarian, and an old file at the target stays.
#include "exporting/errors.h"
#include "exporting/excel/human_timetable.h"
#include "exporting/excel/kreta_timetable.h"
#include "exporting/excel/workbook_writer.h"
#include "exporting/rendering/pdf_writer.h"
#include "persistence/atomic_file.h"
#include "persistence/native_path.h"
#include "tests/exporting/output_file_fixture.h"
#include "tests/exporting/snapshot_fixture.h"
#include "tests/persistence/full_disk.h"
#include "tests/support/refusal_message.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <system_error>

namespace zorvek {
namespace {

using namespace zorvek::testing;

// Builds the full Hungarian text expected when space runs out, with the folder in place of %1. The
// tests compare whole messages, so a new wording in the exporters has to be repeated here. Callers
// pass the folder of the target, never the file itself.
QString disk_full(const QString& folder) {
  return QStringLiteral(
             "A(z) „%1” mappában nincs több szabad hely, ezért a ZORVEK semmit sem változtatott. Szabadíts fel helyet, "
             "vagy válassz másik mappát.")
      .arg(folder);
}

QString message_of(const std::function<void()>& action) {
  return refusal_message<ZorvekError>(action, QStringLiteral("(no error)"));
}

// Both cards are placed, on different days and in different lessons, so every output has something
// to write and nothing but the file system stands in its way.
ExportSnapshot school() {
  ExportSnapshot snapshot = small_school();
  add(snapshot, card("c1", {.weekly_weight_half_units = 2}), "d1", "l1");
  add(snapshot, card("c2", {.subject_id = "sub2", .teacher_id = "t2"}), "d2", "l2");
  return snapshot;
}

// Chooses the branch of write() in the fixture. The switch there has no default, so a new value
// needs its own case, or the test would write nothing.
enum class Output { Kreta, Readable, Pdf };

// One parameter of the suite. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores. The file name is relative to the fixture's folder.
struct OutputCase {
  const char* name;
  Output output;
  const char* file_name;
};

// GoogleTest finds this by argument-dependent lookup and uses it for the parameter in its reports;
// without it the struct would be shown as raw bytes.
void PrintTo(const OutputCase& c, std::ostream* out) { *out << c.name << " (" << c.file_name << ')'; }

// The disk is full when the finished output is forced to it.
class FullAtTheSync final : public FileOperations {
 public:
  // Throws for whichever file is passed, before anything is forced to the disk. The other
  // operations stay those of the base class, so the output has really been written when the
  // refusal comes.
  void sync(const std::filesystem::path& file) override {
    throw std::filesystem::filesystem_error("fsync", file, std::make_error_code(std::errc::no_space_on_device));
  }
};

// Every byte the drawing writes meets a full disk: the output goes to /dev/full.
class FullWhileDrawing final : public FileOperations {
 public:
  // The requested path is ignored. On Linux /dev/full can be opened like a normal file and answers
  // each write with ENOSPC, so the failure comes from drawing and not from opening.
  std::unique_ptr<StreamedFile> open_for_writing(const std::filesystem::path&) override {
    return FileOperations::open_for_writing("/dev/full");
  }
};

class OutputWriteRefusalTest : public ::testing::TestWithParam<OutputCase> {
 protected:
  QString target() const { return folder.filePath(QString::fromUtf8(GetParam().file_name)); }

  // Runs the writer of the current parameter with the given file operations. Each plan asks for
  // Replace because SetUp has already put a file at the target, and these tests are about the
  // write and not about the overwrite question.
  void write(FileOperations& files) const {
    switch (GetParam().output) {
      case Output::Kreta:
        write_kreta_timetable_xlsx(school(),
                                   plan_of({.kind = ExportKind::KretaTimetableXlsx,
                                            .validity_start = QDate(2025, 9, 1),
                                            .validity_end = QDate(2026, 6, 18),
                                            .output_path = target(),
                                            .overwrite_policy = OverwritePolicy::Replace}),
                                   {.files = &files});
        break;
      case Output::Readable:
        write_human_timetable_xlsx(
            school(),
            plan_of({.kind = ExportKind::HumanXlsx, .output_path = target(), .overwrite_policy = OverwritePolicy::Replace}),
            {.files = &files});
        break;
      case Output::Pdf:
        QtPdfExporter().export_pdf(school(),
                                   plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Classes,
                                            .output_path = target(), .overwrite_policy = OverwritePolicy::Replace}),
                                   {.files = &files});
        break;
    }
  }

  // Gives every test an earlier output to lose: after a refusal the same bytes must still be
  // there.
  void SetUp() override { write_old_output(target(), "régi kimenet"); }

  // GoogleTest builds a new fixture for each test, so no test sees another's files. The folder is
  // removed with the fixture, which needs its write permission to be back by then.
  QTemporaryDir folder;
};

// On a real disk that is full every write meets it; here the last step of the output does.
TEST_P(OutputWriteRefusalTest, AFullDiskIsNamed) {
  FullAtTheSync seam;
  // Where the tests have a real full disk, the standard operations meet it; elsewhere the seam
  // throws the same kind of error.
  FileOperations& files = FullDisk::on_real_disk() ? FileOperations::standard() : seam;
  {
    // The disk object lives only in this block, so it is gone before the old output is read back
    // below.
    const FullDisk disk(0);
    EXPECT_EQ(message_of([&] { write(files); }), disk_full(folder.path()));
  }
  EXPECT_EQ(output_bytes(target()), "régi kimenet");
}

// A target the person made read-only is not replaced, not even by root, whom the system would let.
TEST_P(OutputWriteRefusalTest, AReadOnlyTargetIsNotReplaced) {
  const std::filesystem::path path = to_fs_path(target());
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  EXPECT_EQ(message_of([&] { write(FileOperations::standard()); }),
            QStringLiteral("A(z) „%1” fájl nem írható, ezért a ZORVEK semmit sem változtatott rajta. Válassz másik "
                           "fájlt vagy mappát.")
                .arg(target()));
  EXPECT_EQ(output_bytes(target()), "régi kimenet");
  // The refusal must leave the mode as it was too: an exporter that made the file writable to try
  // its luck would fail here. The mask drops the bits outside perms::all.
  EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read);
  // The single entry is the old target. A temporary file left behind would make it two, and Hidden
  // catches one whose name begins with a dot.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A folder that takes no new file, as one without write permission does for anyone but root.
TEST_P(OutputWriteRefusalTest, AFolderThatTakesNoFileIsNamed) {
  const std::filesystem::path path = to_fs_path(folder.path());
  // Read and execute still let the folder be listed and entered. Only the write bit is gone, which
  // is what creating, renaming or deleting an entry needs.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Asks the system instead of checking the user id. For root the call succeeds in spite of the
  // missing bit, and the case can't be shown.
  const bool refused = ::access(path.c_str(), W_OK) != 0;
  QString message;
  if (refused) {
    message = message_of([&] { write(FileOperations::standard()); });
  }
  // Restored before any check or skip: GTEST_SKIP returns from the test at once, and the old
  // output and the cleanup of the folder both come later. That is why the message is only stored
  // above.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  if (!refused) GTEST_SKIP() << "the write bit binds no one here (running as root)";
  EXPECT_EQ(message, QStringLiteral("A(z) „%1” mappa nem írható, ezért a ZORVEK semmit sem változtatott. Válassz "
                                    "másik mappát.")
                         .arg(folder.path()));
  EXPECT_EQ(output_bytes(target()), "régi kimenet");
}

INSTANTIATE_TEST_SUITE_P(EveryOutput, OutputWriteRefusalTest,
                         ::testing::Values(OutputCase{"kreta_workbook", Output::Kreta, "kreta.xlsx"},
                                           OutputCase{"readable_workbook", Output::Readable, "orarend.xlsx"},
                                           OutputCase{"pdf", Output::Pdf, "orarend.pdf"}),
                         [](const ::testing::TestParamInfo<OutputCase>& param_info) {
                           // The returned text is appended to the test's name, which lets one
                           // output be picked with a filter.
                           return std::string(param_info.param.name);
                         });

// Covers the PDF on its own, since here the failure comes in the middle of drawing. No old file is
// made, so the last check can ask that nothing at all appears at the target.
TEST(PdfWriteRefusal, ADiskThatFillsWhileThePagesAreDrawnIsNamed) {
  QTemporaryDir folder;
  FullWhileDrawing seam;
  FileOperations& files = FullDisk::on_real_disk() ? FileOperations::standard() : seam;
  const QString target = folder.filePath(QStringLiteral("orarend.pdf"));
  const FullDisk disk(20'000);
  EXPECT_EQ(message_of([&] {
              QtPdfExporter().export_pdf(school(),
                                         plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Classes,
                                                  .output_path = target}),
                                         {.files = &files});
            }),
            disk_full(folder.path()));
  EXPECT_FALSE(QFile::exists(target));
}

// A drawn file whose n-th write meets a disk without room (ENOSPC) or a full quota (EDQUOT).
class FailingStreamedFile final : public StreamedFile {
 public:
  FailingStreamedFile(const QString& name, int failing_write, int code)
      : StreamedFile(name), failing_write_(failing_write), code_(code) {}

 protected:
  // The count rises before the comparison, so failing_write is counted from 1: with 2, the first
  // call passes and the second fails. Every later call fails too, so trying again can't hide the
  // error.
  qint64 write_to_system(const char* data, qint64 length) override {
    if (++writes_ >= failing_write_) {
      // errno is set right before the return, as a failed system write leaves it, so the caller
      // can tell ENOSPC from EDQUOT.
      errno = code_;
      return -1;
    }
    return StreamedFile::write_to_system(data, length);
  }

 private:
  int failing_write_;
  int code_;
  // Counts per device: a file opened anew starts from zero.
  int writes_ = 0;
};

class FullAtTheNthWrite final : public FileOperations {
 public:
  FullAtTheNthWrite(int failing_write, int code) : failing_write_(failing_write), code_(code) {}

  std::unique_ptr<StreamedFile> open_for_writing(const std::filesystem::path& file) override {
    auto device = std::make_unique<FailingStreamedFile>(from_fs_path(file), failing_write_, code_);
    // The real path is opened, so the check for leftovers means something. Unbuffered keeps Qt's
    // own write buffer out, which could otherwise hold a refusal back until a later flush.
    if (!device->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
      throw std::filesystem::filesystem_error("open", file, std::make_error_code(std::errc::io_error));
    }
    return device;
  }

 private:
  int failing_write_;
  int code_;
};

// Every layout of the PDF names a disk or quota that fills at any write of the drawing.
TEST(PdfWriteRefusal, EveryLayoutNamesAFullDiskOrQuotaAtAnyWrite) {
  ExportSnapshot snapshot = school();
  for (const char* layout : {"entity_pages", "week_overview", "multipage_overview", "poster_2x2", "day_overview"}) {
    for (const int code : {ENOSPC, EDQUOT}) {
      // A layout that needed fewer than 40 writes would never meet the last refusal, and the
      // message check would fail. In all 5 layouts, 2 codes and 4 positions make 40 exports.
      for (const int failing_write : {1, 2, 7, 40}) {
        SCOPED_TRACE(::testing::Message() << layout << ", errno " << code << ", write " << failing_write);
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("orarend.pdf"));
        FullAtTheNthWrite files(failing_write, code);
        LayoutSettings settings;
        settings.aggregate_mode = QString::fromLatin1(layout);
        settings.aggregate_day_key = 1;
        EXPECT_EQ(message_of([&] {
                    QtPdfExporter().export_pdf(snapshot,
                                               plan_of({.kind = ExportKind::Pdf, .scope = TimetableScope::Classes,
                                                        .layout = settings, .output_path = target}),
                                               {.files = &files});
                  }),
                  disk_full(folder.path()));
        // Neither the target nor a hidden temporary file may remain.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
      }
    }
  }
}

// A drawn file on a disk with room for `room` more bytes, as the system writes there: the write
// that crosses the limit takes what fits and returns the shorter count, and every write after it
// is refused with ENOSPC. `taken` counts the bytes that reached the file.
class FillingStreamedFile final : public StreamedFile {
 public:
  // The count is kept by reference because the exporter owns the device and may destroy it before
  // the test reads the number. The referenced variable must outlive the device.
  FillingStreamedFile(const QString& name, qint64 room, qint64& taken) : StreamedFile(name), room_(room), taken_(taken) {}

 protected:
  qint64 write_to_system(const char* data, qint64 length) override {
    if (room_ == 0) {
      errno = ENOSPC;
      return -1;
    }
    // With room for 1,000 bytes and three writes of 600, the first takes 600, the second takes 400
    // and returns that short count, and the third is refused.
    const qint64 written = StreamedFile::write_to_system(data, std::min(length, room_));
    if (written > 0) {
      room_ -= written;
      taken_ += written;
    }
    return written;
  }

 private:
  qint64 room_;
  qint64& taken_;
};

class FillingDisk final : public FileOperations {
 public:
  explicit FillingDisk(qint64 room) : room_(room) {}

  std::unique_ptr<StreamedFile> open_for_writing(const std::filesystem::path& file) override {
    // Each opened file gets the whole room again, while taken adds up over all of them. The two
    // agree as long as an export opens one file.
    auto device = std::make_unique<FillingStreamedFile>(from_fs_path(file), room_, taken);
    if (!device->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
      throw std::filesystem::filesystem_error("open", file, std::make_error_code(std::errc::io_error));
    }
    return device;
  }

  qint64 taken = 0;

 private:
  qint64 room_;
};

struct PdfLayoutCase {
  const char* aggregate_mode;
  TimetableScope scope;
  const char* paper_size;
};

// Every layout of the PDF names the full disk when the write that crosses its limit is taken
// only in part, also when that write is the document's last.
TEST(PdfWriteRefusal, EveryLayoutNamesADiskThatFillsWithinAWrite) {
  const ExportSnapshot snapshot = school();
  const PdfLayoutCase layouts[] = {
      {"entity_pages", TimetableScope::Classes, "A4"},        {"matrix", TimetableScope::Classes, "A4"},
      {"week_overview", TimetableScope::Classes, "A4"},       {"multipage_overview", TimetableScope::Classes, "A4"},
      {"poster_2x2", TimetableScope::Classes, "A4"},          {"day_overview", TimetableScope::Classes, "A4"},
      {"week_overview", TimetableScope::Teachers, "A3"},
  };
  for (const PdfLayoutCase& layout : layouts) {
    // Measuring and filling go through this one lambda, so both runs have the same plan except for
    // the target and the measured size fits the second run.
    const auto write = [&](FileOperations& files, const QString& target) {
      LayoutSettings settings;
      settings.aggregate_mode = QString::fromLatin1(layout.aggregate_mode);
      PageSettings page;
      page.paper_size = QString::fromLatin1(layout.paper_size);
      QtPdfExporter().export_pdf(
          snapshot,
          plan_of({.kind = ExportKind::Pdf, .scope = layout.scope, .page = page, .layout = settings, .output_path = target}),
          {.files = &files});
    };
    QTemporaryDir measured;
    // With this much room nothing is cut, so taken ends as the full size of the document.
    FillingDisk roomy(std::numeric_limits<qint64>::max());
    write(roomy, measured.filePath(QStringLiteral("orarend.pdf")));
    // Above 1, both rooms below are at least 1. A room of 0 would refuse the first write outright
    // instead of cutting one short.
    ASSERT_GT(roomy.taken, 1) << layout.aggregate_mode;
    // For a document of 10,000 bytes the rooms are 9,999 and 5,000. In the first only the last
    // byte is missing, so a writer that ignored the short count of its final write would report
    // success.
    for (const qint64 room : {roomy.taken - 1, roomy.taken / 2}) {
      SCOPED_TRACE(::testing::Message() << layout.aggregate_mode << " on " << layout.paper_size << ", room for " << room
                                        << " of " << roomy.taken << " bytes");
      QTemporaryDir folder;
      FillingDisk disk(room);
      EXPECT_EQ(message_of([&] { write(disk, folder.filePath(QStringLiteral("orarend.pdf"))); }),
                disk_full(folder.path()));
      // Shows that the disk really was filled to its last byte, so the refusal came after a
      // partial write and not before it.
      EXPECT_EQ(disk.taken, room);
      EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
  }
}

// The writer's own refusals read in Hungarian, their step decoded as UTF-8.
TEST(WorkbookWriteRefusal, TheWritersErrorsAreToldInHungarian) {
  QTemporaryDir folder;
  WorkbookDocument twice;
  // Two sheets of one name make the workbook invalid by itself, whatever the disk would say.
  twice.sheets = {WorkbookSheet{.name = QStringLiteral("Órarend")}, WorkbookSheet{.name = QStringLiteral("Órarend")}};
  EXPECT_EQ(message_of([&] { save_workbook(twice, to_fs_path(folder.filePath(QStringLiteral("a.xlsx")))); }),
            QStringLiteral("A munkafüzet nem írható (munkalap: érvénytelen vagy foglalt munkalapnév)."));

  WorkbookDocument one;
  one.sheets = {WorkbookSheet{.name = QStringLiteral("Órarend")}};
  set_text(one.sheets[0], 0, 0, QStringLiteral("tanár"));
  // The sheet is valid this time, so the refusal comes from the target. The message names its
  // folder, /dev, and not the device.
  EXPECT_EQ(message_of([&] { save_workbook(one, "/dev/full"); }), disk_full(QStringLiteral("/dev")));
}

}  // namespace
}  // namespace zorvek
