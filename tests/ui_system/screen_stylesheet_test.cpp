/*
 * Checks the application style sheet on plain widgets and on a few real components. A widget gets
 * an object name and properties, is polished under a parent that carries the sheet, and is then
 * compared by palette, font size or a painted pixel. Palette checks work on widgets that are not
 * shown, while borders and fills are read from a grabbed image. Names and properties have to be in
 * place before polishing, because that is when the selectors are matched.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/wizard_steps.h"
#include "ui_system/theme.h"
#include "ui_system/tokens.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

// The looks of the screens that later parts of the program build, checked on plain widgets that
// carry the screens' object names and properties.
class ScreenStylesheet : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::install_application_theme();
    // Children of root inherit this sheet, so a test need only pass root as the parent. A widget
    // outside root needs a sheet of its own.
    root.setStyleSheet(application_stylesheet());
    root.resize(600, 400);
  }

  QWidget root;
};

QColor token_color(QLatin1String value) { return QColor::fromString(value); }

// Returns the widget it was given, still without polishing it, so the name and the properties are
// there when the rules are first matched. The result is a plain QWidget pointer, which a caller
// casts back if it needs more.
QWidget* named(QWidget* widget, const char* name, std::initializer_list<std::pair<const char*, const char*>> props = {}) {
  widget->setObjectName(QString::fromLatin1(name));
  for (const auto& [property, value] : props) {
    widget->setProperty(property, QString::fromLatin1(value));
  }
  return widget;
}

QColor pixel(QWidget& widget, QPoint point) {
  widget.ensurePolished();
  // Renders the widget into an image, which works without showing it. The point counts pixels of
  // that image from the widget's own top left corner.
  return widget.grab().toImage().pixelColor(point);
}

TEST_F(ScreenStylesheet, TheWholeSheetHoldsTheScreenRules) {
  const QString sheet = application_stylesheet();
  // Searches for two selectors as raw text, to show that the screen rules are part of the combined
  // sheet.
  EXPECT_TRUE(sheet.contains(QLatin1String(R"(QFrame#WizardStepItem[stepState="current"])")));
  EXPECT_TRUE(sheet.contains(QLatin1String(R"(QFrame#TimetableShelfContext[contextKind="target"])")));
}

TEST_F(ScreenStylesheet, TheMainSheetOverridesTheBaseTilesOfTheConfirmationPage) {
  const struct {
    const char* tone;
    QColor value;
  } cases[] = {
      {"", token_color(COLORS.navy_950)},
      {"success", QColor::fromString("#078B80")},
      {"info", QColor::fromString("#1E63BD")},
      {"warning", QColor::fromString("#D97900")},
      {"neutral", token_color(COLORS.text_muted)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tone);
    auto* tile = named(new QFrame(&root), "ImportConfirmationMetric", {{"metricTone", c.tone}});
    // The label is a child of the tile, and the tone is set on the tile alone. The label's colour
    // therefore has to come through a rule that looks at its parent.
    auto* value = static_cast<QLabel*>(named(new QLabel(QStringLiteral("12"), tile), "ImportConfirmationMetricValue"));
    value->ensurePolished();
    // Polishing writes the rule's text colour into the palette, so it can be compared without
    // painting.
    EXPECT_EQ(value->palette().color(QPalette::WindowText), c.value);
    EXPECT_EQ(value->font().pixelSize(), 28) << "the base sheet's 24 px gives way";
    tile->ensurePolished();
    // The neutral tile has its own light fill, and the other tones share the page colour.
    EXPECT_EQ(tile->palette().color(QPalette::Window),
              QString::fromLatin1(c.tone) == QLatin1String("neutral") ? QColor::fromString("#FAFBFC")
                                                                         : token_color(COLORS.page));
  }
}

TEST_F(ScreenStylesheet, StepMarkersFollowTheStepStateAfterEveryMark) {
  auto* layout = new QVBoxLayout(&root);
  auto* rail = new WizardStepRail({{"Első", ""}, {"Második", ""}, {"Harmadik", ""}});
  layout->addWidget(rail);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  // Reads the marker's painted fill at one fixed point, after whatever marking was done last.
  const auto marker_fill = [&](int step) { return pixel(*rail->items[step]->marker, QPoint(18, 4)); };
  // Marking step 1 leaves 0 completed, 1 current and 2 still to come, which gives three different
  // fills.
  rail->mark_current(1);
  EXPECT_EQ(marker_fill(0), QColor::fromString("#E8F5F3"));
  EXPECT_EQ(marker_fill(1), token_color(COLORS.teal_600));
  EXPECT_EQ(marker_fill(2), QColor(Qt::white));
  // Step 1 goes from current to completed on widgets that are already polished, so mark_current
  // has to make the style look at them again.
  rail->mark_current(2);
  EXPECT_EQ(marker_fill(1), QColor::fromString("#E8F5F3"));
  EXPECT_EQ(marker_fill(2), token_color(COLORS.teal_600));

  // The import wizard's rail drops the tinted current item and colours only its title.
  rail->setProperty("importRail", true);
  // Changing a property does not restyle a polished widget. Taking the style off and putting it on
  // again makes the importRail rules count for the rail.
  rail->style()->unpolish(rail);
  rail->style()->polish(rail);
  rail->mark_current(0);
  const QRect first = rail->items[0]->geometry();
  // Sampled 4 pixels in from the item's top right corner, where a tinted background would show.
  // The page colour there means that the tint is gone.
  EXPECT_EQ(pixel(*rail, QPoint(first.right() - 4, first.top() + 4)), token_color(COLORS.page));
  EXPECT_EQ(rail->items[0]->title->palette().color(QPalette::WindowText), token_color(COLORS.teal_700));
  EXPECT_EQ(rail->items[1]->title->palette().color(QPalette::WindowText), token_color(COLORS.text_secondary));
}

TEST_F(ScreenStylesheet, ShelfContextMarksATargetWithABlueTopLine) {
  const struct {
    const char* kind;
    QColor top;
    QColor value_text;
    int value_size;
  } cases[] = {
      {"target", token_color(COLORS.blue_500), token_color(COLORS.text_primary), 13},
      {"hover", token_color(COLORS.teal_500), token_color(COLORS.text_primary), 13},
      {"idle", token_color(COLORS.teal_500), token_color(COLORS.text_secondary), 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // A fresh page per kind, destroyed with its children at the end of the round. It does not
    // belong to root, so it needs the sheet set directly.
    QWidget page;
    page.setStyleSheet(application_stylesheet());
    auto* bar = named(new QFrame(&page), "TimetableShelfContext", {{"contextKind", c.kind}});
    auto* value = named(new QLabel(QStringLiteral("Matematika"), bar), "QuickInfoValue");
    bar->resize(200, 60);
    page.resize(220, 80);
    page.show();
    // Row 0 at half of the 200 pixel width is the top border line itself.
    EXPECT_EQ(pixel(*bar, QPoint(100, 0)), c.top);
    value->ensurePolished();
    EXPECT_EQ(value->palette().color(QPalette::WindowText), c.value_text);
    EXPECT_EQ(value->font().pixelSize(), c.value_size);
  }
  // Under its other name the bar's labels take no quick-information look.
  auto* plain_bar = named(new QFrame(&root), "TimetableInteractionBar");
  // The label keeps the name QuickInfoHeading and only the bar's name differs, so the rule must
  // depend on the bar.
  auto* heading = named(new QLabel(QStringLiteral("Cím"), plain_bar), "QuickInfoHeading");
  heading->ensurePolished();
  EXPECT_EQ(heading->font().pixelSize(), 12);
}

TEST_F(ScreenStylesheet, AToolbarComboHasNoDropDownArea) {
  for (const bool toolbar : {false, true}) {
    SCOPED_TRACE(toolbar);
    auto* combo = new ComboField(&root);
    combo->addItem(QStringLiteral("Osztályok"));
    if (toolbar) {
      // Set before polishing, so the toolbar rule is already matched when the style is asked for
      // the arrow's rectangle.
      combo->setProperty("timetableToolbarCombo", true);
    }
    combo->resize(220, 40);
    combo->ensurePolished();
    // The option is filled by hand with the widget's state and rectangle, which is enough for the
    // style to work out the arrow area: 38 pixels wide normally, 0 in a toolbar.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    const QRect arrow =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    EXPECT_EQ(arrow.width(), toolbar ? 0 : 38);
  }
}

TEST_F(ScreenStylesheet, NamedScreenWidgetsTakeTheirColours) {
  // Each row makes its widget under the given parent and names the palette role to read: text
  // colour for notices, Button for buttons, Window for chips.
  const struct {
    const char* what;
    std::function<QWidget*(QWidget*)> make;
    QPalette::ColorRole role;
    QColor colour;
  } looks[] = {
      {"error notice", [](QWidget* p) { return named(new QLabel("x", p), "DataInlineNotice"); }, QPalette::WindowText,
       QColor::fromString("#9C302C")},
      {"success notice",
       [](QWidget* p) { return named(new QLabel("x", p), "DataInlineNotice", {{"tone", "success"}}); },
       QPalette::WindowText, QColor::fromString("#08796F")},
      {"info notice", [](QWidget* p) { return named(new QLabel("x", p), "DataInlineNotice", {{"tone", "info"}}); },
       QPalette::WindowText, QColor::fromString("#31577E")},
      {"about ok button", [](QWidget* p) { return named(new QPushButton("OK", p), "ZorvekAboutOk"); },
       QPalette::Button, token_color(COLORS.blue_600)},
      {"pending step",
       [](QWidget* p) { return named(new QToolButton(p), "ManualImportStep", {{"stepState", "pending"}}); },
       QPalette::Button, QColor(Qt::white)},
      {"current step",
       [](QWidget* p) { return named(new QToolButton(p), "ManualImportStep", {{"stepState", "current"}}); },
       QPalette::Button, QColor::fromString("#EAF6F4")},
      {"single week chip", [](QWidget* p) { return named(new QLabel("A", p), "WizardWeekChip", {{"weekKind", "single"}}); },
       QPalette::Window, QColor(Qt::white)},
      {"week A chip", [](QWidget* p) { return named(new QLabel("A", p), "WizardWeekChip", {{"weekKind", "A"}}); },
       QPalette::Window, QColor::fromString("#E7F5F2")},
      {"ready clipboard status",
       [](QWidget* p) { return named(new QLabel("x", p), "ClipboardPreviewStatus", {{"state", "ready"}}); },
       QPalette::Window, QColor::fromString("#EAF6F4")},
      {"available version value",
       [](QWidget* p) { return named(new QLabel("2.3", p), "ZorvekUpdateVersionValue", {{"versionTone", "available"}}); },
       QPalette::WindowText, token_color(COLORS.teal_700)},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.what);
    // The widgets gather under root, which deletes them at the end. They are never shown, as the
    // palette is complete after polishing.
    QWidget* widget = look.make(&root);
    widget->ensurePolished();
    EXPECT_EQ(widget->palette().color(look.role), look.colour);
  }
}

TEST_F(ScreenStylesheet, EveryCalendarGetsTheLightNavigationBar) {
  auto* calendar = new QCalendarWidget(&root);
  calendar->resize(320, 260);
  root.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
  // Qt gives the calendar's inner bar this object name. The bar is not part of the public class,
  // so it has to be looked up.
  auto* bar = calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
  ASSERT_NE(bar, nullptr);
  // Between the month arrows and the month and year buttons.
  EXPECT_EQ(pixel(*bar, QPoint(bar->width() / 4, bar->height() / 2)), QColor::fromString("#F4F8FB"));
}

}  // namespace
}  // namespace zorvek
