/*
 * Checks the details panel with its rows, linked list and action buttons, the drawer that can host
 * such a panel, and the page headers. The tests call the public methods and then read the child
 * widgets, properties and signals directly. A panel is filled with show_entity(), moved into a
 * drawer with set_panel() and handed back with take_panel(); open_drawer() receives the widget
 * that gets the focus back on closing. Tests that depend on visibility or focus show their page
 * first, since a child of a hidden parent has neither.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/details_panel.h"
#include "ui_system/components/linked_entity_list.h"
#include "ui_system/components/page_headers.h"
#include "ui_system/icon_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

class KitDetails : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_application_theme(); }
};

// Walks the layout instead of searching for children, so the rows come back in display order. An
// item that is not a details row appears as nullptr and still counts towards the size.
QList<ZorvekDetailsRow*> detail_rows(const ZorvekDetailsPanel& panel) {
  QList<ZorvekDetailsRow*> rows;
  for (int i = 0; i < panel.rows_layout->count(); ++i) {
    rows.append(qobject_cast<ZorvekDetailsRow*>(panel.rows_layout->itemAt(i)->widget()));
  }
  return rows;
}

TEST_F(KitDetails, ShowEntityReplacesTheRowsAndTonesThePills) {
  ZorvekDetailsPanel panel(QStringLiteral("tanár"));
  // Page 0 of the stack is the empty state and page 1 the entity.
  EXPECT_EQ(panel.stack->currentIndex(), 0);
  EXPECT_EQ(panel.accessibleName(), QStringLiteral("Tanár részletei és műveletei"));
  EXPECT_EQ(panel.accessibleDescription(), QStringLiteral("Nincs kijelölt elem."));

  panel.show_entity(QStringLiteral("Kiss Anna"), true,
                    {{"Rövid név", "KA", ""}, {"Heti óraszám", "", ""}, {"Állapot", "Túlterhelt", "neutral"}});
  // The second call follows without any event processing in between, so the checks below see the
  // state right after a replacement.
  panel.show_entity(QStringLiteral("Nagy Béla"), false,
                    {{"Rövid név", "NB", ""}, {"Megjegyzés", "", ""}, {"Terhelés", "Magas", "warning"}});
  EXPECT_EQ(panel.stack->currentIndex(), 1);
  const QList<ZorvekDetailsRow*> rows = detail_rows(panel);
  ASSERT_EQ(rows.size(), 3);
  // Old rows that were merely marked for later deletion would still be children here, and the
  // count would be 6 instead of 3.
  EXPECT_EQ(panel.rows->findChildren<ZorvekDetailsRow*>(QString(), Qt::FindDirectChildrenOnly).size(), 3)
      << "the old rows leave the frame at once";
  EXPECT_EQ(rows[0]->value->text(), QStringLiteral("NB"));
  EXPECT_TRUE(rows[0]->value->wordWrap());
  // An empty value is shown as a dash, and the accessible name uses the same dash.
  EXPECT_EQ(rows[1]->value->text(), QStringLiteral("—"));
  EXPECT_EQ(rows[1]->accessibleName(), QStringLiteral("Megjegyzés: —"));
  // The third field of a row is its tone. Row 0 has an empty one and wraps its text; row 2 has
  // "warning" and does not.
  EXPECT_EQ(rows[2]->value->property("tone").toString(), QStringLiteral("warning"));
  EXPECT_FALSE(rows[2]->value->wordWrap()) << "a toned value keeps its natural width as a pill";
  EXPECT_EQ(panel.header->status->text(), QStringLiteral("Inaktív"));
  EXPECT_EQ(panel.header->status->property("state").toString(), QStringLiteral("inactive"));
  EXPECT_EQ(panel.header->accessibleName(), QStringLiteral("Kiválasztott tanár: Nagy Béla; inaktív"));
  EXPECT_EQ(panel.accessibleDescription(), QStringLiteral("Kiválasztott tanár: Nagy Béla."));

  panel.clear_selection();
  EXPECT_EQ(panel.stack->currentIndex(), 0);
}

TEST_F(KitDetails, ProjectTextsShowAsPlainText) {
  ZorvekDetailsPanel panel(QStringLiteral("tanár"));
  // QLabel's default format guesses from the text and would render this as rich text. The same
  // string goes into each place that takes project data: name, rows, linked item and note.
  const QString markup = QStringLiteral("<b>Kiss</b> <img src=\"x.png\">");
  panel.show_entity(markup, true, {{"Név", markup, ""}, {"Csoport", markup, "info"}}, {{"g1", markup}},
                    markup);
  // The search covers every label below the panel, so a label added later must be set to plain
  // text too.
  for (const QLabel* label : panel.findChildren<QLabel*>()) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
  }
  EXPECT_EQ(panel.header->name->text(), markup);
  EXPECT_EQ(panel.note->text(), markup);
  EXPECT_EQ(panel.linked->list->item(0)->text(), markup);
}

TEST_F(KitDetails, LinkedListSizesItselfAndHidesWhenEmpty) {
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* linked = new ZorvekLinkedEntityList(QStringLiteral("Tanított osztályok"), &page);
  layout->addWidget(linked);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

  QList<std::pair<QString, QString>> ten;
  // Ten rows are more than the list may show at once, so its height stops at the 126 px limit.
  for (int i = 0; i < 10; ++i) {
    ten.append({QStringLiteral("c%1").arg(i), QStringLiteral("%1.A").arg(i + 5)});
  }
  linked->set_items(ten);
  EXPECT_EQ(linked->list->height(), 126);
  EXPECT_EQ(linked->count->text(), QStringLiteral("10"));
  EXPECT_TRUE(linked->isVisible());

  linked->set_items({{"c1", "9.A"}});
  const int row = linked->list->sizeHintForRow(0);
  // The height is the row's hint plus 2, kept between 34 and 126. A hint of 20 would give 22 and
  // be raised to 34; a hint of 40 would give 42.
  EXPECT_EQ(linked->list->height(), std::min(126, std::max(34, row + 2)));
  EXPECT_GE(linked->list->height(), 34);

  QSignalSpy activated(linked, &ZorvekLinkedEntityList::entityActivated);
  // Emitting the list's signal directly avoids the click or double click that activates an item,
  // which differs between platforms.
  emit linked->list->itemActivated(linked->list->item(0));
  ASSERT_EQ(activated.count(), 1);
  // The signal carries the key of the entity, not the text shown in the list.
  EXPECT_EQ(activated.at(0).at(0).toString(), QStringLiteral("c1"));

  linked->set_items({});
  EXPECT_FALSE(linked->isVisible());
  EXPECT_EQ(linked->count->text(), QStringLiteral("0"));
}

// In contrast to the row menu, a danger action in first place does get a separator here. Further
// danger actions share it.
TEST_F(KitDetails, ActionsGetOneSeparatorBeforeTheFirstDangerAction) {
  const struct {
    const char* name;
    QList<DetailsAction> actions;
    int separator_position;  // in the actions column, -1 for none
  } cases[] = {
      {"plain only", {{"edit", "Szerkesztés", "edit"}}, -1},
      {"danger first", {{"delete", "Törlés", "trash", true}, {"edit", "Szerkesztés", "edit"}}, 0},
      {"plain then danger",
       {{"edit", "Szerkesztés", "edit"}, {"archive", "Archiválás", "trash", true}, {"delete", "Törlés", "trash", true}},
       1},
  };
  ZorvekDetailsPanel panel(QStringLiteral("terem"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    panel.configure_actions(c.actions);
    // Objects given to deleteLater() stay alive until their deferred delete event is handled, and
    // no event loop runs in this test. Without this call, buttons and separators released that way
    // could still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QFrame*> separators = panel.findChildren<QFrame*>(QStringLiteral("ZorvekDetailsDangerSeparator"));
    EXPECT_EQ(separators.size(), c.separator_position < 0 ? 0 : 1);
    // This finds the push buttons of the whole panel, so one added anywhere else in it would break
    // the count.
    const QList<QPushButton*> buttons = panel.findChildren<QPushButton*>();
    EXPECT_EQ(buttons.size(), c.actions.size()) << "old buttons are gone";
    for (const DetailsAction& action : c.actions) {
      QPushButton* button = panel.action_button(action.key);
      EXPECT_TRUE(button->property("detailsAction").toBool());
      EXPECT_EQ(button->property("dangerAction").toBool(), action.danger);
      EXPECT_EQ(button->property("uiRole").toString(), action.danger ? "danger" : "secondary");
    }
  }
  QSignalSpy requested(&panel, &ZorvekDetailsPanel::actionRequested);
  // The panel still holds the last case, the one that has an "archive" action.
  panel.action_button(QStringLiteral("archive"))->click();
  ASSERT_EQ(requested.count(), 1);
  EXPECT_EQ(requested.at(0).at(0).toString(), QStringLiteral("archive"));

  panel.set_action_state(QStringLiteral("edit"), false, true, QStringLiteral("Módosítás"));
  EXPECT_FALSE(panel.action_button(QStringLiteral("edit"))->isEnabled());
  EXPECT_EQ(panel.action_button(QStringLiteral("edit"))->accessibleName(), QStringLiteral("Módosítás"));
  // An unknown key throws instead of giving a null pointer, which is why the loop above uses the
  // returned button without a check.
  EXPECT_THROW(panel.action_button(QStringLiteral("nincs")), std::out_of_range);
  EXPECT_THROW(panel.set_action_state(QStringLiteral("nincs"), false), std::out_of_range);
}

// Turns the outcome of the constructor into a text that can be compared. A drawer that is accepted
// lives just until the end of the try block.
QString drawer_error(const QString& side, QWidget* parent) {
  try {
    ZorvekDetailsDrawer drawer(parent, QStringLiteral("Részletek"), side);
  } catch (const std::logic_error& error) {
    return QString::fromUtf8(error.what());
  }
  return QStringLiteral("<no error>");
}

TEST_F(KitDetails, DrawerRefusesAnUnknownSideAndLeavesNothingBehind) {
  QWidget page;
  // The side is matched exactly: "Left" with a capital and the empty text are refused like any
  // other word.
  for (const char* side : {"top", "", "Left", "jobb"}) {
    SCOPED_TRACE(side);
    EXPECT_EQ(drawer_error(QString::fromUtf8(side), &page),
              QStringLiteral("A drawer opens on the 'left' or on the 'right' only"));
  }
  // When a constructor throws, the finished QWidget base is still destroyed and leaves its parent,
  // so the page must have no children.
  EXPECT_TRUE(page.children().isEmpty());
  EXPECT_EQ(drawer_error(QStringLiteral("left"), &page), QStringLiteral("<no error>"));
}

TEST_F(KitDetails, DrawerPlacesItselfOverItsParent) {
  const struct {
    const char* side;
    QSize parent;
    int top;
    int margin;
    // On the right, x is the parent's width - 316 - margin; the height is the parent's height -
    // top - margin, so 600 - 8 - 10 = 582. Over the 150 px parent that would be 132, which is
    // raised to 180, and x becomes -176, partly outside the parent.
    QRect expected;
  } cases[] = {
      {"right", {150, 150}, 8, 10, {150 - 316 - 10, 8, 316, 180}},
      {"right", {900, 600}, 8, 10, {900 - 316 - 10, 8, 316, 582}},
      {"left", {900, 600}, 8, 10, {10, 8, 316, 582}},
      {"right", {900, 600}, 0, 0, {900 - 316, 0, 316, 600}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    QWidget page;
    page.resize(c.parent);
    // Declared after the page, so it is destroyed first and leaves the page's list of children. In
    // the other order the page would delete an object on the stack.
    ZorvekDetailsDrawer drawer(&page, QStringLiteral("Részletek"), QString::fromUtf8(c.side));
    drawer.update_geometry(c.top, c.margin);
    EXPECT_EQ(drawer.geometry(), c.expected);
  }
  QWidget small;
  small.resize(300, 150);
  ZorvekDetailsDrawer drawer(&small);
  drawer.update_geometry();
  EXPECT_EQ(drawer.height(), 180) << "at least 180 px over a 150 px parent";
  EXPECT_EQ(drawer.property("drawerSide").toString(), QStringLiteral("right"));
  EXPECT_EQ(drawer.accessibleName(), QStringLiteral("Részletek oldalsó fiókja"));
}

TEST_F(KitDetails, DrawerHostsAndGivesBackThePanelWithItsWidths) {
  QWidget page;
  auto* row = new QHBoxLayout(&page);
  auto* panel = new ZorvekDetailsPanel(QStringLiteral("osztály"), QString(), &page);
  row->addWidget(panel);
  ZorvekDetailsDrawer drawer(&page);

  EXPECT_EQ(drawer.take_panel(&page), nullptr) << "an empty drawer gives back nothing";
  drawer.set_panel(panel);
  EXPECT_EQ(panel->parentWidget(), drawer.panel_host);
  // Inside the drawer the panel gives up its width limits so that it can fill the host.
  // take_panel() has to leave it with 300 to 330 px again.
  EXPECT_EQ(panel->minimumWidth(), 0);
  EXPECT_EQ(panel->maximumWidth(), QWIDGETSIZE_MAX);
  // Setting the same panel a second time must change nothing.
  drawer.set_panel(panel);
  EXPECT_EQ(drawer.panel(), panel);

  EXPECT_EQ(drawer.take_panel(&page), panel);
  EXPECT_EQ(panel->parentWidget(), &page);
  EXPECT_EQ(panel->minimumWidth(), 300);
  EXPECT_EQ(panel->maximumWidth(), 330);
  EXPECT_EQ(drawer.panel(), nullptr);
}

TEST_F(KitDetails, DrawerOpensAndClosesAtOnceAndReturnsTheFocus) {
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* toggle = new QLineEdit(&page);
  layout->addWidget(toggle);
  auto* panel = new ZorvekDetailsPanel(QStringLiteral("tanár"), QString(), &page);
  panel->show_entity(QStringLiteral("Kiss Anna"), true, {{"Rövid név", "KA", ""}}, {{"c1", "9.A"}});
  auto* drawer = new ZorvekDetailsDrawer(&page);
  drawer->set_panel(panel);
  page.resize(700, 500);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  // hasFocus() is true just in the active window, so the focus checks below depend on this.
  QApplication::setActiveWindow(&page);
  toggle->setFocus();
  QSignalSpy closed(drawer, &ZorvekDetailsDrawer::closed);

  drawer->close_drawer();
  EXPECT_EQ(closed.count(), 0) << "a hidden drawer emits no closed";

  drawer->open_drawer(toggle);
  EXPECT_TRUE(drawer->isVisible());
  // open_drawer() places the drawer with a top of 8 and a margin of 10: 700 - 316 - 10 = 374 for x
  // and 500 - 8 - 10 = 482 for the height.
  EXPECT_EQ(drawer->geometry(), QRect(700 - 316 - 10, 8, 316, 482));
  EXPECT_TRUE(drawer->close_button->hasFocus());
  testing::save_screenshot(page, QStringLiteral("kit_details_drawer"));

  // Escape goes to the focused close button, as a real key press would, and must still close the
  // drawer.
  QTest::keyClick(drawer->close_button, Qt::Key_Escape);
  EXPECT_FALSE(drawer->isVisible());
  EXPECT_EQ(closed.count(), 1);
  EXPECT_TRUE(toggle->hasFocus());

  drawer->open_drawer(toggle);
  drawer->close_button->click();
  EXPECT_FALSE(drawer->isVisible());
  EXPECT_EQ(closed.count(), 2);

  // Closing the hidden drawer again (as a width change does) leaves the focus where it is.
  auto* other = new QLineEdit(&page);
  layout->addWidget(other);
  other->show();
  other->setFocus();
  drawer->close_drawer();
  EXPECT_TRUE(other->hasFocus());
  EXPECT_EQ(closed.count(), 2);
}

// Compact mode hides the subtitle but leaves it in the accessible name, so a screen reader loses
// nothing. An empty subtitle stays hidden in both modes.
TEST_F(KitDetails, PageHeadersNameThemselves) {
  const struct {
    const char* subtitle;
    bool compact;
    bool subtitle_shown;
    const char* accessible;
  } cases[] = {
      {"", false, false, "Tanárok."},
      {"", true, false, "Tanárok."},
      {"12 aktív tanár", false, true, "Tanárok. 12 aktív tanár"},
      {"12 aktív tanár", true, false, "Tanárok. 12 aktív tanár"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accessible);
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* header = new PageHeader(QStringLiteral("Tanárok"), QString::fromUtf8(c.subtitle), &page);
    layout->addWidget(header);
    header->set_compact(c.compact);
    // isVisible() of the subtitle can be true just after the page is shown, so the check has to
    // follow this call.
    page.show();
    EXPECT_EQ(header->subtitle->isVisible(), c.subtitle_shown);
    EXPECT_EQ(header->accessibleName(), QString::fromUtf8(c.accessible));
  }
  SectionHeader section(QStringLiteral("Elérhetőség"));
  EXPECT_EQ(section.objectName(), QStringLiteral("ZorvekSectionHeader"));
  EXPECT_EQ(section.title->objectName(), QStringLiteral("ZorvekSectionTitle"));
  EXPECT_EQ(section.subtitle->objectName(), QStringLiteral("ZorvekPageSubtitle"));
  DetailsPanel plain;
  // The plain panel has its own limits of 284 to 320 px, apart from the 300 to 330 px of
  // ZorvekDetailsPanel.
  EXPECT_EQ(plain.minimumWidth(), 284);
  EXPECT_EQ(plain.maximumWidth(), 320);
}

// Puts an empty and a filled panel side by side for a screenshot and makes no checks of its own.
TEST_F(KitDetails, DetailsPanelGallery) {
  QWidget page;
  page.setFixedWidth(760);
  auto* row = new QHBoxLayout(&page);
  auto* column = new QVBoxLayout;
  column->addWidget(new PageHeader(QStringLiteral("Tanárok"), QStringLiteral("A tantestület adatai")));
  column->addWidget(new SectionHeader(QStringLiteral("Elérhetőség")));
  column->addStretch(1);
  // The headers were created without a parent. Adding their column to the page's layout makes them
  // children of the page, which then deletes them.
  row->addLayout(column, 1);
  auto* empty = new ZorvekDetailsPanel(QStringLiteral("tanár"));
  row->addWidget(empty);
  auto* panel = new ZorvekDetailsPanel(QStringLiteral("tanár"), QStringLiteral("Tanított osztályok"));
  panel->configure_actions({{"edit", "Szerkesztés", "edit"}, {"copy", "Másolás", "copy"},
                            {"delete", "Törlés", "trash", true}});
  panel->show_entity(QStringLiteral("Kiss Anna"), true,
                     {{"Rövid név", "KA", ""}, {"Heti óraszám", "22", ""}, {"Terhelés", "Magas", "warning"}},
                     {{"c1", "9.A"}, {"c2", "10.B"}, {"c3", "11.C"}},
                     QStringLiteral("A tanár két telephelyen tanít."));
  row->addWidget(panel);
  testing::save_screenshot(page, QStringLiteral("kit_details_panel"));
}

}  // namespace
}  // namespace zorvek
