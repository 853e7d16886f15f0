/*
 * Checks the application header from its freshly built state through width modes, navigation,
 * project states and profile choice. Each test builds its own header, calls its update methods and
 * reads texts, properties and accessible names straight from its widgets, mostly without showing
 * it. Signal spies separate user actions, which are reported, from calls by the host, which change
 * the header silently. Navigation buttons are looked up by an internal name that can differ from
 * the label on screen.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/app_header.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

class KitAppHeader : public ::testing::Test {
 protected:
  // The theme is in place before a test constructs its header.
  void SetUp() override { testing::install_application_theme(); }
};

// Ids go through fromLatin1 and so must stay plain ASCII here, while names go through fromUtf8
// because they carry accented letters. The defaults give an active profile with sort order 0.
ProfileChoice profile(const char* id, const char* name, int sort_order = 0, bool active = true) {
  return ProfileChoice{
      .id = QString::fromLatin1(id), .name = QString::fromUtf8(name), .active = active, .sort_order = sort_order};
}

// Separators are actions too and have an empty text, so they appear as "" in the expected lists.
QStringList menu_texts(const QToolButton* button) {
  QStringList texts;
  for (const QAction* action : button->menu()->actions()) {
    texts.append(action->text());
  }
  return texts;
}

TEST_F(KitAppHeader, BuiltState) {
  AppHeader header;
  EXPECT_EQ(header.objectName(), QStringLiteral("ZorvekAppHeader"));
  EXPECT_EQ(header.height(), 54);
  ASSERT_EQ(header.buttons().size(), 7);
  QStringList labels;
  // Each entry pairs the name with its button. The text may differ from the name: "Főmenü" is
  // shown as "Kezdőlap".
  for (const auto& [name, button] : header.buttons()) {
    labels.append(button->text());
    EXPECT_EQ(button->property("nav_name").toString(), name);
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
  }
  EXPECT_EQ(labels, (QStringList{"Kezdőlap", "Órarend", "Adatok", "Kapcsolatok", "Ellenőrzések", "Export",
                                 "Nyomtatás"}));
  QToolButton* home = header.button(QStringLiteral("Főmenü"));
  EXPECT_TRUE(home->isChecked());
  EXPECT_TRUE(home->property("active").toBool());
  EXPECT_EQ(home->accessibleDescription(), QStringLiteral("Aktív navigációs cél"));
  EXPECT_EQ(header.button(QStringLiteral("Adatok"))->accessibleDescription(), QStringLiteral("Navigációs cél"));
  EXPECT_EQ(header.save_state_text->text(), QStringLiteral("Nincs mentve"));
  EXPECT_EQ(header.save_state_icon->property("state").toString(), QStringLiteral("warning"));
  EXPECT_TRUE(header.profile_button->isHidden());
  // The year label is hidden, but its accessible name is already filled in before any
  // update_project() call.
  EXPECT_TRUE(header.school_year_label->isHidden());
  EXPECT_TRUE(header.project_name_label->isHidden());
  EXPECT_EQ(header.school_year_label->accessibleName(), QStringLiteral("Tanév: 2026/2027"));
  EXPECT_EQ(header.help_menu->objectName(), QStringLiteral("ZorvekHeaderHelpMenu"));
  EXPECT_EQ(header.contextual_help_action->objectName(), QStringLiteral("ZorvekContextualHelpAction"));
  EXPECT_EQ(header.contextual_help_action->toolTip(), QStringLiteral("Kereshető, beépített súgó · F1"));
  EXPECT_EQ(menu_texts(header.about_button),
            (QStringList{"Segítség ezen az oldalon", "", "Demóprojektek", "Frissítések keresése", "", "Névjegy"}));
  EXPECT_GE(header.last_render_time_ms(), 0.0);
}

TEST_F(KitAppHeader, LabelSwitchAt1180) {
  // 1180 is the first width with labels. Zero and negative widths are accepted and count as
  // compact, and the order of the cases switches the mode in both directions.
  const struct {
    int width;
    bool compact;
  } cases[] = {{1179, true}, {1180, false}, {-50, true}, {0, true}, {1920, false}};
  AppHeader header;
  header.resize(1400, 54);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // The header itself stays 1400 wide during the loop, so the mode follows the argument and not
    // the widget's own width.
    header.apply_width_mode(c.width);
    EXPECT_EQ(header.navigation_compact(), c.compact);
    for (const auto& [name, button] : header.buttons()) {
      EXPECT_EQ(button->property("compact").toBool(), c.compact);
      EXPECT_EQ(button->toolButtonStyle(), c.compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
      EXPECT_EQ(button->minimumWidth(), c.compact ? 44 : 64);
      // Labelled buttons are capped at 122 pixels, except this one, which may grow to 140.
      const int widest = name == QStringLiteral("Ellenőrzések") ? 140 : 122;
      EXPECT_EQ(button->maximumWidth(), c.compact ? 48 : widest);
    }
    EXPECT_TRUE(header.school_year_label->isHidden());
    EXPECT_FALSE(header.context_separator->isHidden());
  }
  header.apply_width_mode(1179);
  testing::save_screenshot(header, QStringLiteral("kit_header_compact"));
  header.apply_width_mode(1400);
  testing::save_screenshot(header, QStringLiteral("kit_header_labelled"));
}

// In compact mode the bare label serves as tooltip and accessible name. A click on another button
// rewrites the texts of the one that lost the selection, so "Kezdőlap" becomes "Kezdőlap
// megnyitása" with no new call to apply_width_mode().
TEST_F(KitAppHeader, CompactTooltipsFollowTheNavigationAgain) {
  AppHeader header;
  header.apply_width_mode(1000);
  QToolButton* home = header.button(QStringLiteral("Főmenü"));
  EXPECT_EQ(home->toolTip(), QStringLiteral("Kezdőlap"));
  EXPECT_EQ(home->accessibleName(), QStringLiteral("Kezdőlap"));
  QSignalSpy changes(&header, &AppHeader::navigationChanged);
  QTest::mouseClick(header.button(QStringLiteral("Adatok")), Qt::LeftButton);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("Adatok"));
  EXPECT_FALSE(home->isChecked());
  EXPECT_EQ(home->toolTip(), QStringLiteral("Kezdőlap megnyitása"));
  EXPECT_EQ(home->accessibleName(), QStringLiteral("Kezdőlap navigáció"));
}

TEST_F(KitAppHeader, NavigationSignals) {
  AppHeader header;
  QSignalSpy changes(&header, &AppHeader::navigationChanged);
  header.select_navigation(QStringLiteral("Ellenőrzések"));
  EXPECT_TRUE(header.button(QStringLiteral("Ellenőrzések"))->isChecked());
  header.select_navigation(QStringLiteral("Főmenü"));
  EXPECT_TRUE(header.button(QStringLiteral("Főmenü"))->isChecked());
  // An unmatched name is ignored: nothing is thrown and the previous button stays checked.
  header.select_navigation(QStringLiteral("Kezdőlap"));  // a shown label, not a name
  EXPECT_TRUE(header.button(QStringLiteral("Főmenü"))->isChecked());
  // Three calls from code gave no signal, so a host can bring the header in line with its own
  // state without hearing its own change back.
  EXPECT_EQ(changes.count(), 0);

  // Clicking the current target leaves it checked but still reports it, which a signal tied to a
  // change of the checked state would miss.
  QTest::mouseClick(header.button(QStringLiteral("Főmenü")), Qt::LeftButton);  // already checked
  EXPECT_TRUE(header.button(QStringLiteral("Főmenü"))->isChecked());
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("Főmenü"));
}

// The last argument of update_project() marks a project that has no file yet. Such a project can
// be saved under a name but has no backup to restore.
TEST_F(KitAppHeader, ProjectStates) {
  AppHeader header;
  QSignalSpy commands(&header, &AppHeader::projectCommandRequested);
  header.update_project(QStringLiteral("2025/2026"), QStringLiteral("Kossuth Gimnázium <b>órarend</b>"),
                        QStringLiteral("Nincs mentve"), true);
  EXPECT_FALSE(header.status_widget->isHidden());
  EXPECT_TRUE(header.save_as_action->isEnabled());
  EXPECT_FALSE(header.restore_backup_action->isEnabled());
  EXPECT_TRUE(header.status_widget->accessibleDescription().startsWith(QStringLiteral("új, még fájlba nem mentett projekt")));
  EXPECT_EQ(header.accessibleName(), QStringLiteral("2025/2026, Kossuth Gimnázium <b>órarend</b>, Nincs mentve"));
  EXPECT_EQ(header.school_year_label->accessibleName(), QStringLiteral("Tanév: 2025/2026"));
  EXPECT_EQ(header.project_name_label->toolTip(), QStringLiteral("Kossuth Gimnázium <b>órarend</b>"));
  // Plain text format keeps markup in a project name literal. QLabel's automatic detection could
  // otherwise render the tags as bold.
  EXPECT_EQ(header.project_name_label->textFormat(), Qt::PlainText);
  EXPECT_EQ(header.save_state_text->property("state").toString(), QStringLiteral("warning"));

  header.update_project(QStringLiteral("2025/2026"), QStringLiteral("Kossuth"), QStringLiteral("Mentve"), false);
  EXPECT_TRUE(header.restore_backup_action->isEnabled());
  // The success or warning state follows the status text, not the flag: this call and the later
  // one with "Mentetlen módosítások" both pass false but end in different states.
  EXPECT_EQ(header.save_state_text->property("state").toString(), QStringLiteral("success"));
  EXPECT_EQ(header.save_state_icon->property("state").toString(), QStringLiteral("success"));
  EXPECT_EQ(header.status_widget->toolTip(), QStringLiteral("Mentési állapot: Mentve · Kattintás: mentési műveletek"));
  EXPECT_EQ(header.status_widget->accessibleName(), QStringLiteral("Mentési állapot: Mentve. Mentési műveletek"));
  EXPECT_TRUE(header.status_widget->accessibleDescription().startsWith(QStringLiteral("megnyitott projekt.")));
  header.resize(1400, 54);
  testing::save_screenshot(header, QStringLiteral("kit_header_saved"));
  header.update_project(QStringLiteral("2025/2026"), QStringLiteral("Kossuth"), QStringLiteral("Mentetlen módosítások"),
                        false);
  EXPECT_EQ(header.save_state_text->property("state").toString(), QStringLiteral("warning"));
  testing::save_screenshot(header, QStringLiteral("kit_header_unsaved"));

  // Both actions are enabled at this point, which is needed because trigger() on a disabled
  // QAction emits nothing.
  header.save_as_action->trigger();
  header.restore_backup_action->trigger();
  ASSERT_EQ(commands.count(), 2);
  EXPECT_EQ(commands.at(0).at(0).toString(), QStringLiteral("save_as"));
  EXPECT_EQ(commands.at(1).at(0).toString(), QStringLiteral("restore_backup"));

  // Two active profiles would normally make the profile button appear, so finding it hidden
  // afterwards shows that show_no_project() hides it.
  header.configure_profiles({profile("p1", "Nappali"), profile("p2", "Esti")}, QStringLiteral("p1"));
  header.show_no_project();
  EXPECT_TRUE(header.status_widget->isHidden());
  EXPECT_FALSE(header.save_as_action->isEnabled());
  EXPECT_FALSE(header.restore_backup_action->isEnabled());
  EXPECT_TRUE(header.profile_button->isHidden());
  // The header's own accessible name, the year label and the full project name all fall back to
  // placeholder texts, leaving nothing of "Kossuth" or 2025/2026.
  EXPECT_EQ(header.accessibleName(), QStringLiteral("Nincs megnyitott projekt"));
  EXPECT_EQ(header.school_year_label->accessibleName(), QStringLiteral("Nincs aktív tanév"));
  EXPECT_EQ(header.full_project_name(), QStringLiteral("Nincs megnyitott projekt"));
}

TEST_F(KitAppHeader, LongProjectNameIsElided) {
  AppHeader header;
  const QString name = QStringLiteral("Nagyon hosszú nevű általános iskola és gimnázium órarendje 2025");
  header.update_project(QStringLiteral("2025/2026"), name, QStringLiteral("Mentve"), false);
  EXPECT_NE(header.project_name_label->text(), name);
  // 0x2026 is the single ellipsis character, not three dots. The shortened text is for display
  // only, and the accessible name keeps the whole project name.
  EXPECT_TRUE(header.project_name_label->text().endsWith(QChar(0x2026)));
  EXPECT_EQ(header.project_name_label->accessibleName(), QStringLiteral("Projekt neve: ") + name);
}

TEST_F(KitAppHeader, ProfilesAreListedInTheGivenOrderAndSelected) {
  AppHeader header;
  QSignalSpy changes(&header, &AppHeader::profileChanged);

  // Three profiles are passed but only "a" is active. The button is shown for a real choice, so
  // inactive ones do not count.
  header.configure_profiles({profile("a", "Egy"), profile("b", "Kettő", 0, false), profile("c", "Három", 0, false)},
                            QStringLiteral("a"));
  EXPECT_TRUE(header.profile_button->isHidden()) << "one active profile offers no choice";

  // "x" and "y" share both name and sort order, so only the id can tell them apart. The current id
  // "y" must check the entry at index 2, not the equally named one at index 1.
  header.configure_profiles({profile("w", "Első", 0), profile("x", "A", 1), profile("y", "A", 1), profile("z", "b", 1)},
                            QStringLiteral("y"));
  EXPECT_FALSE(header.profile_button->isHidden());
  EXPECT_EQ(menu_texts(header.profile_button), (QStringList{"Első", "A", "A", "b"})) << "the caller's order is kept";
  const QList<QAction*> entries = header.profile_button->menu()->actions();
  EXPECT_FALSE(entries[1]->isChecked()) << "the choice is found by id, not by name";
  EXPECT_TRUE(entries[2]->isChecked());
  EXPECT_EQ(header.profile_button->text(), QStringLiteral("A"));
  EXPECT_EQ(header.profile_button->toolTip(), QStringLiteral("Órarendi profil: A"));
  EXPECT_EQ(header.profile_button->accessibleDescription(), QStringLiteral("Aktív órarendi profil: A"));

  entries[2]->trigger();  // the checked one again
  // The spy was set up before both configure_profiles() calls, so a count of 1 also shows that
  // configuring emits nothing and that choosing the checked entry again is still reported.
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).toString(), QStringLiteral("y"));

  // The id "gone" matches no profile, so no entry is checked and the button shows the first one.
  // Its ampersand is doubled because a single one in a button text marks a mnemonic.
  header.configure_profiles({profile("p2", "Esti & hétvégi"), profile("p1", "Nappali")}, QStringLiteral("gone"));
  for (const QAction* entry : header.profile_button->menu()->actions()) {
    EXPECT_FALSE(entry->isChecked());
  }
  EXPECT_EQ(header.profile_button->text(), QStringLiteral("Esti && hétvégi")) << "first in order, ampersand as text";
  header.resize(1400, 54);
  testing::save_screenshot(header, QStringLiteral("kit_header_profiles"));
}

}  // namespace
}  // namespace zorvek
