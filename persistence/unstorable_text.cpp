#include "persistence/unstorable_text.h"

#include "domain/hungarian_article.h"
#include "domain/text_rules.h"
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

bool is_noncharacter(char32_t code_point) {
  return (code_point >= 0xFDD0 && code_point <= 0xFDEF) || (code_point & 0xFFFE) == 0xFFFE;
}

bool holds_noncharacter(const QString& text) {
  for (const char32_t code_point : text.toUcs4()) {
    if (is_noncharacter(code_point)) return true;
  }
  return false;
}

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
  const std::optional<QString> text = strict_utf8(bytes);
  return !text || holds_noncharacter(*text);
}

// The text of such bytes with each bad sequence, NUL character and noncharacter replaced by
// U+FFFD.
QString with_unstorable_replaced(QByteArrayView bytes) {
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

QString trimmed_blanks(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first) == u' ') ++first;
  while (last > first && text.at(last - 1) == u' ') --last;
  return text.mid(first, last - first);
}

bool is_too_long(const QString& text, const std::optional<int>& limit) {
  return limit && character_count(trimmed_blanks(text)) > *limit;
}

// The first `limit` characters of the text, blanks at its ends left out.
QString cut_to(const QString& text, int limit) {
  const std::u32string characters = trimmed_blanks(text).toStdU32String();
  return trimmed_blanks(QString::fromStdU32String(characters.substr(0, static_cast<std::size_t>(limit))));
}

// A record's name as the message quotes it: a few dozen characters, however long it is.
QString quoted_briefly(const QString& text) {
  constexpr std::size_t QUOTED = 40;
  const std::u32string characters = with_noncharacters_replaced(text).toStdU32String();
  if (characters.size() <= QUOTED) return QString::fromStdU32String(characters);
  return QString::fromStdU32String(characters.substr(0, QUOTED)) + QStringLiteral("…");
}

// An identifier of the verified schema, quoted for SQL all the same.
std::string quoted(const QString& identifier) {
  QString escaped = identifier;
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
  if (table.table == QLatin1String("lesson_cards")) {
    return "coalesce((SELECT name FROM classes WHERE id = t.class_id), '') || ' · ' || "
           "coalesce((SELECT name FROM subjects WHERE id = t.subject_id), '') || ' · ' || "
           "coalesce((SELECT name FROM teachers WHERE id = t.teacher_id), '')";
  }
  return table.label_column.isEmpty() ? std::string("NULL") : "t." + quoted(table.label_column);
}

std::vector<TextColumns> text_columns(Connection& connection) {
  std::vector<TextColumns> tables;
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
      if (info.text_at(2).compare(QStringLiteral("TEXT"), Qt::CaseInsensitive) == 0) table.columns << column;
    }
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
  std::string sql = "SELECT t.rowid, " + label_expression(table);
  for (const QString& column : table.columns) sql += ", t." + quoted(column);
  sql += " FROM " + quoted(table.table) + " AS t ORDER BY t.rowid";
  Statement rows = connection.prepare(sql);
  while (rows.step()) {
    const QString label = rows.text_at(1);
    for (int index = 0; index < table.columns.size(); ++index) {
      if (rows.column_type(index + 2) != SQLITE_TEXT) continue;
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
      {"config_json", "beállítások"}, {"school_year", "tanév"},  {"grade_label", "évfolyam"}};
  for (const auto& [file_name, shown] : names) {
    if (column == QLatin1String(file_name)) return QString::fromUtf8(shown);
  }
  return column;
}

QString unstorable_text_message(const UnstorableText& where) {
  const QString record = QStringLiteral("„%1”").arg(quoted_briefly(where.record));
  if (where.limit) {
    return QStringLiteral(
               "A projektfájl egyik szövege hosszabb, mint amit a mezője megenged: %1 %2 %3 „%4” mezője legfeljebb "
               "%5 karakter lehet. A fájl többi része ép: megnyithatod úgy, hogy a ZORVEK a túl hosszú szöveget "
               "ennyi karakterre rövidíti; a fájl csak akkor változik, ha utána mented.")
        .arg(hungarian_article(record), record, entity_name(where.table), field_name(where.column))
        .arg(*where.limit);
  }
  return QStringLiteral(
             "A projektfájl egyik szövege nem menthető karaktert tartalmaz: %1 %2 %3 „%4” mezője. A fájl többi része "
             "ép: megnyithatod úgy, hogy a ZORVEK ezeket a karaktereket helyettesítő jelre (�) cseréli; a fájl csak "
             "akkor változik, ha utána mented.")
      .arg(hungarian_article(record), record, entity_name(where.table), field_name(where.column));
}

}  // namespace

UnstorableTextError::UnstorableTextError(UnstorableText where)
    : InvalidProjectFileError(unstorable_text_message(where)), where_(std::move(where)) {}

std::optional<UnstorableText> find_unstorable_text(Connection& connection) {
  std::optional<UnstorableText> found;
  for (const TextColumns& table : text_columns(connection)) {
    each_text(connection, table, [&](qint64 rowid, const QString& column, QByteArrayView bytes, const QString& label) {
      const std::optional<int> limit = text_limit(table.table, column);
      const bool unstorable = is_unstorable(bytes);
      if (!unstorable && !(limit && is_too_long(QString::fromUtf8(bytes), limit))) return true;
      found = UnstorableText{.table = table.table,
                             .column = column,
                             .record = label.isEmpty() ? QString::number(rowid) : label,
                             .limit = unstorable ? std::nullopt : limit};
      return false;
    });
    if (found) return found;
  }
  return std::nullopt;
}

void replace_unstorable_text(Connection& connection) {
  Transaction transaction(connection, Transaction::Mode::Immediate);
  for (const TextColumns& table : text_columns(connection)) {
    std::vector<std::pair<qint64, std::pair<QString, QString>>> changes;
    each_text(connection, table, [&](qint64 rowid, const QString& column, QByteArrayView bytes, const QString&) {
      const bool unstorable = is_unstorable(bytes);
      QString text = unstorable ? with_unstorable_replaced(bytes) : QString::fromUtf8(bytes);
      const std::optional<int> limit = text_limit(table.table, column);
      const bool too_long = is_too_long(text, limit);
      if (too_long) text = cut_to(text, *limit);
      if (unstorable || too_long) changes.push_back({rowid, {column, text}});
      return true;
    });
    for (const auto& [rowid, change] : changes) {
      Statement update =
          connection.prepare("UPDATE " + quoted(table.table) + " SET " + quoted(change.first) + " = ?1 WHERE rowid = ?2");
      update.bind(1, change.second);
      update.bind(2, rowid);
      update.step();
    }
  }
  transaction.commit();
}

}  // namespace zorvek
