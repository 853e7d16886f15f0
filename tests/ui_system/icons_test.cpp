/*
 * Checks the icon registry from key to pixels, then the helpers that put its icons on buttons and
 * labels. A key leads to an asset file, a role gives the size, and role, active state and colours
 * give the palette with which the file is rendered. Finished icons are cached for the whole
 * process, so the cache test clears them before and during its run. Unknown keys must fail alike
 * at each entry point tested.
 */
#include "ui_system/icon_widgets.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace zorvek {
namespace {

// The order matters: the size test pairs these roles with its numbers by position.
constexpr IconRole ALL_ROLES[] = {IconRole::Navigation, IconRole::SecondaryNavigation, IconRole::Action,
                                  IconRole::Inline,     IconRole::Status,               IconRole::Illustration};

// Stops at the first pixel that is not fully transparent. A null pixmap gives an image of 0 x 0,
// so the loops do not run and it counts as blank.
bool has_visible_pixels(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) > 0) {
        return true;
      }
    }
  }
  return false;
}

TEST(IconRegistry, EveryKeyResolvesToAFileAndRendersAtEveryRoleSize) {
  const QStringList keys = ZorvekIconRegistry::keys();
  // The exact count is pinned, so adding or removing a key means changing this number too.
  EXPECT_EQ(keys.size(), 53);
  for (const QString& key : keys) {
    SCOPED_TRACE(key.toStdString());
    const IconAsset asset = ZorvekIconRegistry::asset(key);
    // Comparing the two conditions checks both directions: a duotone asset has the suffix, and no
    // other weight does.
    EXPECT_EQ(asset.weight == "duotone", asset.filename.endsWith("-duotone.svg"));
    EXPECT_TRUE(QFileInfo(ZorvekIconRegistry::asset_path(key)).isFile());
    for (const IconRole role : ALL_ROLES) {
      // Size 0 takes the role's own size. Ratio 1.0 matters as well, because size() counts device
      // pixels and would be doubled at 2.0.
      const QPixmap pixmap = ZorvekIconRegistry::pixmap(key, role, QString(), false, 0, 1.0);
      EXPECT_EQ(pixmap.size(), QSize(icon_size(role), icon_size(role)));
      EXPECT_TRUE(has_visible_pixels(pixmap));
    }
  }
}

TEST(IconRegistry, RoleSizes) {
  const int sizes[] = {21, 20, 30, 18, 15, 36};
  // The 6 is the length of both arrays and has to grow with them.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(icon_size(ALL_ROLES[i]), sizes[i]);
  }
}

TEST(IconRegistry, UnknownKeyFailsEverywhereAndIsNotRemembered) {
  const QString expected = QStringLiteral("Unknown ZORVEK semantic icon key: 'bogus'");
  const std::function<void()> calls[] = {
      [] { ZorvekIconRegistry::asset("bogus"); },
      [] { ZorvekIconRegistry::asset_path("bogus"); },
      [] { ZorvekIconRegistry::icon("bogus"); },
      [] { ZorvekIconRegistry::pixmap("bogus"); },
      [] { zorvek_icon("bogus"); },
      [] { navigation_icon("bogus"); },
      [] { status_icon("bogus", "#FF0000"); },
  };
  for (const auto& call : calls) {
    // The second attempt would show a cache that had remembered something under the unknown key
    // after the first failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        call();
        // Reached only when the call returns without throwing. An exception of another type passes
        // the handler below and fails the test through GoogleTest.
        ADD_FAILURE() << "no error";
      } catch (const std::out_of_range& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()), expected);
      }
    }
  }
}

