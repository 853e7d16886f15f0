#pragma once

#include <QObject>

class QLabel;
class QPushButton;
class QWidget;

namespace zorvek {

class TeachingAssignmentReviewSession;
struct ImportWizardHostedPage;

// The action bars under the two review steps of a teaching-assignment import: a page's own
// bar, or one the wizard adds below a page that has none (which alone carries the progress
// badge of the group relations). Either way their requests come out as one set of signals,
// and the buttons follow the review.
class TeachingAssignmentStepActions : public QObject {
  Q_OBJECT

 public:
  explicit TeachingAssignmentStepActions(QObject* parent = nullptr);

  // The step's widget: the page itself when it has its own bar, else a host of the page and
  // the wizard's bar. `scope_step` is the first step's.
  QWidget* host(const ImportWizardHostedPage& page, bool scope_step, QWidget* stack);
  // The continue buttons' state and texts, and the relations' progress badge.
  void follow_review(const ImportWizardHostedPage& first_page, const ImportWizardHostedPage& second_page,
                     const TeachingAssignmentReviewSession& session, qint64 initial_manual_group_count);
  // The continue button of the step shown is the default one.
  void mark_default(int step);

  QPushButton* cancel = nullptr;
  QPushButton* continue_scope = nullptr;
  QPushButton* back = nullptr;
  QLabel* relation_progress = nullptr;
  QPushButton* continue_button = nullptr;

 signals:
  void continueRequested();
  void backRequested();
  void cancelRequested();
};

}  // namespace zorvek
