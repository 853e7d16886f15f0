#include "ui/timetable/timetable_delegate.h"

#include "editing_session/timetable_model.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/card_conflicts.h"
#include "ui/timetable/timetable_cell_data.h"
#include "ui_system/tokens.h"

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::SessionSchool;

constexpr int CELL_WIDTH = 200;
constexpr int CELL_HEIGHT = 80;

QColor token(QLatin1String value) { return QColor(value); }

// One cell of a week grid, painted alone into an image.
class DelegateCell : public ::testing::Test {
 protected:
  DelegateCell() : model(1, 1) {
    school.colour_math_and_art();
    school.school.add_card("c1", {.room = QString("r1")});
    school.school.add_card("c2", {.teacher = "t2", .subject = "art"});
    school.open();
    view.setModel(&model);
    delegate =
        std::make_unique<TimetableDelegate>(school.session->commands(), school.session->grid(), presentation, &view);
  }

  void set_lessons(const QStringList& ids) {
    QList<LessonDisplay> lessons;
    for (const QString& id : ids) lessons.append(school.session->grid().lessons().at(id));
    model.setData(model.index(0, 0), QVariant::fromValue(LessonDisplayList(lessons)), TimetableModel::LessonsRole);
  }
  void set(int role, const QVariant& value) { model.setData(model.index(0, 0), value, role); }

  QImage paint(QStyle::State state = QStyle::State_Enabled, int height = CELL_HEIGHT) {
    QImage image(CELL_WIDTH, height, QImage::Format_ARGB32);
    image.fill(QColor("#FF00FF"));
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, CELL_WIDTH, height);
    option.state = state;
    option.font = view.font();
    delegate->paint(&painter, option, model.index(0, 0));
    painter.end();
    return image;
  }

  SessionSchool school;
  QStandardItemModel model;
  QTableView view;
  TimetablePresentation presentation;
  std::unique_ptr<TimetableDelegate> delegate;
};

TEST_F(DelegateCell, EmptyCellWithoutStatusIsPageAndSwapLooksTheSame) {
  EXPECT_EQ(paint().pixelColor(100, 40), token(COLORS.page));
  set(TimetableModel::CachedAvailabilityRole, QVariant::fromValue(PreviewCellStatus{.status = "swap", .message = ""}));
  const QImage swap = paint();
  set(TimetableModel::CachedAvailabilityRole, QVariant());
  EXPECT_EQ(swap, paint());
  EXPECT_EQ(paint(QStyle::State_Enabled | QStyle::State_MouseOver).pixelColor(100, 40), token(COLORS.hover));
}

TEST_F(DelegateCell, StatusTintsTheCell) {
  const std::pair<const char*, QLatin1String> cases[] = {
      {"blocked", COLORS.danger_surface}, {"warning", COLORS.warning_surface}, {"allowed", COLORS.selected},
      {"neutral", COLORS.selected},       {"linked", COLORS.selected}};
  for (const auto& [status, colour] : cases) {
    set(TimetableModel::CachedAvailabilityRole, QVariant::fromValue(PreviewCellStatus{.status = status, .message = "ok"}));
    EXPECT_EQ(paint().pixelColor(100, 40), token(colour)) << status;
  }
}

TEST_F(DelegateCell, HoveredCellReadsTheLiveStatusOthersTheCachedOne) {
  set(TimetableModel::AvailabilityRole, QVariant::fromValue(PreviewCellStatus{.status = "blocked", .message = "foglalt"}));
  EXPECT_EQ(paint().pixelColor(0, 40), token(COLORS.page));
  EXPECT_EQ(paint(QStyle::State_Enabled | QStyle::State_MouseOver).pixelColor(0, 40), token(COLORS.danger_surface));
}

TEST_F(DelegateCell, SuggestedTargetOutlineLiesOverTheCards) {
  set_lessons({"c1"});
  set(TimetableModel::SuggestedTargetRole, true);
  EXPECT_EQ(paint().pixelColor(3, 40), token(COLORS.blue_500));
  set(TimetableModel::SuggestedTargetRole, false);
  EXPECT_NE(paint().pixelColor(3, 40), token(COLORS.blue_500));
}