TEST(IconRegistry, PaletteRules) {
  // Each row gives a role, its state and the two colours passed in, then the palette expected
  // back. The second row passes "#445566" and gets it back at opacity 0.34; the third passes it
  // too, for an inactive icon, and gets header_accent at 0.38. For Status, being active changes
  // the primary colour but leaves the opacity at 0.34.
  const struct {
    IconRole role;
    bool active;
    const char* colour;
    const char* secondary;
    QString primary;
    QString expected_secondary;
    double opacity;
  } cases[] = {
      {IconRole::Inline, false, "#112233", "", "#112233", COLORS.teal_600, 0.24},
      {IconRole::Navigation, true, "#112233", "#445566", "#112233", "#445566", 0.34},
      {IconRole::Navigation, false, "", "#445566", "#F1F5F9", COLORS.header_accent, 0.38},
      {IconRole::Navigation, true, "", "", "#FFFFFF", COLORS.header_accent, 0.62},
      {IconRole::SecondaryNavigation, false, "", "", COLORS.navy_950, COLORS.blue_500, 0.25},
      {IconRole::SecondaryNavigation, true, "", "", COLORS.navy_950, COLORS.teal_600, 0.44},
      {IconRole::Status, false, "", "", COLORS.teal_600, COLORS.header_accent, 0.34},
      {IconRole::Status, true, "", "", COLORS.header_accent, COLORS.header_accent, 0.34},
      {IconRole::Action, false, "", "", COLORS.navy_950, COLORS.blue_500, 0.22},
      {IconRole::Illustration, true, "", "", COLORS.navy_950, COLORS.teal_600, 0.32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(icon_role_value(c.role).data());
    const IconPalette palette = ZorvekIconRegistry::palette(c.role, c.active, c.colour, c.secondary);
    EXPECT_EQ(palette.primary, c.primary);
    EXPECT_EQ(palette.secondary, c.expected_secondary);
    EXPECT_DOUBLE_EQ(palette.secondary_opacity, c.opacity);
  }
}

TEST(IconRegistry, KeysSharingAFileGiveTheSamePixels) {
  const std::pair<const char*, const char*> pairs[] = {
      {"relationships", "relations"}, {"timetable", "calendar"}, {"publish", "export"}, {"people", "groups"},
      {"project", "folder"},          {"saved", "check"},        {"import", "download"}, {"redo", "upgrade"},
  };
  for (const auto& [first, second] : pairs) {
    SCOPED_TRACE(first);
    // The images are compared because QImage's equality looks at the pixels, and at ratio 2.0 the
    // 30 px Action icon is compared in 60 x 60 of them.
    EXPECT_EQ(ZorvekIconRegistry::pixmap(first, IconRole::Action, "", false, 0, 2.0).toImage(),
              ZorvekIconRegistry::pixmap(second, IconRole::Action, "", false, 0, 2.0).toImage());
  }
}

TEST(IconRegistry, RegularAssetChangesOnlyItsPrimaryColour) {
  // Only the secondary colours differ, and a regular file has no second layer.
  const QImage teal = ZorvekIconRegistry::render("magic-wand", 30, 1.0, "#061A33", "#078B80", 0.32).toImage();
  // The opacity rises from 0.32 to 0.9 as well, so neither secondary value may reach the pixels of
  // a regular file. The duotone pair below holds the opacity still, which leaves the colour as the
  // sole cause of its difference.
  const QImage red = ZorvekIconRegistry::render("magic-wand", 30, 1.0, "#061A33", "#FF0000", 0.9).toImage();
  EXPECT_EQ(teal, red);
  // A duotone file shows its second layer in the secondary colour.
  EXPECT_NE(ZorvekIconRegistry::render("home", 30, 1.0, "#061A33", "#078B80", 0.32).toImage(),
            ZorvekIconRegistry::render("home", 30, 1.0, "#061A33", "#FF0000", 0.9).toImage());
}

TEST(IconRegistry, PixmapSizeAndRatioDefaults) {
  EXPECT_EQ(ZorvekIconRegistry::pixmap("edit", IconRole::Action, "", false, 0, 1.0).size(), QSize(30, 30));
  // A size other than 0 wins over the role's 30.
  EXPECT_EQ(ZorvekIconRegistry::pixmap("edit", IconRole::Action, "", false, 44, 1.0).size(), QSize(44, 44));
  const QPixmap doubled = ZorvekIconRegistry::pixmap("edit", IconRole::Inline, "", false, 0, 2.0);
  // 18 x 2.0 = 36 device pixels; the stored ratio makes Qt draw them as 18 logical ones.
  EXPECT_EQ(doubled.size(), QSize(36, 36));
  EXPECT_DOUBLE_EQ(doubled.devicePixelRatio(), 2.0);
  // Without a ratio the screen's is taken (1.0 on the offscreen platform).
  const QPixmap screen = ZorvekIconRegistry::pixmap("edit", IconRole::Inline, "", false, 0, -1.0);
  EXPECT_EQ(screen.size(), QSize(18, 18));
  // 18 x 1.25 = 22.5 rounds to the even neighbour.
  EXPECT_EQ(ZorvekIconRegistry::render("edit", 18, 1.25, "#000000", "#000000", 0.2).width(), 22);
}

TEST(IconRegistry, IconHoldsThreeModesAtTwoRatiosAndIsRemembered) {
  // Starts from an empty cache, so the icon below is built here and not taken over from an earlier
  // test.
  ZorvekIconRegistry::clear_cache();
  const QIcon icon = zorvek_icon("trash", IconRole::Inline, "#9C302C");
  for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Disabled}) {
    // One size for each of the two ratios. The On state stays empty because it is filled only for
    // an active navigation icon, as the navigation test below shows.
    EXPECT_EQ(icon.availableSizes(mode, QIcon::Off).size(), 2) << mode;
    EXPECT_TRUE(icon.availableSizes(mode, QIcon::On).isEmpty()) << mode;
  }
  // Copies of one QIcon share a cacheKey and a newly built icon gets another. An equal key
  // therefore means the cached icon came back, and the next line shows that the colour is part of
  // what the cache looks up.
  EXPECT_EQ(zorvek_icon("trash", IconRole::Inline, "#9C302C").cacheKey(), icon.cacheKey());
  EXPECT_NE(zorvek_icon("trash", IconRole::Inline, "#24713B").cacheKey(), icon.cacheKey());
  ZorvekIconRegistry::clear_cache();
  // The same request after clearing builds a new icon: it looks alike but has a different key. The
  // copy held in this test outlives the cache.
  EXPECT_NE(zorvek_icon("trash", IconRole::Inline, "#9C302C").cacheKey(), icon.cacheKey());
}

