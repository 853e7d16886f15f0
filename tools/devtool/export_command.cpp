// export FILE --kind kreta|workbook --out OUT [--from DATE --to DATE] [--override]: one
// output of the file's selected profile, for every class, as the output window makes it:
// the preflight over a fresh snapshot, its summary and findings, then the writer, with the
// written file's path, sheets, rows, size and SHA-256. A refusal prints the blockers to
// standard error and the exit status is 1; the target is then left as it was.
#include "tools/devtool/devtool_command.h"

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "data/project_factory.h"
#include "domain/errors.h"
#include "exporting/excel/human_timetable.h"
#include "exporting/excel/kreta_timetable.h"
#include "exporting/preflight.h"
#include "exporting/snapshots.h"
#include "persistence/sqlite_project_repository.h"

#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace zorvek::devtool {

using namespace Qt::StringLiterals;

namespace {

struct ExportRequest {
  QString file{};
  std::optional<ExportKind> kind{};
  QString out{};
  std::optional<QDate> from{};
  std::optional<QDate> to{};
  bool override_blockers = false;
};

QDate parse_date(const QString& text) {
  const QDate date = QDate::fromString(text, Qt::ISODate);
  if (!date.isValid()) throw ValidationError(u"Érvénytelen dátum: %1 (ÉÉÉÉ-HH-NN)."_s.arg(text));
  return date;
}

ExportRequest parse_request(const QStringList& operands) {
  ExportRequest request{.file = operands.at(0)};
  for (qsizetype index = 1; index < operands.size(); ++index) {
    const QString& option = operands.at(index);
    if (option == u"--override") {
      request.override_blockers = true;
      continue;
    }
    const bool takes_value = option == u"--kind" || option == u"--out" || option == u"--from" || option == u"--to";
    if (!takes_value || index + 1 >= operands.size()) throw ValidationError(u"Ismeretlen kapcsoló: %1."_s.arg(option));
    const QString& value = operands.at(++index);
    if (option == u"--kind") {
      if (value == u"kreta") {
        request.kind = ExportKind::KretaTimetableXlsx;
      } else if (value == u"workbook") {
        request.kind = ExportKind::HumanXlsx;
      } else {
        throw ValidationError(u"Ismeretlen kimenettípus: %1 (kreta vagy workbook)."_s.arg(value));
      }
    } else if (option == u"--out") {
      request.out = value;
    } else if (option == u"--from") {
      request.from = parse_date(value);
    } else {
      request.to = parse_date(value);
    }
  }
  if (!request.kind) throw ValidationError(u"Adja meg a kimenet típusát: --kind kreta vagy --kind workbook."_s);
  if (request.out.trimmed().isEmpty()) throw ValidationError(u"Adja meg a kimeneti fájlt: --out FÁJL."_s);
  if (request.from.has_value() != request.to.has_value()) {
    throw ValidationError(u"Az érvényesség kezdetét és végét együtt kell megadni (--from és --to)."_s);
  }
  if (ProjectService::normalized_path(request.out) == ProjectService::normalized_path(request.file)) {
    throw ValidationError(u"A kimenet nem írható a projektfájlra; adj meg másik célfájlt."_s);
  }
  return request;
}

// The validity the window proposes for a KRÉTA workbook when none is given: the school year.
void default_validity(ExportRequest& request, const QString& school_year) {
  if (request.from || request.kind != ExportKind::KretaTimetableXlsx) return;
  try {
    const auto [first, last] = school_year_period_dates(school_year);
    request.from = QDate::fromString(first, Qt::ISODate);
    request.to = QDate::fromString(last, Qt::ISODate);
  } catch (const ValidationError&) {
    // A school year of another shape leaves the validity open; the preflight names it.
  }
}

void print_error_line(const QString& line) { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); }

}  // namespace

int run_export(const QStringList& operands) {
  return report_failures([&] {
    ExportRequest request = parse_request(operands);
    // The tool never touches the user's recovery snapshot: it gets a folder of its own.
    const QTemporaryDir recovery_folder;
    const auto repository = std::make_shared<const SQLiteProjectRepository>();
    ProjectService projects(repository, std::make_shared<const RecoveryStore>(repository, recovery_folder.path()));
    projects.open(request.file);
    default_validity(request, projects.project().metadata.school_year);
    const ExportSnapshot snapshot = build_export_snapshot(projects.project());
    const ExportPlan plan({.kind = *request.kind,
                           .scope = TimetableScope::Classes,
                           .validity_start = request.from,
                           .validity_end = request.to,
                           .output_path = request.out,
                           .overwrite_policy = OverwritePolicy::Replace,
                           .expected_project_revision = snapshot.project_revision,
                           .snapshot_fingerprint = snapshot.fingerprint,
                           .allow_critical_errors = request.override_blockers});
    const ExportPreflightResult preflight = run_export_preflight(snapshot, plan, snapshot.fingerprint);
    print_line(u"preflight: %1"_s.arg(preflight.summary()));
    for (const ExportPreflightIssue& warning : preflight.warnings()) {
      print_line(u"warning %1: %2"_s.arg(warning.code, warning.message));
    }
    if (!preflight.allows(request.override_blockers)) {
      for (const ExportPreflightIssue& blocker : preflight.blockers()) {
        const bool passes = request.override_blockers && is_overridable_blocker_code(blocker.code);
        print_error_line(u"%1 %2: %3"_s.arg(passes ? u"overridden"_s : u"blocker"_s, blocker.code, blocker.message));
      }
      print_error_line(u"A kimenet nem készült el: a projekt nem exportálható."_s);
      return 1;
    }
    const WorkbookWriteOptions options{.current_fingerprint = snapshot.fingerprint};
    const ExportResult result = *request.kind == ExportKind::KretaTimetableXlsx
                                    ? write_kreta_timetable_xlsx(snapshot, plan, options)
                                    : write_human_timetable_xlsx(snapshot, plan, options);
    print_line(u"path: %1"_s.arg(result.actual_output_path.value_or(QString())));
    print_line(u"sheets: %1"_s.arg(result.sheets));
    print_line(u"rows: %1"_s.arg(result.rows));
    print_line(u"bytes: %1"_s.arg(result.bytes_written));
    print_line(u"sha256: %1"_s.arg(result.sha256));
    return 0;
  });
}

}  // namespace zorvek::devtool
