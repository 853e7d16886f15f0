#include "domain/errors.h"
#include "persistence/atomic_file.h"
#include "persistence/current_schema_version.h"
#include "persistence/native_path.h"
#include "persistence/project_file_connection.h"
#include "persistence/project_writer.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/persistence/folder_refusing_new_files.h"
#include "tests/persistence/project_file_support.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/sample_project.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <typeinfo>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zorvek {
namespace {

const QString DAMAGED = QStringLiteral("A projektfájl sérült vagy nem ZORVEK Ridevuz formátumú.");
const QString BROKEN_ROWS = QStringLiteral("A projektfájl sérült.");

// How loading a file ended: loaded, or refused with the user's message and the text of the
// failure kept as its cause.
struct Outcome {
  bool loaded = false;
  QString message{};
  std::string cause{};
};

std::string cause_text(const std::exception_ptr& cause) {
  if (!cause) return {};
  try {
    std::rethrow_exception(cause);
  } catch (const std::exception& error) {
    return error.what();
  }
}

// Loads the file as opening a project does. Only a loaded project that validates or a
// refusal of the project file family passes; an English database error, an invalid
// argument or anything else that escapes fails the test.
Outcome load(const QString& path) {
  try {
    const ProjectAggregate project = SQLiteProjectRepository().load(path);
    EXPECT_NO_THROW(project.validate());
    return {.loaded = true};
  } catch (const ZorvekError& error) {
    return {.message = error.message(), .cause = cause_text(error.cause())};
  } catch (const std::exception& error) {
    ADD_FAILURE() << "escaped as " << typeid(error).name() << ": " << error.what();
  }
  return {};
}

// Hungarian messages of this program carry accented letters; SQLite's and the standard
// library's English texts do not.
bool is_hungarian(const QString& message) {
  return message.contains(QRegularExpression(QStringLiteral("[áéíóöőúüű]")));
}

class DamagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = folder_.file(QStringLiteral("valid.zorvek"));
    testing::write_project_file(path_, sample::sample_project());
    valid_ = testing::file_bytes(path_);
    ASSERT_GT(valid_.size(), 8192);
    ASSERT_TRUE(load(path_).loaded);
  }

  void expect_loaded_or_refused_in_hungarian(const QString& path, const std::string& label) {
    const Outcome outcome = load(path);
    if (!outcome.loaded) {
      EXPECT_TRUE(is_hungarian(outcome.message)) << label << ": " << outcome.message.toStdString();
    }
  }

  // Changes the valid file with statements that the program's own connections would refuse:
  // no defensive mode, so that the schema can be edited, and no CHECK or foreign key. Each
  // statement gets a connection of its own, which reads the schema as the last one left it.
  void tamper(const QStringList& statements) {
    for (const QString& statement : statements) {
      Connection connection = connect(path_);
      ASSERT_EQ(sqlite3_db_config(connection.handle(), SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr),
                SQLITE_OK);
      testing::execute_sql(connection, {QStringLiteral("PRAGMA foreign_keys = OFF"),
                                        QStringLiteral("PRAGMA ignore_check_constraints = ON"),
                                        QStringLiteral("PRAGMA writable_schema = ON"), statement});
    }
  }

  testing::ScratchFolder folder_;
  QString path_;
  QByteArray valid_;
};

TEST_F(DamagedFileTest, TruncatedCopiesAreRefusedInHungarian) {
  const QString path = folder_.file(QStringLiteral("truncated.zorvek"));
  for (const qsizetype length : {qsizetype{0}, qsizetype{1}, qsizetype{15}, qsizetype{16},
                                 qsizetype{99}, qsizetype{100}, qsizetype{512}, qsizetype{4095},
                                 qsizetype{4096}, qsizetype{4097}, valid_.size() / 3,
                                 valid_.size() / 2, valid_.size() - 4096, valid_.size() - 1}) {
    testing::write_bytes(path, valid_.left(length));
    const Outcome outcome = load(path);
    EXPECT_FALSE(outcome.loaded) << length;
    EXPECT_TRUE(is_hungarian(outcome.message)) << length << ": " << outcome.message.toStdString();
  }
}

TEST_F(DamagedFileTest, BitFlippedCopiesLoadValidOrAreRefusedInHungarian) {
  const QString path = folder_.file(QStringLiteral("flipped.zorvek"));
  QRandomGenerator random(20251215);
  for (int round = 0; round < 120; ++round) {
    QByteArray bytes = valid_;
    // Mostly the header and the first pages, where the schema lives; some anywhere.
    const qsizetype limit = round % 3 == 0 ? bytes.size() : std::min<qsizetype>(bytes.size(), 8192);
    for (int flip = 0; flip < 1 + round % 4; ++flip) {
      const auto position = static_cast<qsizetype>(random.bounded(static_cast<quint32>(limit)));
      bytes[position] = static_cast<char>(bytes[position] ^ (1 << random.bounded(8)));
    }
    testing::write_bytes(path, bytes);
    expect_loaded_or_refused_in_hungarian(path, "round " + std::to_string(round));
  }
}

