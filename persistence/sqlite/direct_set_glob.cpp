#include "persistence/sqlite/direct_set_glob.h"

#include "persistence/sqlite/database_error.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace zorvek {

namespace {

// The patterns answered directly, each with the only bytes that it lets X hold.
struct SetPattern {
  const char* pattern;
  bool (*allowed)(unsigned char byte);
};

bool is_lower_hex_digit(unsigned char byte) { return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f'); }
bool is_decimal_digit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

constexpr SetPattern SET_PATTERNS[] = {{"*[^0-9a-f]*", &is_lower_hex_digit}, {"*[^0-9]*", &is_decimal_digit}};

// SQLite's own GLOB, on a private connection that keeps the built-in function.
void builtin_glob(sqlite3_context* context, sqlite3_value* pattern, sqlite3_value* text) {
  thread_local const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> plain = [] {
    sqlite3* handle = nullptr;
    sqlite3_open_v2(":memory:", &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    return std::unique_ptr<sqlite3, decltype(&sqlite3_close)>(handle, &sqlite3_close);
  }();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(plain.get(), "SELECT ?2 GLOB ?1", -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_result_error(context, sqlite3_errmsg(plain.get()), -1);
    return;
  }
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> owned(statement, &sqlite3_finalize);
  sqlite3_bind_value(statement, 1, pattern);
  sqlite3_bind_value(statement, 2, text);
  if (sqlite3_step(statement) == SQLITE_ROW) {
    sqlite3_result_value(context, sqlite3_column_value(statement, 0));
  } else {
    sqlite3_result_error(context, sqlite3_errmsg(plain.get()), -1);
  }
}

// glob(pattern, X), as SQLite calls it for "X GLOB pattern".
void set_glob(sqlite3_context* context, int, sqlite3_value** values) {
  const auto* pattern = sqlite3_value_text(values[0]);
  for (const SetPattern& known : SET_PATTERNS) {
    if (pattern == nullptr || std::strcmp(reinterpret_cast<const char*>(pattern), known.pattern) != 0) continue;
    // As SQLite's GLOB: NULL for a NULL text, and the text ends at its first zero byte. Every
    // byte of a character beyond ASCII lies outside the set, as the character does.
    const auto* text = sqlite3_value_text(values[1]);
    if (text == nullptr) return;
    bool outside = false;
    for (const unsigned char* byte = text; *byte != 0 && !outside; ++byte) outside = !known.allowed(*byte);
    sqlite3_result_int(context, outside ? 1 : 0);
    return;
  }
  builtin_glob(context, values[0], values[1]);
}

}  // namespace

void use_direct_set_glob(Connection& connection) {
  const int result = sqlite3_create_function_v2(connection.handle(), "glob", 2,
                                                SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                                &set_glob, nullptr, nullptr, nullptr);
  if (result != SQLITE_OK) {
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(connection.handle())), result);
  }
}

}  // namespace zorvek
