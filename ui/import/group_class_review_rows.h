#pragma once

#include "domain/project_aggregate.h"
#include "importing/services/master_data_review_session.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace zorvek {

// The row sets of a group import's class review, derived from the review session each time
// they are needed, so they always follow the session's latest replanning.

// A suggestion that may be approved in one go: accept-all eligible, naming at least one
// class and without a competing alternative.
bool is_bulk_eligible(const GroupClassSuggestionBucket& bucket);
// The distinct source rows of every eligible suggestion, in suggestion order.
QStringList eligible_suggestion_rows(const ImportReviewSession& session);
// The number of distinct eligible suggestion rows.
int bulk_repairable_count(const ImportReviewSession& session);
// Rows that need review for a reason that is more than a missing or name-only class link.
QStringList true_error_rows(const ImportReviewSession& session);
// Rows that need review and that no eligible suggestion settles, in record order.
QStringList manual_rows(const ImportReviewSession& session);

// The classes proposed for one row: the class sequence of every suggestion listing the row
// and naming classes, when they all agree; otherwise none.
QStringList suggested_class_ids_for_row(const ImportReviewSession& session, const QString& source_row_id);
// The parsed record of a source row, or null.
const ParsedRecord* group_source_record(const ImportReviewSession& session, const QString& source_row_id);
// The source "name" of a row, or "Névtelen csoport".
QString group_source_name(const ImportReviewSession& session, const QString& source_row_id);
// The same for every row at once, by source row id.
QHash<QString, QString> group_source_names(const ImportReviewSession& session);
// The names of the classes that exist in the project, in Hungarian natural order, joined by " + ", or
// "Egyedi kiválasztás szükséges" when none exists.
QString group_class_summary(const QStringList& class_ids, const ProjectAggregate& project);

// The eligible suggestions that propose one class sequence, shown as one card.
struct GroupSuggestionCardData {
  QString id{};  // the class ids joined by "|"
  QStringList class_ids{};
  QStringList bucket_ids{};
  QStringList row_ids{};  // distinct, in bucket order and then row order
  QString evidence{};
  QString class_summary{};
  QStringList group_names{};  // in record order
  friend bool operator==(const GroupSuggestionCardData&, const GroupSuggestionCardData&) = default;
};
// Ordered by the class sequence, compared element by element.
std::vector<GroupSuggestionCardData> group_suggestion_cards(const ImportReviewSession& session,
                                                            const ProjectAggregate& project);

}  // namespace zorvek
