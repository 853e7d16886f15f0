#include "exporting/errors.h"

namespace zorvek {
namespace {

// The fixed sentence, then up to five blockers as bullets: enough to act on, short enough
// to read in a message box.
QString blocked_message(const ExportPreflightResult& preflight) {
  QString message = QStringLiteral("A kimenet az ellenőrzési hibák miatt nem készíthető el.");
  const std::vector<ExportPreflightIssue> blockers = preflight.blockers();
  if (blockers.empty()) return message;
  QStringList lines;
  for (std::size_t index = 0; index < blockers.size() && index < 5; ++index) {
    lines << QStringLiteral("• ") + blockers[index].message;
  }
  return message + QStringLiteral("\n\n") + lines.join(u'\n');
}

}  // namespace

ExportBlockedError::ExportBlockedError(ExportPreflightResult preflight)
    : ExportError(blocked_message(preflight)), preflight_(std::move(preflight)) {}

}  // namespace zorvek
