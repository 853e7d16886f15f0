// A program opens a project file while another one writes it: whatever it read, its later save
// never writes over the other program's change. A change that lands after the read refuses the
// save with the "changed by another program" text; one that lands while the file is being read
// is read along, and a file that changes at every read refuses the save as well.
#include "application/project/project_service.h"
#include "domain/errors.h"
#include "persistence/atomic_file.h"

#include "tests/application/project/project_service_test_support.h"
#include "tests/persistence/forwarding_repository.h"
#include "tests/support/live_project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <utility>

namespace zorvek {
namespace {

// The open's read of the file, and right after it the other program's write.
class WriteAfterTheRead final : public testing::ForwardingRepository {
 public:
  StampedProject load_stamped(const QString& path) const override {
    StampedProject read = ForwardingRepository::load_stamped(path);
    if (after_read) std::exchange(after_read, {})();
    return read;
  }

  mutable std::function<void()> after_read;
};

// The file layer of the opening program: the other program's write lands once the connection
// that reads the project is open, before anything is read through it; once, or at every open.
class WriteWhileOpening final : public FileOperations {
 public:
  Connection open_database(const QString& path, bool read_only) override {
    Connection connection = FileOperations::open_database(path, read_only);
    if (read_only && while_open) {
      ++writes;
      if (every_open) {
        while_open();
      } else {
        std::exchange(while_open, {})();
      }
    }
    return connection;
  }

  std::function<void()> while_open;
  bool every_open = false;
  int writes = 0;
};

enum class OtherWrite { CommitsInPlace, MovesANewFileOver };
enum class Moment { AfterTheRead, WhileOpening, WhileEveryOpening };

struct OpenDuringSaveCase {
  const char* name;
  OtherWrite other;
  Moment moment;
};

void PrintTo(const OpenDuringSaveCase& open_case, std::ostream* out) { *out << open_case.name; }

QString changed_elsewhere(const QString& path) {
  return QStringLiteral(
             "A(z) „%1” projektfájlt a megnyitása óta egy másik program módosította, ezért a ZORVEK nem írja felül, "
             "és semmit sem változtatott rajta. A módosításaidat a Mentés másként paranccsal mentheted új fájlba.")
      .arg(path);
}

void set_notes(ProjectService& service, const QString& notes) {
  testing::live_project(service).metadata.notes = notes;
  service.mark_domain_changed();
}

class OpenDuringSaveTest : public ::testing::TestWithParam<OpenDuringSaveCase> {};

TEST_P(OpenDuringSaveTest, TheLaterSaveNeverWritesOverTheOtherProgramsChange) {
  const OpenDuringSaveCase& c = GetParam();
  testing::ServiceFixture fixture;
  const QString path = fixture.file(QStringLiteral("iskola.zorvek"));
  fixture.service.save(path);
  const QString others_notes = QStringLiteral("a másik program mentése");

  ProjectService first(fixture.repository, fixture.recovery);
  first.open(path);
  const std::function<void()> other_write = [&] {
    if (c.other == OtherWrite::CommitsInPlace) {
      set_notes(first, others_notes);
      first.save();
    } else {
      ProjectAggregate rewritten = first.project();
      rewritten.metadata.notes = others_notes;
      const QString beside = fixture.file(QStringLiteral("uj.zorvek"));
      fixture.repository->create(beside, rewritten);
      std::filesystem::rename(to_fs_path(beside), to_fs_path(path));
    }
  };

  auto after_the_read = std::make_shared<WriteAfterTheRead>();
  WriteWhileOpening while_opening;
  std::shared_ptr<const ProjectRepository> repository = after_the_read;
  if (c.moment == Moment::AfterTheRead) {
    after_the_read->after_read = other_write;
  } else {
    while_opening.while_open = other_write;
    while_opening.every_open = c.moment == Moment::WhileEveryOpening;
    repository = std::make_shared<SQLiteProjectRepository>(while_opening);
  }
  ProjectService second(repository, fixture.recovery);
  second.open(path);
  ASSERT_FALSE(after_the_read->after_read || (while_opening.while_open && !while_opening.every_open))
      << "the other program never wrote";
  const QString notes_read = second.project().metadata.notes;
  set_notes(second, QStringLiteral("a második program mentése"));

  // A file that changes at every read is given up after a few, with the stamp from before the
  // last one: the save is refused rather than written over the change.
  if (c.moment == Moment::WhileEveryOpening) {
    EXPECT_EQ(while_opening.writes, 3);
  }
  if (c.moment != Moment::WhileOpening) {
    EXPECT_EQ(testing::message_of<PersistenceError>([&] { second.save(); }), changed_elsewhere(path));
    EXPECT_EQ(fixture.repository->load(path).metadata.notes, others_notes);
    EXPECT_TRUE(second.dirty());
  } else {
    // The open read the other program's state, under that state's own stamp: the save builds on it.
    EXPECT_EQ(notes_read, others_notes);
    second.save();
    EXPECT_EQ(fixture.repository->load(path).metadata.notes, QStringLiteral("a második program mentése"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWriteBesideTheOpen, OpenDuringSaveTest,
    ::testing::Values(
        OpenDuringSaveCase{"commit_after_the_read", OtherWrite::CommitsInPlace, Moment::AfterTheRead},
        OpenDuringSaveCase{"new_file_moved_over_after_the_read", OtherWrite::MovesANewFileOver, Moment::AfterTheRead},
        OpenDuringSaveCase{"commit_while_opening", OtherWrite::CommitsInPlace, Moment::WhileOpening},
        OpenDuringSaveCase{"new_file_moved_over_while_opening", OtherWrite::MovesANewFileOver, Moment::WhileOpening},
        OpenDuringSaveCase{"commit_at_every_open", OtherWrite::CommitsInPlace, Moment::WhileEveryOpening}),
    [](const ::testing::TestParamInfo<OpenDuringSaveCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace zorvek
