#pragma once

#include "errors/zorvek_error.h"

#include <QString>

namespace zorvek {

// Input or project content that breaks a domain rule.
class ValidationError : public ZorvekError {
 public:
  using ZorvekError::ZorvekError;
};

// An edit refused because of references: missing or inactive target, still in use, or
// contradicting rules.
class ReferentialIntegrityError : public ValidationError {
 public:
  using ValidationError::ValidationError;
};

// A failure of a project file.
class ProjectFileError : public ZorvekError {
 public:
  using ZorvekError::ZorvekError;
};

// The file is missing, unreadable, damaged, of another format, or an unusable snapshot.
class InvalidProjectFileError : public ProjectFileError {
 public:
  using ProjectFileError::ProjectFileError;
};

// A write, save, backup, restore or copy failed; the previous file stays as it was.
class PersistenceError : public ProjectFileError {
 public:
  using ProjectFileError::ProjectFileError;
};

// The file's schema is newer than this program understands.
class UnsupportedSchemaError : public ProjectFileError {
 public:
  explicit UnsupportedSchemaError(int version);
  int version() const noexcept { return version_; }

 private:
  int version_;
};

// The file uses an older schema and must be upgraded (after a backup) before opening.
class MigrationRequiredError : public ProjectFileError {
 public:
  explicit MigrationRequiredError(int version = 1);
  int version() const noexcept { return version_; }

 private:
  int version_;
};

}  // namespace zorvek
