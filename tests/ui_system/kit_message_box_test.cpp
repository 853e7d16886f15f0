/*
 * Checks message boxes from the arithmetic up: widths and positions come from plain functions
 * tested with bare numbers, while button texts, text formats and final geometry are read from
 * boxes that are really shown. The fixture installs the theme and the dialog localization on the
 * application object before each of its tests, and repeated installation keeps a single localizer.
 * Boxes opened with show() return at once and can be read in place, but a static question blocks,
 * so it is inspected from a timer. Several tests wait a few milliseconds after showing or clicking
 * so that queued work is done before they read.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/message_box_layout.h"
#include "ui_system/components/components.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

class KitMessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::install_application_theme();
    // The cast result is dereferenced at once, so the test program must have created a
    // QApplication, not just a core application, before these tests run.
    install_dialog_localization(*qobject_cast<QApplication*>(QCoreApplication::instance()));
  }
};

// Collects the texts of the buttons that are not hidden inside the box. isVisibleTo asks about
// visibility relative to the box, so it does not depend on the box being on screen.
QStringList button_texts(const QWidget& box) {
  QStringList texts;
  for (const QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
    if (button->isVisibleTo(&box)) {
      texts.append(button->text());
    }
  }
  // Button order differs between platforms, so the texts are sorted before comparison. Expected
  // lists must follow the same plain character order, in which "Mentés" precedes "Mégse" because e
  // sorts before é.
  texts.sort();
  return texts;
}

// Opens a modal box through `open`, hands it to `inspect` once it is up, then closes it.
void with_modal_box(const std::function<void()>& open, const std::function<void(QMessageBox*)>& inspect) {
  bool inspected = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Until the box is up, or while some other modal widget is active, the cast gives null and the
    // next tick tries again. The flag keeps a later tick from inspecting twice.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box != nullptr && !inspected) {
      inspected = true;
      inspect(box);
      box->done(0);
    }
  });
  poll.start();
  open();
  // Catches an `open` that returned without ever showing a message box, in which case the
  // expectations in `inspect` would never have run.
  EXPECT_TRUE(inspected);
}

TEST(MessageBoxWidths, FollowTheAvailableWidth) {
  // The rows show the limits. At 500 the largest box is 468, which is 32 less than the space; at
  // 1000 it stops at 720, and at 300 or 0 it does not drop below 360. The label maximum is 96
  // under the box maximum in each row: 624, 372 and 264.
  const struct {
    int available;
    MessageBoxWidths expected;
  } cases[] = {
      {1000, {720, 560, 440, 624}}, {500, {468, 468, 356, 372}}, {300, {360, 360, 260, 264}},
      {2560, {720, 560, 440, 624}}, {0, {360, 360, 260, 264}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.available);
    const MessageBoxWidths widths = message_box_widths(c.available);
    EXPECT_EQ(widths.max_box, c.expected.max_box);
    EXPECT_EQ(widths.desired_box, c.expected.desired_box);
    EXPECT_EQ(widths.label_min, c.expected.label_min);
    EXPECT_EQ(widths.label_max, c.expected.label_max);
  }
}

TEST(MessageBoxPlacement, SmallOwnerWindowFallsBackToTheScreen) {
  const QRect screen(0, 0, 1600, 900);
  // An owner window only 300 wide is too small to place a box in, so the whole screen is used
  // instead.
  EXPECT_EQ(available_message_area(screen, QRect(100, 100, 300, 600)), screen);
  EXPECT_EQ(available_message_area(screen, QRect(100, 100, 800, 600)), QRect(100, 100, 800, 600));
  // The owner is 800 wide but starts at 1400 on a 1600 wide screen. What counts is the part on the
  // screen, not the window's own size.
  EXPECT_EQ(available_message_area(screen, QRect(1400, 100, 800, 600)), screen) << "only 200 px on the screen";
  EXPECT_EQ(available_message_area(screen, std::nullopt), screen);
}

TEST(MessageBoxPlacement, CentredThenPulledInside) {
  const QRect area(100, 50, 1000, 800);
  // Centring gives x = 100 + (1000 - 500) / 2 = 350 and y = 50 + (800 - 300) / 2 = 300.
  EXPECT_EQ(fitted_message_position(area, QSize(500, 300)), QPoint(350, 300));
  // Larger than the area: the right and bottom edges win.
  EXPECT_EQ(fitted_message_position(area, QSize(1200, 900)), QPoint(1100 - 1200, 850 - 900));
}

TEST(HungarianButtonText, MapsGeneratedTextsOnly) {
  // Matching ignores the mnemonic sign, letter case, outer spaces and the choice between three
  // dots and the ellipsis character. A text that is not recognised comes back unchanged, with its
  // mnemonic sign still in place.
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"&OK", "Rendben"},         {"Show Details...", "Részletek"}, {"Hide Details…", "Részletek elrejtése"},
      {" cancel ", "Mégse"},      {"&Yes", "Igen"},                 {"No", "Nem"},
      {"Close", "Bezárás"},       {"Mentés nélkül", "Mentés nélkül"}, {"&Apply now", "&Apply now"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hungarian_button_text(QString::fromUtf8(c.before)), QString::fromUtf8(c.after)) << c.before;
  }
}

TEST_F(KitMessageBox, StaticQuestionSpeaksHungarian) {
  // The static call creates a plain QMessageBox, so this shows that localization reaches boxes
  // that are not the application's own class. Yes and No are the toolkit's default buttons for a
  // question.
  with_modal_box([] { QMessageBox::question(nullptr, QStringLiteral("Kérdés"), QStringLiteral("Folytatod?")); },
                 [](QMessageBox* box) { EXPECT_EQ(button_texts(*box), (QStringList{"Igen", "Nem"})); });
}

TEST_F(KitMessageBox, StandardButtonSetsOfMessageBoxes) {
  const struct {
    QMessageBox::StandardButtons buttons;
    QStringList labels;
  } cases[] = {
      {QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, {"Elvetés", "Mentés", "Mégse"}},
      {QMessageBox::Ok, {"Rendben"}},
      {QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll,
       {"Igen", "Mind igen", "Mind nem", "Nem"}},
      {QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, {"Figyelmen kívül hagyás", "Megszakítás", "Újra"}},
      {QMessageBox::Open | QMessageBox::SaveAll | QMessageBox::Close, {"Bezárás", "Megnyitás", "Mind mentése"}},
      {QMessageBox::Apply | QMessageBox::Reset | QMessageBox::RestoreDefaults,
       {"Alapértékek", "Alkalmazás", "Visszaállítás"}},
  };
  for (const auto& c : cases) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Kérdés"), QStringLiteral("Szöveg"), c.buttons);
    box.show();
    // Read directly after show(), without a wait, so the texts must already be replaced by then.
    // The labels in the table are in sorted order to match the helper.
    EXPECT_EQ(button_texts(box), c.labels);
  }
}

TEST_F(KitMessageBox, DialogButtonBoxSpeaksHungarian) {
  QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Discard | QDialogButtonBox::Cancel |
                           QDialogButtonBox::Help);
  buttons.show();
  EXPECT_EQ(buttons.button(QDialogButtonBox::Save)->text(), QStringLiteral("Mentés"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Discard)->text(), QStringLiteral("Elvetés"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Mégse"));
  EXPECT_NE(buttons.button(QDialogButtonBox::Help)->text(), QString()) << "Help keeps the toolkit's text";
  // An empty label means there is no replacement, which is why the button above keeps a text of
  // its own.
  EXPECT_EQ(ZorvekDialogLocalizer::label_for(QDialogButtonBox::Help), QString());
}

TEST_F(KitMessageBox, DetailsToggleStaysHungarian) {
  ZorvekMessageBox box;
  box.setText(QStringLiteral("A mentés nem sikerült."));
  box.setDetailedText(QStringLiteral("Részletes hibaszöveg"));
  box.setStandardButtons(QMessageBox::Ok);
  box.show();
  QTest::qWait(20);
  QAbstractButton* details = nullptr;
  for (QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
    // The prefix fits both states of the toggle, "Részletek" and "Részletek elrejtése", so the
    // button is found whichever one it shows.
    if (button->text().startsWith(QStringLiteral("Részletek"))) {
      details = button;
    }
  }
  ASSERT_NE(details, nullptr) << button_texts(box).join(", ").toStdString();
  EXPECT_EQ(details->text(), QStringLiteral("Részletek"));
  // The toolkit writes its own text on this button at each toggle, so one translation at show time
  // would be lost. Both directions are clicked to see that the Hungarian text returns each time.
  details->click();
  QTest::qWait(20);
  EXPECT_EQ(details->text(), QStringLiteral("Részletek elrejtése"));
  testing::save_screenshot(box, QStringLiteral("kit_message_box_details"));
  details->click();
  QTest::qWait(20);
  EXPECT_EQ(details->text(), QStringLiteral("Részletek"));
}

TEST_F(KitMessageBox, CustomButtonsKeepTheirTextsUnlessGenerated) {
  ZorvekMessageBox box(nullptr, QStringLiteral("warning"));
  box.setText(QStringLiteral("Mentsük a módosításokat?"));
  box.addButton(QStringLiteral("Mentés nélkül"), QMessageBox::DestructiveRole);
  // "&OK" is added as a custom text but equals a generated one, so it is translated, while "Mentés
  // nélkül" is not recognised and stays.
  box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
  box.show();
  QTest::qWait(20);
  EXPECT_EQ(button_texts(box), (QStringList{"Mentés nélkül", "Rendben"}));
  EXPECT_EQ(box.objectName(), QStringLiteral("ZorvekMessageBox"));
  EXPECT_EQ(box.property("dialogTone").toString(), QStringLiteral("warning"));
  EXPECT_EQ(box.windowModality(), Qt::WindowModal);
}

// A short question under a long title is widened until its title bar holds the whole title.
TEST_F(KitMessageBox, AShortQuestionIsAsWideAsItsTitle) {
  ZorvekMessageBox box;
  box.setWindowTitle(QStringLiteral("Az órarendi profil tanítási napjainak csökkentése – ZORVEK Ridevuz"));
  box.setText(QStringLiteral("Folytatod?"));
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.show();
  QTest::qWait(20);
  // 560 is the desired box width on a roomy screen. The title has to need more than that, or the
  // next check could pass without any widening.
  ASSERT_GT(title_bar_width(box), 560);
  EXPECT_GE(box.width(), title_bar_width(box));
}

TEST_F(KitMessageBox, OutsideTextIsShownAsPlainText) {
  ZorvekMessageBox box;
  box.setText(QStringLiteral("<b>Tanár</b> <a href=\"https://example.invalid\">kattints</a>"));
  box.setInformativeText(QStringLiteral("<img src=\"x\">Munkafüzet: <i>adatok.xlsx</i>"));
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.show();
  QTest::qWait(20);
  // These are the object names QMessageBox gives its internal text labels. Both must be found,
  // since a label left to detect its format would render the tags as markup.
  for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
    auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    EXPECT_FALSE(label->openExternalLinks()) << name;
  }
  testing::save_screenshot(box, QStringLiteral("kit_message_box_plain_text"));
}

// A main text is shown as rich text exactly when the box states that format, whichever way it
// says so; the informative text stays plain.
TEST_F(KitMessageBox, TheMainTextFollowsTheStatedFormat) {
  const struct {
    const char* name;
    std::function<void(ZorvekMessageBox&)> state;
    Qt::TextFormat shown;
  } cases[] = {
      {"unstated", [](ZorvekMessageBox& box) { box.setText(QStringLiteral("<b>1.a</b>")); }, Qt::PlainText},
      {"set_rich_text", [](ZorvekMessageBox& box) { box.set_rich_text(QStringLiteral("<b>1.a</b>")); }, Qt::RichText},
      {"setTextFormat",
       [](ZorvekMessageBox& box) {
         // The format is stated before the text is set, so setText must not put it back to plain.
         box.setTextFormat(Qt::RichText);
         box.setText(QStringLiteral("<b>1.a</b>"));
       },
       Qt::RichText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ZorvekMessageBox box;
    c.state(box);
    box.setInformativeText(QStringLiteral("<i>adatok.xlsx</i>"));
    box.show();
    QTest::qWait(20);
    // Runs the polishing step directly on the shown box, because the stated format has to survive
    // it as well.
    box.polish_generated_buttons();
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->textFormat(), c.shown);
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))->textFormat(), Qt::PlainText);
  }
}

TEST_F(KitMessageBox, ShownBoxFitsTheScreen) {
  ZorvekMessageBox box;
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(QStringLiteral("Mentés"));
  box.setText(QStringLiteral("A projektfájl időközben másik projektre változott; az automatikus mentés "
                             "biztonsági okból leállt. Mentsd a projektet új néven, mielőtt folytatod a munkát."));
  box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.show();
  QTest::qWait(20);
  // Uses the screen the box actually landed on, since the expected limits depend on its available
  // width.
  const int available = box.screen()->availableGeometry().width();
  const MessageBoxWidths widths = message_box_widths(available);
  EXPECT_GE(box.width(), widths.desired_box);
  EXPECT_LE(box.width(), widths.max_box);
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->wordWrap());
  EXPECT_GE(label->width(), widths.label_min);
  EXPECT_LE(label->width(), widths.label_max);
  // The frame geometry includes the window's title bar and borders, so these must fit on the
  // screen too, not just the content.
  EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()));
  EXPECT_EQ(button_texts(box), (QStringList{"Elvetés", "Mentés", "Mégse"}));
  testing::save_screenshot(box, QStringLiteral("kit_message_box"));
}

TEST_F(KitMessageBox, LocalizerIsInstalledOnce) {
  auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
  // The fixture has already installed the localizer, so both calls here are repeats and must
  // return that same object. Counting the application's direct children shows that no second one
  // was left behind.
  ZorvekDialogLocalizer* first = install_dialog_localization(app);
  EXPECT_EQ(install_dialog_localization(app), first);
  EXPECT_EQ(app.findChildren<ZorvekDialogLocalizer*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}

}  // namespace
}  // namespace zorvek
