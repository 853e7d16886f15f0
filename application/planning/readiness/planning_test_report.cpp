/*
 * Boils a list of findings down to what its readers show: the worst level, a count per level, one
 * Hungarian sentence and the findings of a single category. Each answer is worked out from the
 * findings on every call and nothing is cached, so it follows any change to the list. The summary
 * picks its sentence by the worst level and fills in the counts.
 */
#include "application/planning/readiness/planning_test_report.h"

#include <algorithm>

namespace zorvek {

using namespace Qt::StringLiterals;

QString planning_test_level_label(PlanningTestLevel level) {
  switch (level) {
    case PlanningTestLevel::Green:
      return u"Nem található bizonyított akadály"_s;
    case PlanningTestLevel::Warning:
      return u"Tervezhető, figyelmeztetéssel"_s;
    case PlanningTestLevel::Yellow:
      return u"Kevés a tervezési mozgástér"_s;
    case PlanningTestLevel::Red:
      return u"Bizonyított beállítási akadály"_s;
  }
  // Reached only by a value outside the four enumerators; without a default branch a compiler can
  // warn when a new level has no label.
  return {};
}

std::size_t planning_test_category_position(const QString& category) {
  const auto found = std::find(PLANNING_TEST_CATEGORIES.begin(), PLANNING_TEST_CATEGORIES.end(), category);
  // For an unknown name std::find returns end(), which makes the result 7, the size of the array,
  // so it must not be used as an index unchecked.
  return static_cast<std::size_t>(found - PLANNING_TEST_CATEGORIES.begin());
}

PlanningTestLevel PlanningTestReport::level() const {
  PlanningTestLevel worst = PlanningTestLevel::Green;
  // Comparing works because the enumerators rise with severity: Green, Yellow and Warning together
  // give Yellow.
  for (const PlanningTestFinding& finding : findings) worst = std::max(worst, finding.level);
  return worst;
}

int PlanningTestReport::red_count() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const PlanningTestFinding& finding) {
    return finding.level == PlanningTestLevel::Red;
  }));
}

int PlanningTestReport::yellow_count() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const PlanningTestFinding& finding) {
    return finding.level == PlanningTestLevel::Yellow;
  }));
}

int PlanningTestReport::warning_count() const {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(), [](const PlanningTestFinding& finding) {
    return finding.level == PlanningTestLevel::Warning;
  }));
}

QString PlanningTestReport::summary_hu() const {
  switch (level()) {
    case PlanningTestLevel::Red:
      // Warnings are not mentioned once there is an obstacle: one red, two yellow and three
      // warnings give only the numbers 1 and 2.
      return u"%1 bizonyított akadály és %2 szűk keresési feltétel található."_s
          .arg(QString::number(red_count()), QString::number(yellow_count()));
    case PlanningTestLevel::Yellow:
      return u"Nem található bizonyított ellentmondás, de %1 feltételnél nagyon kevés a tartalék."_s.arg(yellow_count());
    case PlanningTestLevel::Warning:
      return u"Nem található bizonyított akadály és szűk feltétel; %1 figyelmeztetés a tervezést nem hátráltatja."_s
          .arg(warning_count());
    case PlanningTestLevel::Green:
      break;
  }
  return u"A gyors teszt nem talált bizonyított akadályt. Ez nem teljes megoldási garancia; a tervező a teljes "
         u"kombinációt futás közben ellenőrzi."_s;
}

std::vector<PlanningTestFinding> PlanningTestReport::by_category(const QString& category) const {
  std::vector<PlanningTestFinding> chosen;
  std::copy_if(findings.begin(), findings.end(), std::back_inserter(chosen),
               [&](const PlanningTestFinding& finding) { return finding.category == category; });
  return chosen;
}

}  // namespace zorvek
