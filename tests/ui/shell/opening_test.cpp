/*
 * Opens project files through the window's project workflow and checks what happens to the file,
 * the project in memory and the user's prompts when an open succeeds, is declined or fails. The
 * tests write their files first, queue replies in answers_, and then call the workflow. Replies
 * are used up in order, while answers_.asked collects the titles of prompts and notices until a
 * test clears it. Results are read from service_ for the project in memory and from repository_ or
 * the raw bytes for the file on disk. Restoring backups and editing the recent project list follow
 * the same pattern.
 */
#include "application/project/project_summary_service.h"
#include "application/project/recent_projects.h"
#include "persistence/current_schema_version.h"
#include "persistence/project_file_connection.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/support/upgrade_fixtures.h"
#include "tests/ui/shell/window_fixture.h"
#include "tests/support/live_project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStackedWidget>

#include <sqlite3.h>

#include <stdexcept>

namespace zorvek::testing {
namespace {

using OpeningTest = WindowFixture;

const QString UPGRADE_QUESTION = QStringLiteral("Projektfrissítés szükséges");

TEST_F(OpeningTest, AnOlderFileIsUpgradedBehindItsBackupOnceTheUserAgrees) {
  const QString file = path(QStringLiteral("regi.zorvek"));
  write_small_school(file, 26);
  MainWindow& window = make_window(true);
  answers_.questions = {true};
  ASSERT_TRUE(window.project_workflow().open_project(file));
  EXPECT_EQ(answers_.asked, QStringList{UPGRADE_QUESTION});
  // The backup is named after the first schema step that runs, which is the file's version plus
  // one: 26 gives pre-schema27, and 1 gives pre-schema2 in the next test.
  EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".pre-schema27-backup")));
  EXPECT_EQ(repository_->schema_version(file), CURRENT_SCHEMA_VERSION);
  EXPECT_EQ(repository_->schema_version(file + QStringLiteral(".pre-schema27-backup")), 26);
  EXPECT_TRUE(window.host().has_active_project());
  EXPECT_EQ(service_->project().metadata.id, QString::fromLatin1(SMALL_SCHOOL_PROJECT_ID));
  EXPECT_EQ(status(), QStringLiteral("Projekt megnyitva · regi.zorvek"));
}

// Every step runs, and the one backup that stands beside the file holds it as it was.
TEST_F(OpeningTest, AVeryOldFileGoesThroughEveryStep) {
  const QString file = path(QStringLiteral("egyes.zorvek"));
  write_small_school(file, 1);
  MainWindow& window = make_window();
  // The third argument agrees to the upgrade in advance, so no reply is queued in answers_. The
  // nullopt leaves the decision about unsaved changes unset.
  ASSERT_TRUE(window.project_workflow().open_project(file, std::nullopt, true));
  EXPECT_EQ(repository_->schema_version(file), CURRENT_SCHEMA_VERSION);
  EXPECT_EQ(repository_->schema_version(file + QStringLiteral(".pre-schema2-backup")), 1);
  // The pattern would also match a backup made by a later step, so a list with one name proves
  // that the steps after the first left none behind.
  EXPECT_EQ(QDir(QFileInfo(file).path()).entryList({QStringLiteral("egyes.zorvek.pre-schema*")}, QDir::Files),
            QStringList{QStringLiteral("egyes.zorvek.pre-schema2-backup")});
}

TEST_F(OpeningTest, ADeclinedUpgradeLeavesTheFileUntouched) {
  const QString file = path(QStringLiteral("regi.zorvek"));
  write_small_school(file, 26);
  const QByteArray before = file_bytes(file);
  // The first window asks and is told no. The second may not ask at all, and must treat that as a
  // refusal instead of upgrading silently.
  for (const bool prompts : {true, false}) {
    MainWindow& window = make_window(prompts);
    answers_.questions = {false};
    EXPECT_FALSE(window.project_workflow().open_project(file));
    EXPECT_EQ(status(), QStringLiteral("A schema-26 projekt frissítése megszakítva"));
    EXPECT_EQ(file_bytes(file), before);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral(".pre-schema27-backup")));
    EXPECT_FALSE(window.host().has_active_project());
  }
  // Only the window that may ask asked.
  EXPECT_EQ(answers_.asked, QStringList{UPGRADE_QUESTION});
}