TEST_F(DelegateCell, ActiveCardGetsItsOutline) {
  set_lessons({"c1"});
  const QColor plain = paint().pixelColor(100, 4);
  set(TimetableModel::ActiveLessonIdRole, QString("c1"));
  EXPECT_EQ(paint().pixelColor(100, 4), token(COLORS.teal_600));
  EXPECT_NE(plain, token(COLORS.teal_600));
}

TEST_F(DelegateCell, LockedCardCarriesThePadlockAndWeekCardsTheirBadge) {
  LessonDisplay lesson = school.session->grid().lessons().at("c1");
  lesson.is_locked = true;
  model.setData(model.index(0, 0), QVariant::fromValue(QList<LessonDisplay>{lesson}), TimetableModel::LessonsRole);
  // The padlock body's centre: the card's right edge is at 198.5.
  EXPECT_EQ(paint().pixelColor(185, 17), token(COLORS.blue_500));
  lesson.is_locked = false;
  lesson.week_mode = "A";
  model.setData(model.index(0, 0), QVariant::fromValue(QList<LessonDisplay>{lesson}), TimetableModel::LessonsRole);
  const QImage week_a = paint();
  EXPECT_EQ(week_a.pixelColor(177, 14), token(COLORS.teal_600));
  EXPECT_NE(week_a.pixelColor(185, 17), token(COLORS.blue_500));
  lesson.week_mode = "B";
  model.setData(model.index(0, 0), QVariant::fromValue(QList<LessonDisplay>{lesson}), TimetableModel::LessonsRole);
  EXPECT_EQ(paint().pixelColor(177, 14), token(COLORS.blue_500));
  // An every-week card has an even weight and no badge; an odd weight shows "0,5".
  lesson.week_mode = "every";
  model.setData(model.index(0, 0), QVariant::fromValue(QList<LessonDisplay>{lesson}), TimetableModel::LessonsRole);
  EXPECT_NE(paint().pixelColor(177, 14), token(COLORS.teal_600));
  lesson.week_mode = "pending";
  lesson.weekly_weight_half_units = 1;
  model.setData(model.index(0, 0), QVariant::fromValue(QList<LessonDisplay>{lesson}), TimetableModel::LessonsRole);
  EXPECT_EQ(paint().pixelColor(168, 14), token(COLORS.teal_600));
}

TEST_F(DelegateCell, StackedCardsKeepTheirMinimumHeightAndGap) {
  set_lessons({"c1", "c2"});
  // At 200 % two cards need 116 px: each keeps its 56 px and the 4 px gap lies at y 57.5 to
  // 61.5, where the background shows; the lower card runs past the 80 px cell.
  presentation.zoom_factor = 2.0;
  const QImage image = paint();
  const QColor background("#FF00FF");
  EXPECT_NE(image.pixelColor(100, 30), background);
  EXPECT_EQ(image.pixelColor(100, 59), background);
  EXPECT_NE(image.pixelColor(100, 70), background);
}

// Rows squeezed under the issue banner leave a card room for two lines: the teacher moves up
// beside the room instead of being drawn past the card's lower edge.
TEST_F(DelegateCell, ALowCardKeepsItsTeacherOnTheCardInsteadOfCuttingTheLine) {
  const auto painted = [&](const QString& teacher, int height) {
    LessonDisplay lesson = school.session->grid().lessons().at("c1");
    lesson.teacher = teacher;
    model.setData(model.index(0, 0), QVariant::fromValue(QList<LessonDisplay>{lesson}), TimetableModel::LessonsRole);
    return paint(QStyle::State_Enabled, height);
  };
  constexpr int LOW = 52;  // a card of 49 px: three lines need 55
  const QImage with_teacher = painted("Kiss Anna", LOW);
  const QImage without_teacher = painted("", LOW);
  // Nothing of the name reaches the card's lowest pixels, the rounded edge among them ...
  EXPECT_EQ(with_teacher.copy(0, LOW - 7, CELL_WIDTH, 7), without_teacher.copy(0, LOW - 7, CELL_WIDTH, 7));
  // ... and the name is still on the card, on the second line.
  EXPECT_NE(with_teacher.copy(0, 25, CELL_WIDTH, 13), without_teacher.copy(0, 25, CELL_WIDTH, 13));
  // A card with room for three lines keeps the teacher on a line of its own.
  EXPECT_EQ(painted("Kiss Anna", CELL_HEIGHT).copy(0, 25, CELL_WIDTH, 13),
            painted("", CELL_HEIGHT).copy(0, 25, CELL_WIDTH, 13));
}

