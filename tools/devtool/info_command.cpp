// info FILE: the file read as the program opens it, summary first, then the whole project
// through the repository with every check.
#include "tools/devtool/devtool_command.h"

#include "fingerprints/semantic_project_fingerprint.h"
#include "persistence/sqlite_project_repository.h"

namespace zorvek::devtool {

int run_info(const QStringList& operands) {
  return report_failures([&] {
    const SQLiteProjectRepository repository;
    const ProjectSummary summary = repository.read_summary(operands.at(0));
    const ProjectAggregate project = repository.load(operands.at(0));
    const auto count = [](const char* label, std::size_t value) {
      print_line(QStringLiteral("%1: %2").arg(QLatin1String(label), QString::number(value)));
    };
    count("schema_version", static_cast<std::size_t>(summary.schema_version));
    count("classes", project.classes.size());
    count("teachers", project.teachers.size());
    count("sites", project.sites.size());
    count("profiles", project.schedule_profiles.size());
    count("cards", project.lesson_cards.size());
    count("placements", project.placements.size());
    print_line(QStringLiteral("fingerprint: %1").arg(semantic_project_fingerprint(project)));
    return 0;
  });
}

}  // namespace zorvek::devtool
