/*
 * Finds and replaces texts in an open project database that a project may not hold. Both entry
 * points get the tables and their TEXT columns from text_columns, walk the stored bytes through
 * each_text, and judge them with is_unstorable and text_limit. find_unstorable_text stops at the
 * first hit, and UnstorableTextError turns such a place into a Hungarian message;
 * replace_unstorable_text goes through every table and writes. The message and the replacement
 * both branch on json_field, so what one offers the other does, and a change to either has to be
 * made in both.
 */
#include "persistence/unstorable_text.h"

#include "domain/hungarian_article.h"
#include "domain/records/calendar.h"
#include "domain/text_rules.h"
#include "fingerprints/canonical_data.h"
#include "persistence/sqlite/transaction.h"
#include "persistence/stored_text.h"

#include <QStringList>

#include <sqlite3.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zorvek {
namespace {

// The mask drops the lowest bit and the plane number, so it catches the last two code points of
// every plane: 1FFFE and 1FFFF both give FFFE.
bool is_noncharacter(char32_t code_point) {
  return (code_point >= 0xFDD0 && code_point <= 0xFDEF) || (code_point & 0xFFFE) == 0xFFFE;
}

bool holds_noncharacter(const QString& text) {
  for (const char32_t code_point : text.toUcs4()) {
    if (is_noncharacter(code_point)) return true;
  }
  return false;
}

// Works on whole code points, because a noncharacter above U+FFFF takes two units in a QString and
// could not be recognised from one of them.
QString with_noncharacters_replaced(const QString& text) {
  std::u32string code_points = text.toStdU32String();
  for (char32_t& code_point : code_points) {
    if (is_noncharacter(code_point) || code_point == 0) code_point = U'\uFFFD';
  }
  return QString::fromStdU32String(code_points);
}

// Stored bytes that no project may hold as a text: bytes that are not UTF-8 (a cut-off
// sequence, a byte such as FF, an encoded surrogate), a NUL character or a noncharacter.
bool is_unstorable(QByteArrayView bytes) {
  // strict_utf8 already refuses malformed bytes and NUL; noncharacters are well-formed UTF-8, so
  // they need the second test.
  const std::optional<QString> text = strict_utf8(bytes);
  return !text || holds_noncharacter(*text);
}

// The text of such bytes with each bad sequence, NUL character and noncharacter replaced by
// U+FFFD.
QString with_unstorable_replaced(QByteArrayView bytes) {
  // fromUtf8 puts U+FFFD only where the bytes are malformed. NUL and noncharacters decode
  // normally, and the outer pass replaces those.
  return with_noncharacters_replaced(QString::fromUtf8(bytes));
}

// The texts that the file or the project's rules bound, in characters with the blanks at
// either end left out: names, short names and codes that a person reads in one line.
std::optional<int> text_limit(const QString& table, const QString& column) {
  static const std::tuple<const char*, const char*, int> limits[] = {
      {"project", "institution_name", 200}, {"project", "display_name", 200},
      {"project", "school_year", 20},       {"institutions", "name", 200},
      {"sites", "name", 200},               {"education_branches", "name", 200},
      {"schedule_profiles", "name", 200},   {"teaching_periods", "name", 200},
      {"teaching_periods", "short_name", 20}, {"classes", "name", 200},
      {"classes", "code", 40},              {"groups", "name", 200},
      {"groups", "code", 40},               {"rooms", "name", 200},
      {"rooms", "code", 40},                {"teachers", "name", 200},
      {"lesson_structures", "display_name", 200}};
  for (const auto& [limited_table, limited_column, limit] : limits) {
    if (table == QLatin1String(limited_table) && column == QLatin1String(limited_column)) return limit;
  }
  return std::nullopt;
}

// A field without a limit is never too long. Blanks at the ends do not count, so a class code of
// 40 letters with a space after it still fits its bound of 40.
bool is_too_long(const QString& text, const std::optional<int>& limit) {
  return limit && character_count(trimmed_spaces(text)) > *limit;
}

// The first `limit` characters of the text, blanks at its ends left out.
QString cut_to(const QString& text, int limit) {
  const std::u32string characters = trimmed_spaces(text).toStdU32String();
  // Trimmed again after the cut, which can leave a blank at the new end: "abc def" cut to 4 is
  // "abc " and becomes "abc". Cutting code points rather than UTF-16 units keeps surrogate pairs
  // whole.
  return trimmed_spaces(QString::fromStdU32String(characters.substr(0, static_cast<std::size_t>(limit))));
}

// A record's name as the message quotes it: a few dozen characters, however long it is.
QString quoted_briefly(const QString& text) {
  // Counted in code points, so the cut never splits a surrogate pair. The ellipsis is added only
  // when something was left out: 40 characters stand as they are, 41 become 40 and the mark.
  constexpr std::size_t QUOTED = 40;
  const std::u32string characters = with_noncharacters_replaced(text).toStdU32String();
  if (characters.size() <= QUOTED) return QString::fromStdU32String(characters);
  return QString::fromStdU32String(characters.substr(0, QUOTED)) + QStringLiteral("…");
}

// The fields that hold JSON, which no replaced character makes readable again: a rule with
// such settings is left out, and a profile's grades are set to a new profile's.
enum class JsonField { None, RuleSettings, ProfileGrades };

// Table and column must both match. A JSON column that is not listed here counts as ordinary text
// and would get U+FFFD written into it.
JsonField json_field(const QString& table, const QString& column) {
  if (table == QLatin1String("timetable_rules") && column == QLatin1String("config_json")) {
    return JsonField::RuleSettings;
  }
  if (table == QLatin1String("schedule_profiles") && column == QLatin1String("latest_periods_by_grade_json")) {
    return JsonField::ProfileGrades;
  }
  return JsonField::None;
}

// Taken from the domain constant, so a profile whose grades are replaced follows any change to the
// defaults.
QString default_latest_periods_json() {
  const std::vector<int> grades(DEFAULT_LATEST_PERIODS_BY_GRADE.begin(), DEFAULT_LATEST_PERIODS_BY_GRADE.end());
  return QString::fromUtf8(CanonicalData(grades).json());
}

// The tables whose rule_id refers to a rule. replace_unstorable_text deletes from these by name,
// so a new target table has to be added here for its rows to go with the rule.
constexpr const char* RULE_TARGET_TABLES[] = {"rule_teachers", "rule_classes", "rule_groups",
                                              "rule_subjects", "rule_rooms",   "rule_schedule_profiles"};

// An identifier of the verified schema, quoted for SQL all the same.
std::string quoted(const QString& identifier) {
  QString escaped = identifier;
  // A double quote inside a quoted SQL identifier is written twice: a"b becomes "a""b".
  escaped.replace(u'"', QStringLiteral("\"\""));
  return "\"" + escaped.toStdString() + "\"";
}

struct TextColumns {
  QString table;
  QStringList columns;
  QString label_column;  // the column that names a record to a person, or empty
};

// The SQL of the record's name as a person finds it, over the table's row as "t": a lesson
// card, which has no name, by its class, subject and teacher.
std::string label_expression(const TextColumns& table) {
  // In SQL, joining NULL to a text gives NULL, so without coalesce one missing class, subject or
  // teacher would wipe out the whole label. The subqueries refer to the card as t, an alias that
  // the surrounding query must set.
  if (table.table == QLatin1String("lesson_cards")) {
    return "coalesce((SELECT name FROM classes WHERE id = t.class_id), '') || ' · ' || "
           "coalesce((SELECT name FROM subjects WHERE id = t.subject_id), '') || ' · ' || "
           "coalesce((SELECT name FROM teachers WHERE id = t.teacher_id), '')";
  }
  return table.label_column.isEmpty() ? std::string("NULL") : "t." + quoted(table.label_column);
}

std::vector<TextColumns> text_columns(Connection& connection) {
  std::vector<TextColumns> tables;
  // The underscore is a wildcard in LIKE, so it is escaped; otherwise the pattern would also drop
  // a table whose name has some other character after "sqlite".
  Statement listed =
      connection.prepare("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                         "ORDER BY rowid");
  while (listed.step()) tables.push_back({.table = listed.text_at(0), .columns = {}, .label_column = {}});
  for (TextColumns& table : tables) {
    Statement info = connection.prepare("PRAGMA table_info(" + quoted(table.table) + ")");
    QStringList all;
    while (info.step()) {
      const QString column = info.text_at(1);
      all << column;
      // Column 1 of table_info is the column's name and column 2 its declared type. Only columns
      // declared as TEXT are visited; one declared as VARCHAR, for example, would be passed over.
      if (info.text_at(2).compare(QStringLiteral("TEXT"), Qt::CaseInsensitive) == 0) table.columns << column;
    }
    // The order is the preference: the first of these that the table has becomes its label, so id
    // serves only where there is no readable name.
    for (const char* label : {"name", "display_name", "label", "id"}) {
      if (all.contains(QString::fromLatin1(label))) {
        table.label_column = QString::fromLatin1(label);
        break;
      }
    }
  }
  return tables;
}

// Visits every stored text of the table with its rowid until `visit` returns false.
void each_text(Connection& connection, const TextColumns& table,
               const std::function<bool(qint64 rowid, const QString& column, QByteArrayView bytes,
                                        const QString& label)>& visit) {
  if (table.columns.isEmpty()) return;
  // The result has the rowid in column 0, the label in column 1 and the text columns from 2 on,
  // which is why the loop below reads at index + 2.
  std::string sql = "SELECT t.rowid, " + label_expression(table);
  for (const QString& column : table.columns) sql += ", t." + quoted(column);
  sql += " FROM " + quoted(table.table) + " AS t ORDER BY t.rowid";
  Statement rows = connection.prepare(sql);
  while (rows.step()) {
    const QString label = rows.text_at(1);
    for (int index = 0; index < table.columns.size(); ++index) {
      // SQLite types each value rather than the column, so a TEXT column can also hold NULL or a
      // blob. Those are not texts and are skipped.
      if (rows.column_type(index + 2) != SQLITE_TEXT) continue;
      // The view does not own its bytes, so the visitor must use or copy them before it returns.
      // Returning false ends the walk of this table only.
      if (!visit(rows.int64_at(0), table.columns[index], rows.bytes_at(index + 2), label)) return;
    }
  }
}

// The Hungarian names of the records and fields a person edits; any other stands as the
// file names it.
QString entity_name(const QString& table) {
  static const std::pair<const char*, const char*> names[] = {
      {"project", "projekt"},          {"institutions", "intézmény"},     {"sites", "telephely"},
      {"education_branches", "képzés"}, {"schedule_profiles", "órarendprofil"},
      {"teaching_periods", "tanítási időszak"}, {"teachers", "tanár"},   {"classes", "osztály"},
      {"subjects", "tantárgy"},         {"groups", "csoport"},           {"rooms", "terem"},
      {"teaching_days", "tanítási nap"}, {"bell_periods", "csengetési sáv"},
      {"lesson_cards", "foglalkozás"},  {"lesson_structures", "óraszerkezet"},
      {"timetable_rules", "szabály"},   {"check_issue_suppressions", "elrejtett figyelmeztetés"}};
  for (const auto& [file_name, shown] : names) {
    if (table == QLatin1String(file_name)) return QString::fromUtf8(shown);
  }
  return table;
}

QString field_name(const QString& column) {
  static const std::pair<const char*, const char*> names[] = {
      {"name", "név"},         {"display_name", "név"},          {"short_name", "rövid név"},
      {"code", "kód"},         {"notes", "megjegyzés"},          {"institution_name", "intézmény neve"},
      {"email", "e-mail"},     {"specialty", "szakterület"},     {"address", "cím"},
      {"label", "felirat"},    {"title_override", "cím"},        {"reason", "indoklás"},
      {"config_json", "beállítások"}, {"school_year", "tanév"},  {"grade_label", "évfolyam"},
      {"latest_periods_by_grade_json", "évfolyamonkénti legkésőbbi órák"}};
  for (const auto& [file_name, shown] : names) {
    if (column == QLatin1String(file_name)) return QString::fromUtf8(shown);
  }
  return column;
}

QString unstorable_text_message(const UnstorableText& where) {
  const QString record = QStringLiteral("„%1”").arg(quoted_briefly(where.record));
  // A set limit marks a text that is too long; without one the text holds characters that cannot
  // be stored, and the second message is built.
  if (where.limit) {
    return QStringLiteral(
               "A projektfájl egyik szövege hosszabb, mint amit a mezője megenged: %1 %2 %3 „%4” mezője legfeljebb "
               "%5 karakter lehet. A fájl többi része ép: megnyithatod úgy, hogy a ZORVEK a túl hosszú szöveget "
               "ennyi karakterre rövidíti; a fájl csak akkor változik, ha utána mented.")
        .arg(hungarian_article(record), record, entity_name(where.table), field_name(where.column))
        .arg(*where.limit);
  }
  QString offer;
  // Each offer describes what replace_unstorable_text does for the same JsonField, so the two
  // switches have to stay in step.
  switch (json_field(where.table, where.column)) {
    case JsonField::RuleSettings:
      offer = QStringLiteral("ezt a szabályt kihagyja, a többi ilyen karaktert pedig helyettesítő jelre (�) cseréli");
      break;
    case JsonField::ProfileGrades:
      offer = QStringLiteral(
          "ennek az órarendprofilnak az évfolyamonkénti legkésőbbi óráit az új profilok értékére állítja, a többi "
          "ilyen karaktert pedig helyettesítő jelre (�) cseréli");
      break;
    case JsonField::None: offer = QStringLiteral("ezeket a karaktereket helyettesítő jelre (�) cseréli"); break;
  }
  return QStringLiteral(
             "A projektfájl egyik szövege nem menthető karaktert tartalmaz: %1 %2 %3 „%4” mezője. A fájl többi része "
             "ép: megnyithatod úgy, hogy a ZORVEK %5; a fájl csak akkor változik, ha utána mented.")
      .arg(hungarian_article(record), record, entity_name(where.table), field_name(where.column), offer);
}

}  // namespace

// The base class is initialised before the member, so the message is built from `where` before its
// contents are moved into where_.
UnstorableTextError::UnstorableTextError(UnstorableText where)
    : InvalidProjectFileError(unstorable_text_message(where)), where_(std::move(where)) {}

std::optional<UnstorableText> find_unstorable_text(Connection& connection) {
  std::optional<UnstorableText> found;
  for (const TextColumns& table : text_columns(connection)) {
    each_text(connection, table, [&](qint64 rowid, const QString& column, QByteArrayView bytes, const QString& label) {
      const std::optional<int> limit = text_limit(table.table, column);
      const bool unstorable = is_unstorable(bytes);
      // The length is looked at only for storable bytes in a bounded field, so other texts are not
      // decoded a second time. True tells each_text to go on.
      if (!unstorable && !(limit && is_too_long(QString::fromUtf8(bytes), limit))) return true;
      // A text that is both unstorable and too long is reported without a limit, so the message
      // speaks of its characters. A record with an empty label is named by its rowid.
      found = UnstorableText{.table = table.table,
                             .column = column,
                             .record = label.isEmpty() ? QString::number(rowid) : label,
                             .limit = unstorable ? std::nullopt : limit};
      return false;
    });
    // The visitor's false stopped only the current table; without this return a later table could
    // overwrite the first hit.
    if (found) return found;
  }
  return std::nullopt;
}

void replace_unstorable_text(Connection& connection) {
  Transaction transaction(connection, Transaction::Mode::Immediate);
  std::vector<qint64> rules_left_out;
  bool institution_name_changed = false;
  bool project_institution_name_changed = false;
  for (const TextColumns& table : text_columns(connection)) {
    // Changes are collected during the walk and written after it, since SQLite leaves it undefined
    // whether a running SELECT sees rows that the same connection updates meanwhile.
    std::vector<std::pair<qint64, std::pair<QString, QString>>> changes;
    each_text(connection, table, [&](qint64 rowid, const QString& column, QByteArrayView bytes, const QString&) {
      const bool unstorable = is_unstorable(bytes);
      if (unstorable) {
        // Replaced characters do not make a rule's settings or a profile's grades readable again.
        switch (json_field(table.table, column)) {
          // Only the rowid is noted here. The rule is deleted after all tables have been walked,
          // and a rule has one config_json, so it is listed at most once.
          case JsonField::RuleSettings: rules_left_out.push_back(rowid); return true;
          case JsonField::ProfileGrades:
            changes.push_back({rowid, {column, default_latest_periods_json()}});
            return true;
          case JsonField::None: break;
        }
      }
      // Replacement comes before the length test, because the replaced text is the one that must
      // fit. A storable class name of 203 characters skips the replacement and is cut to 200; a
      // short text with one bad byte is replaced but not cut.
      QString text = unstorable ? with_unstorable_replaced(bytes) : QString::fromUtf8(bytes);
      const std::optional<int> limit = text_limit(table.table, column);
      const bool too_long = is_too_long(text, limit);
      if (too_long) text = cut_to(text, *limit);
      if (!unstorable && !too_long) return true;
      changes.push_back({rowid, {column, text}});
      if (table.table == QLatin1String("institutions") && column == QLatin1String("name")) {
        institution_name_changed = true;
      }
      if (table.table == QLatin1String("project") && column == QLatin1String("institution_name")) {
        project_institution_name_changed = true;
      }
      return true;
    });
    for (const auto& [rowid, change] : changes) {
      // Table and column names cannot be bound as SQL parameters, so they are quoted into the
      // statement; the text and the rowid are bound.
      Statement update =
          connection.prepare("UPDATE " + quoted(table.table) + " SET " + quoted(change.first) + " = ?1 WHERE rowid = ?2");
      update.bind(1, change.second);
      update.bind(2, rowid);
      update.step();
    }
  }
  for (const qint64 rowid : rules_left_out) {
    for (const char* targets : RULE_TARGET_TABLES) {
      // Targets go before the rule itself: the subquery finds the rule's id through its row, which
      // must still exist, and no target is left pointing at a deleted rule.
      Statement remove = connection.prepare(std::string("DELETE FROM ") + targets +
                                            " WHERE rule_id = (SELECT id FROM timetable_rules WHERE rowid = ?1)");
      remove.bind(1, rowid);
      remove.step();
    }
    Statement remove = connection.prepare("DELETE FROM timetable_rules WHERE rowid = ?1");
    remove.bind(1, rowid);
    remove.step();
  }
  // The institution's name stands in the project too, and the two must agree: the replaced
  // text goes into both.
  if (institution_name_changed) {
    connection.execute(
        "UPDATE project SET institution_name = (SELECT name FROM institutions WHERE project_id = project.id)");
  } else if (project_institution_name_changed) {
    connection.execute(
        "UPDATE institutions SET name = (SELECT institution_name FROM project WHERE id = institutions.project_id)");
  }
  transaction.commit();
}

}  // namespace zorvek
