#pragma once

#include "application/upgrades/upgrade_context.h"
#include "application/upgrades/upgrade_sql.h"

#include <QString>

#include <memory>
#include <optional>

// The frame of the upgrade steps 9 to 17: exactly one schema step per call, behind an online
// backup. A failure inside the transaction only rolls back; a failure of the checks after
// the commit puts the backup back.
namespace zorvek::upgrades {

struct SingleStepOutcome {
  bool migrated = false;
  std::optional<QString> backup_path{};
  CountMap count_deltas{};
};

// What one step guards beyond the frame. A fresh object serves one call.
class SingleStepPlan {
 public:
  explicit SingleStepPlan(UpgradeContext context) : context_(context) {}
  virtual ~SingleStepPlan() = default;
  SingleStepPlan(const SingleStepPlan&) = delete;
  SingleStepPlan& operator=(const SingleStepPlan&) = delete;

  virtual int step() const = 0;
  virtual void apply(Connection& connection) = 0;
  // Reads what the step compares later; the counts of all tables are read by the frame.
  virtual void read_baseline(const QString& path) = 0;
  // Whether the backup is made in the full form: a copy failure becomes the step's
  // PersistenceError and the backup is validated again after it has taken its name.
  virtual bool full_backup_form() const { return true; }
  // The count check inside the transaction; returns the difference map of the result.
  virtual CountMap check_counts(Connection& connection, const CountMap& baseline);
  // The step's checks inside the transaction after the count check.
  virtual void check_inside(Connection& connection) = 0;
  // Whether those checks include the integrity and foreign-key checks of the whole file.
  virtual bool checks_whole_file_inside() const { return true; }
  // The step's checks after the commit, once the file passed the validation as version N.
  virtual void check_after(const QString& path) = 0;

 protected:
  const UpgradeContext& context() const { return context_; }

 private:
  UpgradeContext context_;
};

SingleStepOutcome migrate_single_step(int step, const UpgradeContext& context, const QString& path);

std::unique_ptr<SingleStepPlan> make_single_step_plan(int step, const UpgradeContext& context);

}  // namespace zorvek::upgrades
