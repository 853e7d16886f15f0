#pragma once

#include "application/planning/rooms/room_assignment.h"
#include "domain/project_aggregate.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zorvek {

class ComboField;

// The room command's dialog: gives the unlocked placed cards of a view either the rooms the
// automatic assignment recommends or one chosen room, previewing both ways. It writes
// nothing; the window reads the chosen way and plans the change.
class VisibleRoomAssignmentDialog : public QDialog {
  Q_OBJECT

 public:
  // Asked with the overwrite choice: once when the dialog is built and again on every change
  // of that choice.
  using RecommendationProvider = std::function<RoomAssignmentRecommendation(bool overwrite_existing)>;

  struct Options {
    int locked_count = 0;
    QString scope_label{};
    RecommendationProvider recommendation_provider{};
  };

  // The provider's first answer is asked for here; its failure leaves the constructor.
  VisibleRoomAssignmentDialog(const ProjectAggregate& project, const QStringList& card_ids, Options options,
                              QWidget* parent = nullptr);

  // "automatic" after the recommendation button, else "manual".
  const QString& assignment_mode() const { return mode_; }
  QHash<QString, QString> automatic_assignment_map() const { return recommendation_.assignment_map(); }
  // The cards without a room in card order; every card when overwriting.
  QStringList target_card_ids() const;
  std::optional<QString> selected_room_id() const;
  const RoomAssignmentRecommendation& last_recommendation() const { return recommendation_; }

  QLabel* const scope;
  QCheckBox* const overwrite;
  QLabel* const automatic_preview;
  QLabel* const skipped_title;
  QPlainTextEdit* const skipped_details;
  QPushButton* const automatic_button;
  ComboField* const room_choice;
  QLabel* const manual_preview;
  QPushButton* const cancel_button;
  QPushButton* const manual_button;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void refresh_manual();
  // Asks the provider for the current overwrite choice; a failure is shown in the preview
  // and leaves nothing to apply.
  void ask_again();
  void show_recommendation();
  // The previews wrap and change their line count with each answer, while the window's minimum
  // size counts one line of each: the dialog grows to the height its contents need at its width.
  void fit_height();
  QString skip_block(const RoomAssignmentSkip& skip) const;

  const ProjectAggregate& project_;
  std::vector<const LessonCard*> cards_;
  int locked_count_;
  RecommendationProvider provider_;
  RoomAssignmentRecommendation recommendation_;
  QString recommendation_failure_;
  QString mode_ = QStringLiteral("manual");
};

}  // namespace zorvek