TEST_F(DamagedFileTest, ForeignFilesAreRefusedInHungarian) {
  const QString path = folder_.file(QStringLiteral("foreign.zorvek"));
  for (const QByteArray& bytes : {QByteArray("SQLite format 3"), QByteArray(100, '\0'),
                                  QByteArray("PK\x03\x04 not a database").repeated(300),
                                  QByteArray("SQLite format 3\0", 16) + QByteArray(5000, '\xff')}) {
    testing::write_bytes(path, bytes);
    const Outcome outcome = load(path);
    EXPECT_FALSE(outcome.loaded);
    EXPECT_TRUE(is_hungarian(outcome.message)) << outcome.message.toStdString();
  }
}

// A file whose definitions differ from the current schema, or whose rows hold values that
// this program never writes, made from a valid file by SQL.
struct Hostile {
  const char* name;
  QStringList statements;
  QString message;
  const char* cause;  // what the cause must say: which check refused, and where
};

const QString SCHEMA_DIFFERS = DAMAGED;

// The refusal of a teacher's name that no project may hold, as it is read.
QString unstorable_teacher_name(const QString& shown) {
  return QStringLiteral(
             "A projektfájl egyik szövege nem menthető karaktert tartalmaz: a „%1” tanár „név” mezője. A fájl többi "
             "része ép: megnyithatod úgy, hogy a ZORVEK ezeket a karaktereket helyettesítő jelre (\uFFFD) cseréli; a "
             "fájl csak akkor változik, ha utána mented.")
      .arg(shown);
}

std::vector<Hostile> hostile_files() {
  const auto in = [](const char* table, const char* from, const char* to) {
    return QStringLiteral("UPDATE sqlite_schema SET sql = replace(sql, '%1', '%2') WHERE name = '%3'")
        .arg(QString::fromUtf8(from), QString::fromUtf8(to), QString::fromUtf8(table));
  };
  return {
      // The schema: compared before any row is read.
      {"missing table", {"DROP TABLE lesson_card_classes"}, SCHEMA_DIFFERS, "lesson_card_classes"},
      {"missing column", {"ALTER TABLE lesson_cards DROP COLUMN planning_enabled"}, SCHEMA_DIFFERS,
       "lesson_cards"},
      {"NOT NULL removed",
       {in("teachers", "name TEXT NOT NULL CHECK", "name TEXT CHECK"),
        "UPDATE teachers SET name = NULL"},
       SCHEMA_DIFFERS, "teachers"},
      {"reference removed",
       {in("groups", "class_id TEXT NOT NULL REFERENCES classes(id) ON DELETE RESTRICT",
           "class_id TEXT NOT NULL"),
        "UPDATE groups SET class_id = 'no-such-class'"},
       SCHEMA_DIFFERS, "groups"},
      {"trigger", {"CREATE TRIGGER keep AFTER DELETE ON teachers BEGIN SELECT 1; END"},
       SCHEMA_DIFFERS, "keep"},
      {"view", {"CREATE VIEW everything AS SELECT * FROM lesson_cards"}, SCHEMA_DIFFERS,
       "everything"},
      {"extra index", {"CREATE INDEX idx_teachers_email ON teachers(email)"}, SCHEMA_DIFFERS,
       "idx_teachers_email"},
      // Evaluating this column fails ("integer overflow"), so the refusal must come from the
      // schema, before anything computes it.
      {"virtual generated column",
       {"ALTER TABLE lesson_cards ADD COLUMN heavy INTEGER AS (abs(-9223372036854775807 - 1)) VIRTUAL"},
       SCHEMA_DIFFERS, "lesson_cards"},
      // CHECK constraints, which a read-only connection does not enforce.
      {"flag of 5", {"UPDATE teachers SET active = 5 WHERE id = 'teacher-0001'"}, BROKEN_ROWS,
       "teachers"},
      {"primary site flag of 2", {"UPDATE education_branch_sites SET is_primary = 2"}, BROKEN_ROWS,
       "education_branch_sites"},
      {"travel minutes as text", {"UPDATE site_travel_times SET travel_minutes = '15 perc'"},
       BROKEN_ROWS, "site_travel_times"},
      {"latest period 0", {"UPDATE schedule_profiles SET latest_period_grade_1_4 = 0"}, BROKEN_ROWS,
       "schedule_profiles"},
      {"unknown choice", {"UPDATE schedule_profiles SET student_gap_strength = 'extreme'"},
       BROKEN_ROWS, "schedule_profiles"},
      // Whole numbers: storage type and range.
      {"integer above 32 bits", {"UPDATE teachers SET sort_order = 4294967297"}, DAMAGED,
       "teachers.sort_order is out of range"},
      {"integer just above int", {"UPDATE rooms SET capacity = 2147483648"}, DAMAGED,
       "rooms.capacity is out of range"},
      {"fraction", {"UPDATE teachers SET sort_order = 2.5"}, DAMAGED,
       "teachers.sort_order is not a whole number"},
      {"text for a number", {"UPDATE rooms SET capacity = 'abc'"}, DAMAGED,
       "rooms.capacity is not a whole number"},
      // Tables of one row per project.
      {"second project row",
       {"INSERT INTO project SELECT 'other-project', institution_name, display_name, school_year, "
        "state, created_at, updated_at, application_version, notes, ab_week_enabled, NULL "
        "FROM project"},
       DAMAGED, "project holds more than one row"},
      {"second institution",
       {"INSERT INTO institutions (id, project_id, name, created_at, updated_at) "
        "SELECT 'other-institution', 'ghost', name, created_at, updated_at FROM institutions"},
       DAMAGED, "institutions holds more than one row"},
      {"second import mapping state",
       {"INSERT INTO project_import_mapping_state SELECT 'ghost', project_secret, "
        "fingerprint_version, created_at, updated_at FROM project_import_mapping_state"},
       DAMAGED, "project_import_mapping_state holds more than one row"},
      {"second check state",
       {"INSERT INTO project_check_state VALUES ('ghost', NULL, '', 0, 0, 0)"}, DAMAGED,
       "project_check_state holds more than one row"},
      // Texts, time stamps, secrets and JSON.
      // Bytes that no text may hold do not make the sound rest of the file damaged: the
      // record and field are named, and the file opens with them replaced when asked.
      {"invalid UTF-8", {"UPDATE teachers SET name = CAST(X'4B697373C3' AS TEXT) WHERE id = 'teacher-0001'"},
       unstorable_teacher_name(QStringLiteral("Kiss\uFFFD")), ""},
      {"encoded surrogate",
       {"UPDATE teachers SET name = CAST(X'4B697373EDA080' AS TEXT) WHERE id = 'teacher-0001'"},
       unstorable_teacher_name(QStringLiteral("Kiss\uFFFD\uFFFD\uFFFD")), ""},
      {"embedded NUL",
       {"UPDATE teachers SET name = CAST(X'4B69737300416E6E61' AS TEXT) WHERE id = 'teacher-0001'"},
       unstorable_teacher_name(QStringLiteral("Kiss\uFFFDAnna")), ""},
      {"blob for a text", {"UPDATE teachers SET name = X'4B697373' WHERE id = 'teacher-0001'"}, DAMAGED,
       "teachers.name is not a text"},
      {"time stamp that is no time", {"UPDATE teachers SET created_at = 'tegnap'"}, DAMAGED,
       "teachers.created_at is not an ISO time stamp"},
      {"time stamp of no real day",
       {"UPDATE lesson_cards SET updated_at = '2025-02-30T10:00:00+00:00'"}, DAMAGED,
       "lesson_cards.updated_at is not an ISO time stamp"},
      {"secret as text", {"UPDATE project_import_mapping_state SET project_secret = hex(project_secret)"},
       DAMAGED, "project_secret is not binary data"},
      {"whole number written with a fraction in a rule",
       {"UPDATE timetable_rules SET config_json = replace(config_json, ':6}', "
        "':6.0}') WHERE id = 'rule-0001'"},
       DAMAGED, "timetable_rules.config_json"},
      {"whole number written with a fraction in the grade list",
       {"UPDATE schedule_profiles SET latest_periods_by_grade_json = '[5.0,5,5,5,7,7,8,8,9,9,9,9]'"},
       DAMAGED, "latest_periods_by_grade_json"},
  };
}

