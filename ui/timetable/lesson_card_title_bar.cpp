/*
 * Builds the panel's title row and ties the undo and redo buttons to the history in both
 * directions. A click takes a step through take_history_step, and the signals of the stack bring
 * the buttons' enabled state and texts up to date. The row and its widgets belong to Qt's parent
 * tree, while the history and the two history buttons are held by reference and must outlive their
 * use here.
 */
#include "ui/timetable/lesson_card_title_bar.h"

#include "ui/timetable/history_step.h"
#include "ui/timetable/plain_tooltip.h"
#include "ui_system/components/badges.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/panel_parts.h"

#include <QHBoxLayout>
#include <QUndoStack>

namespace zorvek {

LessonCardTitleBar::LessonCardTitleBar(QWidget& panel, IconButton& undo_button, IconButton& redo_button,
                                       QUndoStack& history)
    : undo_button_(undo_button), redo_button_(redo_button), history_(history) {
  row_ = named(new QWidget(&panel), QStringLiteral("LessonCardTitleBar"));
  QHBoxLayout* row = horizontal_box(row_, {0, 0, 0, 0}, 6);
  auto* title = named_label(QStringLiteral("Órakártyák"), QStringLiteral("ZorvekSectionTitle"), row_);
  count_badge_ = new CountBadge(0, row_);
  height_button_ = new IconButton(QStringLiteral("more"), QStringLiteral("Kártyafiók magasságának váltása"), &panel,
                                  QStringLiteral("ghost"), true);
  height_button_->setAccessibleDescription(
      QStringLiteral("A kártyafiók kis, közepes és nagy magassága között vált."));
  // An explicitly hidden widget stays hidden when the layout takes it in, and uses no space there.
  // Whoever wants it shown does so through height_button().
  height_button_->hide();
  collapse_button_ = new IconButton(QStringLiteral("right"), QStringLiteral("Órakártyák panel összecsukása"), &panel,
                                    QStringLiteral("ghost"), true);
  row->addWidget(title);
  row->addWidget(count_badge_);
  // The stretch takes the spare width, so the title and count stay left and the buttons right.
  row->addStretch(1);
  row->addWidget(&undo_button_);
  row->addWidget(&redo_button_);
  row->addWidget(height_button_);
  row->addWidget(collapse_button_);

  // With this object as context, the connection ends when it is destroyed, so the captured pointer
  // is not used afterwards.
  connect(&undo_button_, &QToolButton::clicked, this, guarded("LessonCardPanel undo", [this] {
            take_history_step(history_, HistoryDirection::Undo, undo_button_);
          }));
  connect(&redo_button_, &QToolButton::clicked, this, guarded("LessonCardPanel redo", [this] {
            take_history_step(history_, HistoryDirection::Redo, redo_button_);
          }));
  const auto refresh = guarded("LessonCardPanel history", [this] { refresh_history_buttons(); });
  // All four signals are needed. After one undo with three steps done, canUndo stays true and
  // sends nothing, but the undo text changes from the third step to the second.
  connect(&history_, &QUndoStack::canUndoChanged, this, refresh);
  connect(&history_, &QUndoStack::canRedoChanged, this, refresh);
  connect(&history_, &QUndoStack::undoTextChanged, this, refresh);
  connect(&history_, &QUndoStack::redoTextChanged, this, refresh);
  // The signals report changes only, so the state the history already has is read once here.
  refresh_history_buttons();
}

void LessonCardTitleBar::set_count(int count) { count_badge_->setText(QString::number(count)); }

void LessonCardTitleBar::refresh_history_buttons() {
  undo_button_.setEnabled(history_.canUndo());
  redo_button_.setEnabled(history_.canRedo());
  // The undo text is empty when there is nothing to undo, which picks the fixed sentence.
  const QString undo = history_.undoText().isEmpty() ? QStringLiteral("Nincs visszavonható szerkesztési művelet")
                                                     : QStringLiteral("Visszavonás: %1").arg(history_.undoText());
  const QString redo = history_.redoText().isEmpty() ? QStringLiteral("Nincs megismételhető szerkesztési művelet")
                                                     : QStringLiteral("Ismétlés: %1").arg(history_.redoText());
  // Qt may read a tooltip as rich text, so the step's text goes through plain_tooltip. The
  // accessible description gets it without the shortcut.
  undo_button_.setToolTip(plain_tooltip(undo + QStringLiteral(" (Ctrl+Z)")));
  undo_button_.setAccessibleName(QStringLiteral("Visszavonás"));
  undo_button_.setAccessibleDescription(undo);
  redo_button_.setToolTip(plain_tooltip(redo + QStringLiteral(" (Ctrl+Y)")));
  redo_button_.setAccessibleName(QStringLiteral("Ismétlés"));
  redo_button_.setAccessibleDescription(redo);
}

}  // namespace zorvek
