#include "application/checks/check_service.h"

#include "application/project/project_service.h"
#include "domain/errors.h"
#include "domain/time_text.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zorvek {

CheckService::CheckService(ProjectService& projects, std::shared_ptr<const RuleReadService> rules)
    : CheckService(nullptr, std::make_unique<ProjectServiceReader>(projects), &projects, std::move(rules)) {}

CheckService::CheckService(const ProjectReader& projects, std::shared_ptr<const RuleReadService> rules)
    : CheckService(&projects, nullptr, nullptr, std::move(rules)) {}

CheckService::CheckService(const ProjectReader* reader, std::unique_ptr<ProjectReader> owned_reader,
                           ProjectService* writer, std::shared_ptr<const RuleReadService> rules)
    : owned_reader_(std::move(owned_reader)),
      reader_(owned_reader_ ? owned_reader_.get() : reader),
      writer_(writer),
      rules_(rules ? std::move(rules) : std::make_shared<const RuleReadService>(*reader_)),
      check_state_(reader_->project().check_state),
      derivations_(*reader_),
      builtin_(*reader_, derivations_),
      rule_checks_(derivations_) {}

ProjectService& CheckService::writer(const char* operation) const {
  if (writer_ == nullptr) {
    throw std::logic_error(std::string(operation) + " needs the check service of the open project");
  }
  return *writer_;
}

void CheckService::suppress(const CheckIssue& issue, const QString& reason) {
  ProjectService& service = writer("suppress");
  if (issue.severity != u"warning" && issue.severity != u"suggestion") {
    throw ValidationError(QStringLiteral("A kötelező hibák nem hagyhatók figyelmen kívül."));
  }
  const QString trimmed = reason.trimmed();
  if (trimmed.isEmpty()) throw ValidationError(QStringLiteral("A figyelmen kívül hagyás indoklása kötelező."));
  ProjectAggregate candidate = service.project();
  const QString now = utc_now();
  candidate.issue_suppressions.insert_or_assign(
      issue.fingerprint,
      IssueSuppression{.fingerprint = issue.fingerprint, .reason = trimmed, .created_at = now, .updated_at = now});
  // The editors' undo history stays: hiding a finding changes nothing they edited.
  service.publish_candidate(std::move(candidate), false);
}

void CheckService::restore(const QString& fingerprint) {
  ProjectService& service = writer("restore");
  if (!service.project().issue_suppressions.contains(fingerprint)) return;
  ProjectAggregate candidate = service.project();
  candidate.issue_suppressions.erase(fingerprint);
  service.publish_candidate(std::move(candidate), false);
}

}  // namespace zorvek
