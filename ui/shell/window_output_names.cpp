/*
 * Builds the file names that the outputs propose and puts the right extension on a chosen path.
 * Names are fixed pieces joined by underscores, with project, profile and entity texts passed
 * through safe_filename_component first. Values without a word of their own become UNKNOWN, so a
 * name always has the same number of pieces.
 */
#include "ui/shell/window_output_names.h"

#include "exporting/filenames.h"

#include <QFileInfo>

#include <algorithm>

namespace zorvek {

namespace {

const QString UNKNOWN = QStringLiteral("REVOZAZ");

// CurrentView has no word and falls through to UNKNOWN. With no default label, a compiler can warn
// when a new scope is not handled here.
QString scope_word(TimetableScope scope) {
  switch (scope) {
    case TimetableScope::Classes:
      return QStringLiteral("OSZTALY");
    case TimetableScope::Teachers:
      return QStringLiteral("TANAR");
    case TimetableScope::Rooms:
      return QStringLiteral("TEREM");
    case TimetableScope::Subjects:
      return QStringLiteral("TANTARGY");
    case TimetableScope::CurrentView:
      break;
  }
  return UNKNOWN;
}

// The match is exact and case-sensitive: "matrix" gives MATRIX, but "Matrix" gives UNKNOWN.
QString aggregate_word(const QString& aggregate_mode) {
  static const QList<std::pair<QString, QString>> words{
      {QStringLiteral("entity_pages"), QStringLiteral("NAGYITOTT")},
      {QStringLiteral("day_overview"), QStringLiteral("NAPI_ATTEKINTO")},
      {QStringLiteral("week_overview"), QStringLiteral("HETI_ATTEKINTO")},
      {QStringLiteral("multipage_overview"), QStringLiteral("RESZLETES_HETI")},
      {QStringLiteral("poster_2x2"), QStringLiteral("FALI_POSZTER_2X2")},
      {QStringLiteral("matrix"), QStringLiteral("MATRIX")},
  };
  for (const auto& [mode, word] : words) {
    if (mode == aggregate_mode) return word;
  }
  return UNKNOWN;
}

// The weeks in a file name: the export wizard's "A-B" for both, the week's letter otherwise.
QString week_word(WeekSelection week) { return week == WeekSelection::Both ? QStringLiteral("A-B") : value_text(week); }

}  // namespace

QString kreta_output_file_name(const ExportSnapshot& snapshot, const QString& profile_id, const QDate& start,
                               const QDate& end) {
  const auto profile = std::find_if(snapshot.profiles.begin(), snapshot.profiles.end(),
                                    [&profile_id](const SnapshotProfile& p) { return p.id == profile_id; });
  // The end test has to come first, since the iterator may be dereferenced only when a profile was
  // found.
  const QString profile_piece = profile == snapshot.profiles.end() ? UNKNOWN : safe_filename_component(profile->name);
  return QStringList{QStringLiteral("ZORVEK"), safe_filename_component(snapshot.project_name), profile_piece,
                     QStringLiteral("KRETA"), start.toString(Qt::ISODate), end.toString(Qt::ISODate)}
             .join(u'_') +
         QStringLiteral(".xlsx");
}

// For A4, Classes, the single id "9A" and both weeks, a project "Suli" gives
// "ZORVEK_Suli_OSZTALY_9A_EGYENI_A-B_A4.pdf", if the cleaning leaves both texts as they are. No
// id, or several, gives OSSZES in place of 9A. On A3 scope and ids are ignored: mode "matrix"
// gives "ZORVEK_Suli_OSSZES_OSSZES_MATRIX_A-B_A3.pdf".
QString print_center_pdf_name(const ExportSnapshot& snapshot, TimetableScope scope, const QStringList& selected_ids,
                              const QString& aggregate_mode, WeekSelection week, const QString& paper_size) {
  const bool a3 = paper_size == QStringLiteral("A3");
  const QString all = QStringLiteral("OSSZES");
  return QStringList{QStringLiteral("ZORVEK"),
                     safe_filename_component(snapshot.project_name),
                     a3 ? all : scope_word(scope),
                     a3 || selected_ids.size() != 1 ? all : safe_filename_component(selected_ids.front()),
                     a3 ? aggregate_word(aggregate_mode) : QStringLiteral("EGYENI"),
                     week_word(week),
                     paper_size}
             .join(u'_') +
         QStringLiteral(".pdf");
}

QString with_output_extension(const QString& path, const QString& extension) {
  const QFileInfo info(path);
  const QString name = info.fileName();
  // The dot is sought in the file name only, so a folder such as "v1.2" is not taken for an
  // extension.
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot >= 0 && name.mid(dot).compare(extension, Qt::CaseInsensitive) == 0) return path;
  // Cuts from the last dot: "v1.2/terv.v2" has 12 characters, its name 7 with the dot at 4, so 12
  // - (7 - 4) = 9 are kept and ".pdf" gives "v1.2/terv.pdf". The ending goes even if the user
  // meant it as part of the name.
  const QString stem = dot >= 0 ? path.left(path.size() - (name.size() - dot)) : path;
  return stem + extension;
}

}  // namespace zorvek
