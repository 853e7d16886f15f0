/*
 * Exercises the side panel and bottom drawer that hold a card shelf, and the helpers that save and
 * reload their sizes. A FakeShelf sits inside each container: its signals drive the container, its
 * fixed count feeds the reopen button, and it records the compact flag handed back to it. Tests of
 * remembered sizes work on containers that are never shown, while tests of real geometry put the
 * container in a shown splitter and read the sizes from there.
 */
#include "tests/ui/timetable/memory_settings.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/bottom_card_drawer.h"
#include "ui/timetable/card_panel_container.h"
#include "ui/timetable/card_shelf_settings.h"
#include "ui/timetable/card_shelf_panel.h"
#include "ui/timetable/timetable_interaction_bar.h"
#include "ui_system/components/buttons.h"

#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// A shelf with a fixed card count that records the compact form it was given.
class FakeShelf : public CardShelfPanel {
 public:
  explicit FakeShelf(int count) : count_(count) {}
  int visible_card_count() const override { return count_; }
  // Every call is appended, even a repeated value, so a test can check how often the shelf was
  // told as well as what.
  void set_compact_drawer_mode(bool compact) override { compact_calls.append(compact); }
  QList<bool> compact_calls;

 private:
  int count_;
};

using testing::MemorySettings;

TEST(CardPanelContainer, WidthIsRememberedWithinItsBounds) {
  // The constructor moves an out-of-range width to the nearer bound: 150 becomes 190 and 500
  // becomes 390.
  EXPECT_EQ(CardPanelContainer(new FakeShelf(0), 150).last_open_width(), 190);
  EXPECT_EQ(CardPanelContainer(new FakeShelf(0), 500).last_open_width(), 390);
  CardPanelContainer container(new FakeShelf(0));
  EXPECT_EQ(container.last_open_width(), 300);
  container.remember_width(400);
  EXPECT_EQ(container.last_open_width(), 390);
  // A reported width that is too small is dropped, not raised to the minimum: 180 leaves 390 in
  // place, where bounding would have given 190.
  container.remember_width(180);
  EXPECT_EQ(container.last_open_width(), 390);
  container.remember_width(250);
  container.collapse();
  // While collapsed, even a width within the bounds is ignored, so 320 does not replace the 250 to
  // reopen at.
  container.remember_width(320);
  EXPECT_EQ(container.last_open_width(), 250);
}

TEST(CardPanelContainer, CollapseAndOpenEmitOncePerChange) {
  QSplitter splitter;
  auto* shelf = new FakeShelf(7);
  auto* container = new CardPanelContainer(shelf, 260);
  splitter.addWidget(new QWidget);
  splitter.addWidget(container);
  splitter.resize(1200, 600);
  splitter.setSizes({940, 260});
  splitter.show();
  QSignalSpy changes(container, &CardPanelContainer::collapsedChanged);
  // The splitter handle takes part of the 1200 px, so the width actually laid out is read back
  // instead of assuming 260.
  const int open_width = container->width();
  emit shelf->collapseRequested();
  // The shelf's signal has already collapsed the container, so this second call must change
  // nothing and emit nothing. The two signals counted below are one collapse and one reopening.
  container->collapse();
  EXPECT_TRUE(container->is_collapsed());
  // Equal minimum and maximum widths pin the collapsed strip at 38 px, so the splitter cannot
  // stretch it.
  EXPECT_EQ(container->minimumWidth(), 38);
  EXPECT_EQ(container->maximumWidth(), 38);
  EXPECT_TRUE(shelf->isHidden());
  EXPECT_FALSE(container->reopen_button()->isHidden());
  EXPECT_EQ(container->reopen_button()->text(), "7");
  EXPECT_EQ(container->reopen_button()->accessibleDescription(), "7 elhelyezetlen órakártya");
  container->reopen_button()->click();
  EXPECT_FALSE(container->is_collapsed());
  EXPECT_EQ(container->minimumWidth(), 190);
  EXPECT_EQ(container->last_open_width(), open_width);
  ASSERT_EQ(changes.count(), 2);
  EXPECT_TRUE(changes.at(0).at(0).toBool());
  EXPECT_FALSE(changes.at(1).at(0).toBool());
  // The fake still reports 7 cards, so the "3" on the button can only come from the signal's
  // argument.
  emit shelf->countChanged(3);
  EXPECT_EQ(container->reopen_button()->text(), "3");
}

// A drawer under a primary pane in a shown splitter.
struct DrawerHost {
  explicit DrawerHost(int initial_height, bool with_bar = false) {
    bar = with_bar ? new TimetableInteractionBar : nullptr;
    if (bar) bar->set_shelf_mode();
    drawer = new BottomCardDrawer(shelf, initial_height, bar);
    splitter.addWidget(new QWidget);
    splitter.addWidget(drawer);
    splitter.resize(1000, 900);
    splitter.show();
    settle();
  }
  // Delivers the pending show and layout events; splitter sizes read earlier may still be the old
  // ones.
  static void settle() { QCoreApplication::processEvents(); }
  // Index 1 is the drawer because the constructor adds the primary pane first.
  int drawer_height() const { return splitter.sizes().at(1); }

  QSplitter splitter{Qt::Vertical};
  FakeShelf* shelf = new FakeShelf(5);
  TimetableInteractionBar* bar = nullptr;
  BottomCardDrawer* drawer = nullptr;
};

