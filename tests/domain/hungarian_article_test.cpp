/*
 * Checks the choice between the Hungarian articles "a" and "az" against a table of names, then the
 * capitalised form that the second argument asks for.
 */
#include "domain/hungarian_article.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(HungarianArticle, FollowsTheFirstSoundOfTheName) {
  // Numbers and lone letters go by their spoken form: 1000 is "ezer" and takes "az", 100 is "száz"
  // and takes "a", and "F" is said "eff". Leading quotes and brackets are passed over, and an
  // empty name gets "a".
  const struct {
    const char* name;
    const char* article;
  } cases[] = {
      {"Ének-zene", "az"},     {"Állampolgári ismeretek", "az"}, {"Öltöző", "az"},  {"udvar", "az"},
      {"Fekete Veronika", "a"}, {"Matematika", "a"},             {"szabály", "a"},  {"„Ebéd” szabály", "az"},
      {"1.a", "az"},            {"5.b", "az"},                   {"2.a", "a"},      {"10.a", "a"},
      {"12.c", "a"},            {"100", "a"},                    {"1000", "az"},    {"15000", "a"},
      {"50", "az"},             {"F", "az"},                     {"B csoport", "a"}, {"S-terem", "az"},
      {"NÉM/FRA", "a"},         {"", "a"},                       {"(Irodalom)", "az"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hungarian_article(QString::fromUtf8(c.name)), QString::fromUtf8(c.article)) << c.name;
  }
  EXPECT_EQ(hungarian_article(QStringLiteral("Ének"), true), QStringLiteral("Az"));
  EXPECT_EQ(hungarian_article(QStringLiteral("Rajz"), true), QStringLiteral("A"));
}

}  // namespace
}  // namespace zorvek
