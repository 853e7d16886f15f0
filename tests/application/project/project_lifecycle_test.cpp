/*
 * Drives ProjectService through saving, opening, autosaving, recovering and restoring, against
 * real files in temporary folders. A typical test saves a project, changes it in memory, makes one
 * call, then compares three places: the service's flags and path, the bytes or loaded content of
 * the file, and the recovery snapshot or backups. Failure cases record the file bytes, path or
 * update stamp beforehand, because a refused call must leave them as they were. User-facing
 * messages are compared word for word, so rewording one in the service means changing it here too.
 * Order matters within a test: a project needs a first save before it is file-backed, and changes
 * made outside the service must be finished and closed before the next call.
 */
#include "application/project/project_service.h"

#include "domain/errors.h"
#include "persistence/project_file_connection.h"
#include "persistence/sqlite_project_repository_read_back.h"
#include "tests/application/project/project_service_test_support.h"
#include "tests/persistence/folder_without_free_inodes.h"
#include "tests/persistence/full_disk.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/live_project.h"

#include "persistence/native_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

namespace zorvek {
namespace {

using testing::message_of;

// GoogleTest builds a fresh instance for each test, so files, snapshots, revisions and recorded
// calls do not carry over from one test to the next.
class ProjectLifecycleTest : public ::testing::Test {
 protected:
  ProjectService& service() { return fixture.service; }
  // Changes the live project directly and then reports it, since writing to the aggregate alone
  // does not tell the service anything. Each call lengthens the notes by one "!", so two
  // successive edits leave different content and a stale file can be told from a current one.
  void edit() {
    testing::live_project(service()).metadata.notes += QStringLiteral("!");
    service().mark_domain_changed();
  }

