// The severity tables, the counter cards and the plain-text filter shared by the rules list
// and the checks page.
#include "ui/rules/severity_tables.h"
#include "ui_system/components/cards.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The label, icon and tone come from separate lookups under the same severity key, so a new
// severity has to be added to each. Error and warning share one icon and differ in label and tone.
TEST(SeverityTables, EachSeverityHasItsLabelIconAndTone) {
  const struct {
    const char* severity;
    const char* label;
    const char* icon;
    const char* tone;
  } cases[] = {{"error", "Hiba", "warning", "danger"},
               {"warning", "Figyelmeztetés", "warning", "warning"},
               {"suggestion", "Javaslat", "magic-wand", "success"},
               {"information", "Tájékoztatás", "info", "info"}};
  for (const auto& sample : cases) {
    EXPECT_EQ(SEVERITY_LABELS.value(sample.severity), sample.label);
    EXPECT_EQ(SEVERITY_ICONS.value(sample.severity).icon, sample.icon);
    EXPECT_EQ(severity_tone(sample.severity), sample.tone);
  }
  // An unknown severity gives an empty tone and does not borrow that of a known one.
  EXPECT_EQ(severity_tone("fatal"), "");
  EXPECT_EQ(SEVERITY_ICONS.value("error").colour, QString(COLORS.danger));
}

TEST(SeverityTables, CounterCardsStartAtZeroUnderTheirOwnNames) {
  // Each helper returns the card together with the label that shows its number, so a caller can
  // update the count without searching the card. The cards get no parent here, hence the deletes
  // at the end.
  auto [card, value] = summary_card("Hibák", "warning", QString(COLORS.danger), QString(COLORS.danger_surface));
  EXPECT_EQ(value->text(), "0");
  EXPECT_TRUE(card->property("metricCard").toBool());
  EXPECT_EQ(value->objectName(), "ZorvekMetricSummaryValue");
  auto [rules_card, rules_value] =
      relationship_summary_card("Szabályok", "relations", QString(COLORS.blue_500), QString(COLORS.selected_blue));
  EXPECT_EQ(rules_card->objectName(), "RelationshipSummaryCard");
  EXPECT_EQ(rules_card->accessibleName(), "Szabályok");
  EXPECT_EQ(rules_value->objectName(), "RelationshipSummaryValue");
  delete card;
  delete rules_card;
}

TEST(TextFilterProxy, TheQueryIsAPlainCaseFoldedSubstringOfAnyColumn) {
  // Declared before the proxy, so the model outlives the proxy that reads from it.
  QStandardItemModel model(2, 2);
  model.setItem(0, 0, new QStandardItem("Ütközés (tanár)"));
  model.setItem(0, 1, new QStandardItem("rejtett oszlop"));
  model.setItem(1, 0, new QStandardItem("Terhelés *"));
  TextFilterProxy proxy;
  proxy.setSourceModel(&model);
  // Brackets and stars are matched literally: "(" and "*" each find one row, while ".*" finds
  // none, though as a pattern it would match both. "rejtett" stands only in the second column,
  // which shows that every column is searched.
  const struct {
    const char* query;
    int rows;
  } cases[] = {{"", 2}, {"ÜTKÖZÉS", 1}, {"(", 1}, {"*", 1}, {".*", 0}, {"rejtett", 1}, {"nincs ilyen", 0}};
  for (const auto& sample : cases) {
    // One proxy serves all the queries, so each must replace the one before: after ".*" leaves no
    // rows, "rejtett" has to bring one back.
    proxy.set_query(sample.query);
    EXPECT_EQ(proxy.rowCount(), sample.rows) << sample.query;
  }
}

}  // namespace
}  // namespace zorvek
