// The result widgets and the read-only preview over a real placement run of the smallest
// demonstration school: pictures of both, the preview's contents, its profile handling, and
// that nothing done in it changes a project.
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/project/demo_catalog.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/detached_planning_session.h"
#include "editing_session/lesson_drag_data.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_status_delegate.h"
#include "ui/planning/planning_style.h"
#include "ui/planning/planning_texts.h"
#include "ui/planning/planning_timetable_preview_dialog.h"
#include "ui/timetable/aggregate_day_header.h"
#include "ui/timetable/read_only_aggregate_timetable_view.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/empty_state.h"
#include "ui_system/tokens.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// One quick placement run over the whole of the smallest school, shared by the tests.
struct PlannedSchool {
  // The context takes the profile that the school's own grid is viewing, and the same context
  // later builds the preview sessions, so the run and the preview look at the same profile. When
  // the school has no session, the snapshot and the result keep their default state.
  PlannedSchool() : school(DEMO_CATALOG.front().filename) {
    if (!school.session) return;
    const ProjectAggregate& project = school.session->commands().project();
    context = {.profile_id = school.session->grid().view().schedule_profile_id};
    snapshot = build_planning_snapshot(project, {.whole_project = true}, context);
    result = FeasibilityService().run(snapshot, {.budget = SearchBudget::quick()});
  }

  // Makes a new session on each call from the live project and the placements the plan would leave
  // behind. Each dialog therefore owns its own session and can be closed without touching the
  // shared run. The school's session and the witness plan must both exist, since neither is
  // checked here.
  std::unique_ptr<DetachedPlanningSession> preview_session() const {
    return build_planning_preview_session(school.session->commands().project(), result.witness_plan->after_placements,
                                          context);
  }

  // The deviations the page would list: the plan's placements that only a warning allows.
  QStringList deviations() const {
    QStringList texts;
    for (const BatchPlacementItem& item : result.witness_plan->items) {
      // Items with any other status are left out, so a plan without warnings gives an empty list.
      if (item.status == u"warning") texts << public_planning_text(item.message);
    }
    return texts;
  }

  testing::BuiltDemoSchool school;
  PlanningViewContext context;
  PlanningSnapshot snapshot;
  FeasibilityResult result;
};

// The static is built on the first call and then kept, so the search runs once however many tests
// ask for it. Because the tests share it, none of them may change it; the fingerprint checks below
// guard the project inside.
PlannedSchool& planned() {
  static PlannedSchool shared;
  return shared;
}

// The page's stylesheet on a parent, as the dialogs that belong to the page receive it.
struct StyledParent {
  StyledParent() {
    page.setObjectName(QStringLiteral("AutomaticPlanningWorkspace"));
    apply_local_style(page);
  }
  QWidget page;
};

void require_plan() {
  ASSERT_TRUE(planned().school.session) << "the build writes demo-projects beside the program";
  ASSERT_TRUE(planned().result.witness_plan) << planned().result.message_hu.toStdString();
}

