// import-assignments FILE PROJECT --out OUT: a KRÉTA teaching-assignment workbook reviewed with
// the session's own defaults (the project's only import scope, no decisions), planned and
// committed into PROJECT as the program does it, then saved as OUT; PROJECT itself is never
// written. Prints the review's counts, a warning for each row whose total no longer adds up to
// its cells, the master data and cards planned, a "decision" line for each group of cells that
// waits for a decision (naming its cells and their texts) and the commit summary. A refusal
// prints its code and Hungarian text, and a failed commit the refusal behind it.
#include "tools/devtool/devtool_command.h"

#include "application/project/project_service.h"
#include "domain/errors.h"
#include "importing/import_errors.h"
#include "importing/services/teaching_assignment_commit.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "tools/devtool/import_operands.h"
#include "tools/devtool/tool_project.h"

#include <QHash>

#include <cstdio>
#include <map>
#include <optional>

namespace zorvek::devtool {

namespace {

constexpr qsizetype SHOWN_DECISION_CELLS = 5;

// What a cell says of the entity that waits for a decision: the teacher or subject of its row,
// or the class or group over its column, a group with the class it stands under.
QString decision_text(const TeachingAssignmentCell& cell, AssignmentEntityType type) {
  switch (type) {
    case AssignmentEntityType::Teacher: return QStringLiteral("„%1”").arg(cell.teacher_name);
    case AssignmentEntityType::Subject: return QStringLiteral("„%1”").arg(cell.subject_name);
    case AssignmentEntityType::Class: return QStringLiteral("„%1”").arg(cell.class_name);
    case AssignmentEntityType::Group: break;
  }
  const QString group = QStringLiteral("„%1”").arg(cell.group_name.value_or(QString()));
  return cell.class_name.isEmpty() ? group : QStringLiteral("%1 (%2 alatt)").arg(group, cell.class_name);
}

// The refusal that a failed commit wraps, so that the card or record it names is seen.
void print_cause(const CommitFailedError& failure) {
  try {
    if (failure.cause()) std::rethrow_exception(failure.cause());
  } catch (const std::exception& cause) {
    std::fprintf(stderr, "cause: %s\n", cause.what());
  }
}

}  // namespace

int run_import_assignments(const QStringList& operands) {
  const std::optional<ImportOperands> parsed = parse_import_operands(operands);
  if (!parsed) {
    std::fprintf(stderr, "usage: zorvek-devtool import-assignments FILE PROJECT --out OUT\n");
    return 2;
  }
  ToolProject tool_project;
  ProjectService& projects = tool_project.service();
  if (!open_project_operand(projects, parsed->project)) return 1;
  return report_import_failures([&] {

    const TeachingAssignmentReviewSession session(inspect_teaching_assignments_file(parsed->file), projects.project());
    print_line(QStringLiteral("cells: %1\nready: %2\nreview required: %3\nerrors: %4")
                   .arg(session.total_count())
                   .arg(session.ready_count())
                   .arg(session.outcome().review_required_count())
                   .arg(session.outcome().error_count()));
    for (const QString& warning : session.row_total_warnings()) print_line(QStringLiteral("warning: %1").arg(warning));
    const MasterCreateCounts creates = session.master_data().create_counts();
    print_line(QStringLiteral("master teachers: %1\nmaster subjects: %2\nmaster classes: %3\nmaster groups: %4")
                   .arg(creates.teacher)
                   .arg(creates.subject)
                   .arg(creates.school_class)
                   .arg(creates.group));
    // The cells that wait for a decision, each with the text it holds, as the master-data
    // import names its rows: the file can be mended without the program's review.
    QHash<QString, const TeachingAssignmentCell*> cells;
    for (const TeachingAssignmentCell& cell : session.parse_result().assignments) cells.insert(cell.source_cell_id, &cell);
    for (const TeachingAssignmentDecisionGroup& group : session.outcome().manual_decision_groups()) {
      QStringList named;
      for (const QString& id : group.source_cell_ids) {
        if (named.size() == SHOWN_DECISION_CELLS) {
          named.append(QStringLiteral("… (+%1)").arg(group.source_cell_ids.size() - SHOWN_DECISION_CELLS));
          break;
        }
        const TeachingAssignmentCell* cell = cells.value(id);
        named.append(cell == nullptr ? id : QStringLiteral("%1 %2").arg(id, decision_text(*cell, group.entity_type)));
      }
      print_line(QStringLiteral("decision %1 %2: %3 — %4")
                     .arg(assignment_entity_type_text(group.entity_type), group.code,
                          QString::number(group.source_cell_ids.size()), named.join(QStringLiteral(", "))));
    }

    const LessonCardImportPlan plan = session.build_card_plan();
    std::map<QString, int> mutations;
    for (const LessonCardMutation& mutation : plan.card_mutations)
      ++mutations[lesson_card_mutation_kind_text(mutation.kind)];
    for (const auto& [kind, count] : mutations)
      print_line(QStringLiteral("plan %1: %2").arg(kind, QString::number(count)));
    for (const LessonCardPlanBlocker& blocker : plan.blockers)
      print_line(QStringLiteral("blocker: %1").arg(blocker.code));

    const int revision = projects.domain_revision();
    TeachingAssignmentImportCommitAdapter adapter(projects, session);
    TeachingAssignmentCommitSummary summary;
    try {
      summary = adapter.commit(plan, plan.expected_project_revision);
    } catch (const CommitFailedError& failure) {
      print_cause(failure);
      throw;
    }
    print_line(QStringLiteral("master created: %1\ncards created: %2\ncards updated: %3\ncards deleted: %4\nmappings changed: %5\n"
                              "assignments unchanged: %6")
                   .arg(summary.master_created)
                   .arg(summary.cards_created)
                   .arg(summary.cards_updated)
                   .arg(summary.cards_deleted)
                   .arg(summary.mappings_changed)
                   .arg(summary.assignments_unchanged));
    if (projects.domain_revision() == revision) print_line(QStringLiteral("nothing changed"));
    save_and_print(projects, parsed->out);
    return 0;
  });
}

}  // namespace zorvek::devtool
