// export FILE --kind kreta|workbook|pdf --out OUT [--from DATE --to DATE] [--override]
// [--layout entity|day|week|detailed|matrix|poster] [--scope classes|teachers|rooms|subjects]
// [--paper A4|A3] [--orientation portrait|landscape]: one output of the file, for every
// entity of the scope (classes unless given), as the output window makes it through the
// export coordinator: the preflight over a fresh snapshot, its summary and findings, then
// the writer, with the written file's path, sheets, pages, rows, size and SHA-256. A refusal
// prints the blockers to standard error and the exit status is 1; the target is then left
// as it was.
#include "tools/devtool/devtool_command.h"

#include "application/project/project_service.h"
#include "domain/errors.h"
#include "domain/school_year.h"
#include "exporting/export_coordinator.h"
#include "persistence/native_path.h"
#include "tools/devtool/tool_project.h"
#include "ui_system/asset_paths.h"
#include "ui_system/font_loader.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>
#include <utility>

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
  TimetableScope scope = TimetableScope::Classes;
  QString aggregate_mode = u"entity_pages"_s;
  QString paper = u"A4"_s;
  QString orientation = u"landscape"_s;
};

// One option's value looked up in its table of accepted words; the message names them all.
template <class Value, std::size_t N>
Value choose(const QString& option, const QString& value, const std::pair<QStringView, Value> (&choices)[N]) {
  QStringList words;
  for (const auto& [word, choice] : choices) {
    if (value == word) return choice;
    words << word.toString();
  }
  throw ValidationError(u"Ismeretlen érték: %1 %2 (%3)."_s.arg(option, value, words.join(u'|')));
}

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
    static const QStringList VALUED = {u"--kind"_s, u"--out"_s, u"--from"_s, u"--to"_s, u"--layout"_s,
                                       u"--scope"_s, u"--paper"_s, u"--orientation"_s};
    if (!VALUED.contains(option) || index + 1 >= operands.size()) {
      throw ValidationError(u"Ismeretlen kapcsoló: %1."_s.arg(option));
    }
    const QString& value = operands.at(++index);
    if (option == u"--kind") {
      static const std::pair<QStringView, ExportKind> KINDS[] = {
          {u"kreta", ExportKind::KretaTimetableXlsx}, {u"workbook", ExportKind::HumanXlsx}, {u"pdf", ExportKind::Pdf}};
      try {
        request.kind = choose(option, value, KINDS);
      } catch (const ValidationError&) {
        throw ValidationError(u"Ismeretlen kimenettípus: %1 (kreta, workbook vagy pdf)."_s.arg(value));
      }
    } else if (option == u"--out") {
      request.out = value;
    } else if (option == u"--from") {
      request.from = parse_date(value);
    } else if (option == u"--to") {
      request.to = parse_date(value);
    } else if (option == u"--layout") {
      static const std::pair<QStringView, QStringView> LAYOUTS[] = {
          {u"entity", u"entity_pages"}, {u"day", u"day_overview"},     {u"week", u"week_overview"},
          {u"detailed", u"multipage_overview"}, {u"matrix", u"matrix"}, {u"poster", u"poster_2x2"}};
      request.aggregate_mode = choose(option, value, LAYOUTS).toString();
    } else if (option == u"--scope") {
      static const std::pair<QStringView, TimetableScope> SCOPES[] = {{u"classes", TimetableScope::Classes},
                                                                     {u"teachers", TimetableScope::Teachers},
                                                                     {u"rooms", TimetableScope::Rooms},
                                                                     {u"subjects", TimetableScope::Subjects}};
      request.scope = choose(option, value, SCOPES);
    } else if (option == u"--paper") {
      static const std::pair<QStringView, QStringView> PAPERS[] = {{u"A4", u"A4"}, {u"A3", u"A3"}};
      request.paper = choose(option, value, PAPERS).toString();
    } else {
      static const std::pair<QStringView, QStringView> ORIENTATIONS[] = {{u"portrait", u"portrait"},
                                                                         {u"landscape", u"landscape"}};
      request.orientation = choose(option, value, ORIENTATIONS).toString();
    }
  }
  if (!request.kind) throw ValidationError(u"Add meg a kimenet típusát: --kind kreta, workbook vagy pdf."_s);
  if (request.out.trimmed().isEmpty()) throw ValidationError(u"Add meg a kimeneti fájlt: --out FÁJL."_s);
  if (request.from.has_value() != request.to.has_value()) {
    throw ValidationError(u"Az érvényesség kezdetét és végét együtt kell megadni (--from és --to)."_s);
  }
  // The output keeps its own extension, so only the project's own file (links followed) is it.
  if (real_file_path(request.out) == real_file_path(request.file)) {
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
    // Drawing a PDF needs the fonts of a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "zorvek-devtool";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    // The pages are drawn with the program's own fonts and their sizes, as in the window.
    register_inter_fonts(application);
    ToolProject tool_project;
    ProjectService& projects = tool_project.service();
    projects.open(request.file);
    default_validity(request, projects.project().metadata.school_year);
    const ExportCoordinator coordinator([&projects] { return build_export_snapshot(projects.project()); });
    const ExportSnapshot snapshot = coordinator.snapshot();
    const ExportPlan plan({.kind = *request.kind,
                           .scope = request.scope,
                           .validity_start = request.from,
                           .validity_end = request.to,
                           .page = {.paper_size = request.paper, .orientation = request.orientation},
                           .layout = {.aggregate_mode = request.aggregate_mode},
                           .output_path = request.out,
                           .overwrite_policy = OverwritePolicy::Replace,
                           .expected_project_revision = snapshot.project_revision,
                           .snapshot_fingerprint = snapshot.fingerprint,
                           .allow_critical_errors = request.override_blockers});
    const ExportPreflightResult preflight = coordinator.preflight(snapshot, plan);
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
    const ExportResult result = coordinator.execute(snapshot, plan, {}, asset_logo_path());
    print_line(u"path: %1"_s.arg(result.actual_output_path.value_or(QString())));
    print_line(u"sheets: %1"_s.arg(result.sheets));
    print_line(u"pages: %1"_s.arg(result.pages));
    print_line(u"rows: %1"_s.arg(result.rows));
    print_line(u"bytes: %1"_s.arg(result.bytes_written));
    print_line(u"sha256: %1"_s.arg(result.sha256));
    return 0;
  });
}

}  // namespace zorvek::devtool