TEST(PlanningResultWidgets, PictureOfTheCountsAndStatusesOfARealRun) {
  testing::install_application_theme();
  require_plan();
  const FeasibilityResult& result = planned().result;
  StyledParent styled;
  // The layouts and widgets are created with new and handed to the page, either as children or
  // through addLayout, so they are deleted together with it when the test ends.
  auto* layout = new QVBoxLayout(&styled.page);
  auto* counts = new QHBoxLayout;
  // Each card starts at "0" and gets its real figure below, so the picture also shows that
  // set_value reaches the label.
  auto* planned_card = new MetricCard(QStringLiteral("Tervbe kerül"), QStringLiteral("0"), &styled.page);
  auto* left_card = new MetricCard(QStringLiteral("Kimaradt"), QStringLiteral("0"), &styled.page);
  auto* time_card = new MetricCard(QStringLiteral("Futási idő"), QStringLiteral("0"), &styled.page);
  planned_card->set_value(result.breakdown.planned_now);
  left_card->set_value(result.breakdown.remaining_after_apply);
  time_card->set_value(format_elapsed_ms(result.elapsed_ms));
  for (MetricCard* card : {planned_card, left_card, time_card}) counts->addWidget(card);
  auto* scope_counts = new QHBoxLayout;
  auto* cards = new PlanningMiniMetric(QStringLiteral("Órakártya"), &styled.page);
  auto* classes = new PlanningMiniMetric(QStringLiteral("Osztály"), &styled.page);
  cards->set_value(result.scope.card_ids.size());
  classes->set_value(result.scope.class_ids.size());
  scope_counts->addWidget(cards);
  scope_counts->addWidget(classes);
  layout->addLayout(counts);
  layout->addLayout(scope_counts);
  // The accessible name has to follow the value as well: 42 planned lessons must read "Tervbe
  // kerül: 42", not the starting zero.
  EXPECT_EQ(planned_card->accessibleName(), QStringLiteral("Tervbe kerül: %1").arg(result.breakdown.planned_now));

  auto* table = new QTableWidget(0, 2, &styled.page);
  table->setObjectName(QStringLiteral("PlanningResultsTable"));
  table->setHorizontalHeaderLabels({QStringLiteral("Óra"), QStringLiteral("Állapot")});
  // The delegate is set on the status column alone, so the lesson column keeps the table's usual
  // painting. The table is its parent and deletes it.
  table->setItemDelegateForColumn(1, new PlanningStatusDelegate(table));
  const auto& lessons = planned().school.session->grid().lessons();
  // The row count taken before the insertion is the index of the new row: with 3 rows present, the
  // new one is row 3. A lesson that the grid does not know is shown by its id instead of its
  // subject and group.
  const auto add_row = [&](const QString& lesson_id, const QString& status) {
    const int row = table->rowCount();
    table->insertRow(row);
    const LessonDisplay* lesson = lessons.find(lesson_id);
    table->setItem(row, 0, new QTableWidgetItem(lesson ? lesson->subject + " · " + lesson->group : lesson_id));
    table->setItem(row, 1, new QTableWidgetItem(status));
  };
  const BatchPlacementPlan& plan = *result.witness_plan;
  // At most six planned and four skipped lessons are taken, so the table has ten rows at the most.
  // The size checks come first in the condition because a plan may hold fewer.
  for (std::size_t i = 0; i < plan.items.size() && i < 6; ++i) {
    add_row(plan.items[i].lesson_id, plan.items[i].status == u"warning" ? QStringLiteral("Kényszermegoldás")
                                                                       : QStringLiteral("Tervbe kerül"));
  }
  for (std::size_t i = 0; i < plan.skipped.size() && i < 4; ++i) add_row(plan.skipped[i].lesson_id, "Kimaradt");
  table->horizontalHeader()->setStretchLastSection(true);
  table->setColumnWidth(0, 320);
  layout->addWidget(table, 1);
  styled.page.resize(720, 520);
  styled.page.show();
  QCoreApplication::processEvents();
  // Read after the page is shown, because Qt applies stylesheet fonts when a widget is polished
  // and that has surely happened by then.
  EXPECT_EQ(planned_card->value->font().pixelSize(), 22) << "the page's rules reach the card";
  testing::save_screenshot(styled.page, QStringLiteral("planning_result_widgets"));
}

class PlanningPreview : public ::testing::Test {
 protected:
  // The skips have to be added before the dialog is built, since the session is then moved into
  // it. room_skips sets how many there are: 3 gives entries for c0, c1 and c2, and 0 leaves the
  // session as it was built.
  void open(PlanningPreviewContents contents, int room_skips = 0) {
    std::unique_ptr<DetachedPlanningSession> preview = planned().preview_session();
    for (int skip = 0; skip < room_skips; ++skip) {
      preview->planning_room_assignment_skips.push_back({.lesson_card_id = QStringLiteral("c%1").arg(skip)});
    }
    dialog = new PlanningTimetablePreviewDialog(std::move(preview), std::move(contents), &styled.page);
    dialog->show();
    QCoreApplication::processEvents();
  }

  // Starts from the real run's scope, message and deviations. The tests change their own copy
  // before opening the dialog.
  PlanningPreviewContents contents() const {
    const FeasibilityResult& result = planned().result;
    return {.resolved_scope = result.scope,
            .title = QStringLiteral("Javasolt órarend"),
            .summary = public_planning_text(result.message_hu),
            .deviations = planned().deviations()};
  }

