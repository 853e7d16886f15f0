/*
 * Checks the help catalogue, its search and the choice of a topic for the current screen. Topics
 * are compared by their keys, in order, so a missing, extra or misplaced topic shows up. Search is
 * forgiving about case and accents, while the lookup by screen name wants the exact text and falls
 * back to the first topic.
 */
#include "application/help/help_topics.h"

#include <gtest/gtest.h>

#include <QSet>

namespace zorvek {
namespace {

// Reduces topics to their keys, so that content and order are compared in one step and a failure
// prints readable names.
QStringList keys_of(const std::vector<HelpTopic>& topics) {
  QStringList keys;
  for (const HelpTopic& topic : topics) keys << topic.key;
  return keys;
}

// Serves twice: as the catalogue's order and as the expected answer to a blank query.
const QStringList ALL_KEYS{QStringLiteral("start"),    QStringLiteral("import"),        QStringLiteral("data"),
                           QStringLiteral("timetable"), QStringLiteral("relationships"), QStringLiteral("checks"),
                           QStringLiteral("planning"),  QStringLiteral("export"),        QStringLiteral("print")};

TEST(HelpTopics, TheCatalogueHoldsNineDistinctTopicsInItsOrder) {
  // Equality with nine different keys settles number, order and distinctness together.
  EXPECT_EQ(keys_of(help_topics()), ALL_KEYS);
  for (const HelpTopic& topic : help_topics()) {
    EXPECT_FALSE(topic.title.isEmpty()) << topic.key.toStdString();
    EXPECT_FALSE(topic.summary.isEmpty()) << topic.key.toStdString();
    EXPECT_GE(topic.steps.size(), 4) << topic.key.toStdString();
    EXPECT_FALSE(topic.note.isEmpty()) << topic.key.toStdString();
  }
  EXPECT_EQ(help_topics()[2].title, QStringLiteral("Az iskola adatainak ellenőrzése"));
}

TEST(HelpTopics, SearchIgnoresCaseAndAccentsAndNeedsEveryWord) {
  struct Case {
    const char* query;
    QStringList expected;
  };
  // Results are expected in catalogue order. A single unmatched word empties the result, as "ttf
  // zebracsikos" shows, although "ttf" alone finds a topic; a query of spaces and tabs has no
  // words and so excludes nothing.
  const Case cases[] = {
      {"TTF", {QStringLiteral("import")}},
      {"kreta", {QStringLiteral("import"), QStringLiteral("export")}},
      {"KRÉTA", {QStringLiteral("import"), QStringLiteral("export")}},
      {"ütközés", {QStringLiteral("timetable")}},
      {"utkozes", {QStringLiteral("timetable")}},
      {"ÜTKÖZÉS", {QStringLiteral("timetable")}},
      {"kimaradt óra", {QStringLiteral("planning")}},
      // Inside longer words: "tervet", "tervező", "tervezés".
      {"terv",
       {QStringLiteral("start"), QStringLiteral("data"), QStringLiteral("relationships"), QStringLiteral("checks"),
        QStringLiteral("planning")}},
      // Through the keywords alone, which are never shown.
      {"solver", {QStringLiteral("planning")}},
      {"nyomtató", {QStringLiteral("print")}},
      // The words may come from different fields and in any order.
      {"óra kimaradt", {QStringLiteral("planning")}},
      {"zebracsikos", {}},
      {"ttf zebracsikos", {}},
      {"", ALL_KEYS},
      {"   \t ", ALL_KEYS},
  };
  for (const Case& c : cases) {
    // The queries are UTF-8 literals with accented letters, so they are decoded explicitly.
    EXPECT_EQ(keys_of(search_topics(QString::fromUtf8(c.query))), c.expected) << c.query;
  }
}

TEST(HelpTopics, AContextNameSelectsItsTopicExactlyAsGiven) {
  struct Case {
    const char* context;
    const char* key;
  };
  // Several screens may share a topic, as the two import screens do. An unknown or empty name
  // still yields a topic, so callers have no missing case to handle.
  const Case cases[] = {
      {"Főmenü", "start"},
      {"Kezdőlap", "start"},
      {"Órarend", "timetable"},
      {"Adatok", "data"},
      {"Importközpont", "import"},
      {"Új projekt · Adatbetöltés", "import"},
      {"Kapcsolatok", "relationships"},
      {"Ellenőrzések", "checks"},
      {"Export", "export"},
      {"Nyomtatás", "print"},
      {"Tervezés", "planning"},
      {"Automatikus terv", "planning"},
      // No folding, no trimming: a name the table lacks gives the first steps.
      {"órarend", "start"},
      {"Kiadás", "start"},
      {"adatok", "start"},
      {" Adatok", "start"},
      {"", "start"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(topic_for_context(QString::fromUtf8(c.context)).key, QString::fromUtf8(c.key)) << c.context;
  }
}

}  // namespace
}  // namespace zorvek
