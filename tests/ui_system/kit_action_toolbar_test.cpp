/*
 * Drives a live toolbar through changes of width, context, window width and enabled state, and
 * checks which commands sit in the row and which in the overflow menu. Each test gets its own
 * toolbar, changes it through its public calls, then reads the result back through two helpers
 * that skip hidden buttons and invisible menu actions. The toolbar keeps a button and a menu
 * action for a command side by side, so a command moves by switching visibility, and both have to
 * stay in step.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/action_toolbar.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

class KitActionToolbar : public ::testing::Test {
 protected:
  // The toolbar member is constructed before this runs, so the theme reaches an existing widget.
  // It has to be shown because Qt holds back resize events for hidden widgets, and the tests read
  // the row directly after resize().
  void SetUp() override {
    testing::install_application_theme();
    toolbar.show();
  }

  QStringList row_titles() const {
    QStringList titles;
    for (const ZorvekCommandButton* button : toolbar.buttons()) {
      // isHidden() reports the button's own hidden state, while isVisible() would also depend on
      // its parents.
      if (!button->isHidden()) {
        titles.append(button->command().title);
      }
    }
    return titles;
  }

  QStringList menu_titles() const {
    QStringList titles;
    for (const QAction* entry : toolbar.overflow_actions()) {
      if (entry->isVisible()) {
        titles.append(entry->text());
      }
    }
    return titles;
  }

  ZorvekActionToolbar toolbar;
};

TEST_F(KitActionToolbar, WideRowShowsEveryCommandWithoutOverflow) {
  toolbar.resize(1800, 60);
  EXPECT_EQ(toolbar.context(), QStringLiteral("Órarend"));
  EXPECT_EQ(row_titles(), (QStringList{"Új órarend", "Megnyitás", "Mentés", "Mentés másként", "Nyomtatás",
                                       "Exportálás", "Ellenőrzés", "Beállítások"}));
  EXPECT_TRUE(toolbar.overflow_button()->isHidden());
  EXPECT_TRUE(menu_titles().isEmpty());
  testing::save_screenshot(toolbar, QStringLiteral("kit_toolbar_wide"));
}

// The sweep goes from 1800 down to 0 in steps of 5, and moved records each title the first time it
// turns up in the menu. The small step matters: two commands leaving in the same step would be
// recorded in menu order, not in order of departure.
TEST_F(KitActionToolbar, ShrinkingMovesCommandsIntoTheMenuInOrder) {
  QStringList moved;
  for (int width = 1800; width >= 0; width -= 5) {
    toolbar.resize(width, 60);
    for (const QString& title : menu_titles()) {
      if (!moved.contains(title)) {
        moved.append(title);
      }
    }
    // A command lost from both places, or shown in both, would change the total from 8.
    EXPECT_EQ(row_titles().size() + menu_titles().size(), 8) << width;
    EXPECT_EQ(toolbar.overflow_button()->isHidden(), menu_titles().isEmpty()) << width;
    if (width == 900) {
      testing::save_screenshot(toolbar, QStringLiteral("kit_toolbar_narrow"));
    }
  }
  // Commands leave by priority, so "Mentés másként" goes first and "Új órarend" last. The menu
  // still lists them in command order, which puts "Új órarend" at its top.
  EXPECT_EQ(moved, (QStringList{"Mentés másként", "Nyomtatás", "Exportálás", "Megnyitás", "Új órarend"}));
  // Width 0: the mandatory commands stay even though they do not fit.
  EXPECT_EQ(row_titles(), (QStringList{"Mentés", "Ellenőrzés", "Beállítások"}));
  EXPECT_EQ(menu_titles(), (QStringList{"Új órarend", "Megnyitás", "Mentés másként", "Nyomtatás", "Exportálás"}));
}

TEST_F(KitActionToolbar, OtherContextsKeepTheirFirstCommand) {
  toolbar.set_context(QStringLiteral("Nézet"));
  toolbar.resize(1800, 60);
  EXPECT_EQ(row_titles(), (QStringList{"Szerkesztő", "Áttekintő"}));
  toolbar.resize(150, 60);
  EXPECT_EQ(row_titles(), (QStringList{"Szerkesztő"}));
  EXPECT_EQ(menu_titles(), (QStringList{"Áttekintő"}));

  // A later row that repeats the first command does not take the first out of the row.
  toolbar.set_context(QStringLiteral("Kapcsolatok"));
  toolbar.resize(0, 60);
  EXPECT_EQ(row_titles(), (QStringList{"Kapcsolatok kezelése", "Áttekintés"}));
}

TEST_F(KitActionToolbar, WindowWidthSetsDensityAndHeight) {
  toolbar.resize(1800, 60);
  // 1365 and 1366 are the two sides of the compact limit. Normal and wide differ in mode name but
  // share height 60, and the last case returns from wide to compact to show that the change is
  // reversible.
  const struct {
    int window_width;
    const char* mode;
    int height;
  } cases[] = {{1365, "compact", 50}, {1366, "normal", 60}, {1500, "wide", 60}, {800, "compact", 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.window_width);
    toolbar.set_window_width(c.window_width);
    EXPECT_EQ(toolbar.property("responsiveMode").toString(), QString::fromLatin1(c.mode));
    EXPECT_EQ(toolbar.height(), c.height);
    // Only the compact mode has height 50, so the height is enough to tell which button size to
    // expect.
    const bool compact = c.height == 50;
    for (const ZorvekCommandButton* button : toolbar.buttons()) {
      EXPECT_EQ(button->property("compact").toBool(), compact);
      EXPECT_EQ(button->minimumWidth(), button->required_width(compact));
      // A button may stretch at most 24 pixels past the width it requires.
      EXPECT_EQ(button->maximumWidth(), button->required_width(compact) + 24);
    }
  }
  // The loop compares buttons only with their own required_width(), so it would also pass if both
  // densities gave the same width.
  EXPECT_LT(toolbar.buttons().first()->required_width(true), toolbar.buttons().first()->required_width(false));
  testing::save_screenshot(toolbar, QStringLiteral("kit_toolbar_compact"));
}

TEST_F(KitActionToolbar, DisabledCommandExplainsWhy) {
  toolbar.resize(600, 60);  // "save" in the row, its menu entry hidden but kept in step
  // Without a reason argument a default sentence is added to the description: after a line break
  // in the tooltip, after a space in the accessible description.
  toolbar.set_command_enabled(QStringLiteral("save"), false);
  const QString expected =
      QStringLiteral("Az aktuális projekt módosításainak mentése.\nJelenleg nem érhető el.");
  EXPECT_FALSE(toolbar.button("save")->isEnabled());
  EXPECT_EQ(toolbar.button("save")->toolTip(), expected);
  EXPECT_EQ(toolbar.button("save")->accessibleDescription(),
            QStringLiteral("Az aktuális projekt módosításainak mentése. Jelenleg nem érhető el."));
  EXPECT_FALSE(toolbar.overflow_action("save")->isEnabled());
  EXPECT_EQ(toolbar.overflow_action("save")->toolTip(), expected);

  // A given reason replaces the default sentence.
  toolbar.set_command_enabled(QStringLiteral("print"), false, QStringLiteral("Nincs nyomtató."));
  EXPECT_EQ(toolbar.overflow_action("print")->toolTip(),
            QStringLiteral("Nyomtatási előnézet és nyomtatási beállítások.\nNincs nyomtató."));
  testing::save_screenshot(toolbar, QStringLiteral("kit_toolbar_disabled"));

  toolbar.set_command_enabled(QStringLiteral("save"), true);
  EXPECT_EQ(toolbar.button("save")->toolTip(), QStringLiteral("Az aktuális projekt módosításainak mentése."));
  EXPECT_THROW(toolbar.set_command_enabled(QStringLiteral("launch"), false), std::out_of_range);

  // This context is already the current one, yet setting it again is not a no-op: "print",
  // disabled above, comes back enabled.
  toolbar.set_context(QStringLiteral("Órarend"));
  EXPECT_TRUE(toolbar.button("print")->isEnabled()) << "a new context starts enabled";
}

// The signal carries the command's key, not its title, whether it comes from a row button or from
// a menu action.
TEST_F(KitActionToolbar, CommandsAreReportedAsKeys) {
  toolbar.resize(300, 60);
  QSignalSpy triggered(&toolbar, &ZorvekActionToolbar::actionTriggered);
  QTest::mouseClick(toolbar.button("validate"), Qt::LeftButton);
  toolbar.overflow_action("open")->trigger();
  ASSERT_EQ(triggered.count(), 2);
  EXPECT_EQ(triggered.at(0).at(0).toString(), QStringLiteral("validate"));
  EXPECT_EQ(triggered.at(1).at(0).toString(), QStringLiteral("open"));

  QAction* create = toolbar.overflow_action("new");
  EXPECT_EQ(create->property("shortcutText").toString(), QStringLiteral("Ctrl+N"));
  // The shortcut is kept only as text in a property. With QAction::shortcut() empty, Ctrl+N
  // triggers nothing here and the count stays at 2.
  EXPECT_TRUE(create->shortcut().isEmpty());
  EXPECT_FALSE(toolbar.overflow_action("save_as")->property("shortcutText").isValid());
  QTest::keyClick(&toolbar, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(triggered.count(), 2) << "the toolbar registers no shortcut";
}

TEST_F(KitActionToolbar, UnknownContextLeavesTheButtons) {
  const QList<ZorvekCommandButton*> before = toolbar.buttons();
  EXPECT_THROW(toolbar.set_context(QStringLiteral("Ismeretlen")), std::out_of_range);
  // The lists hold pointers, so equality means the very same buttons survived the failed call, not
  // equal replacements.
  EXPECT_EQ(toolbar.buttons(), before);
  EXPECT_EQ(toolbar.context(), QStringLiteral("Órarend"));

  toolbar.set_context(QStringLiteral("Súgó"));
  ASSERT_EQ(toolbar.buttons().size(), 1);
  EXPECT_TRUE(toolbar.buttons().first()->command().description.startsWith(QStringLiteral("ZORVEK Ridevuz ")));
  // No event loop runs in the test, so buttons queued for deferred deletion would still be found
  // as children without this call.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(toolbar.findChildren<ZorvekCommandButton*>().size(), 1) << "the old context's buttons are gone";
}

TEST_F(KitActionToolbar, CommandButtonLook) {
  const ZorvekCommandButton* save = toolbar.button("save");
  EXPECT_EQ(save->objectName(), QStringLiteral("ZorvekCommandButton"));
  EXPECT_EQ(save->accessibleName(), QStringLiteral("Mentés"));
  EXPECT_EQ(save->toolTip(), QStringLiteral("Az aktuális projekt módosításainak mentése."));
  EXPECT_EQ(save->focusPolicy(), Qt::TabFocus);
  EXPECT_EQ(toolbar.overflow_button()->objectName(), QStringLiteral("ZorvekToolbarOverflow"));
  EXPECT_EQ(toolbar.overflow_button()->menu()->accessibleName(), QStringLiteral("További műveletek"));
  EXPECT_GE(toolbar.last_render_time_ms(), 0.0);
}

}  // namespace
}  // namespace zorvek
