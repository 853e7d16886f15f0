// import-timetable FILE OUT: a weekly timetable that KRÉTA's Excel import page exported,
// previewed and built into a new, fully placed project as the program does it, then saved as
// OUT (an existing file is not replaced). Without a review, the project is named after the
// file for the current school year, and each group keeps the classes that the file names it
// with, that the program's own KRÉTA export kept for it or that its name lists; a group whose
// classes none of these says is named, in Hungarian order, and refused as the program refuses it. Prints the preview's counts and warnings and
// the built project's; a refusal prints its Hungarian text.
#include "tools/devtool/devtool_command.h"

#include "application/project/project_service.h"
#include "application/wizard/wizard_draft.h"
#include "domain/school_year.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "sorting/hungarian_natural_key.h"
#include "tools/devtool/tool_project.h"

#include <QFileInfo>

#include <algorithm>

namespace zorvek::devtool {

int run_import_timetable(const QStringList& operands) {
  return report_failures([&] {
    const KretaTimetableImportService service;
    const KretaTimetablePreview preview = service.preview(operands.at(0));
    print_line(QStringLiteral("lessons: %1\nteachers: %2\nsubjects: %3\nclasses: %4\ngroups: %5\nrooms: %6\n"
                              "duplicates: %7\nunresolved groups: %8")
                   .arg(preview.lesson_count())
                   .arg(preview.teacher_count())
                   .arg(preview.subject_count())
                   .arg(preview.class_count())
                   .arg(preview.group_count())
                   .arg(preview.room_count())
                   .arg(preview.duplicate_count())
                   .arg(preview.unresolved_groups.size()));
    for (const QString& warning : preview.warnings) print_line(QStringLiteral("warning: %1").arg(warning));
    // The review would ask for these groups' classes; the developer sees which they are.
    QStringList unresolved = preview.unresolved_groups;
    std::sort(unresolved.begin(), unresolved.end(), [](const QString& left, const QString& right) {
      return hungarian_natural_key(left) < hungarian_natural_key(right);
    });
    for (const QString& group : unresolved) print_line(QStringLiteral("unresolved group: %1").arg(group));

    const ProjectAggregate project =
        service.build_project(preview, {.institution_name = QStringLiteral("KRÉTA-import"),
                                        .display_name = QFileInfo(preview.source_name).completeBaseName(),
                                        .school_year = default_school_year(),
                                        .group_classes = std::nullopt});
    print_line(QStringLiteral("cards: %1\nplacements: %2\nlesson slots: %3\nteaching days: %4")
                   .arg(project.lesson_cards.size())
                   .arg(project.placements.size())
                   .arg(project.bell_periods.size())
                   .arg(project.teaching_days.size()));

    ToolProject tool_project;
    ProjectService& projects = tool_project.service();
    projects.replace_with_new_project(project);
    save_and_print(projects, operands.at(1));
    return 0;
  });
}

}  // namespace zorvek::devtool
