#pragma once

#include "persistence/sqlite/connection.h"

#include <array>
#include <string>
#include <string_view>

// The rule table and its six target tables. The accepted rule types grow with the rule
// catalogue steps; SQLite cannot change a CHECK in place, so those steps rebuild the tables.
namespace zorvek::migrations {

struct RuleTargetTable {
  std::string_view table;
  std::string_view target_table;
};

// In the order in which the steps rebuild them.
inline constexpr std::array<RuleTargetTable, 6> RULE_TARGET_TABLES = {{
    {"rule_teachers", "teachers"},
    {"rule_classes", "classes"},
    {"rule_groups", "groups"},
    {"rule_subjects", "subjects"},
    {"rule_rooms", "rooms"},
    {"rule_schedule_profiles", "schedule_profiles"},
}};

// CREATE TABLE timetable_rules, accepting the rule types known after schema step `version`.
std::string create_timetable_rules_sql(int version);
std::string create_rule_target_table_sql(const RuleTargetTable& table);

// Rebuilds the rule table and its target tables with the types known after step `version`,
// keeping every rule and target row, and sets the schema name.
void rebuild_rule_tables(Connection& connection, int version);

}  // namespace zorvek::migrations
