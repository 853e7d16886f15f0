#pragma once

#include "importing/import_contracts.h"
#include "importing/services/lesson_card_import_plan.h"
#include "importing/services/master_data_commit.h"
#include "importing/services/master_data_review_session.h"
#include "importing/services/teaching_assignment_commit.h"
#include "importing/services/teaching_assignment_review_session.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace zorvek {

class ProjectService;

// The import one wizard carries out: the review session it owns, the plan of the summary
// step, and the one commit through the import engine's adapter with its summary. It knows
// nothing of widgets; the wizard shows what it holds and decides when to plan and commit.
class ImportWizardTransaction {
 public:
  using ReviewSession = std::variant<ImportReviewSession, TeachingAssignmentReviewSession>;

  // A teaching-assignment contract over a master-data session is a programming fault.
  ImportWizardTransaction(ProjectService& projects, ReviewSession review_session,
                          const std::optional<SourceContractId>& selected_contract);

  bool is_teaching_assignments() const { return ttf_session_ != nullptr; }
  // Null in the other kind.
  ImportReviewSession* master_session() const { return master_session_.get(); }
  TeachingAssignmentReviewSession* teaching_assignment_session() const { return ttf_session_.get(); }
  // The manual group decisions the teaching-assignment review opened with.
  qint64 initial_manual_group_count() const { return initial_manual_group_count_; }

  // Plans the master-data commit and runs its checks; the problems found block the import.
  const std::vector<ImportCommitProblem>& plan_master();
  // Plans the lesson cards; with `remove_missing`, cards no longer in the source go.
  void plan_cards(bool remove_missing);
  // A decision changed: a plan built before is out of date.
  void drop_plan();
  // The plan of the summary step, dropped whenever a decision changes.
  const std::optional<ImportPlan>& master_plan() const { return master_plan_; }
  const std::optional<LessonCardImportPlan>& card_plan() const { return card_plan_; }
  // Whether the commit's own checks refuse master_plan(); its summary then offers no import.
  bool master_blocked() const { return master_blocked_; }

  // The one commit of the planned import; a refusal throws and leaves nothing committed.
  void commit_master();
  void commit_cards();
  bool completed() const { return completed_; }
  const std::optional<QDateTime>& completed_at() const { return completed_at_; }
  // Set once, by the successful commit of the import's kind.
  const std::optional<ImportCommitSummary>& master_summary() const { return master_summary_; }
  const std::optional<TeachingAssignmentCommitSummary>& teaching_assignment_summary() const { return ttf_summary_; }
  bool has_summary() const { return master_summary_.has_value() || ttf_summary_.has_value(); }
  // The status-bar sentence of the import; empty without a successful commit.
  QString success_message() const;

  // Whether closing now would drop decisions held only in memory.
  bool has_decisions() const;
  bool groups_contract() const;
  void close_session();
  // A further teaching-assignment import makes sense only with several active branches.
  bool can_add_another_ttf() const;

 private:
  ProjectService& projects_;
  std::unique_ptr<ImportReviewSession> master_session_;
  std::unique_ptr<TeachingAssignmentReviewSession> ttf_session_;
  qint64 initial_manual_group_count_ = 0;
  std::optional<ImportPlan> master_plan_;
  std::vector<ImportCommitProblem> master_problems_;
  bool master_blocked_ = false;
  std::optional<LessonCardImportPlan> card_plan_;
  std::optional<ImportCommitSummary> master_summary_;
  std::optional<TeachingAssignmentCommitSummary> ttf_summary_;
  bool completed_ = false;
  std::optional<QDateTime> completed_at_;
};

}  // namespace zorvek
