/*
 * Builds badges, banners, cards and the empty state, then reads back what styling and assistive
 * tools depend on: object names, dynamic properties, accessible names and palette colours. The
 * fixture installs the theme first, so a label's colour can be compared with the design tokens.
 * Sets of similar classes are checked from tables of factories, which hold each class to the same
 * expectations with only the state or role differing.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/components.h"
#include "ui_system/tokens.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorvek {
namespace {

class KitSurfaces : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_application_theme(); }
};

// A label that was never shown has not been styled yet, so it is polished before its palette is
// read. On a label that is already polished this call does nothing.
QColor text_colour(QLabel& label) {
  label.ensurePolished();
  return label.palette().color(QPalette::WindowText);
}

TEST_F(KitSurfaces, StatusBadgeStatesAndNames) {
  QWidget column;
  auto* layout = new QVBoxLayout(&column);
  // With an empty text the accessible name is the bare prefix, with no colon left hanging.
  auto* badge = new StatusBadge(QString(), QStringLiteral("warning"), &column);
  layout->addWidget(badge);
  EXPECT_EQ(badge->objectName(), QStringLiteral("ZorvekStatusBadge"));
  EXPECT_EQ(badge->accessibleName(), QStringLiteral("Állapot"));
  EXPECT_EQ(text_colour(*badge), QColor::fromString(COLORS.warning));

  badge->set_state(QStringLiteral("3 hiba"), QStringLiteral("danger"));
  EXPECT_EQ(badge->accessibleName(), QStringLiteral("Állapot: 3 hiba"));
  EXPECT_EQ(badge->property("state").toString(), QStringLiteral("danger"));
  // Changing a dynamic property does not restyle a widget by itself in Qt. The colour helper
  // cannot hide a missed update, since the badge was already polished by the earlier check.
  EXPECT_EQ(text_colour(*badge), QColor::fromString(COLORS.danger)) << "set_state re-polishes";

  // Zero is a real count: it is shown as "0" and announced as "0 elem", not treated as empty.
  auto* count = new CountBadge(0, &column);
  layout->addWidget(count);
  EXPECT_EQ(count->text(), QStringLiteral("0"));
  EXPECT_EQ(count->accessibleName(), QStringLiteral("0 elem"));
  EXPECT_EQ(count->property("state").toString(), QStringLiteral("count"));

  // The flag alone picks the state: false gives "success" and true gives "warning", whatever the
  // text says.
  auto* dirty = new DirtyStateIndicator(QStringLiteral("Mentve"), false, &column);
  layout->addWidget(dirty);
  EXPECT_EQ(dirty->property("state").toString(), QStringLiteral("success"));
  dirty->set_dirty_state(QStringLiteral("Mentetlen módosítások"), true);
  EXPECT_EQ(dirty->property("state").toString(), QStringLiteral("warning"));
  EXPECT_EQ(text_colour(*dirty), QColor::fromString(COLORS.warning));

  auto* markup = new StatusBadge(QStringLiteral("<b>3</b> hiba"), QStringLiteral("info"), &column);
  layout->addWidget(markup);
  // The tags must appear literally, so the format is fixed to plain and not left to automatic
  // detection.
  EXPECT_EQ(markup->textFormat(), Qt::PlainText);
  testing::save_screenshot(column, QStringLiteral("kit_badges"));
}

TEST_F(KitSurfaces, BannersNameThemselvesOnce) {
  const struct {
    // Returning the common base QLabel lets one loop check all four classes, and the parent is
    // passed in so the same factory can also make a free-standing banner.
    std::function<QLabel*(const QString&, QWidget*)> make;
    const char* state;
  } cases[] = {
      {[](const QString& t, QWidget* p) { return new InfoBanner(t, p); }, "info"},
      {[](const QString& t, QWidget* p) { return new WarningBanner(t, p); }, "warning"},
      {[](const QString& t, QWidget* p) { return new ErrorBanner(t, p); }, "danger"},
      {[](const QString& t, QWidget* p) { return new SuccessBanner(t, p); }, "success"},
  };
  QWidget column;
  auto* layout = new QVBoxLayout(&column);
  column.setFixedWidth(420);
  for (const auto& c : cases) {
    const QString state = QString::fromLatin1(c.state);
    QLabel* banner = c.make(QStringLiteral("Hiányzó adat"), &column);
    layout->addWidget(banner);
    EXPECT_EQ(banner->objectName(), QStringLiteral("ZorvekBanner"));
    EXPECT_EQ(banner->property("state").toString(), state);
    EXPECT_TRUE(banner->wordWrap());
    // The state name leads, as in "info: Hiányzó adat". With an empty text only the state remains,
    // without the colon.
    EXPECT_EQ(banner->accessibleName(), state + QStringLiteral(": Hiányzó adat"));
    // Made without a parent, so nothing else would delete it; the smart pointer does so at the end
    // of each round.
    const std::unique_ptr<QLabel> empty(c.make(QString(), nullptr));
    EXPECT_EQ(empty->accessibleName(), state);
  }
  testing::save_screenshot(column, QStringLiteral("kit_banners"));
}

TEST_F(KitSurfaces, CardsCarryTheirRole) {
  const struct {
    std::function<Card*()> make;
    const char* role;
  } cases[] = {
      {[] { return new Card; }, "section"},        {[] { return new ActionCard; }, "action"},
      {[] { return new SummaryCard; }, "summary"}, {[] { return new SectionCard; }, "section"},
      {[] { return new DetailsCard; }, "details"}, {[] { return new InfoCard; }, "info"},
      {[] { return new RecoveryCard; }, "recovery"},
  };
  QWidget column;
  auto* layout = new QVBoxLayout(&column);
  for (const auto& c : cases) {
    Card* card = c.make();
    // The cards are empty, so a minimum size gives each of them some area in the screenshot.
    card->setMinimumSize(240, 36);
    layout->addWidget(card);
    EXPECT_EQ(card->objectName(), QStringLiteral("ZorvekCard"));
    EXPECT_EQ(card->property("cardRole").toString(), QString::fromLatin1(c.role));
    // A card comes without a layout, which leaves its user free to install one.
    EXPECT_EQ(card->layout(), nullptr);
  }
  testing::save_screenshot(column, QStringLiteral("kit_cards"));
}

TEST_F(KitSurfaces, EmptyState) {
  EmptyState state(QStringLiteral("Nincs tanár"), QStringLiteral("Adj hozzá egy tanárt a kezdéshez."),
                   QStringLiteral("teachers"));
  state.resize(420, 220);
  EXPECT_EQ(state.objectName(), QStringLiteral("ZorvekEmptyState"));
  EXPECT_EQ(state.icon->objectName(), QStringLiteral("ZorvekEmptyStateIcon"));
  // Measured in device-independent units, so the check also holds on a scaled display, where the
  // pixmap has more than 40 by 40 real pixels.
  EXPECT_EQ(state.icon->pixmap().deviceIndependentSize().toSize(), QSize(40, 40));
  EXPECT_EQ(state.title->objectName(), QStringLiteral("ZorvekEmptyStateTitle"));
  EXPECT_EQ(state.message->objectName(), QStringLiteral("ZorvekEmptyStateMessage"));
  EXPECT_TRUE(state.message->wordWrap());
  // The name joins title and message into sentences by putting a full stop and a space after the
  // title. The message already ends with its own full stop.
  EXPECT_EQ(state.accessibleName(), QStringLiteral("Nincs tanár. Adj hozzá egy tanárt a kezdéshez."));
  testing::save_screenshot(state, QStringLiteral("kit_empty_state"));

  const EmptyState title_only(QStringLiteral("Nincs adat"));
  // Without a message the name ends right after the title's full stop, with no trailing space.
  EXPECT_EQ(title_only.accessibleName(), QStringLiteral("Nincs adat."));
  const EmptyState defaults;
  EXPECT_EQ(defaults.title->text(), QStringLiteral("Nincs megjeleníthető adat"));
}

}  // namespace
}  // namespace zorvek
