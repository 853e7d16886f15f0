/*
 * Derives the row lists, names and suggestion cards of the class review from the session, keeping
 * no state between calls. is_bulk_eligible decides which suggestions count; the repairable count
 * and manual_rows both build on eligible_suggestion_rows, so they agree on what a bulk approval
 * covers. Cards are merged by class sequence, take their names from the parsed records and the
 * project, and are then sorted by class name. The results are snapshots, so they have to be
 * fetched again after the session changes.
 */
#include "ui/import/group_class_review_rows.h"

#include "sorting/hungarian_natural_key.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <numeric>

namespace zorvek {

namespace {

// A class link that the review itself settles is no true error.
const QSet<QString> CLASS_LINK_REASONS{QStringLiteral("name_suggestion_only"), QStringLiteral("duplicate_source_name"),
                                       QStringLiteral("group_classes_required")};

QSet<QString> eligible_row_set(const ImportReviewSession& session) {
  const QStringList rows = eligible_suggestion_rows(session);
  return {rows.begin(), rows.end()};
}

}  // namespace

// Linear search in which the first record with the id wins. The caller does not own the record and
// must not keep the pointer beyond the session's parse result.
const ParsedRecord* group_source_record(const ImportReviewSession& session, const QString& source_row_id) {
  for (const ParsedRecord& record : session.parse_result().records) {
    if (record.source_row_id == source_row_id) return &record;
  }
  return nullptr;
}

bool is_bulk_eligible(const GroupClassSuggestionBucket& bucket) {
  return bucket.accept_all_eligible && !bucket.candidate_class_ids.isEmpty() && !bucket.has_competing_alternative;
}

QStringList eligible_suggestion_rows(const ImportReviewSession& session) {
  QStringList rows;
  QSet<QString> seen;
  for (const GroupClassSuggestionBucket& bucket : session.group_class_suggestions()) {
    if (!is_bulk_eligible(bucket)) continue;
    for (const QString& row : bucket.source_row_ids) {
      // Several suggestions can list the same row. Keeping the first occurrence turns buckets r1,
      // r2 and r2, r3 into r1, r2, r3, so the count is 3 and not 4.
      if (!seen.contains(row)) {
        seen.insert(row);
        rows.append(row);
      }
    }
  }
  return rows;
}

int bulk_repairable_count(const ImportReviewSession& session) {
  return static_cast<int>(eligible_suggestion_rows(session).size());
}

QStringList true_error_rows(const ImportReviewSession& session) {
  QStringList rows;
  for (const MasterDataReviewRow& row : session.row_plans()) {
    if (!row.requires_review) continue;
    // One reason outside the class link set is enough. A row with name_suggestion_only and
    // code_conflict is listed; a row with name_suggestion_only alone, or with no reason codes, is
    // not.
    const bool other_reason = std::any_of(row.reason_codes.begin(), row.reason_codes.end(),
                                          [](const QString& code) { return !CLASS_LINK_REASONS.contains(code); });
    if (other_reason) rows.append(row.source_row_id);
  }
  return rows;
}

QStringList manual_rows(const ImportReviewSession& session) {
  const QSet<QString> eligible = eligible_row_set(session);
  QStringList rows;
  for (const MasterDataReviewRow& row : session.row_plans()) {
    // An eligible row is left out whatever its reasons, so a true error can be absent here.
    if (row.requires_review && !eligible.contains(row.source_row_id)) rows.append(row.source_row_id);
  }
  return rows;
}

QStringList suggested_class_ids_for_row(const ImportReviewSession& session, const QString& source_row_id) {
  std::optional<QStringList> agreed;
  for (const GroupClassSuggestionBucket& bucket : session.group_class_suggestions()) {
    if (bucket.candidate_class_ids.isEmpty() || !bucket.source_row_ids.contains(source_row_id)) continue;
    // The lists are compared in order, so a, b against b, a is a disagreement and yields no
    // proposal. Buckets that are not bulk eligible take part too, and one of them can veto the
    // proposal.
    if (agreed && *agreed != bucket.candidate_class_ids) return {};
    agreed = bucket.candidate_class_ids;
  }
  return agreed.value_or(QStringList());
}

namespace {

QString shown_name(const ParsedRecord* record) {
  const QString name = record == nullptr ? QString() : payload_text(*record, QStringLiteral("name")).trimmed();
  return name.isEmpty() ? QStringLiteral("Névtelen csoport") : name;
}

}  // namespace

QString group_source_name(const ImportReviewSession& session, const QString& source_row_id) {
  return shown_name(group_source_record(session, source_row_id));
}

QHash<QString, QString> group_source_names(const ImportReviewSession& session) {
  QHash<QString, QString> names;
  for (const ParsedRecord& record : session.parse_result().records) names.insert(record.source_row_id, shown_name(&record));
  return names;
}

namespace {

// The names of the classes the project holds, in Hungarian natural order ("9.a" before "10.a").
QStringList class_names_in_order(const QStringList& class_ids, const ProjectAggregate& project) {
  QStringList names;
  for (const QString& id : class_ids) {
    // Ids unknown to the project are skipped, so the result can be shorter than the input or
    // empty.
    if (const NamedEntity* school_class = project.classes.find(id)) names.append(school_class->name);
  }
  std::ranges::stable_sort(names, {}, [](const QString& name) { return hungarian_natural_key(name); });
  return names;
}

}  // namespace

QString group_class_summary(const QStringList& class_ids, const ProjectAggregate& project) {
  const QStringList names = class_names_in_order(class_ids, project);
  return names.isEmpty() ? QStringLiteral("Egyedi kiválasztás szükséges") : names.join(QStringLiteral(" + "));
}

std::vector<GroupSuggestionCardData> group_suggestion_cards(const ImportReviewSession& session,
                                                            const ProjectAggregate& project) {
  std::map<QStringList, GroupSuggestionCardData> by_classes;
  std::map<QStringList, QStringList> evidence_by_classes;
  std::map<QStringList, QSet<QString>> rows_by_classes;
  for (const GroupClassSuggestionBucket& bucket : session.group_class_suggestions()) {
    if (!is_bulk_eligible(bucket)) continue;
    // The first bucket with this class sequence creates the card and later ones add to it. The key
    // is the ordered list, so the same classes in another order form a separate card.
    GroupSuggestionCardData& card = by_classes[bucket.candidate_class_ids];
    card.class_ids = bucket.candidate_class_ids;
    card.bucket_ids.append(bucket.suggestion_id());
    QSet<QString>& seen = rows_by_classes[bucket.candidate_class_ids];
    for (const QString& row : bucket.source_row_ids) {
      if (!seen.contains(row)) {
        seen.insert(row);
        card.row_ids.append(row);
      }
    }
    QStringList& evidence = evidence_by_classes[bucket.candidate_class_ids];
    if (!bucket.evidence_summary.isEmpty() && !evidence.contains(bucket.evidence_summary)) {
      evidence.append(bucket.evidence_summary);
    }
  }
  std::vector<GroupSuggestionCardData> cards;
  const QHash<QString, QString> names = group_source_names(session);
  for (auto& [classes, card] : by_classes) {
    card.id = classes.join(QLatin1Char('|'));
    card.evidence = evidence_by_classes[classes].join(QStringLiteral(" · "));
    card.class_summary = group_class_summary(classes, project);
    const QSet<QString>& rows = rows_by_classes[classes];
    // Walking the row plans instead of the card's own rows puts the names in record order. Rows
    // sharing a name each add it, so names can repeat.
    for (const MasterDataReviewRow& row : session.row_plans()) {
      if (rows.contains(row.source_row_id)) card.group_names.append(names.value(row.source_row_id));
    }
    cards.push_back(std::move(card));
  }
  // The cards in Hungarian natural order of the classes they name ("9.A" before "10.A"), not
  // in the order of the ids that group them.
  std::vector<std::vector<HungarianSortKey>> keys;
  keys.reserve(cards.size());
  for (const GroupSuggestionCardData& card : cards) {
    // Keys compare element by element, so 9.A sorts before 9.A + 9.B. A card whose classes are all
    // unknown has an empty key and comes first.
    std::vector<HungarianSortKey>& key = keys.emplace_back();
    for (const QString& name : class_names_in_order(card.class_ids, project)) key.push_back(hungarian_natural_key(name));
  }
  std::vector<std::size_t> order(cards.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorting indexes leaves cards and keys in place, so keys[i] still belongs to cards[i]. Equal
  // keys stay in the id order of the map.
  std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  std::vector<GroupSuggestionCardData> sorted;
  sorted.reserve(cards.size());
  for (const std::size_t index : order) sorted.push_back(std::move(cards[index]));
  return sorted;
}

}  // namespace zorvek
