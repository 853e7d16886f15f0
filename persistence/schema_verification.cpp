/*
 * Compares a file's schema with the built-in reference, and runs the reference's CHECK expressions
 * as queries over the file's rows. Both checks share one lazily built object, which holds the
 * reference and the queries made by scanning its table definitions. The queries use the table and
 * column names of the reference, which is why the schema comparison has to come first. A mismatch
 * leaves as InvalidProjectFileError with the technical detail in its cause.
 */
#include "persistence/schema_verification.h"

#include "domain/errors.h"
#include "persistence/schema_reference.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zorvek {

namespace {

// Index just past a quoted string or identifier that opens at `open`; a doubled closing
// quote inside stands for itself.
std::size_t past_quoted(std::string_view sql, std::size_t open) {
  const char close = sql[open] == '[' ? ']' : sql[open];
  std::size_t at = open + 1;
  while (at < sql.size()) {
    if (sql[at] == close) {
      // In 'it''s' the two middle quotes are skipped as a pair and the scan goes on to the last
      // one. A closing bracket has no doubled form, so the first one ends the name.
      if (close != ']' && at + 1 < sql.size() && sql[at + 1] == close) {
        at += 2;
        continue;
      }
      return at + 1;
    }
    ++at;
  }
  // Unterminated text runs to the end of the definition, which also ends the callers' loops.
  return sql.size();
}

// Index just past the comment, quoted text or single character at `at`.
std::size_t past_token_start(std::string_view sql, std::size_t at) {
  const char c = sql[at];
  if (c == '\'' || c == '"' || c == '`' || c == '[') {
    return past_quoted(sql, at);
  }
  if (c == '-' && at + 1 < sql.size() && sql[at + 1] == '-') {
    const std::size_t end = sql.find('\n', at);
    return end == std::string_view::npos ? sql.size() : end + 1;
  }
  if (c == '/' && at + 1 < sql.size() && sql[at + 1] == '*') {
    const std::size_t end = sql.find("*/", at + 2);
    return end == std::string_view::npos ? sql.size() : end + 2;
  }
  return at + 1;
}

bool is_word_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The expressions of the CHECK clauses of a table definition, as written.
std::vector<std::string> check_expressions(std::string_view sql) {
  std::vector<std::string> expressions;
  std::size_t at = 0;
  while (at < sql.size()) {
    if (!is_word_character(sql[at])) {
      at = past_token_start(sql, at);
      continue;
    }
    // Words are taken whole, so CHECK inside a longer name such as check_date does not count as
    // the keyword.
    std::size_t end = at;
    while (end < sql.size() && is_word_character(sql[end])) {
      ++end;
    }
    std::string word(sql.substr(at, end - at));
    for (char& c : word) {
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    at = end;
    if (word != "CHECK") {
      continue;
    }
    // Only white space may stand between the keyword and its parenthesis; anything else there ends
    // in the exception below.
    while (at < sql.size() && std::isspace(static_cast<unsigned char>(sql[at])) != 0) {
      ++at;
    }
    if (at >= sql.size() || sql[at] != '(') {
      throw std::logic_error("a CHECK of the current schema without its expression");
    }
    const std::size_t open = at;
    int depth = 0;
    // Finds the matching parenthesis. For "(length(a) > 0)" the depth goes 1, 2, 1, 0 and the
    // expression is "length(a) > 0". Quoted text and comments are skipped as units, so a
    // parenthesis inside them does not change the depth.
    while (at < sql.size()) {
      if (sql[at] == '(') {
        ++depth;
      } else if (sql[at] == ')' && --depth == 0) {
        break;
      }
      at = past_token_start(sql, at);
    }
    expressions.emplace_back(sql.substr(open + 1, at - open - 1));
    ++at;
  }
  return expressions;
}

struct TableChecks {
  std::string table;
  std::string query;  // yields a row when a stored row breaks one of the checks
};

// The reference is a static object of current_schema_reference(), so the pointer stays valid for
// as long as the program runs.
struct CanonicalSchema {
  const SchemaReference* reference = nullptr;
  std::vector<TableChecks> checks;
};

// Built on the first call and then shared; the language makes that first call thread-safe. If
// building throws, nothing is kept and the next call tries again.
const CanonicalSchema& canonical_schema() {
  static const CanonicalSchema schema = [] {
    CanonicalSchema built{.reference = &current_schema_reference(), .checks = {}};
    for (const SchemaObject& object : built.reference->objects) {
      if (object.type != "table" || !object.sql) {
        continue;
      }
      const std::vector<std::string> expressions = check_expressions(object.sql->toStdString());
      if (expressions.empty()) {
        continue;
      }
      // A CHECK fails only when its expression is false; true and null pass, so NOT finds
      // exactly the breaking rows.
      std::string condition;
      // Checks "a > 0" and "b < 5" become NOT (a > 0) OR NOT (b < 5). The parentheses keep an OR
      // inside an expression under its own NOT.
      for (const std::string& expression : expressions) {
        condition += (condition.empty() ? "NOT (" : " OR NOT (") + expression + ")";
      }
      const std::string table = object.name.toStdString();
      built.checks.push_back({table, "SELECT 1 FROM \"" + table + "\" WHERE " + condition + " LIMIT 1"});
    }
    return built;
  }();
  return schema;
}

[[noreturn]] void refuse(const char* message, const std::string& detail) {
  throw InvalidProjectFileError(QString::fromUtf8(message),
                                std::make_exception_ptr(std::runtime_error(detail)));
}

}  // namespace

void verify_current_schema(Connection& connection) {
  const char* const differs = "A projektfájl sérült vagy nem ZORVEK Ridevuz formátumú.";
  const SchemaReference& expected = *canonical_schema().reference;
  const SchemaReference file = read_schema_reference(connection);
  // The encoding is not among the schema objects, so it needs its own comparison.
  if (file.encoding != expected.encoding) {
    refuse(differs, "the file's text encoding is not " + expected.encoding.toStdString());
  }
  const std::vector<SchemaObject>& found = file.objects;
  if (found == expected.objects) {
    return;
  }
  // Name the first object that is missing, differs or should not be there, for the log.
  const auto describe = [](const SchemaObject& object) {
    return object.type.toStdString() + " " + object.name.toStdString();
  };
  // Objects are paired by type and name alone, so a changed definition is reported as differing
  // and not as missing.
  const auto find = [](const std::vector<SchemaObject>& objects, const SchemaObject& wanted) {
    return std::find_if(objects.begin(), objects.end(), [&](const SchemaObject& object) {
      return object.type == wanted.type && object.name == wanted.name;
    });
  };
  for (const SchemaObject& object : expected.objects) {
    const auto match = find(found, object);
    if (match == found.end()) refuse(differs, "the file lacks the " + describe(object));
    if (!(*match == object)) refuse(differs, "the file's " + describe(object) + " differs");
  }
  for (const SchemaObject& object : found) {
    if (find(expected.objects, object) == expected.objects.end()) {
      refuse(differs, "the file has an unknown " + describe(object));
    }
  }
  // Reached when the lists are unequal although the loops found nothing to name. Returning here
  // would accept a schema that failed the comparison.
  refuse(differs, "the file's schema objects differ in order");
}

void verify_check_constraints(Connection& connection) {
  for (const TableChecks& checks : canonical_schema().checks) {
    Statement statement = connection.prepare(checks.query);
    // No row means that the table passed, which includes an empty table. The first row found is
    // enough to refuse the file.
    if (statement.step()) {
      refuse("A projektfájl sérült.", "a row of " + checks.table + " breaks a CHECK constraint");
    }
  }
}

}  // namespace zorvek
