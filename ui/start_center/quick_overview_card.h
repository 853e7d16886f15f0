#pragma once

#include "domain/project_summary.h"
#include "ui_system/components/cards.h"

#include <QString>

class QFrame;
class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace zorvek {
class GhostButton;
}

namespace zorvek::start_center {

// How far a project is, and what to do next.
struct Readiness {
  QString state;  // "attention", "progress" or "ready"
  QString status;
  QString next_step;
};

// The first rule that holds: a file to upgrade, missing master data, no lesson cards, cards
// still to place, or everything placed.
Readiness readiness_for(const ProjectSummary& summary);

// The facts of the selected or open project: its name, readiness, progress and three counts.
class QuickOverviewCard : public SummaryCard {
  Q_OBJECT

 public:
  explicit QuickOverviewCard(QWidget* parent = nullptr);

  void show_summary(const ProjectSummary& summary);
  void show_empty(const QString& message = QString());
  void set_compact(bool compact);

  QLabel* name_label() const { return name_; }
  QLabel* message_label() const { return message_; }
  QLabel* readiness_status() const { return readiness_status_; }
  QLabel* next_step_label() const { return next_step_; }
  QLabel* total_label() const { return total_; }
  QLabel* percent_label() const { return percent_; }
  QProgressBar* progress_bar() const { return bar_; }
  QFrame* readiness_block() const { return readiness_; }

 signals:
  void detailsRequested();

 private:
  QLabel* add_tile(QFrame* metrics, const QString& kind, const QString& icon, const QString& caption,
                   const QString& colour);

  QVBoxLayout* layout_;
  QLabel* name_;
  QLabel* message_;
  QFrame* readiness_;
  QLabel* readiness_status_;
  QLabel* next_step_;
  QFrame* progress_block_;
  QLabel* total_;
  QLabel* percent_;
  QProgressBar* bar_;
  QLabel* updated_;
  QFrame* metrics_;
  QList<QFrame*> tiles_;
  QLabel* placed_;
  QLabel* unplaced_;
  QLabel* teachers_;
  GhostButton* details_;
};

}  // namespace zorvek::start_center
