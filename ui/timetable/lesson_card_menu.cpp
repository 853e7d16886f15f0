/*
 * Builds a card's context menu from the card's present state and shows it where the list was
 * right-clicked. A request from the list is resolved to a lesson id, the menu is made for that id,
 * and menu_runner_ shows it. The lock and planning entries call CardEdits directly; the others
 * emit a signal with the id.
 */
#include "ui/timetable/lesson_card_menu.h"

#include "editing_session/card_edits.h"
#include "editing_session/lesson_card_model.h"
#include "editing_session/session_commands.h"
#include "ui/timetable/lesson_card_list_view.h"
#include "ui_system/components/event_guard.h"

#include <QMenu>

#include <memory>

namespace zorvek {

LessonCardMenu::LessonCardMenu(QWidget& panel, LessonCardListView& list, const SessionCommands& commands,
                               CardEdits& edits, MenuRunner menu_runner)
    : panel_(panel), list_(list), commands_(commands), edits_(edits), menu_runner_(std::move(menu_runner)) {
  // For a scroll area Qt gives this position in viewport coordinates, which is what indexAt()
  // expects and why the viewport maps it to the screen.
  connect(&list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
    run_guarded("LessonCardPanel card menu", [&] { show_card_menu(position); });
  });
}

QMenu* LessonCardMenu::build_card_menu(const QString& lesson_id) {
  const LessonCard* card = commands_.project().lesson_cards.find(lesson_id);
  if (!card) return nullptr;
  auto* menu = new QMenu(&panel_);
  const auto add = [&](const QString& text, auto body) {
    QAction* action = menu->addAction(text);
    // Copied by value: the action fires after build_card_menu() has returned, when its locals are
    // gone.
    connect(action, &QAction::triggered, this, [body] { run_guarded("LessonCardPanel card menu", body); });
  };
  if (!drawer_form_) {
    add(QStringLiteral("Hely ajánlása"), [this, lesson_id] { emit suggestRequested(lesson_id); });
    menu->addSeparator();
  }
  add(QStringLiteral("Szerkesztés"), [this, lesson_id] { emit editRequested(lesson_id); });
  // Read once, when the menu is built, so the entry does what its label says: a card locked at
  // that moment is offered unlocking and gets false.
  const bool locked = card->is_locked;
  add(locked ? QStringLiteral("Zárolás feloldása") : QStringLiteral("Zárolás"),
      [this, lesson_id, locked] { edits_.set_lesson_card_locked(lesson_id, !locked); });
  const bool planning = card->planning_enabled;
  add(planning ? QStringLiteral("Kizárás az órarendi elhelyezésből") : QStringLiteral("Bevonás az órarendi elhelyezésbe"),
      [this, lesson_id, planning] { edits_.set_lesson_card_planning_enabled(lesson_id, !planning); });
  add(QStringLiteral("Másolat készítése"), [this, lesson_id] { emit duplicateRequested(lesson_id); });
  add(QStringLiteral("Órakártya törlése"), [this, lesson_id] { emit deleteRequested(lesson_id); });
  return menu;
}

void LessonCardMenu::show_card_menu(const QPoint& position) {
  const QVariant lesson = list_.indexAt(position).data(LessonCardModel::LessonRole);
  if (!lesson.canConvert<LessonDisplay>()) return;
  // Deleted on leaving this function, so menu_runner_ has to be done with the menu when it
  // returns.
  const std::unique_ptr<QMenu> menu(build_card_menu(lesson.value<LessonDisplay>().id));
  if (menu) menu_runner_(*menu, list_.viewport()->mapToGlobal(position));
}

}  // namespace zorvek
