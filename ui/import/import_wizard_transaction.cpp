/*
 * Carries one import from an open review session through a plan to its commit, either for master
 * data or for teaching assignments. The constructor moves the session into one of two pointers and
 * the other stays null, so the master and card methods may be called only for their own kind. Each
 * commit dereferences its stored plan unchecked, so the matching plan method has to run first, and
 * again after drop_plan().
 */
#include "ui/import/import_wizard_transaction.h"

#include "application/project/project_service.h"
#include "editing_session/import_wizard_texts.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"

#include <algorithm>
#include <stdexcept>

namespace zorvek {

namespace {

// An empty contract gives false, so a master-data session passes the constructor's check without a
// selected contract.
bool is_teaching_assignment_contract(const std::optional<SourceContractId>& contract) {
  return contract && *contract == KRETA_TEACHING_ASSIGNMENTS_V1.contract_id;
}

}  // namespace

ImportWizardTransaction::ImportWizardTransaction(ProjectService& projects, ReviewSession review_session,
                                                 const std::optional<SourceContractId>& selected_contract)
    : projects_(projects) {
  if (auto* master = std::get_if<ImportReviewSession>(&review_session)) {
    if (is_teaching_assignment_contract(selected_contract)) {
      throw std::logic_error("a teaching-assignment import needs a teaching-assignment review session");
    }
    master_session_ = std::make_unique<ImportReviewSession>(std::move(*master));
  } else {
    ttf_session_ = std::make_unique<TeachingAssignmentReviewSession>(
        std::move(std::get<TeachingAssignmentReviewSession>(review_session)));
    // Read once at construction, so decisions made later do not move this figure.
    initial_manual_group_count_ = ttf_session_->outcome().unique_manual_decision_count();
  }
}

const std::vector<ImportCommitProblem>& ImportWizardTransaction::plan_master() {
  // The plan is stored before the dry run, so master_plan() still returns it when problems block
  // the import.
  master_plan_ = master_session_->build_plan();
  // The commit's own checks run before the summary calls the import safe: a name that the
  // project already holds, or a case twin, is shown with its row instead of refusing the
  // import after the click.
  master_problems_ = MasterDataImportCommitAdapter(projects_, *master_session_).dry_run(*master_plan_);
  master_blocked_ = !master_problems_.empty();
  // The reference points into this object, and the next call replaces what it shows.
  return master_problems_;
}

void ImportWizardTransaction::plan_cards(bool remove_missing) {
  card_plan_ = ttf_session_->build_card_plan(std::nullopt, remove_missing);
}

void ImportWizardTransaction::drop_plan() {
  master_plan_.reset();
  master_blocked_ = false;
  card_plan_.reset();
}

void ImportWizardTransaction::commit_master() {
  MasterDataImportCommitAdapter adapter(projects_, *master_session_);
  // If the adapter throws, nothing below runs: the summary, the completed flag and the time all
  // keep their earlier state.
  master_summary_ = adapter.commit(*master_plan_, master_plan_->expected_project_revision);
  completed_ = true;
  completed_at_ = QDateTime::currentDateTime();
}

void ImportWizardTransaction::commit_cards() {
  TeachingAssignmentImportCommitAdapter adapter(projects_, *ttf_session_);
  ttf_summary_ = adapter.commit(*card_plan_, card_plan_->expected_project_revision);
  completed_ = true;
  completed_at_ = QDateTime::currentDateTime();
}

QString ImportWizardTransaction::success_message() const {
  if (master_summary_) return master_import_success_message(*master_summary_);
  if (ttf_summary_) return teaching_assignment_import_success_message(*ttf_summary_);
  return {};
}

bool ImportWizardTransaction::has_decisions() const {
  // A closed session counts as having no decisions; the return below can rely on ttf_session_
  // because the constructor fills exactly one pointer.
  if (master_session_) return !master_session_->closed() && !master_session_->decisions().empty();
  return !ttf_session_->closed() && ttf_session_->has_decisions();
}

bool ImportWizardTransaction::groups_contract() const {
  return master_session_ && !master_session_->closed() && master_session_->entity_kind() == QLatin1String("group");
}

void ImportWizardTransaction::close_session() {
  if (master_session_ && !master_session_->closed()) master_session_->close();
  if (ttf_session_ && !ttf_session_->closed()) ttf_session_->close();
}

bool ImportWizardTransaction::can_add_another_ttf() const {
  const auto& branches = projects_.project().education_branches;
  // Two active branches and one inactive give 2 and so true; a single active branch gives false.
  return std::count_if(branches.begin(), branches.end(), [](const auto& entry) { return entry.second.active; }) > 1;
}

}  // namespace zorvek
