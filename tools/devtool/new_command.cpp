// new FILE [--schema-version N]: an empty project file of schema version N (default the
// current one), written as the program's versions of those days left it: schema step 1
// with a new project's row and its week of five days and seven lessons, then steps 2 to N.
// The project has no teachers, classes or lessons; it opens (N = 27) or upgrades as it is.
#include "tools/devtool/devtool_command.h"

#include "application/upgrades/older_schema_file.h"
#include "domain/errors.h"
#include "domain/ids.h"
#include "domain/time_text.h"
#include "persistence/current_schema_version.h"
#include "program_version.h"

#include <QDate>
#include <QFileInfo>

namespace zorvek::devtool {

namespace {

// The school year that a project started today plans: from August on the one that begins.
QString current_school_year() {
  const QDate today = QDate::currentDate();
  const int first = today.month() >= 8 ? today.year() : today.year() - 1;
  return QStringLiteral("%1/%2").arg(first).arg(first + 1);
}

void write_week(Connection& connection) {
  connection.execute(
      "INSERT INTO teaching_days VALUES ('day-1', 0, 'Hétfő', 1, 0), ('day-2', 1, 'Kedd', 1, 1), "
      "('day-3', 2, 'Szerda', 1, 2), ('day-4', 3, 'Csütörtök', 1, 3), ('day-5', 4, 'Péntek', 1, 4)");
  connection.execute(
      "INSERT INTO bell_periods VALUES ('lesson-1', 1, 0, '1.', '08:00', '08:45', 0), "
      "('lesson-2', 2, 1, '2.', '08:55', '09:40', 1), ('lesson-3', 3, 2, '3.', '09:50', '10:35', 2), "
      "('lesson-4', 4, 4, '4.', '10:55', '11:40', 3), ('lesson-5', 5, 5, '5.', '11:50', '12:35', 4), "
      "('lesson-6', 6, 6, '6.', '12:45', '13:30', 5), ('lesson-7', 7, 7, '7.', '13:40', '14:25', 6)");
}

}  // namespace

int run_new(const QStringList& operands) {
  return report_failures([&] {
    QString path;
    int version = CURRENT_SCHEMA_VERSION;
    for (qsizetype index = 0; index < operands.size(); ++index) {
      if (operands[index] != QStringLiteral("--schema-version")) {
        path = operands[index];
        continue;
      }
      bool number = false;
      version = index + 1 < operands.size() ? operands[++index].toInt(&number) : 0;
      if (!number || version < 1 || version > CURRENT_SCHEMA_VERSION) {
        throw ValidationError(
            QStringLiteral("A sémaverzió 1 és %1 közötti egész szám lehet.").arg(CURRENT_SCHEMA_VERSION));
      }
    }
    if (path.isEmpty()) {
      throw ValidationError(QStringLiteral("Meg kell adni a létrehozandó projektfájlt."));
    }
    if (QFileInfo::exists(path)) {
      throw ValidationError(QStringLiteral("A fájl már létezik, nem írom felül: %1").arg(path));
    }
    const QString now = utc_now();
    upgrades::write_older_project_file(path, version,
                                       upgrades::VersionOneProjectRow{
                                           .id = new_id(),
                                           .institution_name = QStringLiteral("Új intézmény"),
                                           .display_name = QStringLiteral("Új projekt"),
                                           .school_year = current_school_year(),
                                           .created_at = now,
                                           .application_version = QString::fromLatin1(PROGRAM_VERSION),
                                       },
                                       write_week);
    print_line(QStringLiteral("%1: schema %2").arg(path, QString::number(version)));
    return 0;
  });
}

}  // namespace zorvek::devtool
