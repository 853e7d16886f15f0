#pragma once

#include "editing_session/titled_columns_model.h"
#include "importing/services/teaching_assignment_review_session.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// The teaching-assignment cells that still need the reviewer, one row per shared decision:
// with the exceptions-only filter on, a decision that covers many cells is shown once, by its
// first cell in file order, and only in its phase ("required": decisions to make,
// "suggestions": single-target name suggestions to confirm). Reads the session only; the
// owner calls refresh after every change of the session's decisions.
class TeachingAssignmentRowsModel : public TitledColumnsModel {
  Q_OBJECT

 public:
  static const QStringList HEADERS;
  static inline const QString REQUIRED_PHASE = QStringLiteral("required");
  static inline const QString SUGGESTIONS_PHASE = QStringLiteral("suggestions");

  explicit TeachingAssignmentRowsModel(const TeachingAssignmentReviewSession& session, QObject* parent = nullptr);

  // Recomputes the shown rows inside one model reset.
  void refresh();
  void set_filter(const QString& text);
  void set_exceptions_only(bool enabled);
  // "required" or "suggestions"; any other phase is a programming fault (std::logic_error
  // carrying the phase) and changes nothing.
  void set_phase(const QString& phase);
  const QString& phase() const { return phase_; }
  const QString& filter() const { return filter_; }
  bool exceptions_only() const { return exceptions_only_; }

  // The parsed cell of a shown row; a row outside the shown ones is a programming fault.
  const TeachingAssignmentCell& assignment_at(int row) const;
  // The open decision of a shown row as of the last refresh, absent without one.
  std::optional<TeachingAssignmentDecisionGroup> decision_at(int row) const;
  // The cells that a shown row stands for: every cell of its decision, in file order, or the
  // row's own cell without a decision.
  std::vector<const TeachingAssignmentCell*> grouped_items(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::vector<int> shown_rows() const;
  QString search_text(const TeachingAssignmentCell& cell, const std::vector<AssignmentResolutionIssue>& issues) const;
  QString display_text(int row, int column) const;
  QString detail_text(int row, int column) const;

  const TeachingAssignmentReviewSession& session_;
  QString filter_{};
  bool exceptions_only_ = true;
  QString phase_ = REQUIRED_PHASE;
  std::vector<int> rows_{};  // indices into the session's parsed assignments
  // The open decisions and the issues by cell, taken once per refresh: asking the session
  // per cell would walk every decision and issue for each of them.
  std::vector<TeachingAssignmentDecisionGroup> decisions_{};
  QHash<QString, int> decision_by_cell_{};
  QHash<QString, int> index_by_cell_{};
  QHash<QString, std::vector<AssignmentResolutionIssue>> issues_by_cell_{};
};

}  // namespace zorvek
