// The layout checks that the page pictures run: they must name a text that is cut off and two
// buttons that lie over each other, and keep quiet about what is whole.
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/elided_text.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

// Short enough for one line, so the tests can make it fail by width alone or by height alone.
const QString COLOUR = QStringLiteral("Szín: automatikus");
const QString LONG_TEXT = QStringLiteral(
    "A tanítási napok csökkentése elhelyezett órákat érintene, előbb helyezze vissza ezeket a panelre.");

// Holds one host window in which a test places the widgets to be judged. The checks in the testing
// namespace walk that host and return one line of text per finding, so an empty list means that
// all is readable.
class ReadableLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::install_application_theme();
    // The size matters beyond layout: a later test expects "QWidget 900x400" in the message about
    // a button that leaves the page.
    host.resize(900, 400);
  }

  // Shows the host with its one child at the given size and returns what the checks report.
  QStringList clipped_with(QWidget* child, const std::function<QSize(QWidget*)>& size_of) {
    // Setting a parent hides a widget, so the child needs its own show() further down.
    child->setParent(&host);
    host.show();
    // A function that returns a value cannot use the ASSERT macros, so a failed wait is recorded
    // and the check still runs.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Polishing comes before size_of is called, because the theme's font and padding change the
    // size hint. Measured earlier, "20 pixels too narrow" could mean some other amount.
    child->ensurePolished();
    child->setGeometry(QRect(QPoint(10, 10), size_of(child)));
    child->show();
    return testing::clipped_texts(host);
  }

  // Owns the widgets handed to clipped_with. They stay until the host goes or a test deletes them,
  // so later calls in the same test see the earlier children too.
  QWidget host;
};

// Made without a parent; clipped_with hands it to the host, which then deletes it.
QLabel* label(const QString& text, bool wrap = false) {
  auto* made = new QLabel(text);
  made->setWordWrap(wrap);
  return made;
}

QSize natural(QWidget* widget) { return widget->sizeHint(); }
// Takes width away and keeps the height, so that a finding can come from the width alone.
QSize narrower_by_20(QWidget* widget) { return widget->sizeHint() - QSize(20, 0); }

TEST_F(ReadableLayout, ATextWithTheRoomItNeedsIsWhole) {
  EXPECT_EQ(clipped_with(label(COLOUR), natural), QStringList());
}

TEST_F(ReadableLayout, ALabelTooNarrowForItsTextIsNamedWithBothWidths) {
  const QStringList found = clipped_with(label(COLOUR), narrower_by_20);
  ASSERT_EQ(found.size(), 1);
  // The finding names the class and the text, then the width that is needed.
  EXPECT_TRUE(found.front().startsWith(QStringLiteral("QLabel „Szín: automatikus”: kell "))) << found.front().toStdString();
}

TEST_F(ReadableLayout, AWrappedLabelNeedsTheHeightOfAllItsLines) {
  // The text needs several lines at 200 pixels, and the label gets the height of one.
  const auto one_line = [](QWidget* widget) { return QSize(200, widget->fontMetrics().height()); };
  EXPECT_EQ(clipped_with(label(LONG_TEXT, true), one_line).size(), 1);
}

TEST_F(ReadableLayout, AWrappedLabelAsHighAsItsLinesIsWhole) {
  // Same width as in the test before, with the height that wrapping to 200 pixels asks for.
  const auto enough = [](QWidget* widget) { return QSize(200, widget->heightForWidth(200)); };
  EXPECT_EQ(clipped_with(label(LONG_TEXT, true), enough), QStringList());
}

TEST_F(ReadableLayout, AWrappedLabelWithAWordLongerThanItsWidthIsCut) {
  // Wrapping cannot break inside the word, so 30 pixels cut it. The 40 extra pixels of height rule
  // out a finding for missing height.
  const auto narrow = [](QWidget* widget) { return QSize(30, widget->heightForWidth(30) + 40); };
  EXPECT_EQ(clipped_with(label(QStringLiteral("Órarendkészítés"), true), narrow).size(), 1);
}

TEST_F(ReadableLayout, ALabelTooLowForItsLineIsCut) {
  // Full width and half a line of height, so that the height alone is at fault.
  const auto low = [](QWidget* widget) { return QSize(widget->sizeHint().width(), widget->fontMetrics().height() / 2); };
  EXPECT_EQ(clipped_with(label(COLOUR), low).size(), 1);
}

