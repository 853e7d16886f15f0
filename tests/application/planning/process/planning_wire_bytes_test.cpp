#include "application/planning/process/planning_record_json.h"
#include "application/planning/process/planning_result_json.h"
#include "application/planning/process/request.h"
#include "fingerprints/sha256.h"
#include "tests/support/aggregate_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

std::string sha256_of_json(const QJsonObject& object) {
  return sha256_hex(QJsonDocument(object).toJson(QJsonDocument::Compact)).toStdString();
}

// A child of an older or newer build reads what this one writes: the written bytes of a fixed
// request and of the records a result carries must not move when the code that writes them does.
TEST(PlanningWireBytes, AFixedRequestAndItsRecordsKeepTheirBytes) {
  SearchBudget budget = SearchBudget::thorough();
  budget.soft_time_limit_s = 0.1;
  const PlanningProcessRequest request{
      .generation = 7,
      .mode = PlanningMode::Optimisation,
      .snapshot = build_planning_snapshot(testing::reproducible_rich_project(), make_planning_scope({.whole_project = true}),
                                          {.profile_id = "pr1",
                                           .week_start = QDate(2026, 9, 7),
                                           .filters = {.class_id = "k1"},
                                           .selected_card_ids = {"c2", "c1"},
                                           .assign_rooms = true}),
      .protection = make_planning_protection({"c2", "c1"}),
      .settings = make_optimisation_settings({.budget = budget, .change_budget = 7})};
  EXPECT_EQ(sha256_of_json(planning_request_header(request)),
            "7bf9db21ad30d1990b1c79a7374b7bfc354d1725476afbceca77b2f55aa2bc44");

  QJsonArray cards;
  QJsonArray placements;
  for (const auto& [id, card] : request.snapshot.project.lesson_cards) cards.append(to_json(card));
  for (const auto& [id, placement] : request.snapshot.project.placements) placements.append(to_json(placement));
  EXPECT_EQ(sha256_of_json({{"cards", cards}, {"placements", placements}}),
            "06d9d7c5301bcaa70c8c71e38098519e7c1bfff669f185ca575386f5d7a4e96d");
}

}  // namespace
}  // namespace zorvek
