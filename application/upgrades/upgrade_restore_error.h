#pragma once

#include "domain/errors.h"

#include <QString>

#include <exception>

namespace zorvek {

// An upgrade step failed and putting its backup back failed too. It keeps both failures, so
// that neither the reason of the upgrade's failure nor that of the restore is lost; the
// restore's failure is its cause. The project file may be left at the step's new version,
// with the backup of the previous one beside it.
class UpgradeRestoreError : public PersistenceError {
 public:
  UpgradeRestoreError(int step, std::exception_ptr migration_error, std::exception_ptr restore_error);

  int step() const noexcept { return step_; }
  std::exception_ptr migration_error() const noexcept { return migration_error_; }
  std::exception_ptr restore_error() const noexcept { return restore_error_; }

 private:
  int step_;
  std::exception_ptr migration_error_;
  std::exception_ptr restore_error_;
};

// The restore error of one step (Schema24RestoreError and so on), so that a caller can tell
// the steps apart by type.
template <int N>
class SchemaRestoreError final : public UpgradeRestoreError {
 public:
  SchemaRestoreError(std::exception_ptr migration_error, std::exception_ptr restore_error)
      : UpgradeRestoreError(N, migration_error, restore_error) {}
};

using Schema2RestoreError = SchemaRestoreError<2>;
using Schema3RestoreError = SchemaRestoreError<3>;
using Schema4RestoreError = SchemaRestoreError<4>;
using Schema5RestoreError = SchemaRestoreError<5>;
using Schema6RestoreError = SchemaRestoreError<6>;
using Schema7RestoreError = SchemaRestoreError<7>;
using Schema8RestoreError = SchemaRestoreError<8>;
using Schema9RestoreError = SchemaRestoreError<9>;
using Schema10RestoreError = SchemaRestoreError<10>;
using Schema11RestoreError = SchemaRestoreError<11>;
using Schema12RestoreError = SchemaRestoreError<12>;
using Schema13RestoreError = SchemaRestoreError<13>;
using Schema14RestoreError = SchemaRestoreError<14>;
using Schema15RestoreError = SchemaRestoreError<15>;
using Schema16RestoreError = SchemaRestoreError<16>;
using Schema17RestoreError = SchemaRestoreError<17>;
using Schema18RestoreError = SchemaRestoreError<18>;
using Schema19RestoreError = SchemaRestoreError<19>;
using Schema20RestoreError = SchemaRestoreError<20>;
using Schema21RestoreError = SchemaRestoreError<21>;
using Schema22RestoreError = SchemaRestoreError<22>;
using Schema23RestoreError = SchemaRestoreError<23>;
using Schema24RestoreError = SchemaRestoreError<24>;
using Schema25RestoreError = SchemaRestoreError<25>;
using Schema26RestoreError = SchemaRestoreError<26>;
using Schema27RestoreError = SchemaRestoreError<27>;

namespace upgrades {

// The short type name of a failure for messages ("InvalidProjectFileError", "IntegrityError").
QString error_kind(const std::exception_ptr& failure);
// The failure's own message.
QString error_message(const std::exception_ptr& failure);

// Throws the restore error of `step` (2 to 27) built from both failures.
[[noreturn]] void throw_restore_error(int step, std::exception_ptr migration_error,
                                      std::exception_ptr restore_error);

}  // namespace upgrades
}  // namespace zorvek
