#pragma once

#include "application/upgrades/upgrade_context.h"
#include "application/upgrades/upgrade_sql.h"

#include <QString>

// The checks with which both frames of upgrade steps prove that a step left alone what it
// must not touch.
namespace zorvek::upgrades {

// A check that fails inside the step's transaction: an IntegrityError, so that the frame only
// rolls back and keeps the file as it was.
[[noreturn]] void fail_inside(const QString& message);

// Fails inside with `message` unless PRAGMA integrity_check gives "ok".
void check_integrity(Connection& connection, const QString& message);

// The counts of every table of the file, read on a read-only connection of their own.
CountMap user_table_counts(const UpgradeContext& context, const QString& path);

// The tables of `baseline` counted anew: after minus before, in the baseline's order.
CountMap recount_differences(Connection& connection, const CountMap& baseline);

// Fails inside with `message_prefix` followed by the whole difference map unless every table
// of `baseline` counts as before; returns the differences, all zero.
CountMap check_counts_unchanged(Connection& connection, const CountMap& baseline,
                                const QString& message_prefix);

// Loads the committed file once per content; the reader of older schemas validates the
// aggregate it returns.
void load_and_validate(const UpgradeContext& context, const QString& path);

}  // namespace zorvek::upgrades
