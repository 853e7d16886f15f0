// The planning page's small display pieces and its stylesheet: metric cards, status pills,
// the content host's resize report, and the rules selected by object name and property.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_content_host.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_status_delegate.h"
#include "ui/planning/planning_style.h"
#include "ui_system/components/repolish.h"
#include "ui_system/tokens.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTableWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Renders the widget off screen and reads one pixel. The point is in image pixels, which equal the
// widget's own coordinates at a device pixel ratio of 1.
QColor pixel(QWidget& widget, QPoint point) { return widget.grab().toImage().pixelColor(point); }

TEST(PlanningMetrics, AValueIsShownAsPlainTextAndNamesTheWidget) {
  MetricCard card(QStringLiteral("Kimaradt"));
  EXPECT_EQ(card.value->text(), "0");
  EXPECT_EQ(card.property("cardRole").toString(), "summary");
  card.set_value(12);
  EXPECT_EQ(card.value->text(), "12");
  EXPECT_EQ(card.accessibleName(), "Kimaradt: 12");
  // The title is changed on the label itself, so the accessible name expected below must be built
  // from the label's current text when set_value runs, not from the constructor's argument.
  card.title->setText(QStringLiteral("<b>Kimaradt</b>"));
  card.set_value(QStringLiteral("<i>3</i>"));
  EXPECT_EQ(card.value->textFormat(), Qt::PlainText) << "texts never become markup";
  EXPECT_EQ(card.title->textFormat(), Qt::PlainText);
  EXPECT_EQ(card.accessibleName(), "<b>Kimaradt</b>: <i>3</i>");

  PlanningMiniMetric mini(QStringLiteral("Órák"));
  EXPECT_EQ(mini.objectName(), "PlanningMiniMetric");
  EXPECT_EQ(mini.value->text(), "0");
  mini.set_value(41);
  EXPECT_EQ(mini.accessibleName(), "Órák: 41");
  EXPECT_EQ(mini.focusPolicy(), Qt::NoFocus);
}

// The expected numbers follow from two clamps. The width is the text width plus 22, held to the
// cell width less 12 and then to at least 54. The height is the cell height less 8, held between
// 20 and 26.
TEST(PlanningStatusDelegate, PillSizeFollowsTheLabelWithinItsBounds) {
  // A narrow cell: the 54 px minimum wins over the cell width.
  EXPECT_EQ(PlanningStatusDelegate::pill_rect(QRect(0, 0, 40, 30), 10).width(), 54);
  // Here the upper bound is 40 - 12 = 28, less than the minimum, so the pill is wider than its
  // cell.
  EXPECT_EQ(PlanningStatusDelegate::pill_rect(QRect(0, 0, 40, 30), 200).width(), 54);
  // 60 + 22 = 82 fits well within 300 - 12 = 288, so the text decides.
  EXPECT_EQ(PlanningStatusDelegate::pill_rect(QRect(0, 0, 300, 30), 60).width(), 82);
  // 200 + 22 = 222 is cut to 100 - 12 = 88.
  EXPECT_EQ(PlanningStatusDelegate::pill_rect(QRect(0, 0, 100, 30), 200).width(), 88);
  // 20 - 8 = 12 is raised to the 20 px minimum.
  EXPECT_EQ(PlanningStatusDelegate::pill_rect(QRect(0, 0, 100, 20), 10).height(), 20);
  // 50 - 8 = 42 is lowered to the 26 px maximum.
  EXPECT_EQ(PlanningStatusDelegate::pill_rect(QRect(0, 0, 100, 50), 10).height(), 26);
  // The position counts too: 6 px in from the left (10 + 6) and centred vertically, as 31 - 23
  // leaves 8 px, 4 of them above (100 + 4).
  EXPECT_EQ(PlanningStatusDelegate::pill_rect(QRect(10, 100, 100, 31), 10), QRect(16, 104, 54, 23));
}