// The upgrade writes the file: a planner who keeps the open project's unsaved changes
// (cancels their question) leaves the older file exactly as it was, with no backup beside it;
// the question comes after the upgrade was agreed and before anything is written.
TEST_F(OpeningTest, CancellingTheUnsavedQuestionLeavesAnOlderFileUnupgraded) {
  const QString open_file = project_file(QStringLiteral("nyitott.zorvek"));
  const QString older = path(QStringLiteral("regi.zorvek"));
  write_small_school(older, 26);
  const QByteArray before = file_bytes(older);
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(open_file));
  // live_project() lets the test edit the service's project in place. mark_domain_changed() then
  // reports the edit, so that the service counts the project as having unsaved changes.
  testing::live_project(*service_).metadata.notes = QStringLiteral("mentetlen");
  service_->mark_domain_changed();

  // The log is emptied here so that the exact comparison below covers only the second open.
  answers_.asked.clear();
  answers_.questions = {true};
  answers_.unsaved = {UnsavedChangesDecision::Cancel};
  QByteArray while_asked;
  // The hook reads the older file while the unsaved-changes question is open. Comparing the bytes
  // only after the call would miss a file that was written early and then put back. If the hook
  // never ran, while_asked would stay empty and the comparison would fail.
  answers_.while_unsaved = [&] { while_asked = file_bytes(older); };
  EXPECT_FALSE(window.project_workflow().open_project(older));
  // The order matters: the upgrade is agreed first, and only then are the open project's changes
  // put at stake.
  EXPECT_EQ(answers_.asked, (QStringList{UPGRADE_QUESTION, QStringLiteral("unsaved")}));
  EXPECT_EQ(while_asked, before);
  EXPECT_EQ(file_bytes(older), before);
  EXPECT_FALSE(QFileInfo::exists(older + QStringLiteral(".pre-schema27-backup")));
  EXPECT_EQ(service_->project().metadata.notes, QStringLiteral("mentetlen"));
  EXPECT_TRUE(service_->dirty());
  EXPECT_EQ(*service_->file_path(), open_file);

  // Giving the changes up lets the upgrade go ahead, and the older project opens.
  answers_.questions = {true};
  answers_.unsaved = {UnsavedChangesDecision::Discard};
  answers_.while_unsaved = {};
  ASSERT_TRUE(window.project_workflow().open_project(older));
  EXPECT_EQ(repository_->schema_version(older), CURRENT_SCHEMA_VERSION);
  EXPECT_EQ(service_->project().metadata.id, QString::fromLatin1(SMALL_SCHOOL_PROJECT_ID));
}

