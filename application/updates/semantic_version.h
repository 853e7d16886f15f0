#pragma once

#include <QString>

#include <compare>
#include <variant>

namespace zorvek {

// MAJOR.MINOR.PATCH with components of any size: each is kept as its decimal digits without
// leading zeros, so comparing by digit count and then digit by digit is the numeric order.
struct SemanticVersion {
  QString major;
  QString minor;
  QString patch;

  QString text() const { return major + u'.' + minor + u'.' + patch; }
  bool operator==(const SemanticVersion&) const = default;
  std::strong_ordering operator<=>(const SemanticVersion& other) const;
};

inline constexpr int MAX_VERSION_CHARS = 64;

// Raises ManifestValidationError for anything but plain MAJOR.MINOR.PATCH of at most 64 characters.
SemanticVersion parse_semantic_version(const QString& text);

using VersionArgument = std::variant<QString, SemanticVersion>;

// True exactly when the available version is newer than the current one.
bool is_update_available(const VersionArgument& current_version, const VersionArgument& available_version);

}  // namespace zorvek