TEST_F(DamagedFileTest, HostileFilesAreRefusedByTheCheckThatFindsThem) {
  for (const Hostile& hostile : hostile_files()) {
    testing::write_bytes(path_, valid_);
    tamper(hostile.statements);
    const Outcome outcome = load(path_);
    EXPECT_FALSE(outcome.loaded) << hostile.name;
    EXPECT_EQ(outcome.message.toStdString(), hostile.message.toStdString()) << hostile.name;
    EXPECT_THAT(outcome.cause, ::testing::HasSubstr(hostile.cause)) << hostile.name;
  }
}

TEST_F(DamagedFileTest, ASaveDoesNotWriteIntoAFileItCouldNotLoad) {
  const ProjectAggregate project = SQLiteProjectRepository().load(path_);
  for (const QStringList& statements :
       {QStringList{"ALTER TABLE lesson_cards DROP COLUMN planning_enabled"},
        QStringList{"CREATE TRIGGER keep AFTER DELETE ON teachers BEGIN SELECT 1; END"},
        QStringList{"INSERT INTO project SELECT 'other-project', institution_name, display_name, "
                    "school_year, state, created_at, updated_at, application_version, notes, "
                    "ab_week_enabled, NULL FROM project"},
        QStringList{"DELETE FROM project"}}) {
    testing::write_bytes(path_, valid_);
    tamper(statements);
    const QByteArray before = testing::file_bytes(path_);
    try {
      SQLiteProjectRepository().save(path_, project);
      ADD_FAILURE() << statements.join(' ').toStdString();
    } catch (const PersistenceError& error) {
      EXPECT_EQ(error.message(),
                QStringLiteral("A projekt mentése nem sikerült; a korábbi állapot megmaradt."));
    }
    EXPECT_TRUE(testing::file_bytes(path_) == before) << statements.join(' ').toStdString();
  }
}

// Link rows of a lesson card that are legal for the schema but list the primary member
// after another one. Teachers and classes load with every member, the primary first; a
// card holds one room, so a second room link is damage, never a room dropped silently.
struct LinkRowCase {
  const char* table;
  QStringList statements;
  const char* card_id;
  QStringList expected_members;  // empty: the file is refused as damaged
};

