#pragma once

#include "importing/import_contracts.h"
#include "importing/services/master_data_commit.h"
#include "importing/services/master_data_review_session.h"
#include "importing/services/teaching_assignment_commit.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// The steps of the import wizard as its rail shows them: (title, subtitle) in order.
using ImportWizardSteps = QList<std::pair<QString, QString>>;

// A master-data import: review, summary, result.
extern const ImportWizardSteps STEPS;
// A teaching-assignment import: scope, relationships, summary.
extern const ImportWizardSteps TTF_STEPS;

// The entries of a master-data row's decision selector, in order; the first one chooses nothing.
extern const QList<std::pair<QString, std::optional<ImportAction>>> ACTION_LABELS;

// The status-bar sentence after an import, which the main window shows when the wizard ended
// accepted. Linked rows count as a change although linking alone writes nothing.
QString master_import_success_message(const ImportCommitSummary& summary);
QString teaching_assignment_import_success_message(const TeachingAssignmentCommitSummary& summary);

// The result banner of a successful master-data commit, with every count.
QString master_import_result_text(const ImportCommitSummary& summary);

// Why a master-data row needs a look, in one sentence for the row's editor: the first of its
// reason codes that a person can act on; empty for a row without one.
QString review_reason_text(const QStringList& reason_codes);

// The summary's banner when the commit's own checks would refuse the plan: each problem on a
// line of its own with the source row and the name it brings; empty when there is none.
QString master_import_blocking_text(const std::vector<ImportCommitProblem>& problems);

// What a refused commit tells the user, chosen by the refusal's code and never showing it; the
// project is unchanged. `reason` is the Hungarian text of the refusal behind it, when known.
QString master_import_failure_text(const QString& code, const QString& reason = QString());
QString teaching_assignment_import_failure_text(const QString& code, const QString& reason = QString());

}  // namespace zorvek