TEST_F(ReadableLayout, ATextShortenedOnPurposeCountsOnlyWithItsWholeTextInTheTooltip) {
  QLabel* with_tooltip = label(COLOUR);
  // The mark says that the shortening is intended. It silences the check only together with a
  // tooltip that holds the whole text.
  mark_elided_text(*with_tooltip);
  with_tooltip->setToolTip(COLOUR);
  EXPECT_EQ(clipped_with(with_tooltip, narrower_by_20), QStringList());
  QLabel* without_tooltip = label(COLOUR);
  mark_elided_text(*without_tooltip);
  // The first label is still in the host at this point. It stays quiet, so the one finding belongs
  // to the label without a tooltip, and the message mentions what it lacks.
  const QStringList found = clipped_with(without_tooltip, narrower_by_20);
  ASSERT_EQ(found.size(), 1);
  EXPECT_TRUE(found.front().contains(QStringLiteral("tooltip"))) << found.front().toStdString();
}

// "Os…ly" fits its label, yet it is "Osztály" cut; an ellipsis that ends a text is written on
// purpose, and a field that shortens on purpose keeps its whole text in the tooltip.
TEST_F(ReadableLayout, ATextShortenedInsideAWordIsNamedAlthoughItFits) {
  // The widget is made by a function, so that it comes into being inside the loop, one at a time.
  struct Case {
    std::function<QWidget*()> make;
    bool named;
  };
  const Case cases[] = {
      {[] { return label(QStringLiteral("Os…ly")); }, true},
      {[] { return label(QStringLiteral("Technikai részletek…")); }, false},
      {[] {
         auto* tool = new QToolButton;
         tool->setText(QStringLiteral("T…y"));
         return tool;
       },
       true},
      {[] {
         QLabel* marked = label(QStringLiteral("Osz…ly"));
         mark_elided_text(*marked);
         marked->setToolTip(QStringLiteral("Osztály"));
         return marked;
       },
       false},
  };
  for (const Case& c : cases) {
    QWidget* widget = c.make();
    const QStringList found = clipped_with(widget, natural);
    EXPECT_EQ(found.size(), c.named ? 1 : 0) << found.join(u'\n').toStdString();
    if (c.named && !found.isEmpty()) {
      EXPECT_TRUE(found.front().contains(QStringLiteral("szó közepén")));
    }
    // Deleting the widget takes it out of the host. Otherwise its finding would be counted again
    // in the next case.
    delete widget;
  }
  // Tabs are judged by unreachable_content, not by clipped_texts. The bar has ample room at 300
  // pixels, so the finding comes from the ellipsis within the word.
  auto* bar = new QTabBar(&host);
  bar->addTab(QStringLiteral("Os…ly"));
  bar->setGeometry(0, 200, 300, 40);
  bar->show();
  const QStringList tabs = testing::unreachable_content(host);
  EXPECT_TRUE(tabs.contains(QStringLiteral("fül „Os…ly”: szó közepén rövidített felirat"))) << tabs.join(u'\n').toStdString();
}

