/*
 * Tests the demo catalogue from two sides: whether the built and generated demo projects keep the
 * contract of their descriptors, and how a working copy is made from a shipped file. The copy
 * tests need no built demo: ShippedDemo puts one small project into a scratch folder under the
 * file name of basic_primary and passes that folder on as the place to search.
 * CopyRefusingRepository takes the place of the normal repository where the check of a finished
 * copy has to fail. The refusals are judged by their exact text and by what they leave in the
 * destination.
 */
#include "application/project/demo_catalog.h"
#include "application/timetable/site_travel.h"
#include "data/demo_project.h"
#include "domain/errors.h"
#include "persistence/current_schema_version.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/persistence/forwarding_repository.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/built_demo_folder.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <stdexcept>

namespace zorvek {
namespace {

using testing::built_demo_file;
using testing::file_bytes;
using testing::files_below;

TEST(DemoCatalogTest, EachBuiltFileHoldsItsGeneratedProjectAndMeetsItsContract) {
  const SQLiteProjectRepository repository;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(qPrintable(descriptor.key));
    const QString path = built_demo_file(descriptor);
    ASSERT_EQ(repository.schema_version(path), CURRENT_SCHEMA_VERSION);
    const ProjectAggregate project = repository.load(path);
    // The whole aggregate is compared, so generating the project has to give the same result on
    // each run, and a file built from another state of the generator fails here as soon as the
    // output differs.
    EXPECT_TRUE(project == demo::build_catalogue_demo(descriptor.key));

    EXPECT_EQ(demo_catalogue_mismatches(descriptor, project), QStringList());
    EXPECT_EQ(descriptor.verification_contract.size(), 6u);
    EXPECT_EQ(descriptor.headline_counts.size(), 5u);
  }
}

TEST(DemoCatalogTest, AProjectOutsideItsContractIsReported) {
  ProjectAggregate project = demo::build_catalogue_demo(QStringLiteral("basic_primary"));
  // Without placements the ratio is 0, below the 0.86 of the contract, and one card fewer than 475
  // leaves 474. The result is compared as a whole list, so a third line or another order fails
  // too.
  project.placements.clear();
  project.lesson_cards.erase(project.lesson_cards.keys().front());
  EXPECT_EQ(demo_catalogue_mismatches(demo_by_key(QStringLiteral("basic_primary")), project),
            (QStringList{"placement_ratio: 0 outside 0.86..0.89", "órakártyák: 474 instead of 475"}));
}

TEST(DemoCatalogTest, TeachersAlwaysHaveTimeToTravelBetweenSites) {
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(qPrintable(descriptor.key));
    const ProjectAggregate project = demo::build_catalogue_demo(descriptor.key);
    const auto evaluations = evaluate_adjacent_travel(build_daily_teacher_occurrences(project),
                                                      DirectionalSiteTravelResolver(project));
    int trips = 0;
    for (const AdjacentTravelEvaluation& evaluation : evaluations) {
      EXPECT_EQ(evaluation.status, AdjacentTravelStatus::Sufficient)
          << qPrintable(evaluation.previous.card_id) << " " << qPrintable(evaluation.following.card_id);
      trips += evaluation.required_minutes.value_or(0) > 0 ? 1 : 0;
    }
    // Without this lower bound the test would also pass if nobody in the multi-site demo ever
    // changed site.
    if (descriptor.key == u"expert_multisite") {
      EXPECT_GT(trips, 50);
    }
  }
}

TEST(DemoCatalogTest, CatalogueKeysLookUpTheirDescriptors) {
  ASSERT_EQ(DEMO_CATALOG.size(), 3u);
  EXPECT_EQ(demo_by_key(QStringLiteral("combined_school")).title, u"Általános iskola és gimnázium");
  EXPECT_THROW(demo_by_key(QStringLiteral("unknown")), std::out_of_range);
}

// A scratch program folder whose "demo-projects" holds a small shipped basic demo.
struct ShippedDemo {
  // Has to stay before locations: members are initialised in the order of their declaration, and
  // locations takes its path from root.
  QTemporaryDir root;
  DemoSearchLocations locations{{}, root.filePath(QStringLiteral("program")), {}};
  QString shipped;

  explicit ShippedDemo(const QString& display_name = QStringLiteral("Napsugár demó"),
                       const QString& folder = QStringLiteral("demo-projects")) {
    ProjectAggregate project = demo_project();
    project.metadata.display_name = display_name;
    shipped = QDir(locations.executable_folder)
                  .filePath(folder + u'/' + demo_by_key(QStringLiteral("basic_primary")).filename);
    // No step makes the folder beforehand; create has to make the missing parents of the path
    // itself.
    SQLiteProjectRepository().create(shipped, project);
  }
  // Not created here, so a test can tell whether a copy got far enough to make it.
  QString destination() const { return root.filePath(QStringLiteral("Projektek/Demók")); }
  QString copy() const {
    return create_demo_working_copy(QStringLiteral("basic_primary"), destination(), nullptr, locations);
  }
};