  testing::ServiceFixture fixture;
  // Listener names in the order they fired. The tests compare the whole list, so an extra, absent
  // or reordered notification fails them.
  QStringList calls;
};

// What follows the last dot of the file name counts as an extension and is replaced, even when it
// is part of a title: "terv 1.2" becomes "terv 1.zorvek". A dot in a folder name is left alone, as
// in "/tmp/v1.0/terv", and an extension that already matches apart from case keeps its spelling.
TEST(NormalizedPath, EnforcesTheProjectExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/terv", "/tmp/terv.zorvek"},           {"/tmp/terv.txt", "/tmp/terv.zorvek"},
      {"/tmp/Terv.ZORVEK", "/tmp/Terv.ZORVEK"},     {"/tmp/terv 1.2", "/tmp/terv 1.zorvek"},
      {"/tmp/v1.0/terv", "/tmp/v1.0/terv.zorvek"}, {"C:\\munka\\terv.db", "C:\\munka\\terv.zorvek"},
  };
  for (const auto& [given, expected] : cases) {
    // The input is streamed into the failure message, because the loop would otherwise not show
    // which pair failed.
    EXPECT_EQ(ProjectService::normalized_path(QString::fromUtf8(given)), QString::fromUtf8(expected)) << given;
  }
}

TEST_F(ProjectLifecycleTest, SaveWithoutAnyTargetIsRefused) {
  EXPECT_EQ(message_of<PersistenceError>([&] { service().save(); }),
            "A még nem mentett projekthez fájlnevet kell választani.");
}

TEST_F(ProjectLifecycleTest, SaveCreatesThenRewritesTheFile) {
  edit();
  // The target is given without an extension; save returns the path it really used, which callers
  // need for display and for later file access.
  const QString path = service().save(fixture.file("Iskola"));
  EXPECT_EQ(path, fixture.file("Iskola.zorvek"));
  EXPECT_EQ(service().status_text(), "Mentve");
  EXPECT_FALSE(service().dirty());
  edit();
  // Taken after the edit, so the comparison below shows that saving does not count as a domain
  // change.
  const int revision = service().domain_revision();
  service().save();
  EXPECT_EQ(service().domain_revision(), revision);
  // The in-memory project goes through read_back_shape first, so the comparison is made in the
  // form a load returns.
  EXPECT_EQ(fixture.repository->load(path), read_back_shape(service().project()));

  // A file deleted meanwhile is created again.
  QFile::remove(path);
  edit();
  service().save();
  EXPECT_TRUE(QFile::exists(path));
}

TEST_F(ProjectLifecycleTest, FailedSaveKeepsStampPathAndDirtyFlag) {
  service().save(fixture.file("Iskola.zorvek"));
  {
    // The inner scope closes this connection before the service saves, so the refusal comes from
    // the changed schema version and not from a file still held open.
    Connection connection = connect(fixture.file("Iskola.zorvek"), false);
    connection.execute("PRAGMA user_version = 26");
  }
  edit();
  // A fixed stamp far in the past cannot coincide with the current time, so a new stamp left
  // behind by the failed save would show up.
  testing::live_project(service()).metadata.updated_at = QStringLiteral("2001-01-01T00:00:00+00:00");
  // The schema changed behind the service's back: the file is no longer what it last wrote.
  EXPECT_THROW(service().save(), PersistenceError);
  EXPECT_EQ(service().project().metadata.updated_at, "2001-01-01T00:00:00+00:00");
  EXPECT_TRUE(service().dirty());
  EXPECT_EQ(service().file_path(), fixture.file("Iskola.zorvek"));
}

TEST_F(ProjectLifecycleTest, SaveAsGuardsTheOpenFileAndExistingFiles) {
  // Gives the service an active file, without which there would be nothing for the first guard to
  // protect.
  service().save(fixture.file("Iskola.zorvek"));
  // "./Iskola.zorvek" is a different string for the same file. A plain text comparison of paths
  // would let it through, so the guard has to recognise the file itself.
  EXPECT_EQ(message_of<PersistenceError>([&] { service().save_as(fixture.file("./Iskola.zorvek")); }),
            "A Mentés másként célja nem lehet az aktív projektfájl.");
  // The existing target is not a project at all; its mere presence is enough to require
  // confirmation.
  testing::write_bytes(fixture.file("Masik.zorvek"), "valami");
  EXPECT_EQ(message_of<PersistenceError>([&] { service().save_as(fixture.file("Masik.zorvek")); }),
            "A célfájl már létezik; a felülíráshoz explicit megerősítés szükséges.");

  // Makes the project dirty again, so that the cleared flag at the end is the work of save_as and
  // not left over from the first save.
  edit();
  const QString stamp = service().project().metadata.updated_at;
  // The second argument is the explicit confirmation. The same call without it was refused just
  // above.
  service().save_as(fixture.file("Masik.zorvek"), true);
  EXPECT_EQ(service().file_path(), fixture.file("Masik.zorvek"));
  EXPECT_EQ(service().project().metadata.updated_at, stamp);
  EXPECT_FALSE(service().dirty());
}

// Save writes only the project's own file; any other file at the target, be it another
// project, an older copy of this one or no project at all, needs save-as and a confirmation.
TEST_F(ProjectLifecycleTest, SaveNeverReplacesAFileThatIsNotTheProjectsOwn) {
  // A copy of the open project that differs in its id alone, so the file made from it belongs to
  // another project.
  ProjectAggregate other = service().project();
  other.metadata.id = QStringLiteral("another-project");
  fixture.repository->create(fixture.file("Masik.zorvek"), other);
  // This copy carries the same id as the open project and is still refused: a matching id does not
  // make a file the project's own.
  fixture.repository->create(fixture.file("Masolat.zorvek"), service().project());
  testing::write_bytes(fixture.file("Jegyzet.zorvek"), "nem projekt");

  // Two rounds over three targets give six cases. In the first round the project has no file yet;
  // the second starts by saving it to Iskola.zorvek, so the refusal is checked with and without an
  // active path.
  for (const bool file_backed : {false, true}) {
    if (file_backed) service().save(fixture.file("Iskola.zorvek"));
    for (const char* name : {"Masik.zorvek", "Masolat.zorvek", "Jegyzet.zorvek"}) {
      SCOPED_TRACE(std::string(name) + (file_backed ? " from a saved project" : " from a new project"));
      // Repeated in each case, so the dirty check after the refusal always has a change to
      // protect.
      edit();
      const QString target = fixture.file(name);
      const QByteArray before = testing::file_bytes(target);
      const QString stamp = service().project().metadata.updated_at;
      // Empty in the first round and Iskola.zorvek in the second; a refused save must not move the
      // project to the target in either.
      const std::optional<QString> path = service().file_path();
      EXPECT_EQ(message_of<PersistenceError>([&] { service().save(target); }),
                "A célfájl már létezik; a felülíráshoz explicit megerősítés szükséges.");
      EXPECT_EQ(testing::file_bytes(target), before);
      EXPECT_EQ(service().project().metadata.updated_at, stamp);
      EXPECT_EQ(service().file_path(), path);
      EXPECT_TRUE(service().dirty());
    }
  }

  // The confirmed way replaces the file.
  service().save_as(fixture.file("Masik.zorvek"), true);
  // The file held "another-project" before, so finding the service's own id shows that the content
  // was really replaced.
  EXPECT_EQ(fixture.repository->load(fixture.file("Masik.zorvek")).metadata.id, service().project().metadata.id);
}

// The path is still the project's own here, so a check of the path alone would allow the write;
// what the file now holds has to be looked at as well.
TEST_F(ProjectLifecycleTest, SaveIntoTheOwnFileHoldingAnotherProjectIsRefused) {
  service().save(fixture.file("Iskola.zorvek"));
  ProjectAggregate other = service().project();
  other.metadata.id = QStringLiteral("another-project");
  fixture.repository->create(fixture.file("Iskola.zorvek"), other);  // replaced behind our back
  const QByteArray before = testing::file_bytes(fixture.file("Iskola.zorvek"));
  edit();
  EXPECT_THROW(service().save(), PersistenceError);
  EXPECT_EQ(testing::file_bytes(fixture.file("Iskola.zorvek")), before);
  EXPECT_TRUE(service().dirty());
}

TEST_F(ProjectLifecycleTest, OpenOfAnOlderSchemaChangesNothing) {
  service().save(fixture.file("Regi.zorvek"));
  {
    // Closed at the end of the scope, so the bytes recorded next are the final state of the file
    // with its lowered version number.
    Connection connection = connect(fixture.file("Regi.zorvek"), false);
    connection.execute("PRAGMA user_version = 12");
  }
  const QByteArray bytes = testing::file_bytes(fixture.file("Regi.zorvek"));
  // A second fixture with its own service, which has not seen the file before and so meets the old
  // schema through open alone.
  testing::ServiceFixture other;
  const int revision = other.service.domain_revision();
  EXPECT_THROW(other.service.open(fixture.file("Regi.zorvek")), MigrationRequiredError);
  EXPECT_EQ(other.service.domain_revision(), revision);
  EXPECT_FALSE(other.service.is_file_backed());
  // Equal bytes show that open reports the needed migration without starting it in place.
  EXPECT_EQ(testing::file_bytes(fixture.file("Regi.zorvek")), bytes);
}

// Opening a prepared project swaps it in, tells the listeners, then runs the publish callback.
// When that throws, the earlier project must return complete with its unsaved changes, even if the
// rollback callback throws as well.
TEST_F(ProjectLifecycleTest, FailedPublishRollsTheOpenBack) {
  service().save(fixture.file("Iskola.zorvek"));
  testing::ServiceFixture other;
  ProjectService& target = other.service;
  // Gives the target unsaved work of its own, so a rollback that lost content or the dirty flag
  // would be noticed.
  testing::live_project(target).metadata.notes = QStringLiteral("korábbi");
  target.mark_domain_changed();
  // The same listener runs for the swap and for its reversal; the replacement phase is how it
  // tells the two apart.
  const ListenerHandle recording = target.listeners().on_project_replaced([&] {
    calls << (target.replacement_phase() == ReplacementPhase::Prepare ? "prepare" : "rollback");
  });
  // Held by value, because the service's own project is exchanged and put back during the call.
  const ProjectAggregate before = target.project();
  const PreparedProjectOpen prepared = target.prepare_open(fixture.file("Iskola.zorvek"));
  bool rolled_back = false;
  EXPECT_THROW(target.open_prepared(
                   prepared, [] { throw std::runtime_error("publish failed"); },
                   [&] {
                     rolled_back = true;
                     throw std::runtime_error("rollback failed too");
                   }),
               std::runtime_error);
  EXPECT_EQ(calls, (QStringList{"prepare", "rollback"}));
  EXPECT_TRUE(rolled_back);
  EXPECT_EQ(target.project(), before);
  EXPECT_TRUE(target.dirty());
  EXPECT_FALSE(target.is_file_backed());
  EXPECT_EQ(target.replacement_phase(), ReplacementPhase::None);
  // The revision starts at 0 and mark_domain_changed makes it 1; the failed opening adds two more,
  // one for the swap and one for the way back. It does not return to 1, so anything that compares
  // revisions sees that the project was touched.
  EXPECT_EQ(target.domain_revision(), 3);

  // The same service can open the file normally after the failure, and a successful opening adds a
  // single step, from 3 to 4.
  target.open(fixture.file("Iskola.zorvek"));
  EXPECT_EQ(target.file_path(), fixture.file("Iskola.zorvek"));
  EXPECT_EQ(target.domain_revision(), 4);
}

// A project counts as open once the person opened, created or recovered one; the demonstration
// project a service starts with does not, and neither a rolled-back opening nor a return to
// the demonstration project changes what was open.
TEST_F(ProjectLifecycleTest, AProjectIsOpenOnceOpenedCreatedOrRecoveredAndARolledBackOpeningChangesNothing) {
  const QString file = fixture.file("Iskola.zorvek");
  service().save(file);
  // The recovered case needs a snapshot in the store. It is written once here, and the services
  // built in the loop share that store.
  fixture.recovery->write(testing::rich_project());
  // One way of reaching a project, with the state expected after it. The step is a std::function
  // because the lambdas, some capturing and some not, have different types and must fit one
  // vector.
  struct Case {
    const char* name;
    std::function<void(ProjectService&)> step;
    bool open_after;
  };
  const std::vector<Case> cases{
      {"opened", [&](ProjectService& fresh) { fresh.open(file); }, true},
      {"created blank",
       [](ProjectService& fresh) {
         fresh.new_project(QStringLiteral("Példa Gimnázium"), QStringLiteral("Órarend"), QStringLiteral("2025/2026"));
       },
       true},
      {"created from a candidate",
       [](ProjectService& fresh) { fresh.replace_with_new_project(testing::rich_project()); }, true},
      {"recovered", [](ProjectService& fresh) { fresh.recover(); }, true},
      {"an opening rolled back",
       [&](ProjectService& fresh) {
         // No rollback callback is passed here, so the return to the earlier state does not depend
         // on having one.
         EXPECT_THROW(fresh.open_prepared(fresh.prepare_open(file), [] { throw std::runtime_error("publish failed"); }),
                      std::runtime_error);
       },
       false},
      {"back to the demonstration project", [](ProjectService& fresh) { fresh.reset_demo(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built without a project, so it starts on the demonstration project; a new service for each
    // case keeps one step from affecting the next result.
    ProjectService fresh(fixture.repository, fixture.recovery);
    EXPECT_FALSE(fresh.project_open());
    c.step(fresh);
    EXPECT_EQ(fresh.project_open(), c.open_after);
  }
  EXPECT_TRUE(service().project_open()) << "a service built over a project holds it open";
}

TEST_F(ProjectLifecycleTest, AutosaveWithoutFileWritesTheSnapshotThatSaveReleases) {
  // The project has not been changed yet, so autosave must leave the store empty.
  service().autosave();
  EXPECT_FALSE(fixture.recovery->exists());  // nothing to save
  edit();
  service().autosave();
  EXPECT_TRUE(fixture.recovery->exists());
  // The snapshot is a safety copy and not a save, so the project stays dirty until it reaches a
  // project file.
  EXPECT_TRUE(service().dirty());
  EXPECT_TRUE(service().owns_recovery_snapshot());
  service().save(fixture.file("Iskola.zorvek"));
  // Once the work is in its file the snapshot is removed, otherwise a later start could offer work
  // that is already saved.
  EXPECT_FALSE(fixture.recovery->exists());
  EXPECT_FALSE(service().owns_recovery_snapshot());
}

TEST_F(ProjectLifecycleTest, RecoverTakesTheSnapshotWithoutDomainListeners) {
  edit();
  service().autosave();
  // Starts from its own project but shares the recovery store, as a new run of the program would
  // after the first one stopped.
  ProjectService recovering(fixture.repository, fixture.recovery, testing::rich_project());
  const ListenerHandle domain = recovering.listeners().on_domain_change([&] { calls << "domain"; });
  const ListenerHandle replaced = recovering.listeners().on_project_replaced([&] { calls << "replaced"; });
  recovering.recover();
  // Recovery announces a replaced project and no domain change, unlike replace_with_new_project,
  // which announces both.
  EXPECT_EQ(calls, QStringList{"replaced"});
  EXPECT_EQ(recovering.project().metadata.notes, service().project().metadata.notes);
  // Recovered work is not in a project file yet, so it has to count as unsaved.
  EXPECT_TRUE(recovering.dirty());
  EXPECT_TRUE(recovering.owns_recovery_snapshot());
}

// Follow the notes through the test, with N as the first saved text. Autosave backs up N and
// writes N!, the next edit gives N!!, the restore is refused until that is saved, and then the
// backup brings back N.
TEST_F(ProjectLifecycleTest, FileBackedAutosaveBacksUpThenSaves) {
  service().save(fixture.file("Iskola.zorvek"));
  edit();
  service().autosave();
  EXPECT_FALSE(service().dirty());
  const std::vector<ProjectBackup> backups = service().list_project_backups();
  // An assertion that stops the test, because the first element is read right after it.
  ASSERT_EQ(backups.size(), 1u);
  // The backup is taken before the file is rewritten, so it holds the notes without the edit that
  // autosave stored.
  EXPECT_NE(fixture.repository->load(backups[0].path).metadata.notes, service().project().metadata.notes);

  edit();
  EXPECT_EQ(message_of<PersistenceError>([&] { service().restore_project_backup(backups[0].path); }),
            "A visszaállítás előtt mentsd az aktuális módosításokat.");
  service().save();
  const ProjectAggregate restored = service().restore_project_backup(backups[0].path);
  EXPECT_EQ(service().project(), restored);
  EXPECT_EQ(fixture.repository->load(fixture.file("Iskola.zorvek")), read_back_shape(restored));
  // One backup came from autosave and one from the restore, so the plain save in between made
  // none.
  EXPECT_EQ(service().list_project_backups().size(), 2u);  // the state replaced by the restore
}

TEST_F(ProjectLifecycleTest, RestoreNeedsAFile) {
  // The path does not name an existing backup; the lack of a project file is what gets reported.
  EXPECT_EQ(message_of<PersistenceError>([&] { service().restore_project_backup(fixture.file("x")); }),
            "Csak fájlba mentett projekthez állítható vissza korábbi állapot.");
}

TEST_F(ProjectLifecycleTest, ReplaceWithNewProjectValidatesThenSwapsInACopy) {
  service().save(fixture.file("Iskola.zorvek"));
  // Three listeners write into one list, so both the set of notifications and their order can be
  // checked.
  const ListenerHandle state = service().listeners().on_state_change([&] { calls << "state"; });
  const ListenerHandle replaced = service().listeners().on_project_replaced([&] { calls << "replaced"; });
  const ListenerHandle domain = service().listeners().on_domain_change([&] { calls << "domain"; });
  const ProjectAggregate before = service().project();

  ProjectAggregate broken = before;
  // A name made of spaces alone fails validation, which has to happen before anything is swapped
  // or announced.
  broken.metadata.display_name = QStringLiteral("  ");
  EXPECT_THROW(service().replace_with_new_project(broken), ValidationError);
  EXPECT_EQ(service().project(), before);
  EXPECT_EQ(service().domain_revision(), 0);
  EXPECT_TRUE(service().is_file_backed());
  EXPECT_TRUE(calls.isEmpty());

  ProjectAggregate wizard = before;
  wizard.metadata.id = QStringLiteral("wizard-project");
  service().replace_with_new_project(wizard);
  // Changing the caller's object after the call shows that the service keeps its own copy and is
  // not affected by later edits to the original.
  wizard.metadata.notes = QStringLiteral("changed after the hand-over");
  EXPECT_EQ(service().project().metadata.id, "wizard-project");
  EXPECT_EQ(service().project().metadata.notes, before.metadata.notes);
  EXPECT_FALSE(service().is_file_backed());
  // The new project has no file and has not been saved, so it is dirty from the start.
  EXPECT_TRUE(service().dirty());
  EXPECT_FALSE(service().owns_recovery_snapshot());
  EXPECT_EQ(service().domain_revision(), 1);
  // State listeners run first, then those for the replaced project, then those for the domain; one
  // replacement raises the revision by one.
  EXPECT_EQ(calls, (QStringList{"state", "replaced", "domain"}));
}

TEST_F(ProjectLifecycleTest, DiscardCurrentRecoveryRemovesOnlyTheOpenProjectsSnapshot) {
  edit();
  service().autosave();
  ASSERT_TRUE(fixture.recovery->exists());

  ProjectService stranger(fixture.repository, fixture.recovery, testing::rich_project());
  // Changing the id is enough to make this a different project from the one in the snapshot, even
  // though both services share the store.
  testing::live_project(stranger).metadata.id = QStringLiteral("another-project");
  EXPECT_FALSE(stranger.discard_current_recovery());
  EXPECT_TRUE(fixture.recovery->exists());

  const int revision = service().domain_revision();
  // Returns whether a snapshot was removed. The project stays dirty at the same revision, because
  // its changes now exist in memory alone.
  EXPECT_TRUE(service().discard_current_recovery());
  EXPECT_FALSE(fixture.recovery->exists());
  EXPECT_FALSE(service().owns_recovery_snapshot());
  EXPECT_TRUE(service().dirty());
  EXPECT_EQ(service().domain_revision(), revision);
  EXPECT_FALSE(service().discard_current_recovery());  // nothing left to remove
}

TEST_F(ProjectLifecycleTest, DiscardRecoveryClearsAnySnapshotAndTheOwnership) {
  edit();
  service().autosave();
  ProjectService stranger(fixture.repository, fixture.recovery, testing::rich_project());
  testing::live_project(stranger).metadata.id = QStringLiteral("another-project");
  // Unlike discard_current_recovery, this call does not compare project ids, so the stranger can
  // remove a snapshot that belongs to the other service.
  stranger.discard_recovery();  // the user chose to throw away whatever the snapshot held
  EXPECT_FALSE(fixture.recovery->exists());
  EXPECT_EQ(message_of<InvalidProjectFileError>([&] { stranger.recover(); }),
            "Nincs helyreállítható projektmunka.");

  // No further edit is needed: the project is still dirty, so autosave writes the snapshot again
  // after the stranger removed it.
  service().autosave();
  EXPECT_TRUE(service().owns_recovery_snapshot());
  service().discard_recovery();
  EXPECT_FALSE(fixture.recovery->exists());
  EXPECT_FALSE(service().owns_recovery_snapshot());
  EXPECT_TRUE(service().dirty());
}

// The window, the recent list and the messages keep the name the user chose; every file
// step goes to the real file resolved when it was opened.
TEST_F(ProjectLifecycleTest, AProjectOpenedThroughALinkKeepsItsNameAndWritesTheRealFile) {
  // A separate folder, so the link and the file it points to differ in folder as well as in name.
  QTemporaryDir real_folder;
  const QString real = real_folder.filePath(QStringLiteral("Iskola.zorvek"));
  fixture.repository->create(real, service().project());
  const QString link = fixture.file("Hivatkozas.zorvek");
  // create_symlink takes the target first and the new link second.
  std::filesystem::create_symlink(to_fs_path(real), to_fs_path(link));

  service().open(link);
  EXPECT_EQ(service().file_path(), link);
  // The expected name is resolved too, since the temporary folder's own path may run through a
  // link.
  EXPECT_EQ(service().real_file_path(), real_file_name(real));
  edit();
  service().save();
  // A save that put a new file at the visible path would replace the link with a regular file and
  // leave the real one outdated.
  EXPECT_TRUE(std::filesystem::is_symlink(to_fs_path(link)));
  EXPECT_EQ(fixture.repository->load(real).metadata.notes, service().project().metadata.notes);

  // A link pointed elsewhere after the open never redirects the project's saves.
  ProjectAggregate other = service().project();
  other.metadata.id = QStringLiteral("another-project");
  const QString other_file = real_folder.filePath(QStringLiteral("Masik.zorvek"));
  fixture.repository->create(other_file, other);
  const QByteArray other_before = testing::file_bytes(other_file);
  // Removes the link and not the file behind it. It has to go first, because create_symlink fails
  // when the name is already taken.
  std::filesystem::remove(to_fs_path(link));
  std::filesystem::create_symlink(to_fs_path(other_file), to_fs_path(link));
  edit();
  service().save();
  EXPECT_EQ(testing::file_bytes(other_file), other_before);
  EXPECT_EQ(fixture.repository->load(real).metadata.notes, service().project().metadata.notes);
  EXPECT_EQ(service().file_path(), link);
}

// Another program, or another copy of this one, wrote the file after it was opened: save
// and autosave refuse to write over it, and say how to keep the changes.
TEST_F(ProjectLifecycleTest, AFileChangedByAnotherProgramIsNeverOverwritten) {
  const QString path = fixture.file("Iskola.zorvek");
  service().save(path);
  // Loaded from the file, so the other writer's version keeps the same project id; a check of the
  // id alone would not notice the change.
  ProjectAggregate theirs = fixture.repository->load(path);
  theirs.metadata.notes = QStringLiteral("a másik példány módosítása");
  // Written through a separate repository object, so the service's own repository has no part in
  // this write, just as with another program.
  SQLiteProjectRepository().save(path, theirs);
  const QByteArray before = testing::file_bytes(path);

  edit();
  const QString expected =
      QStringLiteral("A(z) „%1” projektfájlt a megnyitása óta egy másik program módosította, ezért a ZORVEK nem "
                     "írja felül, és semmit sem változtatott rajta. A módosításaidat a Mentés másként paranccsal "
                     "mentheted új fájlba.")
          .arg(path);
  EXPECT_EQ(message_of<PersistenceError>([&] { service().save(); }), expected);
  EXPECT_EQ(message_of<PersistenceError>([&] { service().autosave(); }), expected);
  EXPECT_EQ(testing::file_bytes(path), before);
  EXPECT_TRUE(service().dirty());
  // The check for a foreign change comes before the backup step, so the refused autosave leaves no
  // backup behind.
  EXPECT_TRUE(service().list_project_backups().empty());

  // Save as keeps the changes; the new file is the project's own from then on.
  service().save_as(fixture.file("Sajat.zorvek"));
  EXPECT_FALSE(service().dirty());
  edit();
  // Autosave works again because the project now belongs to the new file, whose state the service
  // knows from its own save.
  service().autosave();
  EXPECT_FALSE(service().dirty());
  EXPECT_EQ(testing::file_bytes(path), before);
}

// Autosave copies the file into a backup folder first; a file where that folder must be is
// told in Hungarian, naming the folder, and nothing is saved.
TEST_F(ProjectLifecycleTest, AnAutosaveWhoseBackupFolderCannotBeMadeNamesItAndChangesNothing) {
  const QString path = fixture.file("Iskola.zorvek");
  service().save(path);
  // The parent folder has to exist before the blocking file can be placed in it.
  QDir().mkpath(fixture.file("recovery"));
  testing::write_bytes(fixture.file("recovery/project_backups"), "nem mappa");
  const QByteArray before = testing::file_bytes(path);
  edit();
  // The expected name is worked out from the real path and the project id, as the service does it.
  // The save above is what gives real_file_path a value to dereference.
  const QString folder =
      service().project_backups().directory_for(*service().real_file_path(), service().project().metadata.id);
  EXPECT_EQ(message_of<PersistenceError>([&] { service().autosave(); }),
            QStringLiteral("A(z) „%1” mappa nem hozható létre; a ZORVEK semmit sem változtatott.").arg(folder));
  EXPECT_EQ(testing::file_bytes(path), before);
  EXPECT_TRUE(service().dirty());
}

// The disk fills up under save, autosave and save as: each names the folder that has no room
// left, and the file stays as it was.
TEST_F(ProjectLifecycleTest, AFullDiskIsNamedBySaveAutosaveAndSaveAs) {
  const QString path = fixture.file("Iskola.zorvek");
  service().save(path);
  const QByteArray before = testing::file_bytes(path);
  const auto disk_full = [](const QString& folder) {
    return QStringLiteral(
               "A(z) „%1” mappában nincs több szabad hely, ezért a ZORVEK semmit sem változtatott. Szabadíts fel "
               "helyet, vagy válassz másik mappát.")
        .arg(folder);
  };
  const QString backups =
      service().project_backups().directory_for(*service().real_file_path(), service().project().metadata.id);
  edit();
  {
    // Holds for this scope only, so the checks after it run under normal conditions.
    const testing::FullDisk disk(0);
    EXPECT_EQ(message_of<PersistenceError>([&] { service().save(); }), disk_full(fixture.folder.path()));
    // The backup comes before the write to the project file, so autosave runs out of room in the
    // backup folder and names that one.
    EXPECT_EQ(message_of<PersistenceError>([&] { service().autosave(); }), disk_full(backups));
    EXPECT_EQ(message_of<PersistenceError>([&] { service().save_as(fixture.file("Masik.zorvek")); }),
              disk_full(fixture.folder.path()));
  }
  EXPECT_EQ(testing::file_bytes(path), before);
  EXPECT_TRUE(service().dirty());
  EXPECT_EQ(service().file_path(), path);
}

// A real disk with room but without a free inode (a small tmpfs): save, autosave and save as
// each name the folder that has no room, never a folder that takes no file or a bare failure,
// and the file stays as it was.
TEST(ProjectLifecycleWithoutFreeInodes, SaveAutosaveAndSaveAsNameTheFullFolder) {
  testing::FolderWithoutFreeInodes disk;
  // Skips where such a disk cannot be set up, so the test does not fail for reasons outside the
  // service.
  if (disk.skip_reason()) GTEST_SKIP() << disk.skip_reason()->toStdString();
  const auto repository = std::make_shared<SQLiteProjectRepository>();
  ProjectService service(repository, std::make_shared<RecoveryStore>(repository, disk.file("recovery")),
                         testing::rich_project());
  const QString path = disk.file("Iskola.zorvek");
  service.save(path);
  // Made while inodes are still available. With this folder in place, the backup folder inside it
  // is the first one autosave fails to create.
  ASSERT_TRUE(QDir().mkpath(disk.file("recovery")));
  const QByteArray before = testing::file_bytes(path);
  testing::live_project(service).metadata.notes += QStringLiteral("!");
  service.mark_domain_changed();
  const auto disk_full = [](const QString& folder) {
    return QStringLiteral(
               "A(z) „%1” mappában nincs több szabad hely, ezért a ZORVEK semmit sem változtatott. Szabadíts fel "
               "helyet, vagy válassz másik mappát.")
        .arg(folder);
  };

  disk.use_up_inodes();
  // The project file exists already, yet save fails: it needs a further file in the same folder,
  // and that takes an inode.
  EXPECT_EQ(message_of<PersistenceError>([&] { service.save(); }), disk_full(disk.path()));
  // The backup folder is yet to be made, in the recovery folder.
  EXPECT_EQ(message_of<PersistenceError>([&] { service.autosave(); }), disk_full(disk.file("recovery")));
  EXPECT_EQ(message_of<PersistenceError>([&] { service.save_as(disk.file("Masik.zorvek")); }),
            disk_full(disk.path()));
  disk.free_inodes();

  EXPECT_EQ(testing::file_bytes(path), before);
  // A failed save as must not leave an empty or partial file under the new name.
  EXPECT_FALSE(QFile::exists(disk.file("Masik.zorvek")));
  EXPECT_TRUE(service.dirty());
  EXPECT_EQ(service.file_path(), path);
}

// A file in which an older build stored a noncharacter: opening it names the record and the
// field; opened with the character replaced, the project has unsaved changes and the file
// changes only when it is saved.
TEST_F(ProjectLifecycleTest, AFileWithANoncharacterOpensWithItReplacedOnlyWhenAsked) {
  const QString path = fixture.file("Iskola.zorvek");
  service().save(path);
  const QString teacher = service().project().teachers.nth(0).first;
  {
    Connection connection = connect(path, false);
    // Writes to the table directly, to put U+FFFF into a name without going through the service.
    // The row is chosen by the id of the first teacher.
    Statement update = connection.prepare("UPDATE teachers SET name = ?1 WHERE id = ?2");
    update.bind(1, QStringLiteral("Kovács") + QChar(0xFFFF) + QStringLiteral(" Anna"));
    update.bind(2, teacher);
    update.step();
  }
  const QByteArray before = testing::file_bytes(path);

  // Refers to the fixture's own service, which already has this file as its project, so the calls
  // below open it again and do not use a second service.
  ProjectService& other = fixture.service;
  // The message shows the name with U+FFFD where the file holds U+FFFF, so the text shown to the
  // user contains no noncharacter itself.
  EXPECT_EQ(message_of<InvalidProjectFileError>([&] { other.open(path); }),
            QStringLiteral("A projektfájl egyik szövege nem menthető karaktert tartalmaz: a „Kovács\uFFFD Anna” tanár "
                           "„név” mezője. A fájl többi része ép: megnyithatod úgy, hogy a ZORVEK ezeket a karaktereket "
                           "helyettesítő jelre (\uFFFD) cseréli; a fájl csak akkor változik, ha utána mented."));

  other.open_prepared(other.prepare_open_replacing_unstorable_text(path));
  EXPECT_EQ(other.project().teachers.at(teacher).name, QStringLiteral("Kovács\uFFFD Anna"));
  // The replaced character makes the project in memory differ from the file, so it counts as
  // changed without an edit.
  EXPECT_TRUE(other.dirty());
  EXPECT_EQ(testing::file_bytes(path), before);

  // Accepted although the file was altered through SQL after the first save, because the reopening
  // took that state as the new starting point.
  other.save();
  EXPECT_FALSE(other.dirty());
  EXPECT_EQ(fixture.repository->load(path).teachers.at(teacher).name, QStringLiteral("Kovács\uFFFD Anna"));
}

// A folder reached through a file: save as names it and changes nothing.
TEST_F(ProjectLifecycleTest, SaveAsThroughAFileNamesTheFolder) {
  // An ordinary file whose name is then used as a folder in the target path, so the folder cannot
  // be created there.
  testing::write_bytes(fixture.file("fajl"), "x");
  EXPECT_EQ(message_of<PersistenceError>([&] { service().save_as(fixture.file("fajl/Iskola.zorvek")); }),
            QStringLiteral("A(z) „%1” mappa nem hozható létre; a ZORVEK semmit sem változtatott.")
                .arg(fixture.file("fajl")));
  // The failed call must not attach the project to the path it could not write.
  EXPECT_FALSE(service().is_file_backed());
}

}  // namespace
}  // namespace zorvek
