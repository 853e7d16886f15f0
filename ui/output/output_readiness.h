#pragma once

#include <QString>
#include <QStringList>

#include <optional>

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

}  // namespace zorvek
