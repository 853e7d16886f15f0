#pragma once

#include "application/project/class_repair_candidates.h"
#include "application/project/project_integrity.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace zorvek {

class ComboField;

// The class link repair offered before a lesson card or teaching task is made: it names how
// many active classes have broken links and lets the user choose one common branch, site and
// schedule profile for all of them, or go to the class data instead. It only chooses; the
// window plans and applies the repair.
class ProjectRepairDialog : public QDialog {
  Q_OBJECT

 public:
  // `clears_undo_history`: the editor holds steps that the repair would make impossible to
  // undo, so the dialog says so before the user applies it.
  explicit ProjectRepairDialog(const ProjectIntegrityReport& report, bool clears_undo_history = false,
                               QWidget* parent = nullptr);

  // The candidate of the current entry; nothing when there is none.
  std::optional<ProjectRepairCandidate> selected_candidate() const;
  const std::vector<ProjectRepairCandidate>& candidates() const { return candidates_; }

  QLabel* const summary;
  ComboField* const candidate_choice;
  QLabel* const note;
  // Why nothing can be chosen, and the errors left to the data center; hidden when empty.
  QLabel* const details;
  QLabel* const history_warning;
  QPushButton* const open_data_button;
  QPushButton* const cancel_button;
  QPushButton* const apply_button;

 signals:
  // "Megnyitás az Adatokban"; the dialog stays open and its owner decides.
  void openDataRequested();

 private:
  std::vector<ProjectRepairCandidate> candidates_;
};

}  // namespace zorvek