  StyledParent styled;
  // The dialog deletes itself on closing, and this pointer then becomes null, which is how the
  // tests see that it has gone. One left open by a failed check is deleted as a child of the
  // styled page.
  QPointer<PlanningTimetablePreviewDialog> dialog;
};

TEST_F(PlanningPreview, ShowsTheScopeClassesOfTheProposedTimetable) {
  testing::install_application_theme();
  require_plan();
  // Taken before the dialog opens, so that the comparison near the end covers building, showing
  // and photographing the preview.
  const QString live_before = semantic_project_fingerprint(planned().school.session->commands().project());
  PlanningPreviewContents filled = contents();
  // One deviation is added by hand, because the run itself may have none and the warning would
  // then stay hidden.
  filled.deviations << QStringLiteral("Kényszermegoldás: egy óra a nulladik órában");
  open(filled);
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tervelőnézet \u2013 ZORVEK Ridevuz"));
  EXPECT_EQ(dialog->objectName(), "PlanningTimetablePreviewDialog");
  EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
  EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
  EXPECT_EQ(dialog->minimumSize(), QSize(760, 480));
  const ScheduleProfile& profile =
      planned().school.session->commands().project().schedule_profiles.at(planned().context.profile_id);
  EXPECT_EQ(dialog->profile_selector()->count(), 1);
  EXPECT_EQ(dialog->profile_selector()->currentText(), profile.name);
  EXPECT_FALSE(dialog->profile_selector()->isEnabled()) << "one profile leaves nothing to choose";
  EXPECT_EQ(dialog->stack()->currentWidget(), dialog->view());
  // The row count and the check of each row work together: the count shows that no class of the
  // scope is left out, and the loop shows that no other class has slipped in.
  EXPECT_EQ(dialog->model()->rowCount(), planned().result.scope.class_ids.size());
  for (int row = 0; row < dialog->model()->rowCount(); ++row) {
    EXPECT_TRUE(planned().result.scope.class_ids.contains(dialog->model()->entity_id(row)));
  }
  EXPECT_EQ(dialog->model()->mode(), "all_classes");
  EXPECT_EQ(dialog->view()->accessibleName(), "A javasolt órarend előnézete");
  EXPECT_FALSE(dialog->room_warning()->isVisible()) << "no room assignment skip";
  ASSERT_TRUE(dialog->deviation_warning()->isVisible());
  EXPECT_EQ(dialog->deviation_warning()->text(), preview_deviation_summary(filled.deviations));
  const QLabel* title = dialog->findChild<QLabel*>(QStringLiteral("PlanningPageTitle"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->font().pixelSize(), 22) << "the page's title rule reaches its dialog";
  // These labels can carry names and messages taken from project data. Plain text shows any markup
  // in them as typed.
  for (const QLabel* label : dialog->findChildren<QLabel*>()) {
    if (label->objectName().startsWith(u"Planning")) {
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
  }
  EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(COLORS.text_primary));
  // The proposed timetable is the plan's: the placed cards of the preview are the plan's.
  EXPECT_EQ(dialog->preview().project().placements.size(), planned().result.witness_plan->after_placements.size());
  testing::save_screenshot(*dialog, QStringLiteral("planning_timetable_preview"));
  EXPECT_EQ(semantic_project_fingerprint(planned().school.session->commands().project()), live_before);
  dialog->close_button()->click();
  QCoreApplication::processEvents();
  // Closing only schedules the deletion. processEvents() does not deliver deferred deletes here,
  // as no event loop is running around the test, so they have to be sent explicitly before the
  // pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull()) << "deleted once closed";
}

TEST_F(PlanningPreview, NothingDoneInThePreviewChangesAProject) {
  testing::install_application_theme();
  require_plan();
  open(contents());
  ReadOnlyAggregateTimetableView& view = *dialog->view();
  AggregateTimetableModel& model = *dialog->model();
  // Two projects are watched: the copy inside the preview and the live one that the plan was made
  // from. A change that reached either of them would alter its fingerprint.
  const QString preview_before = semantic_project_fingerprint(dialog->preview().project());
  const QString live_before = semantic_project_fingerprint(planned().school.session->commands().project());
  QModelIndex card_cell;
  // Looks for the first cell that holds a lesson. The break leaves the inner loop only, so the
  // outer condition also tests card_cell to stop the search.
  for (int row = 0; row < model.rowCount() && !card_cell.isValid(); ++row) {
    for (int column = 0; column < model.columnCount(); ++column) {
      if (!model.lesson_ids(model.index(row, column)).isEmpty()) {
        card_cell = model.index(row, column);
        break;
      }
    }
  }
  ASSERT_TRUE(card_cell.isValid());
  const QString card = model.lesson_ids(card_cell).front();
  // Without scrolling, the cell could lie outside the viewport, and the clicks aimed at its centre
  // would miss the card.
  view.scrollTo(card_cell);
  const QPoint centre = view.visualRect(card_cell).center();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, centre);
  EXPECT_EQ(model.active_lesson_id(), std::nullopt) << "no card becomes active";
  // Each of the six keys is pressed alone and then with Ctrl, twelve presses in all, which covers
  // plain editing keys as well as combinations such as Ctrl+Z.
  for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space, Qt::Key_F2, Qt::Key_L, Qt::Key_Z}) {
    QTest::keyClick(&view, key);
    QTest::keyClick(&view, key, Qt::ControlModifier);
  }
  // A drag of the card out of its cell.
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, centre);
  // 60 pixels across and 40 down is far beyond the distance at which Qt starts a drag by default,
  // so an enabled drag would begin here.
  QTest::mouseMove(view.viewport(), centre + QPoint(60, 40));
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, centre + QPoint(60, 40));
  // A card dropped onto the preview, as from the shelf.
  QMimeData data;
  data.setData(MIME_TYPE, lesson_drag_payload(card));
  // The target is the next column in the same row. The remainder wraps the last column round to
  // the first, so the index stays valid: with 40 columns, column 39 leads to column 0.
  const QPoint target = view.visualRect(model.index(card_cell.row(), (card_cell.column() + 1) % model.columnCount())).center();
  QDragEnterEvent enter(target, Qt::MoveAction, &data, Qt::LeftButton, {});
  // The events go straight to the viewport, since a real drag would run its own event loop and
  // hold up the test. The payload is a genuine card from the preview, so a refusal cannot be put
  // down to unreadable data.
  QApplication::sendEvent(view.viewport(), &enter);
  EXPECT_FALSE(enter.isAccepted());
  QDropEvent drop(QPointF(target), Qt::MoveAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(view.viewport(), &drop);
  EXPECT_FALSE(drop.isAccepted());
  QCoreApplication::processEvents();

  // Has to come before the lines below, which use the dialog and the references taken from it.
  ASSERT_FALSE(dialog.isNull()) << "no key closed the preview";
  EXPECT_EQ(semantic_project_fingerprint(dialog->preview().project()), preview_before);
  EXPECT_EQ(semantic_project_fingerprint(planned().school.session->commands().project()), live_before);
  // Equal fingerprints alone would miss a change that was made and then undone. An empty undo
  // stack shows that no command was recorded either.
  EXPECT_EQ(dialog->preview().session().commands().undo_stack().count(), 0);
  EXPECT_FALSE(view.dragEnabled());
  EXPECT_FALSE(view.acceptDrops());
  EXPECT_EQ(view.editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(view.contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_EQ(view.row_header()->contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_FALSE(view.row_header()->sectionsClickable());
  EXPECT_FALSE(view.row_filter_button()->isVisible());
  // Enter requests no placement: it reaches the dialog, whose default button closes it.
  QTest::keyClick(&view, Qt::Key_Return);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
  EXPECT_EQ(semantic_project_fingerprint(planned().school.session->commands().project()), live_before);
}

TEST_F(PlanningPreview, ARoomWarningNamesTheSkipsAndForeignClassesGiveTheEmptyState) {
  testing::install_application_theme();
  require_plan();
  PlanningPreviewContents foreign = contents();
  // No class of the school has this id, so filtering by the scope leaves no rows and the stack
  // must turn to its empty state.
  foreign.resolved_scope.class_ids = {QStringLiteral("nincs-ilyen-osztaly")};
  foreign.deviations.clear();
  // The 3 skips come back as the number in the warning text below. With the deviations cleared,
  // the other warning has to stay hidden at the same time.
  open(foreign, 3);
  EXPECT_EQ(dialog->stack()->currentWidget(), dialog->empty_state());
  EXPECT_EQ(dialog->empty_state()->title->text(), "Nincs megjeleníthető osztály");
  ASSERT_TRUE(dialog->room_warning()->isVisible());
  EXPECT_EQ(dialog->room_warning()->text(),
            "A terv 3 órához nem tud teljes teremkiosztást készíteni. A terv nem alkalmazható; módosítsd a "
            "teremigényeket vagy az érintett órák időpontját.");
  EXPECT_EQ(dialog->room_warning()->accessibleName(), "Hiányos teremkiosztás");
  EXPECT_FALSE(dialog->deviation_warning()->isVisible());
  testing::save_screenshot(*dialog, QStringLiteral("planning_timetable_preview_empty"));
  // Escape cancels no placement here: it reaches the dialog, which closes.
  QTest::keyClick(dialog, Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

TEST(PlanningPreviewProfiles, OpensOnTheFirstScopeProfileAndRefiltersOnASwitch) {
  testing::install_application_theme();
  testing::BuiltDemoSchool school(DEMO_CATALOG.at(1).filename);
  ASSERT_TRUE(school.session);
  const ProjectAggregate& project = school.session->commands().project();
  // Taking the viewed profile out of the list below must still leave at least one for the scope,
  // so a school with a single profile would not do.
  ASSERT_GE(project.schedule_profiles.size(), 2u);
  QStringList profile_ids;
  for (const auto& [id, profile] : project.schedule_profiles) profile_ids << id;
  const QString viewed = school.session->grid().view().schedule_profile_id;
  QStringList class_ids;
  for (const auto& [id, school_class] : project.classes) class_ids << id;
  // Leaving a class out gives the row check at the end something to catch: a dialog that listed
  // every class would show this one too.
  class_ids.removeLast();  // one class of the school lies outside the result's scope
  const auto contents_for = [&](QStringList profiles) {
    return PlanningPreviewContents{.resolved_scope = {.profile_ids = std::move(profiles), .class_ids = class_ids},
                                   .title = QStringLiteral("Javasolt órarend")};
  };
  // The school's own placements serve as the proposed timetable, since these checks are about
  // profiles and classes and need no search.
  std::vector<Placement> placements;
  for (const auto& [id, placement] : project.placements) placements.push_back(placement);

  // The viewed profile outside the scope: the dialog switches the preview to the scope's.
  QStringList others = profile_ids;
  others.removeAll(viewed);
  PlanningTimetablePreviewDialog single(build_planning_preview_session(project, placements, {.profile_id = viewed}),
                                        contents_for(others));
  EXPECT_EQ(single.preview().session().grid().view().schedule_profile_id,
            single.profile_selector()->currentData().toString());
  // The viewed profile is not in this scope, so the dialog must have moved its own session to
  // another one, and the selector has to name that same profile.
  EXPECT_NE(single.preview().session().grid().view().schedule_profile_id, viewed);
  EXPECT_EQ(school.session->grid().view().schedule_profile_id, viewed) << "the open session keeps its view";

  PlanningTimetablePreviewDialog both(build_planning_preview_session(project, placements, {.profile_id = viewed}),
                                      contents_for(profile_ids));
  ASSERT_TRUE(both.profile_selector()->isEnabled());
  // With the viewed profile inside the scope there is no reason to switch, so the dialog opens on
  // it.
  EXPECT_EQ(both.profile_selector()->currentData().toString(), viewed);
  for (int index = 0; index < both.profile_selector()->count(); ++index) {
    // Each switch must change the profile of the preview session and filter the rows again, so the
    // session, the rows and the stack are all checked for every entry.
    both.profile_selector()->setCurrentIndex(index);
    const QString profile = both.profile_selector()->itemData(index).toString();
    EXPECT_EQ(both.preview().session().grid().view().schedule_profile_id, profile);
    for (int row = 0; row < both.model()->rowCount(); ++row) {
      EXPECT_TRUE(class_ids.contains(both.model()->entity_id(row))) << profile.toStdString();
    }
    // Holds in both directions: a profile with rows shows the timetable, and one where no scope
    // class appears must show another page of the stack.
    EXPECT_EQ(both.stack()->currentWidget() == both.view(), both.model()->rowCount() > 0);
  }
}

}  // namespace
}  // namespace zorvek
