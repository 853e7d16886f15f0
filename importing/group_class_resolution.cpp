/*
 * Reads grade and class markers such as 9.A or 9-12. out of group names and matches them with the
 * classes of a project. An index of usable classes is built first; the parser then turns a name
 * into a marker, and the marker is looked up in the index, giving one candidate set for each
 * scheduling context that fits. Suggestions carry these sets per source row, and buckets join the
 * rows that share the same evidence. Names, codes and grade labels are folded to upper case
 * without accents before matching, because the patterns are written for that form.
 */
#include "importing/group_class_resolution.h"

#include "domain/text_rules.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <tuple>

namespace zorvek {

namespace {

using Kind = GroupClassPatternKind;

// A grade 1 to 13 that no digit precedes; 10 to 13 are taken whole where the digits allow.
#define GRADE "(?<!\\d)(1[0-3]|[1-9])"

// The number must be 0 to 7 and is not checked. In patterns 1 to 7 the first capture is a grade,
// which the callers convert to an integer without a further test. The array is built once, on
// first use.
const QRegularExpression& pattern(int which) {
  static const QRegularExpression patterns[] = {
      // P0 school year
      QRegularExpression(QStringLiteral("\\b(?:19|20)\\d{2}\\s*[/-]\\s*(?:(?:19|20)\\d{2}|\\d{2})\\b")),
      // P1 same-grade sections: 9.A-B, 9.A/B, 9/A-B, 9/A/B, 9.A–B
      QRegularExpression(QStringLiteral(GRADE "\\s*[./]?\\s*[A-Z](?:\\s*[-/+\u2013]\\s*[A-Z])+(?!\\p{L})")),
      // P2 explicit class
      QRegularExpression(QStringLiteral(GRADE "\\s*[./ \\-]?\\s*([A-Z])(?!\\p{L})")),
      // P3 compressed class
      QRegularExpression(QStringLiteral(GRADE "\\.?([A-Z]{2,4})(?!\\p{L})")),
      // P4 closed grade range
      QRegularExpression(QStringLiteral(GRADE "\\s*[-/]\\s*(1[0-3]|[1-9])\\s*\\.")),
      // P5 grade range
      QRegularExpression(QStringLiteral(GRADE "\\s*[-/]\\s*(1[0-3]|[1-9])(?!\\d)")),
      // P6 grade word
      QRegularExpression(QStringLiteral(GRADE "\\s*\\.?\\s*(?:EVFOLYAM|EVF\\.?)\\b")),
      // P7 bare grade
      QRegularExpression(QStringLiteral("(?<![\\d/])(1[0-3]|[1-9])\\.?(?![\\d/])")),
  };
  return patterns[which];
}

#undef GRADE

// Words that make a number beside them an amount and not a grade, in folded form. The ones of up
// to four letters also fit the compressed class pattern, so 2ORA would otherwise read as grade 2
// with sections O, R and A.
const QSet<QString>& measurement_words() {
  static const QSet<QString> words{QStringLiteral("ORA"),   QStringLiteral("HETI"),    QStringLiteral("ORAS"),
                                   QStringLiteral("TANEV"), QStringLiteral("ALKALOM"), QStringLiteral("CSOPORT")};
  return words;
}

QString letters_of(const QString& text) {
  QString letters;
  for (const QChar c : text) {
    if (c >= u'A' && c <= u'Z') letters.append(c);
  }
  return letters;
}

QString alphanumeric_of(const QString& folded) {
  QString result;
  for (const QChar c : folded) {
    if (c.isLetterOrNumber()) result.append(c);
  }
  return result;
}

// Lists the grade and letter pairs in the order they stand in the text, repeats included. The
// first one matters most, since the index takes a class's grade and section from it.
std::vector<std::pair<int, QString>> explicit_tokens(const QString& folded) {
  std::vector<std::pair<int, QString>> tokens;
  auto it = pattern(2).globalMatch(folded);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    tokens.emplace_back(match.captured(1).toInt(), match.captured(2));
  }
  return tokens;
}

// A class written as its grade and a run of letters, the whole text and nothing else:
// 9.NY, 11.Ny, 7.KNY (language-preparatory and similar classes).
std::optional<std::pair<int, QString>> compressed_class_token(const QString& folded) {
  static const QRegularExpression whole(QStringLiteral("^\\s*(1[0-3]|[1-9])\\s*\\.?\\s*([A-Z]{2,4})\\s*$"));
  const QRegularExpressionMatch match = whole.match(folded);
  if (!match.hasMatch() || measurement_words().contains(match.captured(2))) return std::nullopt;
  return std::make_pair(match.captured(1).toInt(), match.captured(2));
}

// Accepts a label only if it holds nothing besides the grade and an optional grade word: "9.
// EVFOLYAM" and "9" give 9, while "9.A" and an empty label give nothing.
std::optional<int> label_grade(const QString& folded_label) {
  static const QRegularExpression label(
      QStringLiteral("^\\s*(1[0-3]|[1-9])\\s*\\.?\\s*(?:EVFOLYAM|EVF\\.?)?\\s*$"));
  const QRegularExpressionMatch match = label.match(folded_label);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).toInt();
}

