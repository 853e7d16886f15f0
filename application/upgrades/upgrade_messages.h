#pragma once

#include <QString>

namespace zorvek::upgrades {

// The refusal of step `step` for a file of a version it does not take, such as
// "Csak érvényes schema-9 ZORVEK projekt frissíthető schema 10-re.".
QString gate_refusal_message(int step);

}  // namespace zorvek::upgrades