QStringList members_of(const LessonCard& card, const QString& table) {
  if (table == u"lesson_card_teachers") return card.teacher_ids;
  if (table == u"lesson_card_classes") return card.class_ids;
  return card.room_ids;
}

TEST_F(DamagedFileTest, LinkRowsWithThePrimaryAfterAnotherMemberKeepEveryMember) {
  const LinkRowCase cases[] = {
      {"lesson_card_teachers",
       {"UPDATE lesson_card_teachers SET sort_order = 2 WHERE lesson_card_id = 'card-0005' AND is_primary = 1"},
       "card-0005",
       {"teacher-0006", "teacher-0001"}},
      {"lesson_card_classes",
       {"UPDATE lesson_card_classes SET sort_order = 2 WHERE lesson_card_id = 'card-0006' AND is_primary = 1"},
       "card-0006",
       {"class-0002", "class-0004"}},
      {"lesson_card_rooms",
       {"UPDATE lesson_card_rooms SET sort_order = 2 WHERE lesson_card_id = 'card-0005' AND is_primary = 1",
        "INSERT INTO lesson_card_rooms VALUES ('card-0005', 'room-0002', 1, 0)"},
       "card-0005",
       {}},
  };
  for (const LinkRowCase& link : cases) {
    const QString table = QString::fromUtf8(link.table);
    testing::write_bytes(path_, valid_);
    // The fixture itself: the card's stored rows list the primary member second.
    ASSERT_EQ(members_of(sample::sample_project().lesson_cards.at(QString::fromUtf8(link.card_id)), table).size(),
              table == u"lesson_card_rooms" ? 1 : 2)
        << link.table;
    tamper(link.statements);
    ASSERT_EQ(testing::query_rows(path_, QStringLiteral("SELECT is_primary FROM %1 WHERE lesson_card_id = '%2' "
                                                        "ORDER BY sort_order LIMIT 1")
                                             .arg(table, QString::fromUtf8(link.card_id))
                                             .toStdString()),
              QStringList{"0"})
        << link.table;
    if (link.expected_members.isEmpty()) {
      const Outcome outcome = load(path_);
      EXPECT_FALSE(outcome.loaded) << link.table;
      EXPECT_EQ(outcome.message, DAMAGED) << link.table;
      EXPECT_THAT(outcome.cause, ::testing::HasSubstr(link.table)) << link.table;
      continue;
    }
    SQLiteProjectRepository repository;
    const ProjectAggregate loaded = repository.load(path_);
    EXPECT_EQ(members_of(loaded.lesson_cards.at(QString::fromUtf8(link.card_id)), table), link.expected_members)
        << link.table;
    // What the next save writes keeps them too.
    repository.save(path_, loaded);
    EXPECT_EQ(members_of(repository.load(path_).lesson_cards.at(QString::fromUtf8(link.card_id)), table),
              link.expected_members)
        << link.table;
  }
}

// Journals and write-ahead logs beside a project file. Reading must leave the file and its
// folder as they were, except that the journal of a save interrupted by a crash is rolled
// back, and only when the result is this file's project as it was before that save.

const char* const RECOVERY_REFUSED =
    "A projektfájl mellett egy félbeszakadt mentés naplója van, amely nem állítható vissza "
    "biztonságosan; a fájl és a napló változatlan maradt.";

// The files of a folder with their contents.
std::map<QString, QByteArray> folder_contents(const QString& folder) {
  std::map<QString, QByteArray> contents;
  for (const QString& name : testing::files_below(folder)) contents[name] = testing::file_bytes(folder + u'/' + name);
  return contents;
}

// The messages of a failure and of its causes, outermost first.
QStringList message_chain(std::exception_ptr failure) {
  QStringList chain;
  while (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const ZorvekError& error) {
      chain << error.message();
      failure = error.cause();
    } catch (const std::exception& error) {
      chain << QString::fromUtf8(error.what());
      failure = nullptr;
    }
  }
  return chain;
}

void copy_file(const QString& from, const QString& to) { testing::write_bytes(to, testing::file_bytes(from)); }

// Copies a database, and its journal, as they are in the middle of a change that a crash
// interrupted. The change runs in one transaction with a tiny page cache, so that SQLite
// has already written changed pages into the database file; then it is rolled back. An
// empty `database_copy` copies the journal alone.
void copy_in_the_middle_of(const QString& database, const std::function<void(Connection&)>& change,
                           const QString& database_copy, const QString& journal_copy) {
  Connection connection = connect(database, false);
  connection.execute("PRAGMA cache_size = 1");
  connection.execute("BEGIN");
  change(connection);
  if (!database_copy.isEmpty()) copy_file(database, database_copy);
  copy_file(database + QStringLiteral("-journal"), journal_copy);
  connection.execute("ROLLBACK");
}

// A save of the project with new notes and without placements: every row is rewritten.
std::function<void(Connection&)> save_of(ProjectAggregate project) {
  project.metadata.notes = QStringLiteral("félbeszakadt mentés");
  project.placements.clear();
  return [project](Connection& connection) { replace_all(connection, project); };
}