// Makes an SQLite file that carries a chosen schema version but none of the project's tables. The
// helper returns void because the ASSERT macros need that.
void set_user_version(const QString& file, int version) {
  sqlite3* database = nullptr;
  // SQLite expects the file name in UTF-8, whatever the platform's local encoding is.
  ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
  // SQLite writes nothing to a new file until the first change, so the table makes sure that there
  // is a real database on disk even when the version stays at 0.
  ASSERT_EQ(sqlite3_exec(database, "CREATE TABLE IF NOT EXISTS t (x)", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(database, QStringLiteral("PRAGMA user_version = %1").arg(version).toUtf8().constData(),
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(database);
}

TEST_F(OpeningTest, FilesThatCannotBeUpgradedAreRefusedBeforeAnyQuestion) {
  struct Case {
    const char* name;
    int version;  // -1: not a database at all
    const char* message;
  };
  const Case cases[] = {
      {"ujabb.zorvek", 28, "Nem támogatott ZORVEK projektverzió: 28."},
      {"sqlite.zorvek", 0, "A fájl nem ZORVEK Ridevuz projekt."},
      {"szoveg.zorvek", -1, "A kiválasztott fájl nem olvasható SQLite projektként."},
      {"hianyzo.zorvek", -2, "A projektfájl nem található."},
  };
  MainWindow& window = make_window(true);
  for (const Case& c : cases) {
    const QString file = path(QString::fromLatin1(c.name));
    // Versions from 0 up make a database and -1 makes a plain text file. The -2 case matches
    // neither branch, so its path stays missing.
    if (c.version >= 0) {
      set_user_version(file, c.version);
    } else if (c.version == -1) {
      QFile text(file);
      ASSERT_TRUE(text.open(QIODevice::WriteOnly));
      // The file object goes out of scope at the end of this branch, which flushes and closes it
      // before open_project() reads the path.
      text.write(QByteArray(4096, 'x'));
    }
    answers_.asked.clear();
    EXPECT_FALSE(window.project_workflow().open_project(file)) << c.name;
    // Notices are logged in the same list as questions, so a list holding just this title shows
    // that no upgrade was offered before the refusal.
    EXPECT_EQ(answers_.asked, QStringList{QStringLiteral("A projekt nem nyitható meg")}) << c.name;
    EXPECT_EQ(window.host().last_notice(), QString::fromUtf8(c.message)) << c.name;
    EXPECT_FALSE(window.host().has_active_project());
  }
}

// A text in which an older build stored a noncharacter: the planner is asked, and only a yes
// opens the project with the character replaced, as unsaved changes; the file stays as it was.
TEST_F(OpeningTest, AFileWithANoncharacterOpensWithItReplacedOnlyOnceThePlannerAgrees) {
  const QString file = project_file(QStringLiteral("regi-szoveg.zorvek"));
  const QString teacher = rich_project().teachers.nth(0).first;
  {
    // The name is written with SQL directly, going round the repository's own save. The inner
    // block ends the statement and then the connection before the window opens the file.
    Connection connection = connect(file, false);
    Statement update = connection.prepare("UPDATE teachers SET name = ?1 WHERE id = ?2");
    update.bind(1, QStringLiteral("Kovács") + QChar(0xFFFE) + QStringLiteral(" Anna"));
    update.bind(2, teacher);
    update.step();
  }
  QFile stored(file);
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  // The bytes are read after the SQL update, so the comparison at the end is against the file that
  // holds the noncharacter.
  const QByteArray before = stored.readAll();
  stored.close();
  const QString question = QStringLiteral("Nem menthető karakter a projektben");
  MainWindow& window = make_window(true);

  answers_.questions = {false};
  EXPECT_FALSE(window.project_workflow().open_project(file));
  // front() needs a list with at least one entry, so an empty log has to stop the test here.
  ASSERT_FALSE(answers_.asked.isEmpty());
  EXPECT_EQ(answers_.asked.front(), question);
  // The notice already shows the name with U+FFFD in place of U+FFFE, and names the record and the
  // field so that the planner can find the text.
  EXPECT_TRUE(window.host().last_notice().contains(QStringLiteral("„Kovács\uFFFD Anna” tanár „név” mezője")))
      << window.host().last_notice().toStdString();
  EXPECT_FALSE(window.host().has_active_project());

  answers_.asked.clear();
  answers_.questions = {true};
  ASSERT_TRUE(window.project_workflow().open_project(file));
  EXPECT_EQ(answers_.asked, QStringList{question});
  EXPECT_EQ(service_->project().teachers.at(teacher).name, QStringLiteral("Kovács\uFFFD Anna"));
  // The replacement exists only in memory. The project must therefore count as changed, or the
  // planner could close it without being offered a save.
  EXPECT_TRUE(service_->dirty());
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  EXPECT_EQ(stored.readAll(), before);
}

TEST_F(OpeningTest, AFailedPublicationPutsProjectPageAndTitleBack) {
  const QString first = project_file(QStringLiteral("elso.zorvek"));
  ProjectAggregate other = rich_project();
  other.metadata.id = QStringLiteral("masodik");
  other.metadata.display_name = QStringLiteral("Második");
  const QString second = project_file(QStringLiteral("masodik.zorvek"), other);
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(first));
  // The window is moved to a page picked by the test, so that the check after the failure can tell
  // a restored page from one that opening a project would show.
  window.page_navigator().show_start_center();
  const QString title = window.windowTitle();
  service_->mark_domain_changed();

  bool fail = true;
  // The listener throws only in the Prepare phase, so the replacement breaks off while it is being
  // announced. The flag is captured by reference, which lets the same listener stay registered and
  // do nothing on the second attempt.
  const ListenerHandle failing = service_->listeners().on_project_replaced([this, &fail] {
    if (fail && service_->replacement_phase() == ReplacementPhase::Prepare) throw std::runtime_error("publish");
  });
  EXPECT_FALSE(window.project_workflow().open_project(second, UnsavedChangesDecision::Discard));
  EXPECT_TRUE(status().startsWith(QStringLiteral("A projekt nem nyitható meg: "))) << status().toStdString();
  EXPECT_EQ(service_->project().metadata.id, rich_project().metadata.id);
  // Discard was passed with the call, but the failed open must not carry it out: the first project
  // keeps its unsaved state.
  EXPECT_TRUE(service_->dirty());
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::StartCenterIndex);
  EXPECT_EQ(window.windowTitle(), title);

  fail = false;
  EXPECT_TRUE(window.project_workflow().open_project(second, UnsavedChangesDecision::Discard));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("ZORVEK Ridevuz — Második"));
}

