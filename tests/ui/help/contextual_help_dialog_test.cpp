/*
 * Drives ContextualHelpDialog through its public widgets: a context name picks the starting topic,
 * the search field filters the topic list, and the current topic fills the content view. Changes
 * are checked on the list, the labels or the displayed text, so the tests depend on the wording of
 * the topics and on there being nine of them. Adding or rewording a topic can therefore alter the
 * expected counts.
 */
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/help/contextual_help_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextList>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

const QString RESULT = QStringLiteral("%1 téma · A súgó internetkapcsolat nélkül is használható.");

// An empty list has no current item, which gives an empty string here, distinct from every title
// the tests expect.
QString current_title(const ContextualHelpDialog& help) {
  const QListWidgetItem* item = help.topic_list->currentItem();
  return item != nullptr ? item->text() : QString();
}

TEST(ContextualHelpDialog, OpensOnTheTopicOfThePage) {
  testing::install_application_theme();
  ContextualHelpDialog help(QStringLiteral("Adatok"));
  EXPECT_EQ(help.windowTitle(), QStringLiteral("ZORVEK · Súgó"));
  EXPECT_FALSE(help.isModal());
  EXPECT_EQ(help.context_label->text(), QStringLiteral("Segítség ehhez a munkaterülethez: Adatok"));
  EXPECT_EQ(help.topic_list->count(), 9);
  EXPECT_EQ(current_title(help), QStringLiteral("Az iskola adatainak ellenőrzése"));
  EXPECT_EQ(help.result_label->text(), RESULT.arg(9));
  // The steps are a numbered list.
  const QTextDocument* document = help.content_view->document();
  int listed = 0;
  // Walks the text blocks of the document and counts those that belong to a list; for other
  // paragraphs textList() is null.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block.textList() != nullptr) {
      ++listed;
      EXPECT_EQ(block.textList()->format().style(), QTextListFormat::ListDecimal);
    }
  }
  EXPECT_EQ(listed, 4);
  EXPECT_TRUE(document->toPlainText().contains(QStringLiteral("Amire érdemes figyelni")));
  EXPECT_TRUE(document->toPlainText().startsWith(QStringLiteral("Az iskola adatainak ellenőrzése")));
  help.show();
  testing::save_screenshot(help, QStringLiteral("contextual_help"));
}

TEST(ContextualHelpDialog, TypingFiltersAndKeepsTheCurrentTopicWhenItStillMatches) {
  testing::install_application_theme();
  ContextualHelpDialog help(QStringLiteral("Ellenőrzések"));
  EXPECT_EQ(current_title(help), QStringLiteral("Ellenőrzések és elakadások"));
  help.search_field->setText(QStringLiteral("terv"));
  EXPECT_EQ(help.topic_list->count(), 5);
  EXPECT_EQ(current_title(help), QStringLiteral("Ellenőrzések és elakadások"));
  EXPECT_EQ(help.result_label->text(), RESULT.arg(5));
  // The topic that was current does not match this query, so the selection has to move to the only
  // one left, and the content view with it.
  help.search_field->setText(QStringLiteral("nyomtató"));
  EXPECT_EQ(help.topic_list->count(), 1);
  EXPECT_EQ(current_title(help), QStringLiteral("Nyomtatás és előnézet"));
  EXPECT_TRUE(help.content_view->toPlainText().startsWith(QStringLiteral("Nyomtatás és előnézet")));
}

TEST(ContextualHelpDialog, NoMatchEmptiesTheListAndClearingListsEverythingFromTheStart) {
  testing::install_application_theme();
  ContextualHelpDialog help(QStringLiteral("Nyomtatás"));
  help.search_field->setText(QStringLiteral("zebracsikos"));
  EXPECT_EQ(help.topic_list->count(), 0);
  EXPECT_EQ(help.result_label->text(), RESULT.arg(0));
  EXPECT_EQ(help.content_view->toPlainText(),
            QStringLiteral("Nincs találat. Próbálj rövidebb kifejezést, például: import, tanár vagy tervezés."));
  help.show();
  // The field's clear button fades in; the picture shows it in place.
  QTest::qWait(300);
  testing::save_screenshot(help, QStringLiteral("contextual_help_no_match"));
  help.search_field->clear();
  EXPECT_EQ(help.topic_list->count(), 9);
  // Nothing was selected when the query was cleared, so the first topic becomes current; the
  // context given at the start is not applied again.
  EXPECT_EQ(current_title(help), QStringLiteral("Az első órarendig"));
}

TEST(ContextualHelpDialog, ANewContextClearsTheQueryAndSelectsItsTopic) {
  testing::install_application_theme();
  ContextualHelpDialog help(QStringLiteral("Órarend"));
  help.search_field->setText(QStringLiteral("import"));
  // A query and a hand-picked row are in place first, so the checks show that set_context drops
  // the query and chooses the topic anew.
  help.topic_list->setCurrentRow(help.topic_list->count() - 1);
  help.set_context(QStringLiteral("Tervezés"));
  EXPECT_TRUE(help.search_field->text().isEmpty());
  EXPECT_EQ(help.topic_list->count(), 9);
  EXPECT_EQ(current_title(help), QStringLiteral("Automatikus tervezés"));
  // This name falls back to the first topic, and the label's text keeps the markup characters as
  // they were given.
  help.set_context(QStringLiteral("Kiadás <b>"));
  EXPECT_EQ(help.context_label->text(), QStringLiteral("Segítség ehhez a munkaterülethez: Kiadás <b>"));
  EXPECT_EQ(current_title(help), QStringLiteral("Az első órarendig"));
}

TEST(ContextualHelpDialog, FollowsNoLinkAndFindPutsTheFocusIntoTheSearch) {
  testing::install_application_theme();
  ContextualHelpDialog help;
  EXPECT_EQ(help.context_label->text(), QStringLiteral("Segítség ehhez a munkaterülethez: Főmenü"));
  EXPECT_FALSE(help.content_view->openLinks());
  EXPECT_FALSE(help.content_view->openExternalLinks());
  help.show();
  // Key focus needs an active window; without this hasFocus() below could be false although the
  // shortcut worked.
  QApplication::setActiveWindow(&help);
  help.search_field->setText(QStringLiteral("ttf"));
  // The focus is taken away from the search field first, so that the Find shortcut has to bring it
  // back.
  help.topic_list->setFocus();
  QTest::keySequence(&help, QKeySequence::Find);
  EXPECT_TRUE(help.search_field->hasFocus());
  EXPECT_EQ(help.search_field->selectedText(), QStringLiteral("ttf"));
}

}  // namespace
}  // namespace zorvek