// The marker's grade must be set before this call, since it is dereferenced for the token.
// Sections and tokens are checked separately, so a repeated letter adds nothing to either.
void add_unique_section(ParsedGroupClassMarker& marker, const QString& letter) {
  if (!marker.sections.contains(letter)) marker.sections.append(letter);
  const std::pair<int, QString> token{*marker.grade, letter};
  if (std::find(marker.class_tokens.begin(), marker.class_tokens.end(), token) == marker.class_tokens.end()) {
    marker.class_tokens.push_back(token);
  }
}

// The offsets count into the folded text, not into the name as typed. Folding can change the
// length, so they must not be used to cut the original string.
void set_span(ParsedGroupClassMarker& marker, const QString& folded, qsizetype start, qsizetype end) {
  marker.span_start = start;
  marker.span_end = end;
  marker.matched_text = folded.mid(start, end - start);
}

// Needs a match whose first capture is the grade. For 9.A-B with the letters AB it gives sections
// A and B, the tokens (9, A) and (9, B), the grade list {9} and the normalized marker 9AB.
ParsedGroupClassMarker single_grade(Kind kind, const QRegularExpressionMatch& match, const QString& folded,
                                    const QString& letters) {
  ParsedGroupClassMarker marker{.pattern_kind = kind, .grade = match.captured(1).toInt()};
  for (const QChar letter : letters) add_unique_section(marker, QString(letter));
  marker.normalized_marker = QString::number(*marker.grade) + marker.sections.join(QString());
  marker.grades = {*marker.grade};
  set_span(marker, folded, match.capturedStart(0), match.capturedEnd(0));
  return marker;
}

QString joined_names(const QStringList& class_ids, const ProjectClassIndex& index) {
  QStringList names;
  for (const QString& id : class_ids) {
    // Ids that the index does not know are left out of the text without notice.
    if (const ProjectClassIndexEntry* entry = index.find(id)) names.append(entry->display_name);
  }
  return names.join(QStringLiteral(", "));
}

QString suggestion_message(Kind kind, const ParsedGroupClassMarker& marker, const QString& names) {
  switch (kind) {
    case Kind::GradeWide:
      // Passing both values in one arg call fills the places in a single pass, so a %1 or %2
      // inside a class name is not replaced in turn.
      return QStringLiteral("A csoportnév a(z) %1. évfolyamot jelöli. Javasolt osztályok: %2.")
          .arg(marker.grade ? QString::number(*marker.grade) : marker.normalized_marker,
               names.isEmpty() ? QStringLiteral("nincs kompatibilis osztály") : names);
    case Kind::GradeRange:
      return QStringLiteral("A csoportnév a(z) %1. évfolyamtartományt jelöli. Javasolt osztályok: %2.")
          .arg(marker.normalized_marker,
               names.isEmpty() ? QStringLiteral("nincs teljes kompatibilis osztálykészlet") : names);
    case Kind::LowConfidence:
      return QStringLiteral(
          "A csoportnévben bizonytalan évfolyam- vagy osztályjelölés található; egyedi döntés szükséges.");
    default:
      return QStringLiteral("A csoportnévben szerepel: „%1”. Javasolt osztályok: %2.")
          .arg(marker.normalized_marker, names.isEmpty() ? QStringLiteral("nincs kompatibilis osztály") : names);
  }
}