TEST_F(OpeningTest, UnsavedChangesAreSettledBeforeAnotherProjectOpens) {
  const QString first = project_file(QStringLiteral("elso.zorvek"));
  ProjectAggregate other = rich_project();
  other.metadata.id = QStringLiteral("masodik");
  const QString second = project_file(QStringLiteral("masodik.zorvek"), other);
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(first));
  testing::live_project(*service_).metadata.notes = QStringLiteral("mentendő");
  service_->mark_domain_changed();

  // The two replies serve the two calls below in turn. Cancel keeps the first project open, then
  // Save writes its notes to the first file before the second project replaces it.
  answers_.unsaved = {UnsavedChangesDecision::Cancel, UnsavedChangesDecision::Save};
  EXPECT_FALSE(window.project_workflow().open_project(second));
  EXPECT_EQ(service_->project().metadata.id, rich_project().metadata.id);
  EXPECT_TRUE(window.project_workflow().open_project(second));
  EXPECT_EQ(service_->project().metadata.id, QStringLiteral("masodik"));
  EXPECT_EQ(repository_->load(first).metadata.notes, QStringLiteral("mentendő"));
  EXPECT_EQ(answers_.asked.count(QStringLiteral("unsaved")), 2);
}

TEST_F(OpeningTest, OpenedProjectsLeadTheRecentListAndCanBeRemovedFromIt) {
  const QString first = project_file(QStringLiteral("elso.zorvek"));
  ProjectAggregate other = rich_project();
  other.metadata.id = QStringLiteral("masodik");
  const QString second = project_file(QStringLiteral("masodik.zorvek"), other);
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(first));
  ASSERT_TRUE(window.project_workflow().open_project(second));
  // The list is read afresh on each call, so the checks see every change to the recent projects.
  auto paths = [&window] {
    QStringList list;
    for (const RecentProjectEntry& entry : window.project_workflow().recent().recent_projects().entries()) list << entry.path;
    return list;
  };
  // Entries are stored under their canonical path, so the expected values go through
  // canonical_path() too; the raw path could differ in spelling.
  EXPECT_EQ(paths(), (QStringList{RecentProjectsService::canonical_path(second),
                                  RecentProjectsService::canonical_path(first)}));
  ASSERT_TRUE(window.project_workflow().open_project(first));
  // Opening a listed project moves its entry to the front and adds no second one: second, first
  // becomes first, second, and the size stays 2.
  EXPECT_EQ(paths().front(), RecentProjectsService::canonical_path(first));
  EXPECT_EQ(paths().size(), 2);

  EXPECT_TRUE(window.project_workflow().recent().remove_recent_project(second));
  EXPECT_EQ(paths(), QStringList{RecentProjectsService::canonical_path(first)});
  EXPECT_TRUE(QFileInfo::exists(second));
  EXPECT_EQ(status(), QStringLiteral("A bejegyzés eltávolítva · A projektfájl megmaradt"));
}

TEST_F(OpeningTest, RelinkingAcceptsOnlyTheSameProject) {
  const QString original = project_file(QStringLiteral("eredeti.zorvek"));
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(original));
  const QString moved = path(QStringLiteral("athelyezett.zorvek"));
  // A plain copy keeps the project id stored inside the file, so the copy still counts as the same
  // project at its new place.
  ASSERT_TRUE(QFile::copy(original, moved));
  ProjectAggregate other = rich_project();
  // Only the id differs from the original here, so the refusal below rests on the id and not on
  // the contents or the file name.
  other.metadata.id = QStringLiteral("idegen");
  const QString foreign = project_file(QStringLiteral("idegen.zorvek"), other);

  EXPECT_FALSE(window.project_workflow().recent().relink_recent_project(original, foreign));
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("A kiválasztott fájl nem ugyanazt a ZORVEK projektet tartalmazza."));
  EXPECT_TRUE(window.project_workflow().recent().relink_recent_project(original, moved));
  // Relinking changes the path of the existing entry. A second entry would leave the old path in
  // the list.
  ASSERT_EQ(window.project_workflow().recent().recent_projects().entries().size(), 1u);
  EXPECT_EQ(window.project_workflow().recent().recent_projects().entries().front().path,
            RecentProjectsService::canonical_path(moved));
}

