// Two programs holding one project file both save it: whatever the timing, one save lands and
// the other is refused, so no save is reported as done while another one's content replaced it.
#include "application/project/project_service.h"

#include "application/project/recovery_store.h"
#include "domain/errors.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/support/live_project.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace zorvek {
namespace {

using namespace std::chrono_literals;

// A pause as the project file is opened for writing: the moment between the service's own
// comparison of the file's stamp and the repository's write, where another program may save.
class PausingFileOperations final : public FileOperations {
 public:
  explicit PausingFileOperations(std::chrono::milliseconds pause) : pause_(pause) {}

  Connection open_database(const QString& path, bool read_only) override {
    if (!read_only && path.endsWith(QStringLiteral(".zorvek"))) std::this_thread::sleep_for(pause_);
    return FileOperations::open_database(path, read_only);
  }

 private:
  std::chrono::milliseconds pause_;
};

// One program: its own repository, recovery folder and open copy of the project.
struct Program {
  Program(const QString& file, const QString& recovery_folder, std::chrono::milliseconds pause, const QString& notes)
      : files(pause),
        repository(std::make_shared<SQLiteProjectRepository>(files)),
        service(repository, std::make_shared<RecoveryStore>(repository, recovery_folder), testing::rich_project()) {
    service.open(file);
    testing::live_project(service).metadata.notes = notes;
    service.mark_domain_changed();
  }

  // The save's outcome: nothing when it succeeded, else the refusal's message.
  std::optional<QString> save(bool autosave) {
    try {
      autosave ? service.autosave() : static_cast<void>(service.save());
    } catch (const PersistenceError& error) {
      return error.message();
    }
    return std::nullopt;
  }

  PausingFileOperations files;
  std::shared_ptr<SQLiteProjectRepository> repository;
  ProjectService service;
};

struct Timing {
  const char* name;
  std::chrono::milliseconds first_pause;
  std::chrono::milliseconds second_pause;
  std::chrono::milliseconds second_start;  // after the first save started
  bool one_after_the_other;                // the second starts once the first has returned
  bool second_autosaves;
};

class ConcurrentSaveTest : public ::testing::TestWithParam<Timing> {};

TEST_P(ConcurrentSaveTest, OneSaveLandsAndTheOtherIsRefused) {
  const Timing timing = GetParam();
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("Iskola.zorvek"));
  SQLiteProjectRepository().create(file, testing::rich_project());

  Program first(file, folder.filePath(QStringLiteral("recovery-1")), timing.first_pause, QStringLiteral("első"));
  Program second(file, folder.filePath(QStringLiteral("recovery-2")), timing.second_pause, QStringLiteral("második"));

  std::optional<QString> first_outcome;
  std::optional<QString> second_outcome;
  std::thread first_save([&] { first_outcome = first.save(false); });
  if (timing.one_after_the_other) {
    first_save.join();
  } else {
    std::this_thread::sleep_for(timing.second_start);
  }
  std::thread second_save([&] { second_outcome = second.save(timing.second_autosaves); });
  if (first_save.joinable()) first_save.join();
  second_save.join();

  const QString refusal =
      QStringLiteral("A(z) „%1” projektfájlt a megnyitása óta egy másik program módosította, ezért a ZORVEK nem "
                     "írja felül, és semmit sem változtatott rajta. A módosításaidat a Mentés másként paranccsal "
                     "mentheted új fájlba.")
          .arg(file);
  const QString on_disk = SQLiteProjectRepository().load(file).metadata.notes;
  ASSERT_NE(first_outcome.has_value(), second_outcome.has_value())
      << "first: " << first_outcome.value_or(QStringLiteral("saved")).toStdString()
      << ", second: " << second_outcome.value_or(QStringLiteral("saved")).toStdString()
      << ", on disk: " << on_disk.toStdString();
  const Program& saved = first_outcome ? second : first;
  const Program& refused = first_outcome ? first : second;
  EXPECT_EQ(first_outcome.value_or(second_outcome.value_or(QString())), refusal);
  EXPECT_EQ(on_disk, saved.service.project().metadata.notes);
  EXPECT_FALSE(saved.service.dirty());
  EXPECT_TRUE(refused.service.dirty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryOrder, ConcurrentSaveTest,
    ::testing::Values(Timing{"together", 150ms, 150ms, 0ms, false, false},
                      Timing{"second_checks_while_the_first_pauses", 200ms, 0ms, 50ms, false, false},
                      Timing{"second_checks_while_the_first_writes", 0ms, 150ms, 0ms, false, false},
                      Timing{"staggered_by_40ms", 100ms, 100ms, 40ms, false, false},
                      Timing{"staggered_by_60ms", 100ms, 100ms, 60ms, false, false},
                      Timing{"autosave_together", 150ms, 150ms, 0ms, false, true},
                      Timing{"autosave_staggered", 100ms, 100ms, 50ms, false, true},
                      Timing{"one_after_the_other", 0ms, 0ms, 0ms, true, false},
                      Timing{"autosave_after_the_other", 0ms, 0ms, 0ms, true, true}),
    [](const ::testing::TestParamInfo<Timing>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace zorvek