TEST(DemoCatalogTest, RepeatedCopiesTakeNumberedNamesAndLeaveTheShippedFileAlone) {
  ShippedDemo demo;
  const QByteArray shipped_bytes = file_bytes(demo.shipped);
  // A braced list is evaluated from left to right, so copies[0] is the copy made first and the one
  // without a number.
  const QStringList copies{demo.copy(), demo.copy(), demo.copy()};
  EXPECT_EQ(QFileInfo(copies[0]).fileName(), u"Napsugár demó.zorvek");
  EXPECT_EQ(QFileInfo(copies[1]).fileName(), u"Napsugár demó (2).zorvek");
  EXPECT_EQ(QFileInfo(copies[2]).fileName(), u"Napsugár demó (3).zorvek");
  for (const QString& copy : copies) {
    EXPECT_EQ(QFileInfo(copy).absolutePath(), QDir(demo.destination()).absolutePath());
  }
  EXPECT_EQ(file_bytes(demo.shipped), shipped_bytes);
  EXPECT_EQ(available_copy_path(demo.destination(), QStringLiteral("Napsugár demó")),
            QDir(demo.destination()).filePath(QStringLiteral("Napsugár demó (4).zorvek")));
}

// The shipped file's import secret is public: each working copy opens with a secret of its
// own and is otherwise the shipped project.
TEST(DemoCatalogTest, EveryWorkingCopyHasItsOwnImportSecret) {
  ShippedDemo demo;
  const SQLiteProjectRepository files;
  const ProjectAggregate shipped = files.load(demo.shipped);
  const ProjectAggregate first = files.load(demo.copy());
  const ProjectAggregate second = files.load(demo.copy());
  const QByteArray& shipped_secret = shipped.import_mapping_state.project_secret;
  const QByteArray& first_secret = first.import_mapping_state.project_secret;
  const QByteArray& second_secret = second.import_mapping_state.project_secret;
  // Three comparisons, since two copies that differ from the shipped file could still share one
  // secret.
  EXPECT_NE(first_secret, shipped_secret);
  EXPECT_NE(second_secret, shipped_secret);
  EXPECT_NE(first_secret, second_secret);
  for (const ProjectAggregate* copy : {&first, &second}) {
    EXPECT_NO_THROW(copy->validate());
    ProjectAggregate with_shipped_state = *copy;
    // With the shipped import state put back nothing may differ: the second copy, whose file name
    // carries (2), keeps the plain display name inside.
    with_shipped_state.import_mapping_state = shipped.import_mapping_state;
    EXPECT_TRUE(with_shipped_state == shipped);
  }
}

TEST(DemoCatalogTest, AShippedFileOfAnotherSchemaIsRefusedBeforeAnyCopy) {
  ShippedDemo demo;
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(demo.shipped.toUtf8().constData(), &database), SQLITE_OK);
  sqlite3_exec(database, "PRAGMA user_version = 26", nullptr, nullptr, nullptr);
  sqlite3_close(database);
  try {
    demo.copy();
    FAIL() << "the old demo was copied";
  } catch (const InvalidProjectFileError& error) {
    // The 27 is CURRENT_SCHEMA_VERSION written out, so this text changes with each new schema.
    EXPECT_EQ(error.message(), QStringLiteral("A csomagolt demó sémája 26, az alkalmazás által elvárt séma 27."));
  }
  // The folder itself is missing too: the schema is checked before the destination is made.
  EXPECT_FALSE(QFileInfo::exists(demo.destination()));
}

// A repository that reads anything but the shipped file as damaged: either its load refuses it,
// or it reports an older schema for it.
class CopyRefusingRepository final : public testing::ForwardingRepository {
 public:
  enum class Refusal { Load, SchemaVersion };

  // Paths are compared as text, so shipped has to be spelled just as create_demo_working_copy
  // passes it on; the test hands over the absolute path for this.
  CopyRefusingRepository(QString shipped, Refusal refusal) : shipped_(std::move(shipped)), refusal_(refusal) {}
  StampedProject load_stamped(const QString& path) const override {
    if (path != shipped_ && refusal_ == Refusal::Load) {
      throw InvalidProjectFileError(QStringLiteral("A projektfájl sérült."));
    }
    return ForwardingRepository::load_stamped(path);
  }
  int schema_version(const QString& path) const override {
    // One below the current version, while load still works: only a check of the copy's version
    // can refuse it.
    if (path != shipped_ && refusal_ == Refusal::SchemaVersion) return CURRENT_SCHEMA_VERSION - 1;
    return ForwardingRepository::schema_version(path);
  }

 private:
  QString shipped_;
  Refusal refusal_;
};