TEST(IconWidgets, NavigationIconStates) {
  const ZorvekNavigationIcon binding{"home", "Kezdőlap"};
  QToolButton button;
  // The tooltip and the accessible name are both formed from the binding's label, "Kezdőlap", with
  // a fixed ending.
  binding.apply(&button, false);
  EXPECT_EQ(button.toolTip(), QStringLiteral("Kezdőlap megnyitása"));
  EXPECT_EQ(button.accessibleName(), QStringLiteral("Kezdőlap navigáció"));
  EXPECT_EQ(button.accessibleDescription(), QStringLiteral("Navigációs cél"));
  EXPECT_EQ(button.iconSize(), QSize(21, 21));
  EXPECT_TRUE(button.icon().availableSizes(QIcon::Normal, QIcon::On).isEmpty());

  // The same button is used again, so applying the active state must overwrite the description and
  // the icon of the inactive one. Only now does the icon have pixmaps for the On state.
  binding.apply(&button, true);
  EXPECT_EQ(button.accessibleDescription(), QStringLiteral("Aktív navigációs cél"));
  EXPECT_FALSE(button.icon().availableSizes(QIcon::Normal, QIcon::On).isEmpty());
}

TEST(IconWidgets, StatusIconAndIconButton) {
  QLabel label;
  ZorvekStatusIcon{"saved", "Mentve"}.apply(&label, COLORS.success);
  // The device-independent size divides by the pixmap's ratio, so 15 x 15 holds on a high-density
  // screen too.
  EXPECT_EQ(label.pixmap().deviceIndependentSize().toSize(), QSize(15, 15));
  EXPECT_EQ(label.accessibleName(), QStringLiteral("Mentve"));

  ZorvekIconButton button("edit", "Szerkesztés");
  EXPECT_EQ(button.objectName(), QStringLiteral("ZorvekIconButton"));
  EXPECT_EQ(button.size(), QSize(40, 40));
  EXPECT_EQ(button.iconSize(), QSize(18, 18));
  // TabFocus lets the keyboard reach the button, while a mouse click does not take the focus from
  // the field being edited.
  EXPECT_EQ(button.focusPolicy(), Qt::TabFocus);
  EXPECT_EQ(button.toolTip(), QStringLiteral("Szerkesztés"));
  EXPECT_EQ(button.accessibleName(), QStringLiteral("Szerkesztés"));
  EXPECT_EQ(button.semantic_key(), QStringLiteral("edit"));
}

}  // namespace
}  // namespace zorvek
