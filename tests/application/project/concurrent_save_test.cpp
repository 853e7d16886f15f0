// Two programs that have one project file open both save it: the one that comes second is
// refused with the "changed by another program" text and the first one's save is kept, on
// every path that replaces the file, and for names that leave no room for a journal too.
#include "application/project/project_service.h"
#include "domain/errors.h"

#include "tests/application/project/project_service_test_support.h"
#include "tests/support/live_project.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <utility>

namespace zorvek {
namespace {

using namespace std::chrono_literals;

// The file operations of the first program: right before its new file takes the project's
// name, the second program saves.
class SecondSaveBeforeTheMove final : public FileOperations {
 public:
  std::filesystem::path watched;
  std::function<void()> before_move;

  void rename_over(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (before_move && to == watched) std::exchange(before_move, {})();
    FileOperations::rename_over(from, to);
  }
};

// A file name of exactly `bytes` bytes, ending in the project extension.
QString name_filling_bytes(int bytes) {
  const QString extension = QStringLiteral(".zorvek");
  return QString(bytes - extension.size(), u'k') + extension;
}

void edit_notes(ProjectService& service, const QString& notes) {
  testing::live_project(service).metadata.notes = notes;
  service.mark_domain_changed();
}

enum class FirstSave { InPlace, Autosave, SaveAsOverTheFile };

struct ConcurrentCase {
  const char* name;
  FirstSave first;
  int name_bytes;
};

void PrintTo(const ConcurrentCase& c, std::ostream* out) { *out << c.name; }

class ConcurrentSaveTest : public ::testing::TestWithParam<ConcurrentCase> {};

TEST_P(ConcurrentSaveTest, TheSecondSaveIsRefusedAndTheFirstIsKept) {
  const ConcurrentCase& c = GetParam();
  testing::ServiceFixture fixture;
  const QString path = fixture.file(name_filling_bytes(c.name_bytes));
  ASSERT_EQ(QFileInfo(path).fileName().toUtf8().size(), c.name_bytes);
  fixture.service.save(path);

  SecondSaveBeforeTheMove seam;
  seam.watched = to_fs_path(path);
  ProjectService first(std::make_shared<SQLiteProjectRepository>(seam), fixture.recovery);
  ProjectService second(fixture.repository, fixture.recovery);
  second.open(path);
  edit_notes(second, QStringLiteral("a második program mentése"));
  first.open(path);
  // Save as replaces a file that is not the first program's own.
  if (c.first == FirstSave::SaveAsOverTheFile) first.save_as(fixture.file(QStringLiteral("masik.zorvek")));
  edit_notes(first, QStringLiteral("az első program mentése"));

  std::future<QString> second_save;
  seam.before_move = [&] {
    second_save = std::async(std::launch::async, [&] {
      return testing::message_of<PersistenceError>([&] { second.save(); });
    });
    // Without a lock the second save ends meanwhile; with one it waits for this save.
    second_save.wait_for(800ms);
  };
  switch (c.first) {
    case FirstSave::InPlace:
      first.save();
      break;
    case FirstSave::Autosave:
      first.autosave();
      break;
    case FirstSave::SaveAsOverTheFile:
      first.save_as(path, true);
      break;
  }
  ASSERT_TRUE(second_save.valid()) << "the first save never moved a new file over the project";
  EXPECT_EQ(second_save.get(),
            QStringLiteral("A(z) „%1” projektfájlt a megnyitása óta egy másik program módosította, ezért a ZORVEK nem "
                           "írja felül, és semmit sem változtatott rajta. A módosításaidat a Mentés másként paranccsal "
                           "mentheted új fájlba.")
                .arg(path));
  EXPECT_EQ(fixture.repository->load(path).metadata.notes, QStringLiteral("az első program mentése"));
  EXPECT_TRUE(second.dirty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryPathThatReplacesTheFile, ConcurrentSaveTest,
    ::testing::Values(ConcurrentCase{"save_at_255_bytes", FirstSave::InPlace, 255},
                      ConcurrentCase{"save_at_248_bytes", FirstSave::InPlace, 248},
                      ConcurrentCase{"autosave_at_255_bytes", FirstSave::Autosave, 255},
                      ConcurrentCase{"save_as_over_a_file_of_255_bytes", FirstSave::SaveAsOverTheFile, 255},
                      ConcurrentCase{"save_as_over_a_file_of_an_ordinary_name", FirstSave::SaveAsOverTheFile, 40}),
    [](const ::testing::TestParamInfo<ConcurrentCase>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace zorvek
