#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace zorvek {

// How codes are cut and made unique.
struct CodePolicy {
  int max_length = 40;             // in characters
  QString collision_separator{};  // between a code and its numeric suffix; letters and digits only
  friend bool operator==(const CodePolicy&, const CodePolicy&) = default;
};
// Refuses (std::logic_error) a length below 1, "max_length must be positive", and a
// separator with another character than a letter or digit, "collision_separator must be alphanumeric".
CodePolicy code_policy(int max_length = 40, const QString& collision_separator = {});

struct CodeSuggestion {
  QString code{};
  QString base_code{};
  int collision_index = 1;  // 1 when the base code was free, else the number appended
  friend bool operator==(const CodeSuggestion&, const CodeSuggestion&) = default;
};

// A short code for a new class, group, subject, room (any other kind counts as a teacher)
// from its display name, unique against the reserved codes compared case-folded. Never fails
// and never gives an empty code; the same inputs always give the same code.
CodeSuggestion suggest_code(const QString& entity_kind, const QString& display_name, const QStringList& reserved_codes = {},
                            const CodePolicy& policy = CodePolicy{});
// The same with the reserved codes already case-folded, for callers that reserve as they go.
CodeSuggestion suggest_code_folded(const QString& entity_kind, const QString& display_name,
                                   const QSet<QString>& folded_reserved, const CodePolicy& policy = CodePolicy{});

// A code that the reviewer typed, trimmed; refuses (ValidationError) an empty one and one
// longer than the policy allows, with the text the reviewer reads.
QString validate_code_override(const QString& value, const CodePolicy& policy = CodePolicy{});

}  // namespace zorvek