QString evidence_text(Kind kind, const QString& normalized, qsizetype count) {
  return QStringLiteral("Minta: %1; jelölés: %2; találatok: %3.")
      .arg(group_class_pattern_text(kind), normalized.isEmpty() ? QStringLiteral("nem egyértelmű") : normalized,
           QString::number(count));
}

QString context_key_of(const std::optional<ProjectClassContext>& context) {
  return context ? context->key() : QString();
}

QString id_list_text(const QStringList& ids) { return ids.isEmpty() ? QStringLiteral("none") : ids.join(u','); }

// Builds the id from content alone: pattern, context key and class ids in their stored order. The
// same evidence therefore has the same id on each run, and changing the wording of
// group_class_pattern_text or the order of the candidates changes the ids.
QString evidence_id(const GroupClassEvidence& evidence) {
  return group_class_pattern_text(evidence.pattern_kind) + u':' +
         (evidence.compatible_context ? evidence.compatible_context->key() : QStringLiteral("none")) + u':' +
         id_list_text(evidence.candidate_class_ids);
}

}  // namespace

QString group_class_pattern_text(GroupClassPatternKind kind) {
  switch (kind) {
    case Kind::ExplicitSingle: return QStringLiteral("explicit_single");
    case Kind::ExplicitMulti: return QStringLiteral("explicit_multi");
    case Kind::CompactMulti: return QStringLiteral("compact_multi");
    case Kind::GradeWide: return QStringLiteral("grade_wide");
    case Kind::GradeRange: return QStringLiteral("grade_range");
    case Kind::LowConfidence: return QStringLiteral("low_confidence");
    case Kind::None: return QStringLiteral("none");
  }
  return QString();
}

QString ProjectClassContext::key() const {
  return education_branch_id + u'|' + site_id + u'|' + schedule_profile_id;
}

// The pointer refers into entries and stays valid only while that vector is neither changed nor
// destroyed. An unknown id gives null.
const ProjectClassIndexEntry* ProjectClassIndex::find(const QString& class_id) const {
  const auto found = by_id.constFind(class_id);
  return found == by_id.cend() ? nullptr : &entries[*found];
}

QString GroupClassSuggestion::suggestion_id() const { return evidence_id(*this) + u':' + source_group_row_id; }

QString GroupClassSuggestionBucket::bucket_id() const { return evidence_id(*this); }

QString fold_marker_text(const QString& value) {
  // Compatibility decomposition splits an accented letter into its base letter and a mark, and the
  // loop then drops the mark: "9. évfolyam" ends as "9. EVFOLYAM". The ASCII letter ranges in the
  // patterns depend on this.
  const QString decomposed = value.normalized(QString::NormalizationForm_KD);
  QString bare;
  bare.reserve(decomposed.size());
  for (const QChar c : decomposed) {
    if (!c.isMark()) bare.append(c);
  }
  return bare.toUpper();
}