TEST(PlanningStatusDelegate, ColoursByWholeLabel) {
  using C = StatusPillColors;
  EXPECT_EQ(PlanningStatusDelegate::colors_for("Tervben"), (C{QColor(COLORS.success_surface), QColor(COLORS.success)}));
  EXPECT_EQ(PlanningStatusDelegate::colors_for("Nem talált helyet"),
            (C{QColor(COLORS.danger_surface), QColor(COLORS.danger)}));
  EXPECT_EQ(PlanningStatusDelegate::colors_for("Több idő szükséges"),
            (C{QColor(COLORS.warning_surface), QColor(COLORS.warning)}));
  // Labels without colours of their own fall back to the info pair. The last two differ from
  // "Tervben" by case and by a trailing blank, so neither a case-insensitive nor a trimmed
  // comparison would pass.
  for (const char* other : {"Kényszermegoldás", "Zárolt", "tervben", "Tervben "}) {
    EXPECT_EQ(PlanningStatusDelegate::colors_for(QString::fromUtf8(other)),
              (C{QColor(COLORS.info_surface), QColor(COLORS.info)}))
        << other;
  }
}

TEST(PlanningStatusDelegate, PaintsAPillOnlyForANonEmptyLabel) {
  testing::install_application_theme();
  QTableWidget table(2, 1);
  // The table does not take ownership of a column delegate, so the delegate gets the table as its
  // parent to be deleted with it.
  table.setItemDelegateForColumn(0, new PlanningStatusDelegate(&table));
  table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("Kényszermegoldás")));
  table.setItem(1, 0, new QTableWidgetItem(QString()));
  table.setColumnWidth(0, 180);
  table.verticalHeader()->setDefaultSectionSize(32);
  table.resize(260, 140);
  table.show();
  // Lets the show and layout events run, so that the item rectangles below are final.
  QCoreApplication::processEvents();
  const QRect filled = table.visualItemRect(table.item(0, 0));
  const QRect empty = table.visualItemRect(table.item(1, 0));
  // visualItemRect gives viewport coordinates. Grabbing the whole table would shift the points by
  // the headers.
  const QImage picture = table.viewport()->grab().toImage();
  // Inside the pill, left of its centred text.
  EXPECT_EQ(picture.pixelColor(filled.left() + 10, filled.center().y()), QColor(COLORS.info_surface));
  EXPECT_NE(picture.pixelColor(empty.left() + 10, empty.center().y()), QColor(COLORS.info_surface));
  testing::save_screenshot(table, QStringLiteral("planning_status_pills"));
}

TEST(PlanningContentHost, ReportsEveryResizeOnce) {
  PlanningContentHost host;
  EXPECT_EQ(host.objectName(), "PlanningContentHost");
  QSignalSpy resized(&host, &PlanningContentHost::resized);
  // A hidden widget gets its resize event when it is shown, and the number of events around
  // showing depends on the platform. The test therefore asks for at least one and takes the count
  // as a baseline.
  host.resize(300, 200);
  host.show();
  QCoreApplication::processEvents();
  const int after_show = resized.count();
  EXPECT_GE(after_show, 1);
  // One size change on a visible host must add exactly one report to the baseline.
  host.resize(500, 260);
  QCoreApplication::processEvents();
  EXPECT_EQ(resized.count(), after_show + 1);
}

// A page-like widget with the stylesheet and a few of the page's named children.
struct StyledPage {
  StyledPage() {
    page.setObjectName(QStringLiteral("AutomaticPlanningWorkspace"));
    auto* layout = new QVBoxLayout(&page);
    title->setObjectName(QStringLiteral("PlanningPageTitle"));
    status->setObjectName(QStringLiteral("PlanningAdvisorStatus"));
    // The tone is set before the stylesheet is applied, so the first polish already sees it.
    status->setProperty("tone", QStringLiteral("neutral"));
    panel->setObjectName(QStringLiteral("PlanningLeftPanel"));
    panel->setMinimumSize(120, 40);
    layout->addWidget(title);
    layout->addWidget(status);
    layout->addWidget(panel);
    // Makes the plain page widget paint its stylesheet background, which the drawer test samples
    // through the panel.
    page.setAttribute(Qt::WA_StyledBackground);
    apply_local_style(page);
    page.resize(400, 220);
    page.show();
    QCoreApplication::processEvents();
  }

