#pragma once

#include "editing_session/teaching_assignment_rows_model.h"
#include "importing/services/teaching_assignment_review_session.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace zorvek {

class PrimaryButton;
class SearchField;
class SectionCard;
class SegmentedControl;
class TeachingAssignmentRelationCard;

// The relationship step of a teaching-assignment import: one card per open decision (and, in
// the suggestions phase, per automatic group link), on which the reviewer links groups to
// classes, picks project entities for unresolved names or excludes cells. Every decision goes
// to the session at once; the class sets of group cards stay drafts on screen until they are
// approved. A rebuild keeps the cards whose content did not change, so a decision on one card
// leaves the others (and the reviewer's place among them) alone.
class TeachingAssignmentRelationsPage : public QWidget {
  Q_OBJECT

 public:
  explicit TeachingAssignmentRelationsPage(TeachingAssignmentReviewSession& session, QWidget* parent = nullptr);

  // The scope is valid and no cell has an open issue.
  bool can_continue() const;
  // Reloads the rows, counts and cards from the session (after a scope change, say).
  void refresh();
  // "required" or "suggestions".
  void set_phase(const QString& phase);
  const std::vector<TeachingAssignmentRelationCard*>& cards() const { return cards_; }
  const std::map<QString, QStringList>& group_drafts() const { return group_drafts_; }

  QLabel* title = nullptr;
  SectionCard* relation_shell = nullptr;
  SegmentedControl* relation_tabs = nullptr;
  PrimaryButton* approve_unique = nullptr;
  TeachingAssignmentRowsModel* mapping_model = nullptr;
  SearchField* mapping_search = nullptr;
  QScrollArea* relation_scroll = nullptr;
  QWidget* relation_cards_host = nullptr;
  QVBoxLayout* relation_cards_layout = nullptr;
  QLabel* relation_empty = nullptr;

 protected:
  // Left and right on a focused phase segment choose "required" and "suggestions".
  bool eventFilter(QObject* watched, QEvent* event) override;

 public:

 signals:
  void reviewChanged();
  void requestFailed(const QString& message);

 private:
  void connect_card(TeachingAssignmentRelationCard* card);
  void rebuild_cards(bool preserve_scroll = false);
  void schedule_rebuild();
  void refresh_counts();
  void refresh_unique_button();
  // After a decision the session accepted: the rows, counts and cards follow it.
  void decision_recorded();

  void apply_entity(const QString& source_cell_id, AssignmentEntityType type, const QString& target_id);
  void toggle_draft_class(const QString& source_cell_id, const QString& class_id, bool selected, const QStringList& shown_ids);
  void finish_class_menu(const QString& source_cell_id, bool accepted, const QStringList& original_ids);
  void remove_draft_class(const QString& source_cell_id, const QString& class_id, const QStringList& shown_ids);
  void create_logical_class(const QString& source_cell_id, const QStringList& shown_ids);
  void confirm_group(const QString& source_cell_id, const QStringList& shown_ids);
  void exclude(const QString& source_cell_id);
  void approve_all_unique();

  TeachingAssignmentReviewSession& session_;
  std::map<QString, QStringList> group_drafts_{};
  std::optional<TeachingAssignmentImportScope> drafted_scope_{};  // the scope the drafts were made in
  std::vector<TeachingAssignmentRelationCard*> cards_{};
};

}  // namespace zorvek