// A class enters the index only if it, its branch, its site and the branch's schedule profile are
// all active, and the branch is linked to that site. Classes that fail a test are skipped
// silently, so no marker can suggest them.
ProjectClassIndex build_project_class_index(const ProjectAggregate& project) {
  ProjectClassIndex index;
  for (const auto& [id, school_class] : project.classes) {
    if (!school_class.active) continue;
    const QString* branch_id = project.class_branch_assignments.find(id);
    const EducationBranch* branch = branch_id ? project.education_branches.find(*branch_id) : nullptr;
    if (!branch || !branch->active) continue;
    const Site* site = project.sites.find(school_class.site_id);
    if (!site || !site->active) continue;
    const ScheduleProfile* profile = project.schedule_profiles.find(branch->schedule_profile_id);
    if (!profile || !profile->active) continue;
    const bool linked = std::any_of(project.education_branch_sites.begin(), project.education_branch_sites.end(),
                                    [&](const EducationBranchSite& link) {
                                      return link.education_branch_id == branch->id && link.site_id == site->id;
                                    });
    if (!linked) continue;

    // The code is asked before the name, and an explicit form such as 9.A before a compressed one
    // such as 9.NY. The loop below therefore runs to effect only when neither text held an
    // explicit class.
    std::vector<std::pair<int, QString>> tokens = explicit_tokens(fold_marker_text(school_class.code));
    if (tokens.empty()) tokens = explicit_tokens(fold_marker_text(school_class.name));
    for (const QString& text : {school_class.code, school_class.name}) {
      if (!tokens.empty()) break;
      if (const auto token = compressed_class_token(fold_marker_text(text))) tokens.push_back(*token);
    }
    const std::optional<int> from_label = label_grade(fold_marker_text(school_class.grade_label));
    int grade = 0;
    QString section;
    // A label that is there but names no grade still leaves the class its marker, so that a
    // group naming 9.NY finds it, but keeps it out of grade 9's grade-wide groups.
    const bool in_grade = from_label || school_class.grade_label.trimmed().isEmpty();
    if (!tokens.empty()) {
      // If label and code disagree, say label 10 with code 9.A, the grade stays 0 and the class is
      // left out instead of being filed under one of the two. Without a token, the label alone
      // gives a grade with an empty section.
      if (!from_label || *from_label == tokens.front().first) {
        grade = tokens.front().first;
        section = tokens.front().second;
      }
    } else if (from_label) {
      grade = *from_label;
    }
    // Zero can stand for "no grade" because the patterns read only 1 to 13.
    if (grade == 0) continue;

    QStringList aliases;
    for (const QString& alias : {alphanumeric_of(fold_marker_text(school_class.name)),
                                 alphanumeric_of(fold_marker_text(school_class.code)), QString::number(grade) + section}) {
      if (!alias.isEmpty() && !aliases.contains(alias)) aliases.append(alias);
    }
    index.entries.push_back({.class_id = id,
                             .display_name = school_class.name,
                             .code = school_class.code,
                             .grade = grade,
                             .section = section,
                             .in_grade = in_grade,
                             .context = {.education_branch_id = branch->id,
                                         .site_id = site->id,
                                         .schedule_profile_id = profile->id},
                             .aliases = aliases,
                             .sort_order = school_class.sort_order});
  }
  // The order fixed here carries through to the candidate lists and thus to the evidence ids. The
  // class id comes last in the key, so that classes alike in grade, section, sort order and name
  // still have a definite order.
  std::stable_sort(index.entries.begin(), index.entries.end(),
                   [](const ProjectClassIndexEntry& left, const ProjectClassIndexEntry& right) {
                     return std::forward_as_tuple(left.grade, left.section, left.sort_order, case_folded(left.display_name),
                                                  left.class_id) <
                            std::forward_as_tuple(right.grade, right.section, right.sort_order,
                                                  case_folded(right.display_name), right.class_id);
                   });
  // The lookup tables hold positions in entries, so they can be filled only after the sort, and
  // entries must not be reordered afterwards.
  for (std::size_t position = 0; position < index.entries.size(); ++position) {
    const ProjectClassIndexEntry& entry = index.entries[position];
    index.by_id.insert(entry.class_id, position);
    if (entry.in_grade) index.by_grade[entry.grade].push_back(position);
    // A class known only by its grade label has no section and gets no token, but can still be
    // found through by_grade.
    if (!entry.section.isEmpty()) index.by_token[{entry.grade, entry.section}].push_back(position);
  }
  return index;
}

