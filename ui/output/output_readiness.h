#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace zorvek {

// What the output center's readiness display shows of one KRÉTA preflight and the last check
// run. A check count without a value means that no check has run yet (shown as "—").
struct OutputReadiness {
  int exportable_rows = 0;  // lesson rows the export would write
  int blockers = 0;
  int affected_cards = 0;  // distinct cards named by blockers
  int overridable_blockers = 0;
  int non_overridable_blockers = 0;
  QStringList overridable_blocker_messages{};  // in result order
  int warnings = 0;
  std::optional<int> check_errors = 0;
  std::optional<int> check_warnings = 0;
  std::optional<int> check_suggestions = 0;
  bool dirty = false;  // the project has unsaved changes

  bool blocked() const { return blockers > 0; }
  // Only an explicit override lets the export through, and only of overridable blockers.
  bool override_allowed() const { return overridable_blockers > 0 && non_overridable_blockers == 0; }

  bool operator==(const OutputReadiness& other) const = default;
};

// The default validity period of a school year "YYYY/YYYY": 1 September of the first year to
// 18 June of the second. Raises ValidationError like school_year_period_dates.
std::pair<QDate, QDate> school_year_validity_dates(const QString& school_year);

// The period assumed when the school year cannot be read: 1 September of the given calendar
// year to 18 June of the next.
std::pair<QDate, QDate> calendar_year_validity_dates(int year);

}  // namespace zorvek
