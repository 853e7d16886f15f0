/*
 * Matches source rows to existing project entities by the evidence each row carries. The
 * resolver's constructor files the candidates once in lookup tables keyed by id, education
 * identifier, scoped external identifier and name; after that, resolve only reads them. It tries
 * the evidence from strongest to weakest and stops at the first step that settles the row. The
 * helper functions above it build the possible results, so that status, candidates and diagnostics
 * agree. A separate function picks the first payload value that can serve as identity evidence.
 */
#include "importing/identity.h"

#include "importing/normalization.h"

#include <algorithm>

namespace zorvek {

namespace {

bool present(const std::optional<QString>& value) { return value && !value->isEmpty(); }

// The constructor and resolve both build their keys here; the order of the parts must be the same
// on both sides or no lookup would hit.
QString scoped_key(const QString& external, const QString& institution, const QString& school_year) {
  // The unit separator cannot occur in an identifier, so the three parts stay apart.
  return external + QChar(0x1F) + institution + QChar(0x1F) + school_year;
}

ImportDiagnostic identity_error(DiagnosticCode code, const char* key, const QString& row, ImportItems details = {}) {
  return diagnostic(code, DiagnosticSeverity::Error, DiagnosticScope::Identity, QString::fromLatin1(key),
                    {.source_row_id = row, .details = std::move(details)});
}

IdentityResolution ambiguous(const QString& row, QStringList ids, const QString& matched_by) {
  ids.sort();
  ids.removeDuplicates();
  // Read the size before `ids` is moved into the result: the diagnostics are initialised after
  // candidate_ids and would otherwise count a moved-from list.
  const qint64 count = ids.size();
  return {.source_row_id = row,
          .status = IdentityStatus::Ambiguous,
          .target_id = std::nullopt,
          .candidate_ids = std::move(ids),
          .matched_by = matched_by,
          .diagnostics = {identity_error(DiagnosticCode::IdentityAmbiguous, "import.identity.ambiguous", row,
                                         {{QStringLiteral("candidate_count"), count},
                                          {QStringLiteral("matched_by"), matched_by}})}};
}

IdentityResolution exact(const QString& row, const QString& target, const QString& matched_by) {
  return {.source_row_id = row,
          .status = IdentityStatus::Exact,
          .target_id = target,
          .candidate_ids = {},
          .matched_by = matched_by,
          .diagnostics = {}};
}

IdentityResolution unresolved(const QString& row, const char* message_key) {
  return {.source_row_id = row,
          .status = IdentityStatus::Unresolved,
          .target_id = std::nullopt,
          .candidate_ids = {},
          .matched_by = std::nullopt,
          .diagnostics = {identity_error(DiagnosticCode::IdentityUnresolved, message_key, row)}};
}

}  // namespace

QString identity_status_text(IdentityStatus status) {
  switch (status) {
    case IdentityStatus::Exact: return QStringLiteral("exact");
    case IdentityStatus::New: return QStringLiteral("new");
    case IdentityStatus::Ambiguous: return QStringLiteral("ambiguous");
    case IdentityStatus::Unresolved: return QStringLiteral("unresolved");
  }
  return QString();
}

// A null name_key selects the comparison form of normalize_text. The key function is set before
// the body runs, because the name table below is built with it.
IdentityResolver::IdentityResolver(std::vector<EntityIdentity> candidates, NameKey name_key)
    : name_key_(name_key != nullptr ? name_key
                                    : [](const QString& name) { return normalize_text(name).comparison; }) {
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const EntityIdentity& left, const EntityIdentity& right) { return left.target_id < right.target_id; });
  // Candidates with the same target id collapse into one entry. The sort is stable, so the one
  // that came last in the input wins.
  for (EntityIdentity& candidate : candidates) by_id_[candidate.target_id] = std::move(candidate);
  // The map is walked in ascending id order and holds each id once, so the id lists in the other
  // tables are sorted and free of duplicates.
  for (const auto& [id, candidate] : by_id_) {
    if (present(candidate.education_identifier)) by_education_[*candidate.education_identifier].append(id);
    // An external identifier counts only together with its institution and school year; if one of
    // the three is absent or empty, the candidate cannot be found this way.
    if (present(candidate.external_identifier) && present(candidate.institution_scope) &&
        present(candidate.school_year_scope)) {
      by_scoped_external_[scoped_key(*candidate.external_identifier, *candidate.institution_scope,
                                     *candidate.school_year_scope)]
          .append(id);
    }
    const QString name = name_key_(candidate.display_name);
    if (!name.isEmpty()) by_name_[name].append(id);
  }
}