// Tries the patterns from the most specific to the loosest, and the first accepted reading wins,
// so their order is part of the rules. The index may be null; it serves only to settle compressed
// markers and bare numbers.
ParsedGroupClassMarker parse_group_class_marker(const QString& value, const ProjectClassIndex* index) {
  const QString folded = fold_marker_text(value);
  // A school year anywhere in the text rules out the whole name: "9.A 2023/24" gives an empty
  // marker, not class 9.A.
  if (folded.trimmed().isEmpty() || pattern(0).match(folded).hasMatch()) return {};

  if (const QRegularExpressionMatch match = pattern(1).match(folded); match.hasMatch()) {
    // For 9.A-B the run after the grade is ".A-B", from which letters_of keeps AB.
    const QString run = match.captured(0).mid(match.capturedLength(1));
    return single_grade(Kind::CompactMulti, match, folded, letters_of(run));
  }

  {
    std::vector<std::pair<int, QString>> tokens;
    qsizetype first_start = -1;
    qsizetype last_end = -1;
    auto it = pattern(2).globalMatch(folded);
    while (it.hasNext()) {
      const QRegularExpressionMatch match = it.next();
      if (first_start < 0) first_start = match.capturedStart(0);
      last_end = match.capturedEnd(0);
      const std::pair<int, QString> token{match.captured(1).toInt(), match.captured(2)};
      // Repeated tokens are dropped, but the span still reaches from the first match to the last,
      // with the text between them included.
      if (std::find(tokens.begin(), tokens.end(), token) == tokens.end()) tokens.push_back(token);
    }
    if (!tokens.empty()) {
      std::vector<int> grades;
      for (const auto& token : tokens) {
        if (std::find(grades.begin(), grades.end(), token.first) == grades.end()) grades.push_back(token.first);
      }
      ParsedGroupClassMarker marker;
      // With one grade the sections are joined behind it, so "9.A 9.B" becomes 9AB. With several,
      // grade stays unset and the tokens are joined with dashes, so "9.A, 10.B" becomes 9A-10B;
      // class_tokens then holds the pairs that matter.
      if (grades.size() == 1) {
        marker.pattern_kind = tokens.size() == 1 ? Kind::ExplicitSingle : Kind::ExplicitMulti;
        marker.grade = grades.front();
        for (const auto& token : tokens) {
          if (!marker.sections.contains(token.second)) marker.sections.append(token.second);
        }
        marker.normalized_marker = QString::number(grades.front()) + marker.sections.join(QString());
        marker.grades = grades;
      } else {
        marker.pattern_kind = Kind::ExplicitMulti;
        QStringList parts;
        for (const auto& token : tokens) parts.append(QString::number(token.first) + token.second);
        marker.normalized_marker = parts.join(u'-');
        std::sort(grades.begin(), grades.end());
        marker.grades = grades;
      }
      marker.class_tokens = tokens;
      set_span(marker, folded, first_start, last_end);
      // "9.A, B" or "9.A és B" lists more classes than the one read: asked, never taken as 9.A.
      static const QRegularExpression more_sections(QStringLiteral("^\\s*(?:[,&]|ES(?!\\p{L}))\\s*[A-Z](?!\\p{L})"));
      // The test looks only at the text right after the match: "9.A és B" leaves " ES B". The
      // token stays in the marker, but candidate_sets returns nothing for low confidence, so 9.A
      // is not offered.
      if (tokens.size() == 1 && more_sections.match(folded.mid(last_end)).hasMatch()) {
        marker.pattern_kind = Kind::LowConfidence;
        marker.low_confidence_reason = QStringLiteral("unread_class_list");
      }
      return marker;
    }
  }

  if (const QRegularExpressionMatch match = pattern(3).match(folded); match.hasMatch()) {
    // A measurement word does not end the parse; the text goes on to the looser patterns below.
    if (!measurement_words().contains(match.captured(2))) {
      ParsedGroupClassMarker marker = single_grade(Kind::CompactMulti, match, folded, match.captured(2));
      // 9.NY names the classes 9.N and 9.Y only where they exist; where neither exists but
      // a class 9.NY does, it is that class.
      const std::pair<int, QString> whole{*marker.grade, match.captured(2)};
      const bool letters_are_classes = index != nullptr && std::any_of(marker.class_tokens.begin(), marker.class_tokens.end(),
                                                                       [&](const auto& token) { return index->by_token.contains(token); });
      // The letters are read as one section only if none of them is a class by itself. With (9,
      // NY) in the index and neither (9, N) nor (9, Y), the marker becomes the single class 9.NY.
      // If even one of the letters exists, the separate reading stays.
      if (index != nullptr && !letters_are_classes && index->by_token.contains(whole)) {
        marker.pattern_kind = Kind::ExplicitSingle;
        marker.sections = {whole.second};
        marker.class_tokens = {whole};
      }
      return marker;
    }
  }

  if (const QRegularExpressionMatch match = pattern(4).match(folded); match.hasMatch()) {
    const int first = match.captured(1).toInt();
    const int last = match.captured(2).toInt();
    // The closing dot and a rising order are both needed: "9-12." gives grades 9, 10, 11 and 12. A
    // descending "12-9." falls through to the next pattern.
    if (first <= last) {
      ParsedGroupClassMarker marker{.pattern_kind = Kind::GradeRange,
                                    .normalized_marker = QString::number(first) + u'-' + QString::number(last)};
      for (int grade = first; grade <= last; ++grade) marker.grades.push_back(grade);
      set_span(marker, folded, match.capturedStart(0), match.capturedEnd(0));
      return marker;
    }
  }

  if (const QRegularExpressionMatch match = pattern(5).match(folded); match.hasMatch()) {
    // Both a range without the closing dot, such as 9-12, and a descending one arrive here. They
    // keep their text as marker, without spaces, but get no grades, so no classes are proposed.
    ParsedGroupClassMarker marker{.pattern_kind = Kind::LowConfidence,
                                  .normalized_marker = match.captured(0).remove(QRegularExpression(QStringLiteral("\\s"))),
                                  .low_confidence_reason = QStringLiteral("reversed_grade_range")};
    set_span(marker, folded, match.capturedStart(0), match.capturedEnd(0));
    return marker;
  }

  if (const QRegularExpressionMatch match = pattern(6).match(folded); match.hasMatch()) {
    const int grade = match.captured(1).toInt();
    ParsedGroupClassMarker marker{
        .pattern_kind = Kind::GradeWide, .grade = grade, .normalized_marker = QString::number(grade), .grades = {grade}};
    set_span(marker, folded, match.capturedStart(0), match.capturedEnd(0));
    return marker;
  }

  static const QRegularExpression letter_run(QStringLiteral("\\p{L}+"));
  // Whole runs of letters are compared, so ORA counts but a longer word that merely contains it
  // does not. One such word is enough to drop the bare-number reading: "3 óra" is not grade 3.
  bool measured = false;
  for (auto it = letter_run.globalMatch(folded); it.hasNext();) {
    if (measurement_words().contains(it.next().captured(0))) measured = true;
  }
  if (!measured) {
    std::vector<QRegularExpressionMatch> bare;
    for (auto it = pattern(7).globalMatch(folded); it.hasNext();) bare.push_back(it.next());
    // A bare number is weak evidence. It counts only if it is the sole one in the text and, when
    // an index is given, if some class is filed under that grade.
    if (bare.size() == 1) {
      const int grade = bare.front().captured(1).toInt();
      if (!index || index->by_grade.contains(grade)) {
        ParsedGroupClassMarker marker{.pattern_kind = Kind::GradeWide,
                                      .grade = grade,
                                      .normalized_marker = QString::number(grade),
                                      .grades = {grade}};
        set_span(marker, folded, bare.front().capturedStart(0), bare.front().capturedEnd(0));
        return marker;
      }
    }
  }
  return {};
}