TEST_F(ReadableLayout, AWindowNarrowerThanItsTitleIsNamed) {
  // A window of its own, since the check reads the title of the widget it is given. 300 pixels are
  // too few for this title and 900 are enough.
  QWidget window;
  window.setWindowTitle(QStringLiteral("Nem mentett munka állítható vissza – ZORVEK Ridevuz"));
  window.resize(300, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(testing::clipped_texts(window).size(), 1);
  window.resize(900, 100);
  EXPECT_EQ(testing::clipped_texts(window), QStringList());
}

TEST_F(ReadableLayout, AHiddenLabelIsNotOnThePage) {
  QLabel* hidden = label(COLOUR);
  // The result is dropped on purpose: this call only puts a label that is too narrow on the page.
  // After hide() the same label must no longer be reported.
  clipped_with(hidden, narrower_by_20);
  hidden->hide();
  EXPECT_EQ(testing::clipped_texts(host), QStringList());
}

TEST_F(ReadableLayout, AButtonTooNarrowForItsTextIsNamed) {
  const QStringList found = clipped_with(new QPushButton(QStringLiteral("Kapcsolatokkal együtt törlés")), narrower_by_20);
  EXPECT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
}

TEST_F(ReadableLayout, AComboBoxTooNarrowForItsCurrentTextIsNamed) {
  auto* combo = new QComboBox;
  combo->addItem(COLOUR);
  // The combo box loses 30 pixels of its hinted width, which leaves its current text too little
  // room.
  const QStringList found = clipped_with(combo, [](QWidget* widget) { return widget->sizeHint() - QSize(30, 0); });
  EXPECT_EQ(found.size(), 1) << found.join(u'\n').toStdString();
}

TEST_F(ReadableLayout, AToolButtonTooNarrowForItsTextIsNamed) {
  auto* tool = new QToolButton;
  tool->setText(QStringLiteral("Nézetvezérlők"));
  EXPECT_EQ(clipped_with(tool, narrower_by_20).size(), 1);
}

TEST_F(ReadableLayout, AColumnNarrowerThanItsHeaderIsNamedUnlessItsTooltipHoldsTheText) {
  QStandardItemModel model(1, 2);
  model.setHorizontalHeaderLabels({QStringLiteral("Osztály / csoport"), QStringLiteral("Tanár")});
  auto* table = new QTableView;
  table->setModel(&model);
  const auto wide = [](QWidget*) { return QSize(400, 200); };
  // Called to place and show the table, whose columns get their widths afterwards. What it returns
  // is of no interest.
  clipped_with(table, wide);
  table->setColumnWidth(1, 200);
  table->setColumnWidth(0, 200);
  EXPECT_EQ(testing::clipped_texts(host), QStringList());
  // Only the first header becomes too narrow. The second keeps 200 pixels, which is why one
  // finding is expected.
  table->setColumnWidth(0, 40);
  const QStringList found = testing::clipped_texts(host);
  ASSERT_EQ(found.size(), 1);
  EXPECT_TRUE(found.front().contains(QStringLiteral("Osztály / csoport"))) << found.front().toStdString();
  // Shortened with an ellipsis and whole in its tooltip, the header is readable.
  model.horizontalHeaderItem(0)->setToolTip(QStringLiteral("Osztály / csoport"));
  // Both parts count here: the header draws an ellipsis, and the tooltip set above holds the full
  // text. The column is still 40 pixels wide.
  table->horizontalHeader()->setTextElideMode(Qt::ElideRight);
  EXPECT_EQ(testing::clipped_texts(host), QStringList());
}

TEST_F(ReadableLayout, AButtonAtItsOwnSizeIsWhole) {
  EXPECT_EQ(clipped_with(new QPushButton(QStringLiteral("Kapcsolatokkal együtt törlés")), natural), QStringList());
}

TEST_F(ReadableLayout, ButtonsOverEachOtherOrOutsideThePageAreNamed) {
  auto* first = new QPushButton(QStringLiteral("Kapcsolatok megmutatása"), &host);
  auto* second = new QPushButton(QStringLiteral("Kapcsolatokkal együtt törlés"), &host);
  // The first button covers x 10 to 210 and the second starts at 220, so a gap of 10 pixels
  // separates them.
  first->setGeometry(10, 10, 200, 30);
  second->setGeometry(220, 10, 200, 30);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  EXPECT_EQ(testing::overlapping_buttons(host), QStringList());

  // Now the second starts at x 150 and y 20 while the first reaches to 210 and 40, so they share
  // an area of 60 by 20 pixels. The pair is reported once, not once per button.
  second->move(150, 20);
  EXPECT_EQ(testing::overlapping_buttons(host),
            QStringList{QStringLiteral("„Kapcsolatok megmutatása” ∩ „Kapcsolatokkal együtt törlés”")});

  // 800 + 200 = 1000 goes 100 pixels past the host's width of 900. The buttons no longer meet, so
  // the one finding is about the edge.
  second->move(800, 10);
  const QStringList cut = testing::overlapping_buttons(host);
  ASSERT_EQ(cut.size(), 1);
  EXPECT_TRUE(cut.front().startsWith(QStringLiteral("„Kapcsolatokkal együtt törlés” 200x"))) << cut.front().toStdString();
  EXPECT_TRUE(cut.front().contains(QStringLiteral(" kilóg (QWidget 900x400, a gomb itt: 800,10)"))) << cut.front().toStdString();
}

// A page in a scroll area that cannot scroll sideways loses what lies past its viewport's right
// edge; the same page in one that can scroll keeps it within reach.
TEST_F(ReadableLayout, WhatAScrollAreaCannotScrollToIsNamed) {
  auto* area = new QScrollArea(&host);
  area->setGeometry(0, 0, 400, 300);
  // The content follows the viewport but never goes below its minimum width of 600, so it stays
  // wider than the 400 pixel area.
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* content = new QWidget();
  content->setMinimumSize(600, 200);
  auto* button = new QPushButton(QStringLiteral("Intézményegység hozzáadása"), content);
  // The button spans x 450 to 590 and lies wholly past the right edge of the viewport.
  button->setGeometry(450, 10, 140, 30);
  area->setWidget(content);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  const QStringList cut = testing::unreachable_content(host);
  ASSERT_EQ(cut.size(), 1) << cut.join(u'\n').toStdString();
  EXPECT_TRUE(cut.front().startsWith(QStringLiteral("„Intézményegység hozzáadása” 140x")))
      << cut.front().toStdString();

  // With a scroll bar allowed the same button can be reached, and nothing else about the page has
  // changed.
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->resize(400, 300 - 1);  // the area sets its scroll range when it is laid out
  // Lets the pending layout events run before the scroll range is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(testing::unreachable_content(host), QStringList());
}

TEST_F(ReadableLayout, ColumnsPastATableThatCannotScrollSidewaysAreNamed) {
  QStandardItemModel model(2, 3);
  model.setHorizontalHeaderLabels({QStringLiteral("Megnevezés"), QStringLiteral("Típus"), QStringLiteral("Műveletek")});
  auto* table = new QTableView(&host);
  table->setModel(&model);
  table->setGeometry(0, 0, 360, 200);
  // Three columns of 150 make 450 pixels in a table 360 wide. The last one starts at 300 and runs
  // past the edge, and the message calls it column 2 because it counts from zero.
  for (int column = 0; column < 3; ++column) table->setColumnWidth(column, 150);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  const QStringList cut = testing::unreachable_content(host);
  ASSERT_EQ(cut.size(), 1) << cut.join(u'\n').toStdString();
  EXPECT_TRUE(cut.front().startsWith(QStringLiteral("QHeaderView oszlop 2 „Műveletek”"))) << cut.front().toStdString();

  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table->resize(360, 200 - 1);  // the table sets its scroll range when it is laid out
  // As with the scroll area, the new policy shows in the scroll range after the events have run.
  QCoreApplication::processEvents();
  EXPECT_EQ(testing::unreachable_content(host), QStringList());
}

TEST_F(ReadableLayout, TabsThatTheirBarShortensAreNamed) {
  auto* bar = new QTabBar(&host);
  for (const char* text : {"Alapadatok", "Intézményi szerkezet", "Feladatellátási helyek"}) {
    bar->addTab(QString::fromUtf8(text));
  }
  bar->setElideMode(Qt::ElideRight);
  // With scroll buttons off and eliding on, a bar that is too small squeezes its tabs and shortens
  // their texts.
  bar->setUsesScrollButtons(false);
  bar->setGeometry(0, 0, 860, 40);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  EXPECT_EQ(testing::unreachable_content(host), QStringList());

  // How many of the three tabs lose letters depends on the font, so the test asks for at least one
  // finding and checks how each line begins.
  bar->setGeometry(0, 0, 240, 40);
  const QStringList cut = testing::unreachable_content(host);
  EXPECT_FALSE(cut.isEmpty());
  for (const QString& line : cut) EXPECT_TRUE(line.startsWith(QStringLiteral("fül „"))) << line.toStdString();
}

// A data table's name column as the planner reads it: a cell that its column shortens is named
// although its tooltip holds the whole name, and so is one that fits only until its row is
// selected and the row's check mark takes its room.
TEST_F(ReadableLayout, AShortenedTableCellIsNamedAlsoWithItsTooltipAndInTheSelectedRowsStyle) {
  const QString name = QStringLiteral("Dr. Kovácsné Szabó Erzsébet Katalin");
  QStandardItemModel model(2, 2);
  model.setHorizontalHeaderLabels({QStringLiteral("Tanár"), QStringLiteral("Óra")});
  model.setItem(0, 0, new QStandardItem(name));
  // The whole name is in the tooltip, yet narrow_columns must report the cell all the same, unlike
  // clipped_texts with a marked label.
  model.item(0, 0)->setToolTip(name);
  model.setItem(1, 0, new QStandardItem(QStringLiteral("Kiss Anna")));
  for (int row = 0; row < 2; ++row) model.setItem(row, 1, new QStandardItem(QStringLiteral("4")));
  auto* table = new ZorvekDataTable(&host);
  table->setModel(&model);
  table->configure_presentation(-1, -1);
  // On one line, so that a column narrower than the name shortens it.
  table->setWordWrap(false);
  table->setGeometry(0, 0, 860, 300);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
  // The last column takes up what is left, so the first column's width can be varied by itself.
  table->horizontalHeader()->setStretchLastSection(true);
  // Measured with the table's own font once it is shown, so the widths below follow the theme and
  // the machine's fonts.
  const int text = table->fontMetrics().horizontalAdvance(name);
  // Sets the name column's width and returns the findings for it, so one table serves all the
  // widths.
  const auto cut_at = [&](int width) {
    table->setColumnWidth(0, width);
    return testing::narrow_columns(host);
  };
  // The delegate's own insets and the selected row's mark: this much beyond the text shows it whole.
  EXPECT_EQ(cut_at(text + 80), QStringList());
  // At text + 40 the letters alone would fit, but not with the insets and the selection mark. At
  // text there is no room for either, and at text - 40 the name itself is cut.
  for (const int width : {text + 40, text, text - 40}) {
    const QStringList found = cut_at(width);
    ASSERT_EQ(found.size(), 1) << width;
    EXPECT_TRUE(found.front().contains(QStringLiteral("oszlop 0 „Tanár”: „%1”").arg(name))) << found.front().toStdString();
  }
  // A table that shortens its cells on purpose says so and is left out.
  mark_elided_text(*table);
  // This very width was reported in the loop above, so the mark alone makes the difference.
  EXPECT_EQ(cut_at(text - 40), QStringList());
}

}  // namespace
}  // namespace zorvek
