#pragma once

#include "application/upgrades/upgrade_context.h"
#include "application/upgrades/upgrade_sql.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The frame shared by the upgrade steps 2 to 8. A file of version 1 to 7 given to any of
// them is upgraded step by step until it reaches version 8: each member validates the file,
// writes a verified backup, performs its step in one transaction with its checks, commits and
// then hands the file to the next member; once the rest of the chain has returned it checks
// the result again, and restores its own backup when anything after its commit failed.
namespace zorvek::upgrades {

// What one call of the chain reports, before each member turns it into its own record.
struct ChainOutcome {
  bool migrated = false;
  std::optional<QString> backup_path{};
  CountMap count_deltas{};
  int teaching_periods_created = 0;
};

// One member's own step. A fresh object serves one call, so the baseline it reads lives
// in it only for that call.
class ChainMember {
 public:
  explicit ChainMember(UpgradeContext context) : context_(context) {}
  virtual ~ChainMember() = default;
  ChainMember(const ChainMember&) = delete;
  ChainMember& operator=(const ChainMember&) = delete;

  virtual int step() const = 0;
  // Validates a file as the member's source version: the project file before the step, the
  // backup and its temporary copy, the restore's temporary copy and the restored file.
  virtual void validate_source(const QString& path) const = 0;
  // The first validation of the project file; a member that needs data of the file for its
  // step reads it here.
  virtual void validate_project(const QString& path) { validate_source(path); }
  // Whether the baseline is read before the backup is written (else right after it).
  virtual bool baseline_before_backup() const { return true; }
  virtual void read_baseline(const QString& path) = 0;
  virtual QString backup_failure_message() const = 0;
  // Whether a temporary backup copy that failed its validation is left for the next attempt
  // to remove (else it is removed at once).
  virtual bool keeps_failed_backup_copy() const { return true; }
  // Connection settings of the step, made before its transaction begins.
  virtual void prepare_connection(Connection&) const {}
  virtual void apply(Connection& connection) = 0;
  // The checks inside the transaction, before the new version is set.
  virtual void check_in_transaction(Connection& connection) = 0;
  // The checks after the commit; `chain` hands the file on to the next member, at the point
  // of the checks where this member runs it.
  virtual void verify_after_commit(const QString& path, const std::function<void()>& chain) = 0;
  // Whether a failure after the commit restores the backup.
  virtual bool restores_after(const QString&) const { return true; }
  // Whether a restore that may not rename over the project file copies into it in place.
  virtual bool restores_in_place_when_refused() const { return false; }
  // The member's own figures after a successful step (migrated and backup are set by the frame).
  virtual ChainOutcome outcome() const = 0;

 protected:
  const UpgradeContext& context() const { return context_; }

 private:
  UpgradeContext context_;
};

// Runs the chain as the member of `step` (2 to 8) does for a file of any version: the gate,
// the hand-off to a later member, or the member's own step followed by the rest of the chain.
ChainOutcome migrate_chain_member(int step, const UpgradeContext& context, const QString& path);

// The members, by step (defined with their checks).
std::unique_ptr<ChainMember> make_chain_member(int step, const UpgradeContext& context);

}  // namespace zorvek::upgrades