// A change of a few pages only.
void change_a_few_pages(Connection& connection) {
  testing::execute_sql(connection, {QStringLiteral("UPDATE project SET notes = 'félbeszakadt'"),
                                    QStringLiteral("DELETE FROM placements"),
                                    QStringLiteral("DELETE FROM lesson_card_rooms")});
}

enum class Expect {
  Recovered,      // the read succeeds; the file is its state before the save, the journal is gone
  Refused,        // the read is refused; the folder is exactly as it was
  NotFound,       // "A projektfájl nem található."; the folder is exactly as it was
  ReadInPlace,    // the read succeeds; the folder is exactly as it was
};

// The generated projects from which each case builds its files.
struct Sources {
  ProjectAggregate project;
  QString project_file;        // the project as saved
  ProjectAggregate other;      // another project of the same shape: same pages, another id
  QString other_file;
  QString larger_shape_file;   // the same project id with more rows: pages laid out differently
};

struct CompanionCase {
  const char* name;
  // Builds "Iskola.zorvek" and whatever lies beside it in the folder.
  std::function<void(const Sources&, const QString& target, const QString& work)> build;
  Expect expect;
  const char* reason;  // for refusals, the reason given as the cause
  const char* notes;   // for reads that succeed, the project notes read
};

// A failing case is named by its case, not by the bytes of its callback.
void PrintTo(const CompanionCase& c, std::ostream* out) { *out << c.name; }

const char* const SAVED_NOTES = "Megjegyzés: „idézőjel” és ékezetek.";