TEST_F(DelegateCell, SizeHintFollowsTheZoom) {
  QStyleOptionViewItem option;
  EXPECT_EQ(delegate->sizeHint(option, model.index(0, 0)), QSize(180, 70));
  set(TimetableModel::BreakRole, true);
  EXPECT_EQ(delegate->sizeHint(option, model.index(0, 0)), QSize(180, 38));
  presentation.zoom_factor = 1.5;
  EXPECT_EQ(delegate->sizeHint(option, model.index(0, 0)), QSize(270, 57));
}

TEST_F(DelegateCell, TooltipWithMarkupShowsAsText) {
  set(Qt::ToolTipRole, QString("<b>Kémia</b> · 9.A"));
  view.resize(300, 200);
  view.show();
  QStyleOptionViewItem option;
  QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), view.viewport()->mapToGlobal(QPoint(5, 5)));
  ASSERT_TRUE(delegate->helpEvent(&help, &view, option, model.index(0, 0)));
  EXPECT_TRUE(QToolTip::text().contains("&lt;b&gt;Kémia&lt;/b&gt;")) << QToolTip::text().toStdString();
  QToolTip::hideText();
}

// Two cards of one class in one slot: each carries the conflict mark, a danger frame and a
// "!" badge beside its title; without a conflict the same cards are drawn without them.
TEST(DelegateConflictMark, ACardWithAHardConflictIsFramedAndMarked) {
  SessionSchool school;
  school.school.add_card("c1", {});
  school.school.add_card("c2", {.teacher = "t2", .subject = "art"});
  school.school.place("c1", "d1", "l1");
  school.school.place("c2", "d1", "l1");
  school.open();
  QStandardItemModel model(1, 1);
  QTableView view;
  view.setModel(&model);
  QList<LessonDisplay> lessons;
  for (const char* id : {"c1", "c2"}) lessons.append(school.session->grid().lessons().at(id));
  model.setData(model.index(0, 0), QVariant::fromValue(LessonDisplayList(lessons)), TimetableModel::LessonsRole);
  TimetablePresentation presentation;
  CardConflicts conflicts(school.session->commands(), school.session->previews());
  const auto paint = [&](CardConflicts* given) {
    TimetableDelegate delegate(school.session->commands(), school.session->grid(), presentation, &view, given);
    QImage image(CELL_WIDTH, CELL_HEIGHT, QImage::Format_ARGB32);
    image.fill(QColor("#FF00FF"));
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, CELL_WIDTH, CELL_HEIGHT);
    option.state = QStyle::State_Enabled;
    option.font = view.font();
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    return image;
  };
  ASSERT_TRUE(conflicts.has_conflict("c1"));
  const QImage marked = paint(&conflicts);
  const QImage plain = paint(nullptr);
  // The first card spans y 1.5 to 39: its frame row and the badge right of its title.
  EXPECT_EQ(marked.pixelColor(100, 2), token(COLORS.danger));
  EXPECT_EQ(marked.pixelColor(180, 14), token(COLORS.danger));
  EXPECT_NE(plain.pixelColor(100, 2), token(COLORS.danger));
  EXPECT_NE(plain.pixelColor(180, 14), token(COLORS.danger));

  TimetableDelegate delegate(school.session->commands(), school.session->grid(), presentation, &view, &conflicts);
  const QString tooltip = delegate.tooltip_text(model.index(0, 0));
  EXPECT_TRUE(tooltip.contains("Matematika · K1: Az osztály vagy csoport egy időben több órán szerepel. Ütköző óra: "
                               "Rajz · K1."))
      << tooltip.toStdString();
}

}  // namespace
}  // namespace zorvek
