// check FILE: the file opened as the program opens it, then one full check run, with the
// findings counted per severity, the run signature and how long the run took.
#include "tools/devtool/devtool_command.h"

#include "application/checks/check_service.h"
#include "application/project/project_service.h"
#include "exporting/kreta_readiness.h"
#include "tools/devtool/tool_project.h"

#include <QElapsedTimer>

#include <map>

namespace zorvek::devtool {

int run_check(const QStringList& operands) {
  return report_failures([&] {
    ToolProject tool_project;
    ProjectService& projects = tool_project.service();
    projects.open(operands.at(0));
    CheckService checks(projects);
    checks.set_export_readiness_probe(kreta_readiness_findings);
    QElapsedTimer timer;
    timer.start();
    const std::vector<CheckIssue> issues = checks.run();
    const qint64 elapsed = timer.nsecsElapsed();
    std::map<QString, int> by_severity;
    for (const QStringView severity : SEVERITIES) by_severity[severity.toString()] = 0;
    int suppressed = 0;
    for (const CheckIssue& issue : issues) {
      ++by_severity[issue.severity];
      if (issue.suppressed) ++suppressed;
    }
    for (const QStringView severity : SEVERITIES) {
      print_line(QStringLiteral("%1: %2").arg(severity, QString::number(by_severity[severity.toString()])));
    }
    print_line(QStringLiteral("suppressed: %1").arg(suppressed));
    print_line(QStringLiteral("signature: %1").arg(checks.check_state().last_run_signature));
    print_line(QStringLiteral("run_ms: %1").arg(static_cast<double>(elapsed) / 1e6, 0, 'f', 1));
    return 0;
  });
}

}  // namespace zorvek::devtool
