#pragma once

#include "editing_session/teaching_assignment_rows_model.h"
#include "importing/services/teaching_assignment_review_session.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// Everything one relation card shows, so that a card whose entry did not change can stay on
// screen when the list is rebuilt.
struct TeachingAssignmentRelationEntry {
  QString source_cell_id{};  // the first cell of the decision or link
  // A group decision or an automatic group link: classes are chosen. Otherwise a teacher,
  // subject or class decision: one project entity is picked.
  bool group_relation = false;
  AssignmentEntityType entity_type = AssignmentEntityType::Group;
  bool suggestion = false;  // shown in the "suggestions" phase
  QString title{};
  QString context{};
  QString accessible_name{};
  qint64 affected = 1;
  QStringList cell_ids{};  // the cells that the delete button excludes
  QStringList default_class_ids{};
  QStringList shown_class_ids{};  // the draft when there is one, else the defaults
  std::vector<std::pair<QString, QString>> chips{};    // shown classes of the project: id, name
  std::vector<std::pair<QString, QString>> options{};  // offered classes or entities: id, name
  friend bool operator==(const TeachingAssignmentRelationEntry&, const TeachingAssignmentRelationEntry&) = default;
};

// The cards of the current phase: one per listed row of the model (its open decision), and
// in the suggestions phase one per automatic group link that is not listed yet and matches
// the search. `drafts` are the unconfirmed class choices by cell.
std::vector<TeachingAssignmentRelationEntry> ttf_relation_entries(const TeachingAssignmentReviewSession& session,
                                                   const TeachingAssignmentRowsModel& model, const QString& search,
                                                   const std::map<QString, QStringList>& drafts);

// The counts of the two phases, by the rule that lists the cards: decisions other than
// single-target name suggestions; single-target name suggestions with the automatic group links.
std::pair<qint64, qint64> ttf_relation_phase_counts(const TeachingAssignmentReviewSession& session);

}  // namespace zorvek