const CompanionCase COMPANION_CASES[] = {
    {"journal_of_an_interrupted_save",
     [](const Sources& sources, const QString& target, const QString&) {
       copy_in_the_middle_of(sources.project_file, save_of(sources.project), target,
                             target + QStringLiteral("-journal"));
     },
     Expect::Recovered, "", SAVED_NOTES},
    {"stale_journal_of_another_project",
     [](const Sources& sources, const QString& target, const QString&) {
       copy_file(sources.project_file, target);
       copy_in_the_middle_of(sources.other_file, save_of(sources.other), {}, target + QStringLiteral("-journal"));
     },
     Expect::Refused, "A napló egy másik projekthez tartozik.", ""},
    {"stale_journal_of_a_differently_laid_out_file",
     [](const Sources& sources, const QString& target, const QString&) {
       copy_file(sources.project_file, target);
       copy_in_the_middle_of(sources.larger_shape_file, change_a_few_pages, {}, target + QStringLiteral("-journal"));
     },
     Expect::Refused, "A visszagörgetett másolat sérült.", ""},
    // Left for the newer program that wrote it, which knows how to check it.
    {"journal_of_an_interrupted_save_of_a_newer_schema",
     [](const Sources& sources, const QString& target, const QString& work) {
       copy_file(sources.project_file, work);
       connect(work, false).execute("PRAGMA user_version = 28");
       copy_in_the_middle_of(work, save_of(sources.project), target, target + QStringLiteral("-journal"));
     },
     Expect::Refused, "Nem támogatott ZORVEK projektverzió: 28.", ""},
    {"journal_beside_a_missing_file",
     [](const Sources& sources, const QString& target, const QString& work) {
       copy_in_the_middle_of(sources.project_file, save_of(sources.project), work,
                             target + QStringLiteral("-journal"));
     },
     Expect::NotFound, "", ""},
    {"write_ahead_log_mode",
     [](const Sources& sources, const QString& target, const QString&) {
       copy_file(sources.project_file, target);
       Connection connection = connect(target, false);
       connection.execute("PRAGMA journal_mode = WAL");
     },
     Expect::ReadInPlace, "", SAVED_NOTES},
    {"write_ahead_log_with_committed_changes",
     [](const Sources& sources, const QString& target, const QString& work) {
       copy_file(sources.project_file, work);
       Connection connection = connect(work, false);
       testing::execute_sql(connection, {QStringLiteral("PRAGMA journal_mode = WAL"),
                                         QStringLiteral("PRAGMA wal_autocheckpoint = 0"),
                                         QStringLiteral("UPDATE project SET notes = 'a naplóban'")});
       copy_file(work, target);
       copy_file(work + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
     },
     Expect::ReadInPlace, "", "a naplóban"},
};

enum class Read { SchemaVersion, Summary, Load, Backup };

class CompanionFileTest : public ::testing::TestWithParam<CompanionCase> {
 protected:
  static void SetUpTestSuite() {
    sources_folder = new testing::ScratchFolder;
    sources = new Sources{.project = sample::sample_project(),
                          .project_file = sources_folder->file(QStringLiteral("project.zorvek")),
                          .other = {},
                          .other_file = sources_folder->file(QStringLiteral("other.zorvek")),
                          .larger_shape_file = sources_folder->file(QStringLiteral("larger.zorvek"))};
    sources->other = sources->project;
    sources->other.metadata.id = QStringLiteral("project-0002");
    testing::write_project_file(sources->project_file, sources->project);
    testing::write_project_file(sources->other_file, sources->other);
    testing::write_project_file(sources->larger_shape_file, sample::sample_project({.classes = 9, .teachers = 11}));
  }
  static void TearDownTestSuite() {
    delete sources;
    delete sources_folder;
  }

  // Builds the case in a fresh folder, runs one read and checks what it left.
  void check(Read read) {
    testing::ScratchFolder folder;
    testing::ScratchFolder work;
    testing::ScratchFolder destination;
    const QString target = folder.file(QStringLiteral("Iskola.zorvek"));
    const QString folder_path = QFileInfo(target).absolutePath();
    GetParam().build(*sources, target, work.file(QStringLiteral("work.zorvek")));
    const std::map<QString, QByteArray> before = folder_contents(folder_path);
    const QString copy = destination.file(QStringLiteral("copy.zorvek"));

    SQLiteProjectRepository repository;
    std::exception_ptr failure;
    QString notes;
    try {
      switch (read) {
        case Read::SchemaVersion: EXPECT_EQ(repository.schema_version(target), CURRENT_SCHEMA_VERSION); break;
        case Read::Summary: EXPECT_EQ(repository.read_summary(target).project_id, "project-0001"); break;
        case Read::Load: notes = repository.load(target).metadata.notes; break;
        case Read::Backup:
          repository.backup(target, copy);
          notes = repository.load(copy).metadata.notes;
          break;
      }
    } catch (...) {
      failure = std::current_exception();
    }
    const QStringList messages = message_chain(failure);
    const CompanionCase& expected = GetParam();

    switch (expected.expect) {
      case Expect::Recovered:
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_EQ(folder_contents(folder_path),
                  (std::map<QString, QByteArray>{{"Iskola.zorvek", testing::file_bytes(sources->project_file)}}));
        break;
      case Expect::ReadInPlace:
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
        EXPECT_EQ(folder_contents(folder_path), before);
        break;
      case Expect::Refused:
        EXPECT_TRUE(messages.contains(QString::fromUtf8(RECOVERY_REFUSED))) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(messages.contains(QString::fromUtf8(expected.reason))) << messages.join(u'\n').toStdString();
        EXPECT_EQ(folder_contents(folder_path), before);
        break;
      case Expect::NotFound:
        // A backup reports every failure of its source in its own words.
        EXPECT_EQ(messages.value(0), read == Read::Backup ? "A projekt biztonságos másolása nem sikerült."
                                                          : "A projektfájl nem található.")
            << messages.join(u'\n').toStdString();
        EXPECT_EQ(folder_contents(folder_path), before);
        break;
    }
    if ((read == Read::Load || read == Read::Backup) && messages.isEmpty()) {
      EXPECT_EQ(notes, QString::fromUtf8(expected.notes));
    }
    if (!messages.isEmpty()) {
      EXPECT_FALSE(QFile::exists(copy));
    }
  }

  inline static testing::ScratchFolder* sources_folder = nullptr;
  inline static Sources* sources = nullptr;
};

TEST_P(CompanionFileTest, SchemaVersion) { check(Read::SchemaVersion); }
TEST_P(CompanionFileTest, Summary) { check(Read::Summary); }
TEST_P(CompanionFileTest, Load) { check(Read::Load); }
TEST_P(CompanionFileTest, Backup) { check(Read::Backup); }

std::string companion_case_name(const ::testing::TestParamInfo<CompanionCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(BesideTheProjectFile, CompanionFileTest, ::testing::ValuesIn(COMPANION_CASES),
                         companion_case_name);

// Another process that writes the file while its journal is rolled back into the copy.
class FileWrittenDuringRecovery final : public FileOperations {
 public:
  void copy_file(const std::filesystem::path& from, const std::filesystem::path& to) override {
    FileOperations::copy_file(from, to);
    const std::string journal_suffix = "-journal";
    if (from.native().ends_with(journal_suffix)) {
      const std::filesystem::path file = from.native().substr(0, from.native().size() - journal_suffix.size());
      std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    }
  }
};

TEST(InterruptedSaveRecovery, AFileWrittenMeanwhileIsLeftToItsWriter) {
  testing::ScratchFolder sources;
  testing::ScratchFolder folder;
  const QString project = sources.file(QStringLiteral("project.zorvek"));
  const QString target = folder.file(QStringLiteral("Iskola.zorvek"));
  testing::write_project_file(project, sample::sample_project());
  copy_in_the_middle_of(project, save_of(sample::sample_project()), target, target + QStringLiteral("-journal"));
  const QString folder_path = QFileInfo(target).absolutePath();

  FileWrittenDuringRecovery files;
  std::exception_ptr failure;
  const std::map<QString, QByteArray> before = folder_contents(folder_path);
  try {
    SQLiteProjectRepository(files).load(target);
  } catch (...) {
    failure = std::current_exception();
  }
  EXPECT_EQ(message_chain(failure),
            (QStringList{QString::fromUtf8(RECOVERY_REFUSED),
                         QStringLiteral("A fájl vagy a napló a helyreállítás közben megváltozott.")}));
  EXPECT_EQ(folder_contents(folder_path), before);
}

// The copy of a file in the middle of a save must really be torn, or the recovery case
// above would prove nothing.
TEST(InterruptedSaveFixture, TheCopiedFileIsTornWithoutItsJournal) {
  testing::ScratchFolder folder;
  const QString project = folder.file(QStringLiteral("project.zorvek"));
  const QString torn = folder.file(QStringLiteral("torn.zorvek"));
  testing::write_project_file(project, sample::sample_project());
  copy_in_the_middle_of(project, save_of(sample::sample_project()), torn, folder.file(QStringLiteral("journal")));
  EXPECT_NE(testing::file_bytes(torn), testing::file_bytes(project));
}

// Project files reached through a symbolic link: SQLite keeps the journal beside the real
// file, so every check, journal, temporary file and replacement must be made there too.
class LinkedProjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    real_ = real_folder_.file(QStringLiteral("Iskola.zorvek"));
    testing::write_project_file(real_, sample::sample_project());
    link_ = link_folder_.file(QStringLiteral("Hivatkozas.zorvek"));
    std::filesystem::create_symlink(to_fs_path(real_), to_fs_path(link_));
  }

  testing::ScratchFolder real_folder_;
  testing::ScratchFolder link_folder_;
  testing::ScratchFolder work_;
  QString real_;
  QString link_;
};

