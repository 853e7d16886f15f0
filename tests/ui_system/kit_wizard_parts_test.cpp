/*
 * Checks the widgets of the project wizard: the step rail, selectable cards, summary panel,
 * header, footer, tabs, section cards and validation banner. The tests drive a widget through its
 * public calls or simulated input, then read back labels, dynamic properties and accessible texts.
 * Rail and card report input through signals and leave their own state alone, so a caller has to
 * answer with mark_current or setSelected. The last test shows the sample window and stores a
 * picture of it.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "tools/kit_gallery/wizard_sample.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/wizard_bars.h"
#include "ui_system/components/wizard_cards.h"
#include "ui_system/components/wizard_steps.h"
#include "ui_system/components/wizard_summary.h"
#include "ui_system/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace zorvek {
namespace {

// Installs the theme before the test body runs, so that the widgets built there start out with it.
class KitWizardParts : public ::testing::Test {
 protected:
  void SetUp() override { testing::install_application_theme(); }
};

// Pairs of title and subtitle in rail order. The tests lean on there being five of them and on the
// second pair for the accessible name.
QList<std::pair<QString, QString>> five_steps() {
  return {{"Alapadatok", "Intézmény és tanév"},
          {"Szerkezet", "Képzések és telephelyek"},
          {"Napok", "Tanítási napok"},
          {"Csengetés", "Órarendi profilok"},
          {"Összegzés", "Ellenőrzés"}};
}

// Collects the marker texts from first to last, so that a whole rail can be compared in one
// expectation.
QStringList markers(const WizardStepRail& rail) {
  QStringList texts;
  for (const WizardStepItem* item : rail.items) {
    texts.append(item->marker->text());
  }
  return texts;
}

TEST_F(KitWizardParts, RailMarksTheCurrentStep) {
  WizardStepRail rail(five_steps());
  EXPECT_EQ(rail.count(), 5);
  EXPECT_EQ(rail.currentRow(), 0) << "step 0 is current from the start";
  // The accessible name counts from one, so index 1 reads as "2. lépés", followed by the title and
  // the subtitle.
  EXPECT_EQ(rail.items[1]->accessibleName(), QStringLiteral("2. lépés: Szerkezet. Képzések és telephelyek"));

  // Steps before the index are completed and show a tick, the index itself is current, and later
  // ones keep their number. Index 5 equals the step count, which means the wizard is done: five
  // ticks and no current row, hence -1.
  const struct {
    int index;
    QStringList markers;
    QStringList states;
    int current_row;
  } cases[] = {
      {2, {"✓", "✓", "3", "4", "5"}, {"completed", "completed", "current", "future", "future"}, 2},
      {0, {"1", "2", "3", "4", "5"}, {"current", "future", "future", "future", "future"}, 0},
      {5, {"✓", "✓", "✓", "✓", "✓"}, {"completed", "completed", "completed", "completed", "completed"}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // One rail runs through all the cases, so going from 2 back to 0 also proves that ticks turn
    // into numbers again.
    rail.mark_current(c.index);
    EXPECT_EQ(markers(rail), c.markers);
    QStringList states;
    for (const WizardStepItem* item : rail.items) {
      states.append(item->state());
      // The property has to mirror the state, because style sheet selectors such as
      // [stepState="current"] match on the property.
      EXPECT_EQ(item->property("stepState").toString(), item->state());
    }
    EXPECT_EQ(states, c.states);
    EXPECT_EQ(rail.currentRow(), c.current_row);
  }
  EXPECT_EQ(rail.items[0]->accessibleDescription(), QStringLiteral("Befejezett lépés"));
  // The rail was last marked with 5, so item 0 is completed here. An unknown state name must throw
  // before anything is stored, which the next line confirms.
  EXPECT_THROW(rail.items[0]->set_state(QStringLiteral("skipped")), std::logic_error);
  EXPECT_EQ(rail.items[0]->state(), QStringLiteral("completed")) << "a refused state changes nothing";
}

TEST_F(KitWizardParts, StepsAndCardsReportClicksAndKeysOnly) {
  QWidget page;
  auto* layout = new QHBoxLayout(&page);
  auto* rail = new WizardStepRail(five_steps(), &page);
  auto* card = new WizardSelectableCard(QStringLiteral("Üres projekt"), QStringLiteral("Kezdés nulláról"),
                                        zorvek_icon(QStringLiteral("new")), QStringLiteral("Üres projekt választása"),
                                        &page);
  layout->addWidget(rail);
  layout->addWidget(card);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  QSignalSpy requested(rail, &WizardStepRail::stepRequested);
  QSignalSpy activated(card, &WizardSelectableCard::activated);

  QTest::mouseClick(rail->items[3], Qt::LeftButton);
  // Return, Enter and Space count as a press and the letter A does not. With the mouse click
  // before the loop that makes 1 + 3 = 4 signals.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_A}) {
    QTest::keyClick(rail->items[1], key);
  }
  // An assertion that stops the test, since at(3) below needs four recorded signals.
  ASSERT_EQ(requested.count(), 4);
  EXPECT_EQ(requested.at(0).at(0).toInt(), 3);
  EXPECT_EQ(requested.at(3).at(0).toInt(), 1);
  EXPECT_EQ(rail->currentRow(), 0) << "the rail never moves by itself";

  // Key and mouse both emit activated, and the card stays unselected until setSelected is called
  // from outside.
  QTest::keyClick(card, Qt::Key_Space);
  EXPECT_EQ(activated.count(), 1);
  EXPECT_FALSE(card->isSelected()) << "the card never selects itself";
  EXPECT_FALSE(card->property("selected").toBool());
  QTest::mouseClick(card, Qt::LeftButton);
  EXPECT_EQ(activated.count(), 2);

  card->setSelected(true);
  EXPECT_EQ(card->marker->text(), QStringLiteral("●"));
  EXPECT_TRUE(card->property("selected").toBool());
  EXPECT_EQ(card->accessibleDescription(), QStringLiteral("Kiválasztva"));
  card->setSelected(false);
  EXPECT_EQ(card->marker->text(), QStringLiteral("○"));
  EXPECT_EQ(card->accessibleDescription(), QStringLiteral("Nincs kiválasztva"));
}

// Asks isHidden instead of isVisible: the panel is not shown in these tests, and isVisible would
// then be false for all its rows. The keys come in the order of the child list.
QStringList visible_rows(const WizardSummaryPanel& panel) {
  QStringList keys;
  for (const WizardSummaryRow* row : panel.findChildren<WizardSummaryRow*>()) {
    if (!row->isHidden()) {
      keys.append(row->key);
    }
  }
  return keys;
}

TEST_F(KitWizardParts, SummaryShowsTheRowsOfEachStep) {
  WizardSummaryPanel panel;
  EXPECT_EQ(panel.rows.size(), 11);
  const QStringList all{"institution", "om_identifier", "project", "school_year", "short_name", "structure",
                        "notes",       "sites",         "profiles", "days",       "schedule"};
  EXPECT_EQ(visible_rows(panel), all) << "table order";
  // A step picks a subset of the rows and keeps the table order. Step 4 shows everything, and so
  // does 9, a number past the last step.
  const struct {
    int step;
    QStringList rows;
  } cases[] = {
      {0, {"institution", "om_identifier", "project", "school_year", "short_name", "structure", "notes"}},
      {1, {"institution", "structure", "sites", "profiles"}},
      {2, {"institution", "profiles", "days"}},
      {3, {"institution", "profiles", "days", "schedule"}},
      {4, all},
      {9, all},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    panel.set_step(c.step);
    EXPECT_EQ(visible_rows(panel), c.rows);
  }
}

TEST_F(KitWizardParts, SummaryValuesAreTrimmedPlainTextWithAnOptionalBadge) {
  WizardSummaryPanel panel;
  WizardSummaryRow* row = panel.rows.value(QStringLiteral("project"));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->value->text(), QStringLiteral("Nincs megadva"));
  // Blank text counts as no value: three spaces are trimmed to nothing and the placeholder stays.
  panel.set_row(QStringLiteral("project"), QStringLiteral("   "));
  EXPECT_EQ(row->value->text(), QStringLiteral("Nincs megadva"));
  EXPECT_TRUE(row->badge->isHidden());
  // Trimming takes the outer spaces and the line break, while the tags remain as literal
  // characters because the label is plain text.
  panel.set_row(QStringLiteral("project"), QStringLiteral("  <b>Órarend</b> 2026 \n"), QStringLiteral("Új"));
  EXPECT_EQ(row->value->text(), QStringLiteral("<b>Órarend</b> 2026"));
  EXPECT_EQ(row->value->textFormat(), Qt::PlainText);
  EXPECT_FALSE(row->badge->isHidden());
  EXPECT_EQ(row->badge->text(), QStringLiteral("Új"));
  // Leaving out the badge argument hides the badge that the previous call had shown.
  panel.set_row(QStringLiteral("project"), QStringLiteral("Órarend"));
  EXPECT_TRUE(row->badge->isHidden());
  // An unknown key throws and creates no new row.
  EXPECT_THROW(panel.set_row(QStringLiteral("nincs"), QStringLiteral("x")), std::out_of_range);
  // User input may reach these labels, so none of them may fall back to Qt's automatic rich text
  // detection.
  for (const QLabel* label : panel.findChildren<QLabel*>()) {
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
  }
  panel.set_row_minimum_height(64);
  EXPECT_EQ(panel.rows.value(QStringLiteral("days"))->minimumHeight(), 64);
}

TEST_F(KitWizardParts, HeaderFooterTabsAndSectionCards) {
  WizardHeader header;
  QSignalSpy close(&header, &WizardHeader::closeRequested);
  header.close_button->click();
  EXPECT_EQ(close.count(), 1);
  EXPECT_EQ(header.close_button->accessibleName(), QStringLiteral("Varázsló bezárása és mégse"));

  WizardFooterBar footer;
  const struct {
    RoleButton* button;
    const char* text;
    int minimum_width;
    const char* role;
  } buttons[] = {
      {footer.cancel_button, "Mégse", 112, "secondary"},
      {footer.back_button, "Vissza", 118, "secondary"},
      {footer.next_button, "Tovább", 136, "primary"},
      {footer.create_button, "Projekt létrehozása", 190, "primary"},
  };
  // The spies stand in the same order as the buttons above, because the loop pairs them by index.
  // They have no parent and are freed by qDeleteAll after the loop.
  QList<QSignalSpy*> spies{new QSignalSpy(&footer, &WizardFooterBar::cancelRequested),
                           new QSignalSpy(&footer, &WizardFooterBar::backRequested),
                           new QSignalSpy(&footer, &WizardFooterBar::nextRequested),
                           new QSignalSpy(&footer, &WizardFooterBar::createRequested)};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(buttons[i].text);
    EXPECT_EQ(buttons[i].button->text(), QString::fromUtf8(buttons[i].text));
    EXPECT_EQ(buttons[i].button->minimumWidth(), buttons[i].minimum_width);
    EXPECT_EQ(buttons[i].button->property("uiRole").toString(), QString::fromUtf8(buttons[i].role));
    EXPECT_EQ(buttons[i].button->property("sizeVariant").toString(), QStringLiteral("large"));
    buttons[i].button->click();
    // A click must raise its own signal once and the other three not at all. Clearing the spies
    // lets the next button start from zero.
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(spies[j]->count(), j == i ? 1 : 0);
      spies[j]->clear();
    }
  }
  qDeleteAll(spies);

  WizardProfileTab tab(QStringLiteral("Alap"), QStringLiteral("8 óra"));
  // The detail goes on a second line, and without one the text has no trailing line break.
  EXPECT_EQ(tab.text(), QStringLiteral("Alap\n8 óra"));
  EXPECT_EQ(tab.accessibleName(), QStringLiteral("Órarendi profil: Alap"));
  EXPECT_TRUE(tab.isCheckable());
  EXPECT_EQ(WizardProfileTab(QStringLiteral("Alap")).text(), QStringLiteral("Alap"));

  WizardSectionCard titled(QStringLiteral("Intézmény"), QStringLiteral("school"));
  WizardSectionCard untitled;
  // A title and an icon give the header three layout entries. Without them the header layout stays
  // empty.
  EXPECT_EQ(titled.header_layout->count(), 3);
  EXPECT_EQ(untitled.header_layout->count(), 0);
  EXPECT_EQ(titled.property("cardRole").toString(), QStringLiteral("section"));

  WizardValidationBanner banner;
  EXPECT_EQ(banner.objectName(), QStringLiteral("WizardValidation"));
  EXPECT_EQ(banner.property("state").toString(), QStringLiteral("danger"));
  EXPECT_TRUE(banner.isHidden());
}

TEST_F(KitWizardParts, WizardGallery) {
  // The caller owns the sample window, and the pointer deletes it even when the assertion below
  // ends the test early.
  const std::unique_ptr<QWidget> window(wizard_sample());
  window->resize(1100, 720);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  testing::save_screenshot(*window, QStringLiteral("kit_wizard_parts"));
}

}  // namespace
}  // namespace zorvek
