#pragma once

#include "ui/timetable/timetable_target_popover.h"

#include <QToolButton>

class QLabel;

namespace zorvek {

// The button of an individual view that shows its entity and opens the searchable popover
// to pick another: a click, Return, Enter or Space opens it empty; typing a letter on the
// focused button opens it with that letter as the query. Disabled without options.
class TimetableTargetSelector : public QToolButton {
  Q_OBJECT

 public:
  explicit TimetableTargetSelector(QWidget* parent = nullptr);

  void set_options(const QString& entity_kind, const TimetableTargetPopover::Options& options,
                   const QString& selected_id);
  // A selection among the current options; an unknown id is ignored.
  void set_selected(const QString& selected_id);
  void open_popover(const QString& initial_query = {});

  const QString& entity_kind() const noexcept { return entity_kind_; }
  const QString& selected_id() const noexcept { return selected_id_; }
  const TimetableTargetPopover::Options& options() const noexcept { return options_; }
  TimetableTargetPopover* popover() const noexcept { return popover_; }
  QLabel* caret() const noexcept { return caret_; }

 signals:
  // The user picked an entity in the popover (also the one already selected).
  void selectionChanged(const QString& entity_id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void renew_text();
  void give_popover_options();

  QString entity_kind_ = QStringLiteral("class");
  TimetableTargetPopover::Options options_;
  QString selected_id_;
  QLabel* caret_;
  TimetableTargetPopover* popover_;
};

}  // namespace zorvek
