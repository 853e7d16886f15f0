/*
 * Builds the key by which the records of a scope are ordered and defines how two keys compare. For
 * classes the name is split into a leading number and the rest, with the grade label as second
 * source; other scopes go by name, code and sort order. The builder puts each value into the field
 * whose turn in the comparison gives it its rank, so the two functions have to be changed
 * together.
 */
#include "sorting/scope_entity_sort.h"

#include "domain/folded_text.h"
#include "domain/text_rules.h"

#include <unicode/uchar.h>

#include <string_view>

namespace zorvek {
namespace {

// A class name or grade label read as: blanks, the grade digits, blanks, any of ". -_/",
// blanks, and the rest (the suffix, which may hold anything).
struct GradeMatch {
  DigitRunValue grade;
  QString rest;
};

bool is_blank(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0; }

// "9. / b" gives grade 9 and the rest "b"; a text that does not open with digits after its blanks
// gives nullopt.
std::optional<GradeMatch> match_grade(const QString& text) {
  const std::u32string chars = text.toStdU32String();
  const std::u32string_view view(chars);
  std::size_t at = 0;
  while (at < view.size() && is_blank(view[at])) ++at;
  const std::size_t digits_from = at;
  DigitRunValue grade = DigitRunValue::read(view, at);
  // Reading moves `at` past the digits it takes, so an unmoved `at` means that there is no grade.
  if (at == digits_from) return std::nullopt;
  while (at < view.size() && is_blank(view[at])) ++at;
  while (at < view.size() && std::u32string_view(U".-_/ ").find(view[at]) != std::u32string_view::npos) ++at;
  while (at < view.size() && is_blank(view[at])) ++at;
  const std::u32string_view rest = view.substr(at);
  return GradeMatch{std::move(grade),
                    QString::fromUcs4(rest.data(), static_cast<qsizetype>(rest.size()))};
}

// The suffix folded and stripped of the marks that may stand between grade and letter.
QString suffix_marker(const QString& suffix) {
  const QString folded = folded_text(suffix);
  const auto is_mark = [](QChar c) {
    return c == u' ' || c == u'.' || c == u'-' || c == u'_' || c == u'/';
  };
  // Marks go from both ends but stay inside; a suffix of marks alone ends up empty and counts as a
  // plain grade.
  qsizetype begin = 0;
  qsizetype end = folded.size();
  while (begin < end && is_mark(folded[begin])) ++begin;
  while (end > begin && is_mark(folded[end - 1])) --end;
  return folded.mid(begin, end - begin);
}

bool is_plain_grade(const QString& suffix) {
  const QString marker = suffix_marker(suffix);
  return marker.isEmpty() || marker == folded_text(QStringLiteral("osztály")) ||
         marker == folded_text(QStringLiteral("évfolyam"));
}

}  // namespace

std::strong_ordering ScopeEntitySortKey::operator<=>(const ScopeEntitySortKey& other) const {
  if (auto order = without_grade <=> other.without_grade; order != 0) return order;
  if (auto order = grade <=> other.grade; order != 0) return order;
  if (auto order = lettered <=> other.lettered; order != 0) return order;
  if (auto order = primary <=> other.primary; order != 0) return order;
  if (auto order = secondary <=> other.secondary; order != 0) return order;
  if (auto order = sort_order <=> other.sort_order; order != 0) return order;
  // The id test tells only "less", so it is asked in both directions before the keys count as
  // equal.
  if (code_point_less(id, other.id)) return std::strong_ordering::less;
  if (code_point_less(other.id, id)) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

ScopeEntitySortKey scope_entity_sort_key(TimetableScope scope, const ScopeEntityFields& item) {
  ScopeEntitySortKey key;
  key.id = item.id;
  if (scope != TimetableScope::Classes) {
    key.primary = hungarian_natural_key(item.name);
    key.secondary = hungarian_natural_key(item.code);
    key.sort_order = item.sort_order;
    return key;
  }
  std::optional<GradeMatch> match = match_grade(item.name);
  // When the label supplies the grade, it supplies the suffix too; the name then still decides
  // through `secondary`.
  if (!match) match = match_grade(item.grade_label);
  if (!match) {
    key.without_grade = 1;
    key.primary = hungarian_natural_key(item.name);
    return key;
  }
  const QString suffix = match->rest.trimmed();
  key.grade = std::move(match->grade);
  // 0 sorts before 1, so "9." precedes "9. a" before the suffix keys are looked at.
  key.lettered = is_plain_grade(suffix) ? 0 : 1;
  key.primary = hungarian_natural_key(suffix);
  key.secondary = hungarian_natural_key(item.name);
  return key;
}

}  // namespace zorvek