QStringList IdentityResolver::ids_by_name(const QString& display_name) const {
  const QString name = name_key_(display_name);
  return name.isEmpty() ? QStringList() : by_name_.value(name);
}

IdentityResolution IdentityResolver::resolve(const IdentityRequest& request) const {
  const QString& row = request.source_row_id;
  // An approved mapping overrides all other evidence. If its target is not among the candidates,
  // the row ends as unresolved and does not fall back to identifiers or the name.
  if (present(request.approved_mapping_target_id)) {
    if (by_id_.contains(*request.approved_mapping_target_id)) {
      return exact(row, *request.approved_mapping_target_id, QStringLiteral("approved_mapping"));
    }
    return unresolved(row, "import.identity.approved_mapping_missing");
  }
  const bool has_education = present(request.education_identifier);
  if (has_education) {
    const QStringList ids = by_education_.value(*request.education_identifier);
    if (ids.size() == 1) return exact(row, ids.front(), QStringLiteral("education_identifier"));
    // Two entities with the same education identifier, say "t1" and "t2", give an ambiguous result
    // with candidate_count 2, and the scoped identifier is not tried. Only zero hits lead on to
    // it.
    if (ids.size() > 1) return ambiguous(row, ids, QStringLiteral("education_identifier"));
  }
  const bool has_scoped = present(request.external_identifier) && present(request.institution_scope) &&
                          present(request.school_year_scope);
  if (has_scoped) {
    const QStringList ids = by_scoped_external_.value(
        scoped_key(*request.external_identifier, *request.institution_scope, *request.school_year_scope));
    if (ids.size() == 1) return exact(row, ids.front(), QStringLiteral("scoped_external_identifier"));
    if (ids.size() > 1) return ambiguous(row, ids, QStringLiteral("scoped_external_identifier"));
  }
  const QStringList named = ids_by_name(request.display_name);
  // The row has a stable identifier that no candidate holds, so it is new. Entities of the same
  // name are still listed as candidates, without a diagnostic.
  if (has_education || has_scoped) {
    return {.source_row_id = row,
            .status = IdentityStatus::New,
            .target_id = std::nullopt,
            .candidate_ids = named,
            .matched_by = QStringLiteral("stable_identifier_not_found"),
            .diagnostics = {}};
  }
  // Even a single entity of that name gives Ambiguous, with candidate_count 1, and never Exact.
  if (!named.isEmpty()) return ambiguous(row, named, QStringLiteral("name_suggestion_only"));
  return unresolved(row, "import.identity.stable_identifier_required");
}

// Builds all lookup tables for one request; for many rows against the same candidates, keep one
// IdentityResolver.
IdentityResolution resolve_identity(const IdentityRequest& request, const std::vector<EntityIdentity>& candidates) {
  return IdentityResolver(candidates).resolve(request);
}

std::optional<std::pair<QString, QString>> usable_identity_evidence(const ImportItems& payload,
                                                                     const QStringList& identity_fields) {
  // These are compared with the comparison form of a value, so a new entry must be written in that
  // form.
  static const QStringList PLACEHOLDERS{QStringLiteral("-"),   QStringLiteral("na"),        QStringLiteral("nincs"),
                                        QString(QChar(0x2014)), QStringLiteral("n/a"),      QStringLiteral("nem ismert"),
                                        QStringLiteral("nincs adat")};
  for (const QString& field : identity_fields) {
    const auto found = std::find_if(payload.begin(), payload.end(), [&](const auto& pair) { return pair.first == field; });
    if (found == payload.end()) continue;
    const QString text = scalar_text(found->second).trimmed();
    const QString comparison = normalize_text(text).comparison;
    if (comparison.isEmpty() || PLACEHOLDERS.contains(comparison)) continue;
    // Rejects texts made of signs alone, such as "***", that the placeholder list does not name.
    if (std::none_of(text.begin(), text.end(), [](QChar character) { return character.isLetterOrNumber(); })) continue;
    // The trimmed text is returned, not its comparison form. With "-" in the first field and " 123
    // " in the second, the result is the second field with "123".
    return std::make_pair(field, text);
  }
  return std::nullopt;
}

}  // namespace zorvek