TEST_F(LinkedProjectFileTest, AForeignJournalBesideTheRealFileIsNeverPlayedIntoIt) {
  ProjectAggregate other = sample::sample_project();
  other.metadata.id = QStringLiteral("project-0002");
  const QString other_file = work_.file(QStringLiteral("other.zorvek"));
  testing::write_project_file(other_file, other);
  copy_in_the_middle_of(other_file, save_of(other), {}, real_ + QStringLiteral("-journal"));
  const std::map<QString, QByteArray> before = folder_contents(QFileInfo(real_).absolutePath());

  std::exception_ptr failure;
  try {
    SQLiteProjectRepository().save(link_, sample::sample_project());
  } catch (...) {
    failure = std::current_exception();
  }
  EXPECT_TRUE(message_chain(failure).contains(QString::fromUtf8(RECOVERY_REFUSED)))
      << message_chain(failure).join(u'\n').toStdString();
  EXPECT_EQ(folder_contents(QFileInfo(real_).absolutePath()), before);
}

TEST_F(LinkedProjectFileTest, AnInterruptedSaveIsRecoveredThroughTheLink) {
  const QString saved = work_.file(QStringLiteral("saved.zorvek"));
  testing::write_project_file(saved, sample::sample_project());
  copy_in_the_middle_of(saved, save_of(sample::sample_project()), real_, real_ + QStringLiteral("-journal"));

  EXPECT_EQ(SQLiteProjectRepository().load(link_).metadata.notes, QString::fromUtf8(SAVED_NOTES));
  EXPECT_EQ(testing::file_bytes(real_), testing::file_bytes(saved));
  EXPECT_FALSE(QFile::exists(real_ + QStringLiteral("-journal")));
  EXPECT_TRUE(std::filesystem::is_symlink(to_fs_path(link_)));
}

TEST_F(LinkedProjectFileTest, ASaveThroughALongLinkNameWritesTheRealFileAndKeepsTheLink) {
  // No journal fits beside a name this long; the real file's name is short.
  const QString long_link = link_folder_.file(QString(243, u'H') + QStringLiteral(".zorvek"));
  std::filesystem::create_symlink(to_fs_path(real_), to_fs_path(long_link));
  ProjectAggregate changed = sample::sample_project();
  changed.metadata.notes = QStringLiteral("a hivatkozáson át mentve");

  SQLiteProjectRepository().save(long_link, changed);
  EXPECT_TRUE(std::filesystem::is_symlink(to_fs_path(long_link)));
  EXPECT_EQ(SQLiteProjectRepository().load(real_).metadata.notes, changed.metadata.notes);
}

// The hidden copies that a killed save, create or upgrade leaves beside the file.
TEST(AbandonedTemporaryFiles, GoOnTheNextOpenAndSaveWhenTheirProcessHasEnded) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("Iskola.zorvek"));
  testing::write_project_file(path, sample::sample_project());
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);

  const auto named = [](qint64 pid) { return QStringLiteral(".zvk-%1-0123456789abcdef.tmp").arg(pid); };
  const QString abandoned = named(ended);
  const QStringList abandoned_names{abandoned, abandoned + QStringLiteral("-journal")};
  const QStringList kept_names{
      named(::getpid()),                          // this process: a save of its own may be running
      named(1),                                   // a process that runs
      QStringLiteral(".zvk-0123456789abcdef.tmp"),  // not of the pattern
      QStringLiteral("Iskola.zorvek"),
  };
  const auto lay_out = [&] {
    // Whole copies of the project, as a killed save leaves them.
    for (const QString& name : abandoned_names + kept_names.mid(0, 3)) {
      testing::write_bytes(folder.file(name), testing::file_bytes(path));
    }
  };
  const auto expect_only_kept = [&](const char* after) {
    QStringList expected = kept_names;
    expected.sort();
    EXPECT_EQ(testing::files_below(QFileInfo(path).absolutePath()), expected) << after;
  };

  lay_out();
  SQLiteProjectRepository repository;
  const ProjectAggregate project = repository.load(path);
  expect_only_kept("open");
  lay_out();
  repository.save(path, project);
  expect_only_kept("save");
}

