#pragma once

#include "importing/services/teaching_assignment_review_session.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;

namespace zorvek {

class ComboField;
class SectionCard;
class SummaryCard;

// Why the session's scope cannot take the workbook's cards: the classes that belong to another
// site than the chosen one, in Hungarian order, each with its own site, and what to do about
// it; nothing when every class belongs to the chosen site.
std::optional<QString> classes_outside_site_refusal(const TeachingAssignmentReviewSession& session);

// The first step of a teaching-assignment import: the education branch and site that the
// imported data goes into (the schedule profile follows from the branch), whether this file
// refreshes an earlier import of that scope or starts a separate one, and the processing
// result of the review in four counters and one sentence. Decisions go to the session; the
// page never commits and never closes the wizard, whose action bar below the page moves on.
class TeachingAssignmentScopePage : public QWidget {
  Q_OBJECT

 public:
  // The data of the batch choice's entry that starts a separate import: no identity (64
  // hexadecimal digits) can equal it.
  static inline const QString NEW_BATCH = QStringLiteral("new");

  explicit TeachingAssignmentScopePage(TeachingAssignmentReviewSession& session, QWidget* parent = nullptr);

  // A scope is set, no cell is a true error and no earlier-import choice is pending.
  bool can_continue() const;
  // Reloads the choices and the counters from the session.
  void refresh();
  // Lays the four counters out in this many columns (4 or 2), as the wizard's width allows.
  void set_metric_columns(int columns);

  QLabel* title = nullptr;
  ComboField* scope_branch = nullptr;
  ComboField* scope_site = nullptr;
  QLabel* scope_profile = nullptr;
  QLabel* existing_scope_warning = nullptr;
  SectionCard* batch_choice_card = nullptr;
  ComboField* batch_choice = nullptr;
  QHash<QString, QLabel*> review_numbers{};  // by caption
  QList<SummaryCard*> metric_cards{};
  QGridLayout* metric_grid = nullptr;
  QLabel* manual_metric_secondary = nullptr;
  QWidget* processing_info_bar = nullptr;
  QLabel* processing_info = nullptr;

 signals:
  void reviewChanged();
  void requestFailed(const QString& message);

 private:
  QWidget* build_scope_card();
  QWidget* build_batch_choice_card();
  QWidget* build_result_card();
  void fill_branches();
  void fill_sites();
  void show_profile();
  void branch_changed();
  void scope_changed();
  void refresh_batch_choice();
  void batch_choice_changed(int index);
  void refresh_review_summary();

  TeachingAssignmentReviewSession& session_;
};

}  // namespace zorvek