// True only for a non-empty list of indexed classes that share one context. Each class is compared
// with the one before it, which is enough because equality carries along the list.
bool are_group_classes_compatible(const QStringList& class_ids, const ProjectClassIndex& index) {
  QStringList unique = class_ids;
  unique.removeDuplicates();
  if (unique.isEmpty()) return false;
  std::optional<ProjectClassContext> shared;
  for (const QString& id : unique) {
    const ProjectClassIndexEntry* entry = index.find(id);
    if (!entry) return false;
    if (shared && !(*shared == entry->context)) return false;
    shared = entry->context;
  }
  return true;
}

namespace {

// Gives one set for each context that can satisfy the whole marker, never a partial one. Contexts
// are gathered in ordered maps by key, so the sets come out in a repeatable order.
GroupClassCandidateSets candidate_sets(const ParsedGroupClassMarker& marker, const ProjectClassIndex& index) {
  GroupClassCandidateSets sets;
  if (marker.pattern_kind == Kind::GradeWide || marker.pattern_kind == Kind::GradeRange) {
    std::vector<int> grades = marker.grades;
    if (grades.empty() && marker.grade) grades = {*marker.grade};
    std::map<QString, std::pair<ProjectClassContext, QStringList>> by_context;
    std::map<QString, QSet<int>> covered;
    for (const int grade : grades) {
      const auto found = index.by_grade.find(grade);
      if (found == index.by_grade.end()) continue;
      for (const std::size_t position : found->second) {
        const ProjectClassIndexEntry& entry = index.entries[position];
        auto& slot = by_context[entry.context.key()];
        slot.first = entry.context;
        slot.second.append(entry.class_id);
        covered[entry.context.key()].insert(grade);
      }
    }
    for (const auto& [key, slot] : by_context) {
      // For the range 9-10, a context with classes in grade 9 alone is dropped, while one with
      // classes in both grades gives all of them. A grade that no class has leaves the result
      // empty.
      const bool complete = std::all_of(grades.begin(), grades.end(),
                                        [&](int grade) { return covered[key].contains(grade); });
      if (complete) sets.emplace_back(slot.first, slot.second);
    }
    return sets;
  }
  if (marker.pattern_kind == Kind::LowConfidence || marker.pattern_kind == Kind::None) return sets;
  std::vector<std::pair<int, QString>> tokens = marker.class_tokens;
  if (tokens.empty() && marker.grade) {
    for (const QString& section : marker.sections) tokens.emplace_back(*marker.grade, section);
  }
  if (tokens.empty()) return sets;
  // Context key → (context, the entries of each token in that context).
  std::map<QString, std::pair<ProjectClassContext, std::vector<QStringList>>> by_context;
  for (std::size_t slot = 0; slot < tokens.size(); ++slot) {
    const auto found = index.by_token.find(tokens[slot]);
    // A token that no class carries leaves its slot empty in each context, and the size test below
    // then rejects them all.
    if (found == index.by_token.end()) continue;
    for (const std::size_t position : found->second) {
      const ProjectClassIndexEntry& entry = index.entries[position];
      auto& context = by_context[entry.context.key()];
      context.first = entry.context;
      context.second.resize(tokens.size());
      context.second[slot].append(entry.class_id);
    }
  }
  for (const auto& [key, context] : by_context) {
    // Each token needs exactly one class in the context. For 9.A and 9.B, a context without 9.B is
    // dropped, and so is one with two classes marked 9.A, since choosing between them would be a
    // guess.
    const bool unique = std::all_of(context.second.begin(), context.second.end(),
                                    [](const QStringList& ids) { return ids.size() == 1; });
    if (!unique) continue;
    QStringList ids;
    for (const QStringList& one : context.second) ids.append(one.front());
    sets.emplace_back(context.first, ids);
  }
  return sets;
}

}  // namespace