  // Qt does not re-evaluate property selectors when a dynamic property changes. Without the
  // repolish the widget would keep the look of the old value.
  void set(QWidget* widget, const char* name, const QVariant& value) {
    widget->setProperty(name, value);
    repolish(widget);
    QCoreApplication::processEvents();
  }

  // Declared before its children, because member initialisers run in declaration order and each
  // child takes this page as its parent. The page also deletes them, so the raw pointers need no
  // cleanup.
  QWidget page;
  QLabel* title = new QLabel(QStringLiteral("Automatikus tervezés"), &page);
  QLabel* status = new QLabel(QStringLiteral("Nincs eredmény"), &page);
  QFrame* panel = new QFrame(&page);
};

TEST(PlanningStyle, TheTitleShrinksInTheCompactWidth) {
  testing::install_application_theme();
  StyledPage styled;
  EXPECT_EQ(styled.title->font().pixelSize(), 22);
  EXPECT_EQ(styled.title->font().weight(), QFont::DemiBold);
  styled.set(styled.title, "compact", true);
  EXPECT_EQ(styled.title->font().pixelSize(), 20);
  // Going back to false must restore 22 px, which shows that the rule tests the property's value
  // and not just its presence.
  styled.set(styled.title, "compact", false);
  EXPECT_EQ(styled.title->font().pixelSize(), 22);
}

TEST(PlanningStyle, TheAdvisorStatusTakesTheColoursOfItsTone) {
  testing::install_application_theme();
  StyledPage styled;
  // Near the left edge at half height, to sample the background and not the centre of the text.
  const QPoint inside(3, styled.status->height() / 2);
  EXPECT_EQ(pixel(*styled.status, inside), QColor(COLORS.muted)) << "neutral keeps the base look";
  const std::pair<const char*, QLatin1String> tones[] = {
      {"success", COLORS.success_surface}, {"warning", COLORS.warning_surface}, {"danger", COLORS.danger_surface}};
  for (const auto& [tone, surface] : tones) {
    styled.set(styled.status, "tone", QString::fromLatin1(tone));
    EXPECT_EQ(pixel(*styled.status, inside), QColor(surface)) << tone;
  }
  // The loop already ends on danger; setting it again keeps the checks below independent of the
  // order of the tones.
  styled.set(styled.status, "tone", QStringLiteral("danger"));
  // The text colour is read from the palette, which the stylesheet fills, because antialiasing
  // blends the pixels of the letters.
  EXPECT_EQ(styled.status->palette().color(QPalette::WindowText), QColor(COLORS.danger));
  testing::save_screenshot(styled.page, QStringLiteral("planning_style_danger_status"));
}

TEST(PlanningStyle, APanelInADrawerLosesItsFrame) {
  testing::install_application_theme();
  StyledPage styled;
  // Column 0 lies on the left border line; half the height keeps the point away from the corners.
  const QPoint edge(0, styled.panel->height() / 2);
  const QPoint inside(styled.panel->width() / 2, styled.panel->height() / 2);
  EXPECT_EQ(pixel(*styled.panel, edge), QColor(COLORS.border_default));
  EXPECT_EQ(pixel(*styled.panel, inside), QColor(COLORS.panel));
  styled.set(styled.panel, "drawerMode", true);
  // Sampled from the page, not the panel, so that what lies behind a transparent panel is in the
  // picture. Adding the panel's top left turns the edge point into page coordinates.
  EXPECT_EQ(pixel(styled.page, styled.panel->geometry().topLeft() + edge), QColor(COLORS.app))
      << "no border and a transparent background: the page shows through";
}

}  // namespace
}  // namespace zorvek
