#pragma once

#include "application/planning/readiness/planning_preflight.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>
#include <vector>

namespace zorvek {

// How serious the readiness test's worst finding is; the values order the severity. A warning
// is worth knowing but neither slows planning down nor leaves a lesson unplaced (a lesson
// without a room is placed without one); a tight condition (YELLOW) and an obstacle (RED) are
// what the readiness gate stops a run for.
enum class PlanningTestLevel : int { Green = 0, Warning = 1, Yellow = 2, Red = 3 };

// The label the test dialog shows for a level.
QString planning_test_level_label(PlanningTestLevel level);

// The seven categories of the findings, in the order of the test dialog's tabs; the report
// orders its findings by this position after their level.
inline constexpr std::array<QStringView, 7> PLANNING_TEST_CATEGORIES{
    u"Általános", u"Osztályok", u"Tanárok", u"Tantárgyak", u"Kapcsolatok", u"Termek", u"Zárolások"};

// The position of a category in PLANNING_TEST_CATEGORIES; past the end for an unknown name.
std::size_t planning_test_category_position(const QString& category);

// One obstacle (RED), tight condition (YELLOW) or warning found by the readiness test, with stable ids
// next to its texts so that the dialog can open the affected data without reading them.
struct PlanningTestFinding {
  QString category{};  // one of PLANNING_TEST_CATEGORIES
  PlanningTestLevel level = PlanningTestLevel::Red;
  QString title_hu{};
  QString detail_hu{};
  QString guidance_hu{};
  QStringList card_ids{};  // sorted
  QStringList rule_ids{};  // sorted
  QString target_kind{};   // "card", "teacher", "class", "group", "room" or a preflight issue's kind
  QString target_id{};

  bool operator==(const PlanningTestFinding&) const = default;
};

// What the readiness test found for one selection of one project state. The fingerprint and
// the selection tell a caller whether a kept report still fits; the preflight is handed on so
// that a run over exactly the same cards need not repeat it.
struct PlanningTestReport {
  QString project_fingerprint{};
  QStringList selected_card_ids{};  // existing, planning-enabled cards, sorted
  std::vector<PlanningTestFinding> findings{};  // most serious first
  std::optional<PlanningPreflightReport> prepared_preflight{};
  bool exact_resource_test_performed = false;

  bool operator==(const PlanningTestReport&) const = default;

  // The worst level among the findings; Green without findings.
  PlanningTestLevel level() const;
  int red_count() const;
  int yellow_count() const;
  int warning_count() const;
  // Whether the report holds a tight condition or an obstacle, which the readiness gate shows
  // before a run; warnings alone let the run start at once.
  bool stops_at_gate() const { return level() >= PlanningTestLevel::Yellow; }
  // One sentence on the report as a whole, by level.
  QString summary_hu() const;
  // The findings of one category, in report order.
  std::vector<PlanningTestFinding> by_category(const QString& category) const;
};

}  // namespace zorvek