std::pair<ParsedGroupClassMarker, GroupClassCandidateSets> resolve_group_class_marker_candidates(
    const QString& value, const ProjectAggregate& project, const ProjectClassIndex* index) {
  std::optional<ProjectClassIndex> built;
  // built is declared outside the condition because index points into it and must stay valid for
  // both calls below.
  if (!index) index = &built.emplace(build_project_class_index(project));
  ParsedGroupClassMarker marker = parse_group_class_marker(value, index);
  GroupClassCandidateSets sets = candidate_sets(marker, *index);
  return {std::move(marker), std::move(sets)};
}

std::vector<GroupClassSuggestion> build_group_class_suggestions(const std::vector<ParsedRecord>& records,
                                                                const ProjectAggregate& project,
                                                                const ProjectClassIndex* index) {
  std::optional<ProjectClassIndex> built;
  if (!index) index = &built.emplace(build_project_class_index(project));
  std::vector<GroupClassSuggestion> suggestions;
  for (const ParsedRecord& record : records) {
    QString name;
    // The loop does not stop at the first hit, so a later "name" field overrides an earlier one. A
    // record without one has an empty name, parses to no marker and is skipped.
    for (const auto& [field, value] : record.payload) {
      if (field == u"name") name = scalar_text(value);
    }
    const ParsedGroupClassMarker marker = parse_group_class_marker(name, index);
    if (marker.pattern_kind == Kind::None) continue;
    const GroupClassCandidateSets sets = candidate_sets(marker, *index);
    if (sets.empty()) {
      // A marker without fitting classes is still reported, so that the row can be decided by
      // hand. Its kind is stored as low confidence, while the message and the evidence text keep
      // the kind that was read.
      suggestions.push_back({{.candidate_class_ids = {},
                              .pattern_kind = Kind::LowConfidence,
                              .normalized_marker = marker.normalized_marker,
                              .user_message = suggestion_message(marker.pattern_kind, marker, QString()),
                              .evidence_summary = evidence_text(marker.pattern_kind, marker.normalized_marker, 0),
                              .compatible_context = std::nullopt,
                              .accept_all_eligible = false,
                              .has_competing_alternative = false},
                             record.source_row_id});
      continue;
    }
    const bool competing = sets.size() > 1;
    // Several contexts give the row one suggestion each. All of them are marked as competing, and
    // none can be accepted in bulk, because only one of them can be meant.
    for (const auto& [context, ids] : sets) {
      const QString names = joined_names(ids, *index);
      QString message = suggestion_message(marker.pattern_kind, marker, names);
      if (competing) {
        message += QStringLiteral(
            " A jelölés több eltérő órarendi környezetben szerepel; válaszd ki a megfelelő osztályokat.");
      }
      suggestions.push_back(
          {{.candidate_class_ids = ids,
            .pattern_kind = marker.pattern_kind,
            .normalized_marker = marker.normalized_marker,
            .user_message = message,
            .evidence_summary = evidence_text(marker.pattern_kind, marker.normalized_marker, ids.size()),
            .compatible_context = context,
            .accept_all_eligible = !ids.isEmpty() && !competing && marker.pattern_kind != Kind::LowConfidence,
            .has_competing_alternative = competing},
           record.source_row_id});
    }
  }
  std::stable_sort(suggestions.begin(), suggestions.end(),
                   [](const GroupClassSuggestion& left, const GroupClassSuggestion& right) {
                     // Patterns are compared by their text and not by enumerator value, so
                     // reordering the enum does not change the result.
                     return std::make_tuple(left.source_group_row_id, group_class_pattern_text(left.pattern_kind),
                                            context_key_of(left.compatible_context), left.candidate_class_ids) <
                            std::make_tuple(right.source_group_row_id, group_class_pattern_text(right.pattern_kind),
                                            context_key_of(right.compatible_context), right.candidate_class_ids);
                   });
  return suggestions;
}

