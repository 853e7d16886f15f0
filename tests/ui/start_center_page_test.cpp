/*
 * Runs the whole start page against real services: project files in a temporary folder, a settings
 * file beside them and a recovery store. A test records entries or changes files, then calls
 * refresh(), whose argument tells the page whether a project is open, and reads the result from
 * the page's widgets. apply_width_mode() sets the form of the page, while the number of rows
 * listed follows only at a refresh. Nothing tells the page about a change in the services, so a
 * test that skips the refresh sees the old rows.
 */
#include "application/project/project_folder.h"
#include "application/project/project_service.h"
#include "application/project/project_summary_service.h"
#include "application/project/recent_projects.h"
#include "application/project/recovery_store.h"
#include "application/project/settings_store.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/start_center/action_card.h"
#include "ui/start_center/getting_started_card.h"
#include "ui/start_center/quick_overview_card.h"
#include "ui/start_center/recent_project_list.h"
#include "ui/start_center/recovery_card.h"
#include "ui/start_center/start_center_page.h"
#include "ui_system/components/buttons.h"
#include "tests/support/live_project.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek::start_center {
namespace {

using zorvek::testing::rich_project;

// Writes the version straight into the header field of the SQLite file, which makes an older or
// newer project without a second set of sample files. The file is opened without the create flag,
// so a wrong path fails here instead of leaving a new empty database. An ASSERT in a helper ends
// only the helper, and it needs the void return type.
void set_schema_version(const QString& path, int version) {
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &database, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(database, QStringLiteral("PRAGMA user_version = %1").arg(version).toUtf8().constData(),
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(database);
}

// The members are built in the order they are declared, and that order matters: the settings need
// the folder, the services need the settings or the repository, and the page refers to several of
// them. The page comes last so that it is also destroyed first. A member moved below one that uses
// it would be used before it exists.
class StartCenterPageTest : public ::testing::Test {
 protected:
  // A project file recorded as the newest recent entry.
  QString recent_file(const QString& name) {
    const QString path = folder_.filePath(name + QStringLiteral(".zorvek"));
    repository_->create(path, rich_project());
    // The summary is read back from the file, so the file has to be created first.
    recent_.record(path, summaries_.from_file(path));
    // Rows are looked up by an exact comparison of paths, so a test needs the path in its
    // canonical form. A temporary folder reached through a symbolic link would otherwise give a
    // path that matches no row.
    return RecentProjectsService::canonical_path(path);
  }

  void record_files(int count) {
    // The highest number is recorded last and is thus the newest entry.
    for (int index = 0; index < count; ++index) recent_file(QStringLiteral("projekt-%1").arg(index));
  }

  QStringList statuses() const {
    QStringList texts;
    for (const RecentProjectRow* row : page_.rows()) texts << row->presentation().status;
    return texts;
  }

  // Only listed rows are searched, so an entry held back by the row limit gives null just like an
  // unknown path.
  RecentProjectRow* row_for(const QString& path) const {
    for (RecentProjectRow* row : page_.rows()) {
      if (row->path() == path) return row;
    }
    return nullptr;
  }

  QTemporaryDir folder_;
  std::shared_ptr<SQLiteProjectRepository> repository_ = std::make_shared<SQLiteProjectRepository>();
  // An INI file in the temporary folder keeps the tests away from the user's own settings.
  QSettingsStore settings_{std::make_unique<QSettings>(folder_.filePath(QStringLiteral("beallitasok.ini")),
                                                       QSettings::IniFormat)};
  RecentProjectsService recent_{settings_};
  ProjectSummaryService summaries_{[this](const QString& path) { return repository_->read_summary(path); }};
  ProjectFolderService folders_{settings_};
  std::shared_ptr<RecoveryStore> recovery_ =
      std::make_shared<RecoveryStore>(repository_, folder_.filePath(QStringLiteral("recovery")));
  // The service starts with a project that has no file yet; tests that need one on disk call
  // save() first.
  ProjectService service_{repository_, recovery_, rich_project()};
  StartCenterPage page_{recent_, summaries_, folders_, service_};
};

TEST_F(StartCenterPageTest, TheMoreToggleListsEveryEntryAndBackAgain) {
  record_files(4);
  // At this width three rows are listed, so the fourth entry is what brings up the toggle.
  page_.apply_width_mode(1400);
  page_.refresh(false);
  EXPECT_EQ(page_.rows().size(), 3);
  ASSERT_FALSE(page_.more_toggle()->isHidden());
  EXPECT_EQ(page_.more_toggle()->text(), QStringLiteral("További projektek megjelenítése"));
  EXPECT_TRUE(page_.getting_started()->isHidden());

  page_.more_toggle()->click();
  EXPECT_EQ(page_.rows().size(), 4);
  EXPECT_EQ(page_.more_toggle()->text(), QStringLiteral("Kevesebb projekt megjelenítése"));
  page_.more_toggle()->click();
  EXPECT_EQ(page_.rows().size(), 3);
  EXPECT_EQ(page_.more_toggle()->text(), QStringLiteral("További projektek megjelenítése"));
}

TEST_F(StartCenterPageTest, TheNumberOfEntriesDecidesBetweenListEmptyStateToggleAndFirstSteps) {
  struct Case {
    int entries;
    int width;
    int rows;
    bool toggle;
    bool getting_started;
  };
  // Three entries at 1400 fill the list exactly and need no toggle, while five at 1600 list four
  // and do. The first steps show with none or two entries and are gone with three.
  for (const Case test : {Case{0, 1600, 0, false, true}, Case{3, 1400, 3, false, false}, Case{2, 1600, 2, false, true},
                          Case{5, 1600, 4, true, false}}) {
    // The fixture lives for the whole test and not for one case, so the recent entries have to be
    // emptied on each pass. Otherwise the third case would still find the three entries of the
    // second where it expects two.
    QSettings(folder_.filePath(QStringLiteral("beallitasok.ini")), QSettings::IniFormat).clear();
    settings_.setValue(QString::fromLatin1(RecentProjectsService::KEY), QString());
    record_files(test.entries);
    page_.apply_width_mode(test.width);
    page_.refresh(false);
    EXPECT_EQ(page_.rows().size(), test.rows) << test.entries;
    EXPECT_EQ(page_.recent_list()->isHidden(), test.entries == 0) << test.entries;
    EXPECT_EQ(page_.empty_state()->isHidden(), test.entries != 0) << test.entries;
    EXPECT_EQ(!page_.more_toggle()->isHidden(), test.toggle) << test.entries;
    EXPECT_EQ(!page_.getting_started()->isHidden(), test.getting_started) << test.entries;
  }
}

TEST_F(StartCenterPageTest, WithoutEntriesTheEmptyStateAndTheDefaultOverviewShow) {
  page_.refresh(false);
  // No width has been applied yet, so this is the roomy form; 1400 switches to the compact one and
  // its lower limit of 170.
  EXPECT_EQ(page_.empty_state()->maximumHeight(), 210);
  EXPECT_EQ(page_.quick_overview()->name_label()->text(), QStringLiteral("Nincs kiválasztott projekt"));
  EXPECT_EQ(page_.quick_overview()->message_label()->text(),
            QStringLiteral("Válassz egy projektet a részletek megtekintéséhez."));
  page_.apply_width_mode(1400);
  EXPECT_EQ(page_.empty_state()->maximumHeight(), 170);

  // An open project that was never saved is shown from memory.
  page_.refresh(true);
  EXPECT_EQ(page_.quick_overview()->name_label()->text(), service_.project().metadata.display_name);
}

TEST_F(StartCenterPageTest, EachEntryGetsTheStatusOfItsFile) {
  const QString current = recent_file(QStringLiteral("jelenlegi"));
  const QString older = recent_file(QStringLiteral("regebbi"));
  // The two versions lie on either side of the supported one: 26 is older and can be upgraded, 28
  // is newer and is refused.
  set_schema_version(older, 26);
  const QString newer = recent_file(QStringLiteral("ujabb"));
  set_schema_version(newer, 28);
  const QString broken = recent_file(QStringLiteral("serult"));
  const QString missing = recent_file(QStringLiteral("torolt"));
  // The files are changed after they were recorded, so the expected statuses can only come from
  // looking at the files again and not from what the entry stored.
  ASSERT_TRUE(QFile::remove(missing));
  {
    QFile file(broken);
    // The file still exists but is no longer a database, which separates "unreadable" from
    // "missing".
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("nem projekt");
  }
  // Five entries exceed the row limit. The click lists them all and reads them on its own, so no
  // refresh is needed before it.
  page_.more_toggle()->click();

  struct Case {
    QString path;
    QString status;
    QString tooltip;
  };
  const std::vector<Case> cases = {
      {current, QStringLiteral("Legutóbb megnyitva"), QStringLiteral("Legutóbb megnyitva")},
      {older, QStringLiteral("Frissítés szükséges"),
       QStringLiteral("Régebbi ZORVEK-projekt. Megnyitáskor először biztonsági másolat készül, majd a projekt frissül.")},
      {newer, QStringLiteral("Nem támogatott verzió"), QStringLiteral("Nem támogatott ZORVEK projektverzió: 28.")},
      {broken, QStringLiteral("Nem olvasható"), {}},
      {missing, QStringLiteral("Nem található"), QStringLiteral("A projektfájl hiányzik. Megadhat új elérési helyet.")},
  };
  ASSERT_EQ(page_.rows().size(), 5);
  for (const Case& test : cases) {
    RecentProjectRow* row = row_for(test.path);
    ASSERT_NE(row, nullptr) << test.path.toStdString();
    const QLabel* status = row->findChild<QLabel*>(QStringLiteral("RecentStatus"));
    EXPECT_EQ(status->text(), test.status) << test.path.toStdString();
    // The broken file's case leaves its tooltip empty because the wording of the read error isn't
    // fixed here. That an error text exists is checked after the loop.
    if (!test.tooltip.isEmpty()) {
      EXPECT_EQ(status->toolTip(), test.tooltip) << test.path.toStdString();
    }
  }
  EXPECT_FALSE(row_for(broken)->presentation().error_text.isEmpty());

  page_.select_path(missing);
  EXPECT_EQ(page_.quick_overview()->message_label()->text(),
            QStringLiteral("A projektfájl hiányzik. Megadhat új elérési helyet."));
  // An older file can still be summarised, so the overview shows its readiness, where the needed
  // upgrade comes before the other rules.
  page_.select_path(older);
  EXPECT_EQ(page_.quick_overview()->readiness_status()->text(), QStringLiteral("A projekt formátumát frissíteni kell"));
}

TEST_F(StartCenterPageTest, TheOpenProjectsEntryShowsTheProjectInMemory) {
  const QString path = folder_.filePath(QStringLiteral("nyitott.zorvek"));
  service_.save(path);
  recent_.record(path, summaries_.from_file(path));
  const int placed_in_file = summaries_.from_file(path).placed_lessons;
  // Without placements in the file, the 0 expected further down would not tell memory from disk.
  ASSERT_GT(placed_in_file, 0);

  page_.refresh(true);
  EXPECT_EQ(statuses(), QStringList{QStringLiteral("Megnyitva")});
  // The project is edited directly, so mark_domain_changed() has to report the change; the file on
  // disk keeps its placements.
  testing::live_project(service_).placements.clear();
  service_.mark_domain_changed();
  page_.refresh(true);
  EXPECT_EQ(statuses(), QStringList{QStringLiteral("Mentetlen módosítások")});
  EXPECT_EQ(page_.rows().front()->findChild<QLabel*>(QStringLiteral("RecentStatus"))->property("statusKind"),
            QStringLiteral("dirty"));
  const QList<QLabel*> values = page_.quick_overview()->findChildren<QLabel*>(QStringLiteral("QuickMetricValue"));
  ASSERT_EQ(values.size(), 3);
  // The value is 0 although the saved file still has placements, so the overview was filled from
  // the open project.
  EXPECT_EQ(values[0]->text(), QStringLiteral("0"));

  // Without an active project the same entry is an ordinary file again.
  page_.refresh(false);
  EXPECT_EQ(statuses(), QStringList{QStringLiteral("Legutóbb megnyitva")});
}

TEST_F(StartCenterPageTest, TheSelectionSurvivesARefreshWhileItsRowIsListed) {
  const QString first = recent_file(QStringLiteral("elso"));
  const QString second = recent_file(QStringLiteral("masodik"));
  page_.refresh(false);
  // With nothing selected before, a refresh picks the newest entry.
  EXPECT_EQ(page_.selected_path(), second);
  page_.select_path(first);
  EXPECT_TRUE(row_for(first)->property("selectedRow").toBool());
  EXPECT_FALSE(row_for(second)->property("selectedRow").toBool());
  page_.refresh(false);
  EXPECT_EQ(page_.selected_path(), first);
  EXPECT_TRUE(row_for(first)->property("selectedRow").toBool());

  // Once the selected entry is gone from the list, the selection falls back to the one that is
  // left.
  recent_.remove(first);
  page_.refresh(false);
  EXPECT_EQ(page_.selected_path(), second);
}

TEST_F(StartCenterPageTest, RequestsCarryTheSelectedPathOrItsFolderAndNothingWithoutASelection) {
  const QString path = recent_file(QStringLiteral("iskola"));
  page_.refresh(false);
  QSignalSpy open(&page_, &StartCenterPage::recentOpenRequested);
  QSignalSpy remove(&page_, &StartCenterPage::recentRemoveRequested);
  QSignalSpy folder(&page_, &StartCenterPage::folderOpenRequested);

  QTest::keyClick(page_.recent_list(), Qt::Key_Return);
  QTest::keyClick(page_.recent_list(), Qt::Key_Delete);
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(open.front().front().toString(), path);
  ASSERT_EQ(remove.size(), 1);
  EXPECT_EQ(remove.front().front().toString(), path);

  // The keys still reach the list, but without a current item the page passes nothing on, so both
  // counts stay at 1.
  page_.recent_list()->setCurrentItem(nullptr);
  QTest::keyClick(page_.recent_list(), Qt::Key_Return);
  QTest::keyClick(page_.recent_list(), Qt::Key_Delete);
  EXPECT_EQ(open.size(), 1);
  EXPECT_EQ(remove.size(), 1);

  // The row's folder button asks for the folder of the file, never the file itself.
  for (QToolButton* button : page_.rows().front()->findChildren<QToolButton*>()) {
    if (button->toolTip() == QStringLiteral("Projekt mappájának megnyitása")) button->click();
  }
  // The page's own folder button is a different request: it asks for the folder kept by the folder
  // service and not for that of a row. The row's button was clicked first, which fixes the order
  // of the two signals below.
  for (QPushButton* button : page_.findChildren<QPushButton*>()) {
    if (button->text() == QStringLiteral("Mappa megnyitása")) button->click();
  }
  ASSERT_EQ(folder.size(), 2);
  EXPECT_EQ(folder[0].front().toString(), QFileInfo(path).absolutePath());
  EXPECT_EQ(folder[1].front().toString(), folders_.path());
}

TEST_F(StartCenterPageTest, TheRecoveryCardShowsOnlyAReadableSnapshot) {
  page_.refresh(false);
  EXPECT_TRUE(page_.recovery_card()->isHidden());
  recovery_->write(rich_project());
  page_.refresh(false);
  ASSERT_FALSE(page_.recovery_card()->isHidden());
  EXPECT_EQ(page_.recovery_card()->project_name()->text(), rich_project().metadata.display_name);
  EXPECT_TRUE(page_.recovery_card()->time_line()->text().startsWith(QStringLiteral("Pillanatkép: ")));

  // Cut to 10 bytes, the snapshot is still there but can't be read, so the mere existence of the
  // file must not bring up the card.
  QFile::resize(recovery_->path(), 10);
  page_.refresh(false);
  EXPECT_TRUE(page_.recovery_card()->isHidden());
  recovery_->clear();
  page_.refresh(false);
  EXPECT_TRUE(page_.recovery_card()->isHidden());
}

// Counts the columns the cards really occupy. QGridLayout::columnCount() doesn't shrink when cards
// move to fewer columns, so it would keep the widest layout seen so far. A card in column 1 with a
// span of 1 gives 1 + 1 = 2.
int action_columns(const StartCenterPage& page) {
  int columns = 0;
  for (const ActionCard* card : page.action_cards()) {
    int row = 0;
    int column = 0;
    int row_span = 0;
    int column_span = 0;
    page.action_grid()->getItemPosition(page.action_grid()->indexOf(card), &row, &column, &row_span, &column_span);
    columns = std::max(columns, column + column_span);
  }
  return columns;
}

TEST_F(StartCenterPageTest, TheWidthDecidesColumnsCompactFormsStackingAndRows) {
  record_files(5);
  struct Case {
    int width;
    int columns;
    bool cards_compact;
    bool page_compact;
    bool stacked;
    int rows;
  };
  // The forms change at separate widths, and each case differs from its neighbour in at least one
  // of them. The right column moves beside the list between 1050 and 1200, the page leaves its
  // compact form between 1200 and 1500, a third column appears between 1500 and 1800, and the
  // cards reach full height between 1800 and 2000.
  for (const Case test : {Case{999, 1, true, true, true, 3}, Case{1050, 2, true, true, true, 3},
                          Case{1200, 2, true, true, false, 3}, Case{1500, 2, true, false, false, 4},
                          Case{1800, 3, true, false, false, 4}, Case{2000, 3, false, false, false, 4}}) {
    page_.apply_width_mode(test.width);
    page_.refresh(false);
    EXPECT_EQ(action_columns(page_), test.columns) << test.width;
    EXPECT_EQ(page_.action_cards().front()->height(), test.cards_compact ? 202 : 236) << test.width;
    EXPECT_EQ(page_.is_compact(), test.page_compact) << test.width;
    const QWidget* right = page_.findChild<QWidget*>(QStringLiteral("StartRightColumn"));
    // A stacked right column has no minimum width, since it no longer has to hold its place beside
    // the list.
    EXPECT_EQ(right->minimumWidth(), test.stacked ? 0 : (test.page_compact ? 315 : 330)) << test.width;
    EXPECT_EQ(page_.rows().size(), test.rows) << test.width;
    // The list is as high as its rows plus 2: three compact rows give 3 × 62 + 2 = 188, four full
    // ones 4 × 72 + 2 = 290.
    EXPECT_EQ(page_.recent_list()->maximumHeight(), test.rows * (test.page_compact ? 62 : 72) + 2) << test.width;
  }
}

TEST_F(StartCenterPageTest, GrowingChangesTheFormAtOnceAndTheRowLimitAtTheNextRefresh) {
  record_files(5);
  page_.apply_width_mode(1400);
  page_.refresh(false);
  ASSERT_EQ(page_.rows().size(), 3);
  page_.apply_width_mode(1600);
  EXPECT_FALSE(page_.is_compact());
  EXPECT_EQ(page_.rows().size(), 3);
  // The rows already listed take on the wider form in place, without being read again.
  EXPECT_FALSE(page_.rows().front()->findChild<QWidget*>(QStringLiteral("RecentProjectTimeBlock"))->isHidden());
  page_.refresh(false);
  EXPECT_EQ(page_.rows().size(), 4);
}

TEST_F(StartCenterPageTest, TheEmptyStatesTextGetsTheHeightOfAllItsLines) {
  testing::install_application_theme();
  for (const int width : {1400, 1600}) {
    page_.apply_width_mode(width);
    page_.refresh(false);
    page_.resize(width, 900);
    page_.show();
    // The label sizes are only valid after the page has been shown and its pending layout events
    // handled.
    QCoreApplication::processEvents();
    const auto* title = page_.empty_state()->findChild<QLabel*>(QStringLiteral("RecentEmptyTitle"));
    const QLabel* text = nullptr;
    for (const QLabel* label : page_.empty_state()->findChildren<QLabel*>()) {
      // The empty state's description is the label that wraps, which is how it is found without a
      // name of its own.
      if (label->wordWrap()) text = label;
    }
    ASSERT_NE(title, nullptr);
    ASSERT_NE(text, nullptr);
    // heightForWidth() gives the height the wrapped text needs at its present width; a smaller
    // label would cut off its last line.
    EXPECT_GE(text->height(), text->heightForWidth(text->width())) << width;
    EXPECT_LE(title->geometry().bottom(), text->geometry().top()) << width;
  }
}

// On a 1366 × 768 and on a full HD screen, with recent projects and a recovery offer shown,
// every text of the page is whole and no buttons overlap.
TEST_F(StartCenterPageTest, ReadableOnBothScreens) {
  testing::install_application_theme();
  record_files(4);
  recovery_->write(rich_project());
  // The entries and the recovery offer only appear with a refresh, so it has to come before the
  // check, whose callback changes nothing but width and size.
  page_.refresh(false);
  page_.show();
  testing::check_page_at_screen_sizes(page_, QStringLiteral("start_center_screen"), [this](QSize screen) {
    page_.apply_width_mode(screen.width());
    // The window's header and status bar take the rest of the screen's height.
    page_.resize(screen.width(), screen.height() - 120);
  });
}

TEST_F(StartCenterPageTest, Pictures) {
  testing::install_application_theme();
  record_files(4);
  recovery_->write(rich_project());
  for (const int width : {1000, 1400, 1600, 2000}) {
    page_.apply_width_mode(width);
    // The refresh belongs inside the loop: the number of rows follows a new width only then, and a
    // picture would otherwise show the row count of the width before it.
    page_.refresh(false);
    page_.resize(width, 1000);
    page_.show();
    testing::save_screenshot(page_, QStringLiteral("start_center_%1").arg(width));
  }
}

}  // namespace
}  // namespace zorvek::start_center
