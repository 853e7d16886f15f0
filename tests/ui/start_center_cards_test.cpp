/*
 * Tests the parts of the start center one by one, without the page around them. Plain functions
 * turn a project summary into a percentage and a readiness state; the cards, rows and dialog turn
 * the same summary into texts, style properties and signals. Two small builders supply the
 * summaries and the presentations of recent entries, and the expected texts are the Hungarian ones
 * the user sees.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/start_center/action_card.h"
#include "ui/start_center/project_details_dialog.h"
#include "ui/start_center/quick_overview_card.h"
#include "ui/start_center/recent_project_list.h"
#include "ui/start_center/start_center_texts.h"
#include "ui_system/components/buttons.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek::start_center {
namespace {

// Fills in a complete draft project in which only the counts vary. The texts built from the name,
// institution and school year are compared literally further down, so changing them here breaks
// those tests. migration_required is not set, so a test that wants an older file has to set it
// itself.
ProjectSummary summary_with(int teachers, int classes, int subjects, int placed, int unplaced) {
  ProjectSummary summary;
  summary.display_name = QStringLiteral("Órarend 2025/2026");
  summary.institution_name = QStringLiteral("Petőfi Sándor Általános Iskola");
  summary.school_year = QStringLiteral("2025/2026");
  summary.workflow_state = QStringLiteral("draft");
  summary.teachers = teachers;
  summary.classes = classes;
  summary.subjects = subjects;
  summary.placed_lessons = placed;
  summary.unplaced_lessons = unplaced;
  summary.schema_version = 27;
  return summary;
}

TEST(StartCenterCardsTest, CompletionRoundsHalvesToTheEvenNeighbour) {
  struct Case {
    int placed;
    int unplaced;
    int percent;
  };
  // Halves go to the even neighbour: 1 of 8 is 12.5 and gives 12, 5 of 8 is 62.5 and gives 62, 3
  // of 8 is 37.5 and gives 38. By the same rule 199 of 200 is 99.5 and gives 100, and 1 of 200 is
  // 0.5 and gives 0. Without lesson cards the result is 0 and nothing is divided by zero.
  for (const Case test : {Case{1, 7, 12}, Case{5, 3, 62}, Case{3, 5, 38}, Case{199, 1, 100}, Case{1, 199, 0},
                          Case{10, 0, 100}, Case{0, 0, 0}, Case{0, 4, 0}}) {
    EXPECT_EQ(completion_percent(test.placed, test.unplaced), test.percent) << test.placed << "/" << test.unplaced;
  }
}

TEST(StartCenterCardsTest, ReadinessTakesTheFirstRuleThatHolds) {
  ProjectSummary old_file = summary_with(0, 5, 3, 0, 0);
  old_file.migration_required = true;
  struct Case {
    const char* name;
    ProjectSummary summary;
    QString state;
    QString status;
  };
  // The order of the rules shows where several hold at once. The older file also lacks teachers
  // and lesson cards, yet only the format is reported. The second case has unplaced cards too, but
  // missing base data comes first, and its missing kinds are joined in one line.
  const std::vector<Case> cases = {
      {"older schema before missing data", old_file, QStringLiteral("attention"),
       QStringLiteral("A projekt formátumát frissíteni kell")},
      {"missing teachers and subjects", summary_with(0, 5, 0, 4, 4), QStringLiteral("attention"),
       QStringLiteral("Hiányzó alapadatok: tanárok, tantárgyak")},
      {"missing classes", summary_with(3, 0, 2, 4, 4), QStringLiteral("attention"),
       QStringLiteral("Hiányzó alapadatok: osztályok")},
      {"no lesson cards", summary_with(3, 2, 2, 0, 0), QStringLiteral("attention"),
       QStringLiteral("Még nincsenek órakártyák")},
      {"cards to place", summary_with(3, 2, 2, 199, 1), QStringLiteral("progress"),
       QStringLiteral("1 órakártya még elhelyezésre vár")},
      {"everything placed", summary_with(3, 2, 2, 10, 0), QStringLiteral("ready"),
       QStringLiteral("Minden órakártya el van helyezve")},
  };
  for (const Case& test : cases) {
    const Readiness readiness = readiness_for(test.summary);
    EXPECT_EQ(readiness.state, test.state) << test.name;
    EXPECT_EQ(readiness.status, test.status) << test.name;
  }
}

TEST(StartCenterCardsTest, TheQuickOverviewShowsASummaryAndFallsBackToItsEmptyForm) {
  QuickOverviewCard card;
  EXPECT_EQ(card.name_label()->text(), QStringLiteral("Nincs kiválasztott projekt"));
  // The card is never shown in this test, so isVisible() would be false for all its parts.
  // isHidden() tells whether the block itself was hidden.
  EXPECT_TRUE(card.readiness_block()->isHidden());

  ProjectSummary summary = summary_with(4, 2, 3, 199, 1);
  // A time that cannot be parsed must end in the "not available" text and not in an empty or wrong
  // date.
  summary.updated_at = QStringLiteral("nem dátum");
  card.show_summary(summary);
  EXPECT_EQ(card.name_label()->toolTip(), summary.display_name);
  EXPECT_EQ(card.message_label()->text(), QStringLiteral("Petőfi Sándor Általános Iskola · 2025/2026"));
  EXPECT_EQ(card.total_label()->text(), QStringLiteral("200 órakártya összesen"));
  // 199 of 200 rounds up to 100%, while the one unplaced card still keeps the state at "progress".
  // The percentage alone therefore doesn't tell that a project is finished.
  EXPECT_EQ(card.percent_label()->text(), QStringLiteral("100% elhelyezve"));
  EXPECT_EQ(card.progress_bar()->value(), 100);
  EXPECT_EQ(card.readiness_block()->property("state").toString(), QStringLiteral("progress"));
  EXPECT_EQ(card.next_step_label()->text(),
            QStringLiteral("Következő ajánlott lépés: folytasd a kézi vagy automatikus elhelyezést."));
  EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("QuickUpdatedAt"))->text(),
            QStringLiteral("Utolsó módosítás: nem elérhető"));
  EXPECT_FALSE(card.readiness_block()->isHidden());

  // The state "draft" was left out of the line above; another state is added at its end.
  summary.workflow_state = QStringLiteral("published");
  card.show_summary(summary);
  EXPECT_EQ(card.message_label()->text(), QStringLiteral("Petőfi Sándor Általános Iskola · 2025/2026 · published"));

  // Going back to the empty form has to undo what the summary left behind: the tooltip is cleared
  // and the readiness block hidden again. Only the message is the caller's own.
  card.show_empty(QStringLiteral("A projektfájl hiányzik. Megadhat új elérési helyet."));
  EXPECT_EQ(card.name_label()->text(), QStringLiteral("Nincs kiválasztott projekt"));
  EXPECT_TRUE(card.name_label()->toolTip().isEmpty());
  EXPECT_EQ(card.message_label()->text(), QStringLiteral("A projektfájl hiányzik. Megadhat új elérési helyet."));
  EXPECT_TRUE(card.readiness_block()->isHidden());
}

// An entry without a summary stands for a file whose facts could not be read, and an empty
// last_opened for one with no known time.
RecentPresentation presentation(const QString& path, const QString& status,
                                std::optional<ProjectSummary> summary = std::nullopt, const QString& last_opened = {}) {
  return {.entry = {.path = path, .last_opened = last_opened}, .summary = std::move(summary), .status = status};
}

QStringList menu_texts(const RecentProjectRow& row) {
  QStringList texts;
  for (const QAction* action : row.actions_menu()->actions()) texts << action->text();
  return texts;
}

TEST(StartCenterCardsTest, ARowWithoutFactsFallsBackToTheFileName) {
  QTemporaryDir folder;
  const RecentProjectRow row(presentation(folder.filePath(QStringLiteral("Tavaszi terv.v2.zorvek")),
                                          QString::fromUtf8(STATUS_MISSING)));
  // Only the last suffix is cut from the file name, so "Tavaszi terv.v2.zorvek" keeps its ".v2".
  EXPECT_EQ(row.title(), QStringLiteral("Tavaszi terv.v2"));
  EXPECT_EQ(row.institution(), QStringLiteral("Ismeretlen intézmény"));
  EXPECT_EQ(row.school_year(), QStringLiteral("—"));
  EXPECT_EQ(row.last_used_text(), QStringLiteral("Időpont nem elérhető"));
  EXPECT_EQ(row.findChild<QLabel*>(QStringLiteral("RecentProjectMeta"))->text(),
            QStringLiteral("Ismeretlen intézmény  ·  —"));
  // The accessible name also carries the status, which a sighted user reads from a separate label.
  EXPECT_EQ(row.accessibleName(), QStringLiteral("Tavaszi terv.v2, Ismeretlen intézmény, —, Nem található"));

  const RecentProjectRow with_summary(presentation(folder.filePath(QStringLiteral("a.zorvek")),
                                                   QString::fromUtf8(STATUS_RECENT), summary_with(1, 1, 1, 1, 1),
                                                   QStringLiteral("2025-09-01T08:05:00")));
  // With a summary present its display name wins over the file name, which would have given "a".
  EXPECT_EQ(with_summary.title(), QStringLiteral("Órarend 2025/2026"));
  EXPECT_EQ(with_summary.last_used_text(), QStringLiteral("2025. 09. 01. 08:05"));
  // A time that is there but isn't a date gets the same text as a missing one.
  const RecentProjectRow unparsable(presentation(folder.filePath(QStringLiteral("a.zorvek")),
                                                 QString::fromUtf8(STATUS_RECENT), std::nullopt,
                                                 QStringLiteral("tegnap")));
  EXPECT_EQ(unparsable.last_used_text(), QStringLiteral("Időpont nem elérhető"));
}

TEST(StartCenterCardsTest, OnlyAMissingFileOffersANewLocationAndEachStatusHasItsColour) {
  // Seven statuses share five kinds: unsaved changes and a needed upgrade look alike, and so do
  // unreadable and unsupported files.
  const std::vector<std::pair<const char*, const char*>> statuses = {
      {STATUS_DIRTY, "dirty"},         {STATUS_UPGRADE, "dirty"},    {STATUS_OPEN, "active"},
      {STATUS_MISSING, "missing"},     {STATUS_UNREADABLE, "error"}, {STATUS_UNSUPPORTED, "error"},
      {STATUS_RECENT, "normal"},
  };
  const QStringList common = {QStringLiteral("Eltávolítás a legutóbbiak közül"),
                              QStringLiteral("Projekt elérési útjának másolása"), QStringLiteral("Lista frissítése")};
  for (const auto& [status, kind] : statuses) {
    const RecentProjectRow row(presentation(QStringLiteral("/nincs/ilyen.zorvek"), QString::fromUtf8(status)));
    EXPECT_EQ(row.findChild<QLabel*>(QStringLiteral("RecentStatus"))->property("statusKind").toString(),
              QLatin1String(kind))
        << status;
    const QStringList expected =
        status == std::string_view(STATUS_MISSING) ? common + QStringList{QStringLiteral("Projekt helyének megadása…")}
                                                   : common;
    EXPECT_EQ(menu_texts(row), expected) << status;
  }
}

TEST(StartCenterCardsTest, RowSignalsCarryThePath) {
  const QString path = QStringLiteral("/projektek/a.zorvek");
  RecentProjectRow row(presentation(path, QString::fromUtf8(STATUS_MISSING)));
  QSignalSpy relink(&row, &RecentProjectRow::relinkRequested);
  QSignalSpy selected(&row, &RecentProjectRow::selectedRequested);
  // The relocation entry is the last one in the menu and is there only for a missing file, so this
  // line depends on the status given above.
  row.actions_menu()->actions().last()->trigger();
  QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(relink.size(), 1);
  EXPECT_EQ(relink.front().front().toString(), path);
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.front().front().toString(), path);
}

TEST(StartCenterCardsTest, TheListTurnsEnterAndDeleteIntoRequests) {
  // The list has no items, yet the keys still raise its signals. Dropping requests without a
  // selection is therefore left to the page that listens. Return and the keypad's Enter are
  // separate keys in Qt, and both have to open.
  RecentProjectList list;
  QSignalSpy open(&list, &RecentProjectList::openRequested);
  QSignalSpy remove(&list, &RecentProjectList::removeRequested);
  QTest::keyClick(&list, Qt::Key_Return);
  QTest::keyClick(&list, Qt::Key_Enter);
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(open.size(), 2);
  EXPECT_EQ(remove.size(), 1);
}

TEST(StartCenterCardsTest, TheDetailsDialogListsTheStateOnlyWhenItSaysSomething) {
  // "draft" and an empty state add no state row to the dialog; "published" does.
  for (const QString& state : {QStringLiteral("draft"), QString(), QStringLiteral("published")}) {
    ProjectSummary summary = summary_with(12, 8, 9, 40, 2);
    summary.workflow_state = state;
    const ProjectDetailsDialog dialog(summary, QStringLiteral("/projektek/a.zorvek"));
    QStringList texts;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
    // contains() on a string list matches whole texts, so a label that merely includes the word
    // would not count.
    EXPECT_EQ(texts.contains(QStringLiteral("Állapot")), state == QLatin1String("published")) << state.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("/projektek/a.zorvek")));
    EXPECT_TRUE(texts.contains(QStringLiteral("40")));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Projekt részletei – csak olvasható"));
  }
}

TEST(StartCenterCardsTest, TheActionCardShrinksInItsCompactForm) {
  ActionCard card(QStringLiteral("Új órarend"), QStringLiteral("leírás"), QStringLiteral("Új órarend létrehozása"),
                  QStringLiteral("plus"), QStringLiteral("#078B80"), QStringLiteral("NewProjectCard"));
  // The accent colour is passed as a hex value but ends up on the button as a named property, here
  // "teal".
  EXPECT_EQ(card.button()->property("accent").toString(), QStringLiteral("teal"));
  // The heights 236 and 202 are also how the page's width test tells the normal card from the
  // compact one.
  EXPECT_EQ(card.height(), 236);
  card.set_compact(true);
  EXPECT_EQ(card.height(), 202);
  EXPECT_EQ(card.icon_label()->size(), QSize(64, 64));
  EXPECT_EQ(card.icon_label()->property("compact").toBool(), true);
  // The spy is attached after the switch to the compact form, so the click also shows that the
  // smaller card still works.
  QSignalSpy triggered(&card, &ActionCard::triggered);
  card.button()->click();
  EXPECT_EQ(triggered.size(), 1);
}

}  // namespace
}  // namespace zorvek::start_center
