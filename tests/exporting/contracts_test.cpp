/*
 * Checks which settings an export plan accepts and how it stores them. A plan validates its fields
 * while it is constructed, so the tests build one from a set of fields and look either at the
 * stored values or at the text of the refusal.
 */
#include "exporting/contracts.h"

#include "tests/support/validation_message.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Returns the message of the refusal, or an empty string when the plan is accepted. The fields are
// taken by value because the constructor consumes them.
std::string refusal(ExportPlanFields fields) {
  return validation_message([&fields] { ExportPlan plan(std::move(fields)); }).toStdString();
}

TEST(ExportPlanContract, StoresEveryIdListSortedWithoutRepeats) {
  const ExportPlan picked({.kind = ExportKind::Print,
                           .scope = TimetableScope::Classes,
                           .selected_entity_ids = {"b", "a", "b"},
                           .branch_ids = {"y", "x"},
                           .site_ids = {"s2", "s1", "s2"}});
  // The same ids in another order and without repeats must give an equal plan, so equality does
  // not depend on the order in which things were picked.
  const ExportPlan other_order({.kind = ExportKind::Print,
                                .scope = TimetableScope::Classes,
                                .selected_entity_ids = {"a", "b"},
                                .branch_ids = {"x", "y"},
                                .site_ids = {"s1", "s2"}});
  EXPECT_EQ(picked.selected_entity_ids(), QStringList({"a", "b"}));
  EXPECT_EQ(picked, other_order);
}

TEST(ExportPlanContract, RefusesPageAndLayoutSettingsOutOfRange) {
  struct Case {
    const char* name;
    ExportPlanFields fields;
    const char* message;
  };
  // An empty message means accepted. Limits belong to the range: margins of 3.0 and 40.0 pass, 2.9
  // and 40.1 do not.
  const Case cases[] = {
      {"margin 3.0", {.page = {.margin_mm = 3.0}}, ""},
      {"margin 40.0", {.page = {.margin_mm = 40.0}}, ""},
      {"margin 2.9", {.page = {.margin_mm = 2.9}}, "A margó 3 és 40 mm közé essen."},
      {"margin 40.1", {.page = {.margin_mm = 40.1}}, "A margó 3 és 40 mm közé essen."},
      {"paper", {.page = {.paper_size = "Letter"}}, "A papírméret A4 vagy A3 lehet."},
      {"orientation", {.page = {.orientation = "álló"}}, "A tájolás álló vagy fekvő lehet."},
      {"scale 70", {.layout = {.font_scale_percent = 70}}, ""},
      {"scale 140", {.layout = {.font_scale_percent = 140}}, ""},
      {"scale 69", {.layout = {.font_scale_percent = 69}}, "A betűméret 70 és 140 százalék közé essen."},
      {"minimum font", {.layout = {.minimum_font_size_pt = 13}}, "A minimális betűméret 6 és 12 pont közé essen."},
      {"day 0", {.layout = {.aggregate_day_key = 0}}, ""},
      {"day 7", {.layout = {.aggregate_day_key = 7}}, ""},
      {"day 8", {.layout = {.aggregate_day_key = 8}}, "Az összesített nap sorszáma 0 és 7 közé essen."},
      {"grid", {.layout = {.grid_orientation = "diagonal"}}, "Ismeretlen órarendtábla-elrendezés."},
      {"fit", {.layout = {.fit_mode = "shrink"}}, "Ismeretlen oldalméretezési mód."},
      {"aggregate", {.layout = {.aggregate_mode = "wall"}}, "Ismeretlen összesített nyomtatási mód."},
      {"overlap", {.layout = {.poster_overlap_mm = 12.5}}, "A poszter átfedése 3 és 12 mm között legyen."},
  };
  for (const Case& item : cases) {
    // Each case sets only the field it tests. The kind is added to a copy, and printing needs no
    // output path that could cause a different refusal.
    ExportPlanFields fields = item.fields;
    fields.kind = ExportKind::Print;
    EXPECT_EQ(refusal(fields), item.message) << item.name;
  }
}

TEST(ExportPlanContract, OnlyFileOutputsNeedATarget) {
  EXPECT_TRUE(ExportPlan({.kind = ExportKind::HumanXlsx, .output_path = "/tmp/x.xlsx"}).writes_file());
  EXPECT_FALSE(ExportPlan({.kind = ExportKind::PrintPreview}).writes_file());
  // No path is given and the plan is still accepted, even with "C" as the current week when both
  // weeks are selected.
  EXPECT_EQ(refusal({.kind = ExportKind::Print, .week_selection = WeekSelection::Both, .current_week = "C"}), "");
}

}  // namespace
}  // namespace zorvek