std::vector<GroupClassSuggestionBucket> build_group_class_suggestion_buckets(
    const std::vector<GroupClassSuggestion>& suggestions) {
  std::vector<GroupClassSuggestionBucket> buckets;
  for (const GroupClassSuggestion& suggestion : suggestions) {
    const auto found = std::find_if(buckets.begin(), buckets.end(), [&](const GroupClassSuggestionBucket& bucket) {
      // The marker and the message are not compared. Rows whose names differ but lead to the same
      // classes share a bucket, which shows the texts of the first row met.
      return bucket.candidate_class_ids == suggestion.candidate_class_ids &&
             bucket.pattern_kind == suggestion.pattern_kind &&
             bucket.compatible_context == suggestion.compatible_context &&
             bucket.has_competing_alternative == suggestion.has_competing_alternative;
    });
    if (found == buckets.end()) {
      // The cast copies just the evidence part of the suggestion; its row id starts the bucket's
      // own list of rows.
      buckets.push_back({static_cast<const GroupClassEvidence&>(suggestion), {suggestion.source_group_row_id}});
      continue;
    }
    found->source_row_ids.append(suggestion.source_group_row_id);
    // One row that is not eligible makes the whole bucket ineligible, and later rows cannot undo
    // that.
    found->accept_all_eligible = found->accept_all_eligible && suggestion.accept_all_eligible;
  }
  for (GroupClassSuggestionBucket& bucket : buckets) {
    // The ids are sorted as text, so "10" comes before "9". A row that reached the bucket more
    // than once is then listed once.
    bucket.source_row_ids.sort();
    bucket.source_row_ids.removeDuplicates();
  }
  std::stable_sort(buckets.begin(), buckets.end(),
                   [](const GroupClassSuggestionBucket& left, const GroupClassSuggestionBucket& right) {
                     return std::make_tuple(group_class_pattern_text(left.pattern_kind),
                                            context_key_of(left.compatible_context), left.candidate_class_ids) <
                            std::make_tuple(group_class_pattern_text(right.pattern_kind),
                                            context_key_of(right.compatible_context), right.candidate_class_ids);
                   });
  return buckets;
}

}  // namespace zorvek