TEST(DemoCatalogTest, ACopyThatDoesNotVerifyLeavesNoFileBehind) {
  using Refusal = CopyRefusingRepository::Refusal;
  const std::pair<Refusal, const char*> cases[] = {
      {Refusal::Load, "A projektfájl sérült."},
      {Refusal::SchemaVersion, "A demó munkapéldányának sémája megsérült."},
  };
  for (const auto& [refusal, message] : cases) {
    ShippedDemo demo;
    const CopyRefusingRepository repository(QFileInfo(demo.shipped).absoluteFilePath(), refusal);
    try {
      create_demo_working_copy(QStringLiteral("basic_primary"), demo.destination(), &repository, demo.locations);
      ADD_FAILURE() << message << ": the copy was accepted";
    } catch (const InvalidProjectFileError& error) {
      EXPECT_EQ(error.message(), QString::fromUtf8(message));
    }
    // By now the copy had been written, so the folder exists, but neither the copy nor a helper
    // file beside it may remain.
    EXPECT_TRUE(QFileInfo(demo.destination()).isDir()) << message;
    EXPECT_EQ(files_below(demo.destination()), QStringList()) << message;
  }
}

TEST(DemoCatalogTest, WorkingCopyNamesAreSafeFileNamesInTheDestination) {
  const QString title = QStringLiteral("Alap általános iskola");
  // Each forbidden character gives one hyphen, without merging: in the third case the five signs
  // after b become five hyphens. Spaces at both ends and dots at the end are cut; a name of which
  // nothing is left, such as two dots, falls back to the title. Leading dots stay if other text
  // follows, and nul, a device name on Windows, gets a hyphen at its end.
  const std::pair<const char*, const char*> cases[] = {
      {"Iskola 2026/2027: tavasz", "Iskola 2026-2027- tavasz"},
      {"  Mintaprojekt...  ", "Mintaprojekt"},
      {"<a|b>?*\"\\", "-a-b-----"},
      {"..", "Alap általános iskola"},
      {"../../.config/evil", "..-..-.config-evil"},
      {"   ", "Alap általános iskola"},
      {"sor\ntörés", "sor-törés"},
      {"nul", "nul-"},
  };
  for (const auto& [display, expected] : cases) {
    EXPECT_EQ(working_copy_base_name(QString::fromUtf8(display), title), QString::fromUtf8(expected))
        << display;
  }
  // Seen from the destination, ../../ is the scratch root; with the slashes replaced the name can
  // no longer lead there.
  ShippedDemo demo(QStringLiteral("../../kiszökő/név"));
  const QString copy = demo.copy();
  EXPECT_EQ(QFileInfo(copy).fileName(), u"..-..-kiszökő-név.zorvek");
  EXPECT_EQ(QFileInfo(copy).absolutePath(), QDir(demo.destination()).absolutePath());
  EXPECT_EQ(files_below(demo.root.path()).size(), 2);  // the shipped file and its copy
}

TEST(DemoCatalogTest, SearchesEveryFolderInOrderAndNamesThemWhenNoneHoldsTheFile) {
  // The demo lies in the second folder searched, so finding it means passing over the first.
  ShippedDemo demo(QStringLiteral("Napsugár demó"), QStringLiteral("Demo projektek"));
  const QStringList folders = demo_source_directories(demo.locations);
  ASSERT_EQ(folders.size(), 2);
  EXPECT_TRUE(folders[0].endsWith(u"/program/demo-projects"));
  EXPECT_TRUE(folders[1].endsWith(u"/program/Demo projektek"));
  EXPECT_EQ(bundled_demo_path(QStringLiteral("basic_primary"), demo.locations),
            QFileInfo(demo.shipped).absoluteFilePath());
  try {
    bundled_demo_path(QStringLiteral("expert_multisite"), demo.locations);
    FAIL() << "a missing demo was found";
  } catch (const InvalidProjectFileError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("A Többtelephelyes szakértői demó demófájl nem "
                                              "található. Keresett helyek: %1")
                                   .arg(folders.join(QStringLiteral(", "))));
  }
}

TEST(DemoCatalogTest, SearchFoldersAreResolvedAndListedOnce) {
  QTemporaryDir root;
  // The first two spell one folder in two ways and are listed once; a does not exist, so the path
  // is resolved as text. The source location adds demo-projects only, which makes 2 + 1 = 3
  // entries.
  const DemoSearchLocations locations{root.filePath(QStringLiteral("a/../program")),
                                      root.filePath(QStringLiteral("program")),
                                      root.filePath(QStringLiteral("source"))};
  const QStringList folders = demo_source_directories(locations);
  const QString program = QDir::cleanPath(root.filePath(QStringLiteral("program")));
  EXPECT_EQ(folders, (QStringList{program + QStringLiteral("/demo-projects"), program + QStringLiteral("/Demo projektek"),
                                  QDir::cleanPath(root.filePath(QStringLiteral("source/demo-projects")))}));
}

}  // namespace
}  // namespace zorvek