TEST_F(OpeningTest, ABackupRestoreTakesOnlyThisProjectsBackups) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(file));
  // No backup exists before the first autosave, so the call returns false and explains this in a
  // notice.
  EXPECT_FALSE(window.project_workflow().restore_project_backup());
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("Az első fájlhoz kötött automatikus mentés után jelennek meg itt a "
                                                 "visszaállítható állapotok."));
  const QString original_notes = service_->project().metadata.notes;
  testing::live_project(*service_).metadata.notes = QStringLiteral("autosave után");
  service_->mark_domain_changed();
  // The autosave leaves one backup, and that backup holds the notes from before the edit, as the
  // restore at the end shows.
  window.project_workflow().perform_autosave();
  ASSERT_EQ(service_->list_project_backups().size(), 1u);
  const QString backup = service_->list_project_backups().front().path;

  // Another project's file with its own backup.
  ProjectAggregate other = rich_project();
  other.metadata.id = QStringLiteral("masik");
  const QString other_file = project_file(QStringLiteral("masik.zorvek"), other);
  // This is a genuine backup, but of a project with another id, so it can only be refused for not
  // belonging to the open one.
  const ProjectBackup foreign = service_->project_backups().create(other_file, QStringLiteral("masik"));
  EXPECT_FALSE(window.project_workflow().restore_project_backup(foreign.path));
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("A kiválasztott backup nem ehhez a projekthez tartozik."));

  ASSERT_TRUE(window.project_workflow().restore_project_backup(backup));
  // The restore has to reach both the project in memory and the file on disk; if just one changed,
  // the next save or open would bring the replaced state back.
  EXPECT_EQ(service_->project().metadata.notes, original_notes);
  EXPECT_EQ(repository_->load(file).metadata.notes, original_notes);
  EXPECT_EQ(status(), QStringLiteral("Korábbi projektállapot visszaállítva"));
}

TEST_F(OpeningTest, ChoosingABackupNamesItsTimeAndAsksBeforeReplacingTheFile) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(file));
  const QString original_notes = service_->project().metadata.notes;
  testing::live_project(*service_).metadata.notes = QStringLiteral("autosave után");
  service_->mark_domain_changed();
  window.project_workflow().perform_autosave();

  // The first restore is declined and must change nothing, and the second is confirmed.
  answers_.questions = {false, true};
  EXPECT_FALSE(window.project_workflow().restore_project_backup());
  EXPECT_EQ(service_->project().metadata.notes, QStringLiteral("autosave után"));
  ASSERT_EQ(answers_.choices.size(), 1);
  const QString backup_stem = QFileInfo(service_->list_project_backups().front().path).completeBaseName();
  // The label is a date and time followed by eight characters, which are the end of the backup's
  // file name without its last suffix. A name ending in ab12cd34 gives a label ending in the same
  // eight, so backups made in the same second can still be told apart.
  const QRegularExpression label(QStringLiteral("^\\d{4}\\. \\d{2}\\. \\d{2}\\. \\d{2}:\\d{2}:\\d{2} · (.{8})$"));
  const QRegularExpressionMatch match = label.match(answers_.choices.front());
  ASSERT_TRUE(match.hasMatch()) << answers_.choices.front().toStdString();
  EXPECT_EQ(match.captured(1), backup_stem.right(8));

  EXPECT_TRUE(window.project_workflow().restore_project_backup());
  EXPECT_EQ(service_->project().metadata.notes, original_notes);
  // Each restore logs this title twice, once for choosing the backup and once for the
  // confirmation, so the declined and the accepted run give 2 + 2 = 4.
  EXPECT_EQ(answers_.asked.count(QStringLiteral("Korábbi állapot visszaállítása")), 4);
}

}  // namespace
}  // namespace zorvek::testing
