/*
 * Turns version text into three digit strings and orders them without converting to integers, so a
 * long component cannot overflow. Both sides of an update check go through the same parser unless
 * they arrive already parsed, and malformed text throws before anything is compared.
 */
#include "application/updates/semantic_version.h"

#include "application/updates/manifest_validation_error.h"
#include "application/updates/signed_json.h"
#include "domain/text_rules.h"

#include <QStringList>

namespace zorvek {

namespace {

std::strong_ordering compare_component(const QString& a, const QString& b) {
  // Without leading zeros the longer number is the larger one: 10 beats 9 by size, although as
  // text "10" sorts before "9".
  if (a.size() != b.size()) return a.size() <=> b.size();
  const int order = QString::compare(a, b);
  return order <=> 0;
}

bool is_plain_number(const QString& part) {
  if (part.isEmpty()) return false;
  for (const QChar c : part) {
    if (c < u'0' || c > u'9') return false;
  }
  // A single 0 passes but 01 does not; a leading zero would break the size comparison and give one
  // number two spellings.
  return part.size() == 1 || part.at(0) != u'0';
}

SemanticVersion as_version(const VersionArgument& argument) {
  if (const auto* version = std::get_if<SemanticVersion>(&argument)) return *version;
  return parse_semantic_version(std::get<QString>(argument));
}

}  // namespace

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion& other) const {
  if (const auto order = compare_component(major, other.major); order != 0) return order;
  if (const auto order = compare_component(minor, other.minor); order != 0) return order;
  return compare_component(patch, other.patch);
}

SemanticVersion parse_semantic_version(const QString& text) {
  if (character_count(text) > MAX_VERSION_CHARS) throw ManifestValidationError(QStringLiteral("A verzió túl hosszú."));
  const QStringList parts = text.split(u'.');
  if (parts.size() != 3 || !is_plain_number(parts[0]) || !is_plain_number(parts[1]) || !is_plain_number(parts[2])) {
    throw ManifestValidationError(QStringLiteral("A verzió csak MAJOR.MINOR.PATCH formátumú lehet."));
  }
  return SemanticVersion{.major = parts[0], .minor = parts[1], .patch = parts[2]};
}

bool is_update_available(const VersionArgument& current_version, const VersionArgument& available_version) {
  return as_version(available_version) > as_version(current_version);
}

}  // namespace zorvek
