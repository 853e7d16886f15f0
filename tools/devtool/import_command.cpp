// import FILE PROJECT --out OUT [--accept-suggestions]: a KRÉTA master-data sheet reviewed
// with the session's own defaults (and, when asked, every unambiguous group-class
// suggestion accepted), planned and committed into PROJECT as the program does it, then saved
// as OUT; PROJECT itself is never written. Prints the row statuses, the plan's operations and
// the commit summary. A refusal prints its code and Hungarian text.
#include "tools/devtool/devtool_command.h"

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "importing/services/master_data_commit.h"
#include "importing/services/master_data_review_session.h"
#include "persistence/sqlite_project_repository.h"

#include <QTemporaryDir>

#include <cstdio>
#include <map>

namespace zorvek::devtool {

int run_import(const QStringList& operands) {
  QString out;
  bool accept_suggestions = false;
  QStringList positional;
  for (qsizetype index = 0; index < operands.size(); ++index) {
    if (operands[index] == u"--out" && index + 1 < operands.size()) {
      out = operands[++index];
    } else if (operands[index] == u"--accept-suggestions") {
      accept_suggestions = true;
    } else {
      positional.append(operands[index]);
    }
  }
  if (positional.size() != 2 || out.isEmpty()) {
    std::fprintf(stderr, "usage: zorvek-devtool import FILE PROJECT --out OUT [--accept-suggestions]\n");
    return 2;
  }
  return report_import_failures([&] {
    // The tool never touches the user's recovery snapshot: it gets a folder of its own.
    const QTemporaryDir recovery_folder;
    const auto repository = std::make_shared<const SQLiteProjectRepository>();
    ProjectService projects(repository, std::make_shared<const RecoveryStore>(repository, recovery_folder.path()));
    projects.open(positional.at(1));

    ImportReviewSession session(inspect_master_data_file(positional.at(0)), projects.project());
    if (accept_suggestions) {
      print_line(QStringLiteral("suggestions_accepted: %1").arg(session.approve_all_unambiguous_group_suggestions()));
    }
    std::map<QString, int> statuses;
    for (const MasterDataReviewRow& row : session.row_plans()) ++statuses[review_row_status_text(row.status)];
    for (const auto& [status, count] : statuses) print_line(QStringLiteral("rows %1: %2").arg(status, QString::number(count)));

    const ImportPlan plan = session.build_plan();
    std::map<QString, int> operations;
    for (const PlannedOperation& operation : plan.operations) ++operations[operation_kind_text(operation.kind)];
    for (const auto& [kind, count] : operations) print_line(QStringLiteral("plan %1: %2").arg(kind, QString::number(count)));

    const int revision = projects.domain_revision();
    MasterDataImportCommitAdapter adapter(projects, session);
    const ImportCommitSummary summary = adapter.commit(plan, plan.expected_project_revision);
    print_line(QStringLiteral("created: %1\nupdated: %2\nlinked: %3\nskipped: %4\nrejected: %5\nwarnings: %6")
                   .arg(summary.created)
                   .arg(summary.updated)
                   .arg(summary.linked)
                   .arg(summary.skipped)
                   .arg(summary.rejected)
                   .arg(summary.warning_count));
    if (projects.domain_revision() == revision) print_line(QStringLiteral("nothing changed"));
    print_line(QStringLiteral("saved: %1").arg(projects.save_as(out)));
    print_line(QStringLiteral("fingerprint: %1").arg(semantic_project_fingerprint(projects.project())));
    return 0;
  });
}

}  // namespace zorvek::devtool