TEST(BottomCardDrawer, StartsAtTheNearestPresetTheLowerOnATie) {
  // 206 lies 34 px from both 172 and 240, so the lower wins; 300 is 20 px from 320 but 60 px from
  // 240. A stored 100 opens at 172, although the height button's cycle also includes 108.
  const std::pair<int, int> cases[] = {{206, 172}, {300, 320}, {100, 172}, {240, 240}, {9999, 320}};
  for (const auto& [stored, expected] : cases) {
    BottomCardDrawer drawer(new FakeShelf(0), stored);
    EXPECT_EQ(drawer.last_open_height(), expected) << stored;
  }
  DrawerHost host(300);
  EXPECT_EQ(host.drawer_height(), 320);
}

TEST(BottomCardDrawer, HeightButtonCyclesThroughThePresets) {
  DrawerHost host(172);
  ASSERT_EQ(host.drawer_height(), 172);
  // Starting from 172 the cycle climbs to 320, wraps to 108 and returns to 172.
  for (const int expected : {240, 320, 108, 172}) {
    emit host.shelf->heightCycleRequested();
    EXPECT_EQ(host.drawer_height(), expected);
    EXPECT_EQ(host.drawer->toolTip(), QStringLiteral("Kártyafiók magassága: %1 képpont").arg(expected));
  }
  // From a dragged 230 the next preset lies within 12 px, so the step goes on to 320.
  host.splitter.setSizes({670, 230});
  EXPECT_EQ(host.drawer->cycle_height(), 320);
  EXPECT_EQ(host.drawer->last_open_height(), 320);
}

TEST(BottomCardDrawer, CompactModeKeepsItsOwnHeight) {
  DrawerHost host(240, true);
  host.drawer->set_compact_mode(true);
  DrawerHost::settle();
  EXPECT_EQ(host.drawer_height(), 108);
  // Exactly one entry means that building the drawer did not touch the shelf's form and that the
  // switch told it once.
  EXPECT_EQ(host.shelf->compact_calls, QList<bool>{true});
  EXPECT_EQ(host.bar->width(), 208);
  host.drawer->set_compact_mode(false);
  DrawerHost::settle();
  // Getting 240 back shows that the compact 108 never overwrote the normal height.
  EXPECT_EQ(host.drawer_height(), 240);
  host.drawer->set_compact_mode(true);
  host.drawer->collapse();
  DrawerHost::settle();
  EXPECT_EQ(host.drawer_height(), 34);
  EXPECT_TRUE(host.shelf->isHidden());
  EXPECT_TRUE(host.bar->isHidden());
  EXPECT_EQ(host.drawer->reopen_button()->text(), "Órakártyák megnyitása · 5");
  host.drawer->reopen_button()->click();
  DrawerHost::settle();
  // Collapsing keeps the mode, so the drawer reopens at the compact 108 and not at 240.
  EXPECT_TRUE(host.drawer->compact_mode());
  EXPECT_EQ(host.drawer_height(), 108);
}

TEST(BottomCardDrawer, SplitterMovesAreRememberedWithinBounds) {
  BottomCardDrawer drawer(new FakeShelf(0), 172);
  drawer.remember_height(100);
  EXPECT_EQ(drawer.last_open_height(), 172);
  drawer.remember_height(500);
  EXPECT_EQ(drawer.last_open_height(), 320);
  drawer.set_compact_mode(true);
  // In compact mode a move updates only the compact height. 150 is kept as it is, without snapping
  // to a preset, and the normal height stays at 320.
  drawer.remember_height(150);
  EXPECT_EQ(drawer.compact_last_height(), 150);
  EXPECT_EQ(drawer.last_open_height(), 320);
  drawer.collapse();
  drawer.remember_height(200);
  EXPECT_EQ(drawer.compact_last_height(), 150);
}

TEST(CardShelfSettings, StoredSizesAreBoundedWhenRead) {
  MemorySettings settings;
  EXPECT_EQ(stored_card_panel_width(settings), 300);
  EXPECT_EQ(stored_card_shelf_height(settings), 172);
  EXPECT_FALSE(stored_card_panel_collapsed(settings));
  // Numbers outside the range go to the nearer bound and numeric text is converted, but text that
  // is no number gives the default 300, not the minimum 190.
  const std::pair<QVariant, int> widths[] = {{150, 190}, {500, 390}, {"250", 250}, {"széles", 300}};
  for (const auto& [stored, expected] : widths) {
    settings.values.insert("cardPanel/lastOpenWidth", stored);
    EXPECT_EQ(stored_card_panel_width(settings), expected) << stored.toString().toStdString();
  }
  settings.values.insert("cardShelf/lastOpenHeight", 40);
  EXPECT_EQ(stored_card_shelf_height(settings), 108);
  for (const char* text : {"1", "yes", "TRUE", "true"}) {
    settings.values.insert("cardPanel/collapsed", QString(text));
    EXPECT_TRUE(stored_card_panel_collapsed(settings)) << text;
  }
  settings.values.insert("cardPanel/collapsed", QString("0"));
  EXPECT_FALSE(stored_card_panel_collapsed(settings));

  CardPanelContainer container(new FakeShelf(0), 280);
  // Collapsed before storing, to show that the saved width is the 280 to reopen at and not the 38
  // px strip.
  container.collapse();
  store_card_panel_state(settings, container);
  EXPECT_EQ(settings.values.value("cardPanel/lastOpenWidth").toInt(), 280);
  EXPECT_TRUE(stored_card_panel_collapsed(settings));
  BottomCardDrawer drawer(new FakeShelf(0), 320);
  store_card_shelf_height(settings, drawer);
  EXPECT_EQ(stored_card_shelf_height(settings), 320);
}

}  // namespace
}  // namespace zorvek
