/*
 * Checks the kit's buttons: fixed heights per size variant, role properties, keyboard and mouse
 * behaviour, icon colours and the icon, overflow, split and segmented variants. Most checks read
 * Qt properties and geometry directly, since a widget publishes its role, size variant and active
 * state as dynamic properties. Two helpers support them, one turning a thrown error into text and
 * one inspecting the pixels of an icon. The focus test is the one that needs an active window.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/components.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace zorvek {
namespace {

class KitButtons : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_application_theme(); }
};

// Catches std::logic_error and so also types derived from it, such as std::invalid_argument. Any
// other exception escapes and fails the test, and a call that throws nothing yields a marker text
// that shows up in the failed comparison.
QString size_error(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::logic_error& error) {
    return QString::fromUtf8(error.what());
  }
  return QStringLiteral("<no error>");
}

TEST_F(KitButtons, SizeVariantsFixTheHeight) {
  const struct {
    const char* size;
    int height;
  } cases[] = {{"compact", 36}, {"default", 40}, {"large", 44}};
  QWidget row;
  auto* layout = new QHBoxLayout(&row);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    auto* button = new PrimaryButton(QStringLiteral("Mentés"), &row, QString::fromLatin1(c.size));
    layout->addWidget(button);
    // Equal minimum and maximum fix the height, so the layout cannot stretch or squeeze the
    // button.
    EXPECT_EQ(button->minimumHeight(), c.height);
    EXPECT_EQ(button->maximumHeight(), c.height);
    EXPECT_EQ(button->property("sizeVariant").toString(), QString::fromLatin1(c.size));
  }
  // The casts give the list one element type, since pointers to different derived classes do not
  // deduce to their common base.
  for (RoleButton* button : {static_cast<RoleButton*>(new SecondaryButton("Mégse", &row)),
                             static_cast<RoleButton*>(new TertiaryButton("Részletek", &row)),
                             static_cast<RoleButton*>(new DangerButton("Törlés", &row)),
                             static_cast<RoleButton*>(new GhostButton("Vissza", &row))}) {
    layout->addWidget(button);
  }
  testing::save_screenshot(row, QStringLiteral("kit_role_buttons"));
}

TEST_F(KitButtons, UnknownSizeIsRefusedAndKeepsTheHeight) {
  SecondaryButton button(QStringLiteral("Mégse"), nullptr, QStringLiteral("compact"));
  EXPECT_EQ(size_error([&] { button.set_size_variant(QStringLiteral("huge")); }),
            QStringLiteral("Unknown button size: huge"));
  // The size is checked before anything changes: after the refusal, both the height of 36 and the
  // property still say compact.
  EXPECT_EQ(button.height(), 36);
  EXPECT_EQ(button.property("sizeVariant").toString(), QStringLiteral("compact"));

  QWidget parent;
  // The constructor throws after a parent was passed. Unwinding destroys the parts already built,
  // which takes the half-made button out of the parent's children.
  EXPECT_EQ(size_error([&] { new PrimaryButton(QStringLiteral("x"), &parent, QStringLiteral("huge")); }),
            QStringLiteral("Unknown button size: huge"));
  EXPECT_TRUE(parent.findChildren<QPushButton*>().isEmpty()) << "a refused button must not be left behind";
}

TEST_F(KitButtons, RolesObjectNamesAndAccessibleNames) {
  // Factories let one loop build different classes. The first case shows that a plain RoleButton
  // falls back to the secondary role.
  const struct {
    std::function<RoleButton*()> make;
    const char* role;
  } cases[] = {
      {[] { return new RoleButton(QStringLiteral("Alap")); }, "secondary"},
      {[] { return new PrimaryButton(QStringLiteral("Alap")); }, "primary"},
      {[] { return new SecondaryButton(QStringLiteral("Alap")); }, "secondary"},
      {[] { return new TertiaryButton(QStringLiteral("Alap")); }, "tertiary"},
      {[] { return new DangerButton(QStringLiteral("Alap")); }, "danger"},
      {[] { return new GhostButton(QStringLiteral("Alap")); }, "ghost"},
  };
  for (const auto& c : cases) {
    // These buttons have no parent, so the unique_ptr has to delete them.
    const std::unique_ptr<RoleButton> button(c.make());
    EXPECT_EQ(button->objectName(), QStringLiteral("ZorvekButton"));
    EXPECT_EQ(button->property("uiRole").toString(), QString::fromLatin1(c.role));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Alap"));
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
  }
}

// Return and the keypad's Enter are separate key codes in Qt. Checking the count after each press
// would expose a key that clicks twice, and the letter A shows that other keys do nothing.
TEST_F(KitButtons, ReturnAndEnterClickOnce) {
  PrimaryButton button(QStringLiteral("Mentés"));
  QSignalSpy clicks(&button, &QPushButton::clicked);
  QTest::keyClick(&button, Qt::Key_Return);
  EXPECT_EQ(clicks.count(), 1);
  QTest::keyClick(&button, Qt::Key_Enter);
  EXPECT_EQ(clicks.count(), 2);
  QTest::keyClick(&button, Qt::Key_A);
  EXPECT_EQ(clicks.count(), 2);
}

TEST_F(KitButtons, MouseClickNeverTakesTheFocus) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  auto* editor = new QLineEdit(&window);
  auto* plain = new QPushButton(QStringLiteral("Sima"), &window);  // shows that a click can move focus
  auto* role = new SecondaryButton(QStringLiteral("Mégse"), &window);
  auto* icon = new IconButton(QStringLiteral("edit"), QStringLiteral("Szerkesztés"), &window);
  auto* split = new SplitButton(QStringLiteral("Exportálás"), &window);
  auto* segments = new SegmentedControl({{"a", "Első"}, {"b", "Második"}}, &window);
  for (QWidget* widget : std::initializer_list<QWidget*>{editor, plain, role, icon, split, segments}) {
    layout->addWidget(widget);
  }
  window.show();
  window.activateWindow();
  // hasFocus() is true only inside the active window, so without this wait the focus checks would
  // say nothing about the buttons.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  // The segmented control is only a container, so one of its segments is clicked instead. Focus
  // goes back to the editor before each click, which keeps the targets independent.
  for (QWidget* target : std::initializer_list<QWidget*>{role, icon, split, segments->button("b")}) {
    editor->setFocus();
    QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_TRUE(editor->hasFocus()) << target->metaObject()->className();
  }
  editor->setFocus();
  // The control case: an ordinary button does take the focus, so the loop above did not pass
  // merely because clicks never move it.
  QTest::mouseClick(plain, Qt::LeftButton);
  EXPECT_TRUE(plain->hasFocus());
}

// Fully transparent pixels are skipped, and channels down to 250 still count as white to leave
// room for rounding at soft edges. The loops use the image's own size, which can exceed 18 on a
// scaled display. An icon with nothing drawn gives false, so an empty icon cannot pass as white.
bool only_white_pixels(const QIcon& icon) {
  const QImage image = icon.pixmap(18, 18).toImage();
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = image.pixelColor(x, y);
      if (colour.alpha() > 0) {
        ++opaque;
        if (colour.red() < 250 || colour.green() < 250 || colour.blue() < 250) {
          return false;
        }
      }
    }
  }
  return opaque > 0;
}

TEST_F(KitButtons, PrimaryIconIsWhiteOthersUseTheInlineColours) {
  PrimaryButton primary(QStringLiteral("Mentés"));
  primary.set_icon_kind(QStringLiteral("home"));
  EXPECT_TRUE(only_white_pixels(primary.icon()));
  EXPECT_EQ(primary.iconSize(), QSize(18, 18));

  SecondaryButton secondary(QStringLiteral("Megnyitás"));
  secondary.set_icon_kind(QStringLiteral("home"));
  EXPECT_FALSE(only_white_pixels(secondary.icon()));
  // Equal cache keys mean that both icons share the same data, which is stricter than looking
  // alike: the secondary button uses the inline icon unchanged.
  EXPECT_EQ(secondary.icon().cacheKey(), inline_icon(QStringLiteral("home")).cacheKey());
}

TEST_F(KitButtons, IconOverflowAndSplitButtons) {
  QWidget row;
  auto* layout = new QHBoxLayout(&row);
  auto* ghost = new IconButton(QStringLiteral("trash"), QStringLiteral("Törlés"), &row);
  // The last argument selects the compact form, a square of 36 pixels instead of 40. These match
  // the compact and default heights of the text buttons.
  auto* compact = new IconButton(QStringLiteral("copy"), QStringLiteral("Másolás"), &row, "secondary", true);
  auto* overflow = new OverflowButton(QStringLiteral("További műveletek"), &row);
  auto* menu = new QMenu(&row);
  menu->addAction(QStringLiteral("Első"));
  auto* split = new SplitButton(QStringLiteral("Exportálás"), &row, QStringLiteral("secondary"), menu);
  for (QWidget* widget : std::initializer_list<QWidget*>{ghost, compact, overflow, split}) {
    layout->addWidget(widget);
  }
  EXPECT_EQ(ghost->property("uiRole").toString(), QStringLiteral("ghost"));
  EXPECT_EQ(ghost->size(), QSize(40, 40));
  EXPECT_EQ(ghost->property("sizeVariant").toString(), QStringLiteral("default"));
  EXPECT_EQ(compact->size(), QSize(36, 36));
  EXPECT_EQ(compact->property("sizeVariant").toString(), QStringLiteral("compact"));
  EXPECT_EQ(overflow->objectName(), QStringLiteral("ZorvekOverflowButton"));
  EXPECT_EQ(overflow->semantic_key(), QStringLiteral("more"));
  EXPECT_EQ(overflow->property("uiRole").toString(), QStringLiteral("secondary"));
  // InstantPopup opens the menu on a press anywhere on the button, while the split button's
  // MenuButtonPopup keeps a separate arrow for the menu so that its main part can act by itself.
  EXPECT_EQ(overflow->popupMode(), QToolButton::InstantPopup);
  EXPECT_EQ(OverflowButton().accessibleName(), QStringLiteral("További műveletek"));
  EXPECT_EQ(split->objectName(), QStringLiteral("ZorvekSplitButton"));
  EXPECT_EQ(split->popupMode(), QToolButton::MenuButtonPopup);
  // The split button hands back the caller's menu itself, not a copy. The menu's parent here is
  // the row.
  EXPECT_EQ(split->menu(), menu);
  EXPECT_EQ(split->height(), 40);
  EXPECT_EQ(split->iconSize(), QSize(14, 14));
  EXPECT_EQ(split->accessibleName(), QStringLiteral("Exportálás"));
  testing::save_screenshot(row, QStringLiteral("kit_icon_split_buttons"));
}

TEST_F(KitButtons, SegmentedControlStates) {
  SegmentedControl control({{"day", "Nap"}, {"week", "Hét"}, {"month", "Hónap"}});
  ASSERT_EQ(control.buttons().size(), 3);
  QStringList positions;
  for (const auto& [key, segment] : control.buttons()) {
    positions.append(segment->property("segmentPosition").toString());
    EXPECT_EQ(segment->objectName(), QStringLiteral("ZorvekSegmentButton"));
    EXPECT_EQ(segment->height(), 40);
  }
  EXPECT_EQ(positions, (QStringList{"first", "last", "last"}));
  QPushButton* first = control.button("day");
  QPushButton* third = control.button("month");
  // The first segment is selected from the start, without a call from the host.
  EXPECT_TRUE(first->isChecked());
  EXPECT_TRUE(first->property("active").toBool());
  EXPECT_EQ(first->accessibleDescription(), QStringLiteral("Aktív nézet"));
  EXPECT_EQ(third->accessibleDescription(), QStringLiteral("Választható nézet"));
  testing::save_screenshot(control, QStringLiteral("kit_segmented_first"));

  // Checking a segment from code is enough: the first one is released, and the active property and
  // accessible description of both follow, just as the assertions below read them.
  third->setChecked(true);
  EXPECT_FALSE(first->isChecked());
  EXPECT_FALSE(first->property("active").toBool());
  EXPECT_TRUE(third->property("active").toBool());
  EXPECT_EQ(first->accessibleDescription(), QStringLiteral("Választható nézet"));
  EXPECT_EQ(third->accessibleDescription(), QStringLiteral("Aktív nézet"));
  testing::save_screenshot(control, QStringLiteral("kit_segmented_third"));

  // With no segments there is no first one to select, so construction must cope with an empty list
  // and the group reports no checked button.
  const SegmentedControl empty({});
  EXPECT_TRUE(empty.buttons().isEmpty());
  EXPECT_EQ(empty.group()->checkedButton(), nullptr);
}

}  // namespace
}  // namespace zorvek
