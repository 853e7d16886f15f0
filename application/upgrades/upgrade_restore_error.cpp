/*
 * Combines the failure of an upgrade step and the failure of its restore into one exception whose
 * type carries the step number. throw_restore_error picks a function from a compile-time table,
 * that function throws SchemaRestoreError for its step, and the base constructor composes the
 * message. Up to step 20 the message needs the kind and text of both failures, which error_kind
 * and error_message get by rethrowing the stored exceptions.
 */
#include "application/upgrades/upgrade_restore_error.h"

#include "persistence/sqlite/database_error.h"

#include <array>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace zorvek {

namespace {

// Steps up to 20 name both failures in the message; steps 21 to 27 have fixed texts and
// keep the failures in the fields.
QString restore_message(int step, const std::exception_ptr& migration_error,
                        const std::exception_ptr& restore_error) {
  if (step >= 25) {
    return QStringLiteral("A schema-%1 frissítés és a biztonsági visszaállítás is meghiúsult.").arg(step);
  }
  const QString failed =
      QStringLiteral("A schema-%1 frissítés meghiúsult, és a biztonsági másolat visszaállítása is hibázott")
          .arg(step);
  // Steps 21 to 24 end the shared sentence here, so from step 21 on neither failure is rethrown
  // for the message.
  if (step >= 21) {
    return failed + QLatin1Char('.');
  }
  // One arg call with all five strings replaces the markers in a single pass, so a "%1" inside an
  // error text is left as it is.
  return QStringLiteral("%1 (%2: %3; %4: %5).")
      .arg(failed, upgrades::error_kind(migration_error), upgrades::error_message(migration_error),
           upgrades::error_kind(restore_error), upgrades::error_message(restore_error));
}

}  // namespace

// The base class is initialised before the members, so the message is built from both pointers
// before they are moved from.
UpgradeRestoreError::UpgradeRestoreError(int step, std::exception_ptr migration_error,
                                         std::exception_ptr restore_error)
    : PersistenceError(restore_message(step, migration_error, restore_error), restore_error),
      step_(step),
      migration_error_(std::move(migration_error)),
      restore_error_(std::move(restore_error)) {}

namespace upgrades {

// Handlers are tried in order, so a derived type must stand before its base: UpgradeRestoreError
// after PersistenceError would be reported as the latter. The pointer must not be null, because
// rethrow_exception requires an exception to throw.
QString error_kind(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const UpgradeRestoreError& error) {
    // A failure of step 12 gives "Schema12RestoreError", the same as the alias in the header.
    return QStringLiteral("Schema%1RestoreError").arg(error.step());
  } catch (const UnsupportedSchemaError&) {
    return QStringLiteral("UnsupportedSchemaError");
  } catch (const MigrationRequiredError&) {
    return QStringLiteral("MigrationRequiredError");
  } catch (const InvalidProjectFileError&) {
    return QStringLiteral("InvalidProjectFileError");
  } catch (const PersistenceError&) {
    return QStringLiteral("PersistenceError");
  } catch (const ReferentialIntegrityError&) {
    return QStringLiteral("ReferentialIntegrityError");
  } catch (const ValidationError&) {
    return QStringLiteral("ValidationError");
  } catch (const ZorvekError&) {
    return QStringLiteral("ZorvekError");
  } catch (const IntegrityError&) {
    return QStringLiteral("IntegrityError");
  } catch (const DatabaseError&) {
    return QStringLiteral("DatabaseError");
  } catch (const std::filesystem::filesystem_error&) {
    return QStringLiteral("FileSystemError");
  } catch (const std::invalid_argument&) {
    return QStringLiteral("InvalidArgument");
  } catch (...) {
    return QStringLiteral("Error");
  }
}

QString error_message(const std::exception_ptr& failure) {
  try {
    // ZorvekError comes first because its message is already a QString; the what() of other
    // standard exceptions is read as UTF-8, and anything else gets a fixed text. Here too the
    // pointer must not be null.
    std::rethrow_exception(failure);
  } catch (const ZorvekError& error) {
    return error.message();
  } catch (const std::exception& error) {
    return QString::fromUtf8(error.what());
  } catch (...) {
    return QStringLiteral("ismeretlen hiba");
  }
}

namespace {

template <int N>
[[noreturn]] void throw_step_restore_error(std::exception_ptr migration_error, std::exception_ptr restore_error) {
  throw SchemaRestoreError<N>(std::move(migration_error), std::move(restore_error));
}

using Thrower = void (*)(std::exception_ptr, std::exception_ptr);

template <std::size_t... Offsets>
constexpr std::array<Thrower, sizeof...(Offsets)> throwers(std::index_sequence<Offsets...>) {
  // Offset 0 becomes step 2 and offset 25 becomes step 27, so an entry's index is its step minus
  // 2.
  return {&throw_step_restore_error<static_cast<int>(Offsets) + 2>...};
}

// The size 26 covers steps 2 to 27 and has to change together with the bounds in
// throw_restore_error.
constexpr auto THROWERS = throwers(std::make_index_sequence<26>());

}  // namespace

void throw_restore_error(int step, std::exception_ptr migration_error, std::exception_ptr restore_error) {
  // Checked before the table is indexed, since step 1 would give -1, which the cast turns into a
  // huge index.
  if (step < 2 || step > 27) {
    throw std::logic_error("restore error of an unknown upgrade step");
  }
  THROWERS[static_cast<std::size_t>(step - 2)](std::move(migration_error), std::move(restore_error));
  // The Thrower type does not say that its functions never return, so this throw keeps the
  // [[noreturn]] promise visible to the compiler.
  throw std::logic_error("restore error thrower returned");
}

}  // namespace upgrades
}  // namespace zorvek
