// import FILE PROJECT --out OUT [--accept-suggestions]: a KRÉTA master-data sheet reviewed
// with the session's own defaults (and, when asked, every unambiguous group-class
// suggestion accepted), planned and committed into PROJECT as the program does it, then saved
// as OUT; PROJECT itself is never written. Prints the row statuses, a "decision" line for each
// row that waits for a decision, the plan's operations and the commit summary. A refusal
// prints its code and Hungarian text.
#include "tools/devtool/devtool_command.h"

#include "application/project/project_service.h"
#include "importing/import_scalar.h"
#include "importing/services/master_data_commit.h"
#include "importing/services/master_data_review_session.h"
#include "tools/devtool/import_operands.h"
#include "tools/devtool/tool_project.h"

#include <QHash>

#include <cstdio>
#include <map>
#include <optional>

namespace zorvek::devtool {

int run_import(const QStringList& operands) {
  const std::optional<ImportOperands> parsed =
      parse_import_operands(operands, {QStringLiteral("--accept-suggestions")});
  if (!parsed) {
    std::fprintf(stderr, "usage: zorvek-devtool import FILE PROJECT --out OUT [--accept-suggestions]\n");
    return 2;
  }
  ToolProject tool_project;
  ProjectService& projects = tool_project.service();
  if (!open_project_operand(projects, parsed->project)) return 1;
  return report_import_failures([&] {

    ImportReviewSession session(inspect_master_data_file(parsed->file), projects.project());
    if (parsed->flags.contains(u"--accept-suggestions")) {
      print_line(QStringLiteral("suggestions_accepted: %1").arg(session.approve_all_unambiguous_group_suggestions()));
    }
    std::map<QString, int> statuses;
    for (const MasterDataReviewRow& row : session.row_plans()) ++statuses[review_row_status_text(row.status)];
    for (const auto& [status, count] : statuses)
      print_line(QStringLiteral("rows %1: %2").arg(status, QString::number(count)));

    // The rows that wait for a decision, as the refusal below points to them.
    QHash<QString, QString> names;
    for (const ParsedRecord& record : session.parse_result().records) {
      for (const auto& [field, value] : record.payload) {
        if (field == u"name") names.insert(record.source_row_id, scalar_text(value));
      }
    }
    for (const MasterDataReviewRow& row : session.row_plans()) {
      if (!row.requires_review) continue;
      print_line(QStringLiteral("decision %1 „%2” %3: %4")
                     .arg(row.source_row_id, names.value(row.source_row_id), review_row_status_text(row.status),
                          row.reason_codes.join(QStringLiteral(", "))));
    }

    const ImportPlan plan = session.build_plan();
    std::map<QString, int> operations;
    for (const PlannedOperation& operation : plan.operations) ++operations[operation_kind_text(operation.kind)];
    for (const auto& [kind, count] : operations)
      print_line(QStringLiteral("plan %1: %2").arg(kind, QString::number(count)));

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
    save_and_print(projects, parsed->out);
    return 0;
  });
}

}  // namespace zorvek::devtool