// Another program holds the file: SQLite gives up after its busy time-out. That is neither
// damage nor an unreadable file, and nothing was changed.
TEST(LockedProjectFile, IsReportedAsInUseByAnotherProgramAndLeftUnchanged) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("Iskola.zorvek"));
  testing::write_project_file(path, sample::sample_project());
  const QByteArray before = testing::file_bytes(path);
  const QString in_use = QStringLiteral(
      "A projektfájlt egy másik program használja, ezért most nem érhető el; a ZORVEK semmit sem "
      "változtatott rajta. Zárd be a másik programot, majd próbáld újra.");
  {
    Connection holder = connect(path, false);
    holder.execute("BEGIN EXCLUSIVE");
    SQLiteProjectRepository repository;
    EXPECT_EQ(testing::message_of<InvalidProjectFileError>([&] { repository.schema_version(path); }), in_use);
    EXPECT_EQ(testing::message_of<InvalidProjectFileError>([&] { repository.load(path); }), in_use);
    EXPECT_EQ(testing::message_of<PersistenceError>([&] { repository.save(path, sample::sample_project()); }),
              in_use);
    holder.execute("ROLLBACK");
  }
  EXPECT_EQ(testing::file_bytes(path), before);
}

// A file name whose bytes are not UTF-8, as another system may have written it. File dialogs
// and command lines hand it over with replacement characters; the program opens it by its
// bytes and shows it with those characters.
TEST(NonUtf8FileName, IsOpenedAndSavedByItsBytes) {
  testing::ScratchFolder folder;
  const std::filesystem::path file =
      to_fs_path(folder.file(QString())) / std::filesystem::path(std::string("Iskola-\xe9v.zorvek"));
  testing::write_project_file(folder.file(QStringLiteral("work.zorvek")), sample::sample_project());
  std::filesystem::rename(to_fs_path(folder.file(QStringLiteral("work.zorvek"))), file);
  const QString exact = from_fs_path(file);
  const QString as_handed_over = QFile::decodeName(QByteArray::fromStdString(file.native()));
  ASSERT_TRUE(as_handed_over.contains(QChar::ReplacementCharacter));
  EXPECT_EQ(shown_text(exact), as_handed_over);
  EXPECT_EQ(to_fs_path(exact), file);

  SQLiteProjectRepository repository;
  for (const QString& name : {exact, as_handed_over}) {
    EXPECT_EQ(repository.schema_version(name), CURRENT_SCHEMA_VERSION);
    ProjectAggregate project = repository.load(name);
    project.metadata.notes = QStringLiteral("mentve: %1").arg(shown_text(name));
    repository.save(name, project);
    EXPECT_EQ(repository.load(exact).metadata.notes, project.metadata.notes);
  }
  // Saved in place: no second file under the shown name.
  EXPECT_EQ(testing::files_below(QFileInfo(exact).absolutePath()).size(), 1);
}

// A folder in the way of a new file: the message names it and says that nothing changed,
// in Hungarian, never in the file system's English.
TEST(UnwritableFolders, ACreateThroughAFileNamesTheFolder) {
  testing::ScratchFolder folder;
  const QString blocking = folder.file(QStringLiteral("not-a-folder"));
  testing::write_bytes(blocking, "x");
  const QString message = testing::message_of<PersistenceError>([&] {
    SQLiteProjectRepository().create(blocking + QStringLiteral("/Iskola.zorvek"), sample::sample_project());
  });
  EXPECT_EQ(message, QStringLiteral("A(z) „%1” mappa nem hozható létre; a ZORVEK semmit sem változtatott.").arg(blocking));
  EXPECT_EQ(testing::file_bytes(blocking), "x");
}

TEST(UnwritableFolders, ACreateInAFolderWithoutWritePermissionNamesTheFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root; the injected refusal below covers it";
  testing::ScratchFolder folder;
  const QString locked = folder.file(QStringLiteral("locked"));
  std::filesystem::create_directory(to_fs_path(locked));
  std::filesystem::permissions(to_fs_path(locked), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const QString message = testing::message_of<PersistenceError>(
      [&] { SQLiteProjectRepository().create(locked + QStringLiteral("/Iskola.zorvek"), sample::sample_project()); });
  std::filesystem::permissions(to_fs_path(locked), std::filesystem::perms::owner_all);
  EXPECT_EQ(message, QStringLiteral("A(z) „%1” mappába nem lehet új fájlt írni; a ZORVEK semmit sem változtatott.").arg(locked));
}

TEST(UnwritableFolders, ABackupIntoAFolderThatRefusesNewFilesNamesTheFolder) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("Iskola.zorvek"));
  testing::write_project_file(path, sample::sample_project());
  testing::FolderRefusingNewFiles files;
  const QString message = testing::message_of<PersistenceError>(
      [&] { SQLiteProjectRepository(files).backup(path, folder.file(QStringLiteral("Masolat.zorvek"))); });
  EXPECT_EQ(message, QStringLiteral("A(z) „%1” mappába nem lehet új fájlt írni; a ZORVEK semmit sem változtatott.")
                         .arg(QFileInfo(path).absolutePath()));
  EXPECT_EQ(testing::files_below(QFileInfo(path).absolutePath()), QStringList{"Iskola.zorvek"});
}

}  // namespace
}  // namespace zorvek
