/*
 * Builds the popup menus for one timetable cell and for a whole row or column of cards. The lock
 * and planning entries carry out their edit themselves through CardEdits, while the chooser, edit
 * and return entries are only handed back for the caller to act on. Labels, counts and enabled
 * states are read from the project once, while the menu is built. The handlers hold the CardEdits
 * by reference, so it must outlive the menu.
 */
#include "ui/timetable/cell_menus.h"

#include "domain/hungarian_article.h"
#include "editing_session/card_edits.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/menu_text.h"

#include <QMenu>

namespace zorvek {


// {"A", " ", "B"} becomes "A · B": a blank part leaves no doubled separator. Kept parts are not
// trimmed themselves.
QString joined_card_parts(const QStringList& parts) {
  QStringList kept;
  for (const QString& part : parts) {
    if (!part.trimmed().isEmpty()) kept.append(part);
  }
  return kept.join(QStringLiteral(" · "));
}

// Each action is paired with its card id, so the caller can turn the chosen action back into a
// card without reading its text. The check mark only shows which card was active at building;
// picking an entry changes nothing here.
std::vector<std::pair<QAction*, QString>> add_timetable_cell_card_chooser(QMenu& menu, const QList<LessonDisplay>& cards,
                                                                          const QString& active_lesson_id) {
  std::vector<std::pair<QAction*, QString>> chooser;
  QMenu* submenu = menu.addMenu(QStringLiteral("A cella összes kártyája (%1)").arg(cards.size()));
  submenu->setAccessibleName(QStringLiteral("A cella %1 órakártyájának kiválasztása").arg(cards.size()));
  for (const LessonDisplay& card : cards) {
    QAction* action = submenu->addAction(menu_safe_text(joined_card_parts({card.subject, card.group, card.teacher})));
    action->setCheckable(true);
    action->setChecked(card.id == active_lesson_id);
    action->setStatusTip(QStringLiteral("Az órakártya kijelölése további művelethez"));
    chooser.emplace_back(action, card.id);
  }
  return chooser;
}

TimetableCellMenu build_timetable_cell_menu(QWidget& owner, const SessionCommands& commands, const SessionGrid& grid,
                                            CardEdits& edits, const QList<LessonDisplay>& cards,
                                            const QString& lesson_id,
                                            const std::function<void(const QString&)>& swap_search) {
  TimetableCellMenu result;
  result.menu = new QMenu(&owner);
  QMenu& menu = *result.menu;
  menu.setAccessibleName(QStringLiteral("Órarendi cella műveletei"));
  // With a single card there is nothing to choose, and the returned chooser stays empty.
  if (cards.size() >= 2) {
    result.chooser = add_timetable_cell_card_chooser(menu, cards, lesson_id);
    menu.addSeparator();
  }
  // The displayed lesson supplies the heading and the project's card supplies the flags. Either
  // lookup may find nothing, so both pointers are tested before use.
  const LessonDisplay* shown = grid.lessons().find(lesson_id);
  const LessonCard* card = commands.project().lesson_cards.find(lesson_id);
  QAction* heading = menu.addAction(shown ? menu_safe_text(joined_card_parts({shown->subject, shown->group})) : QString());
  heading->setEnabled(false);
  menu.addSeparator();
  result.edit = menu.addAction(QStringLiteral("Szerkesztés"));
  // A card that is not found counts as unlocked and included in planning, the same defaults the
  // bulk menu counts with.
  const bool locked = card && card->is_locked;
  const bool planning = !card || card->planning_enabled;
  QAction* lock = menu.addAction(locked ? QStringLiteral("Zárolás feloldása") : QStringLiteral("Zárolás"));
  // The state is captured by value, so the click does what the label promised, even if the card
  // changed while the menu was open. The menu as context ends the connection with it.
  QObject::connect(lock, &QAction::triggered, &menu, [&edits, lesson_id, locked] {
    run_guarded("Cell menu lock", [&] { edits.set_lesson_card_locked(lesson_id, !locked); });
  });
  QAction* planning_action = menu.addAction(planning ? QStringLiteral("Kizárás az órarendi elhelyezésből")
                                                     : QStringLiteral("Bevonás az órarendi elhelyezésbe"));
  QObject::connect(planning_action, &QAction::triggered, &menu, [&edits, lesson_id, planning] {
    run_guarded("Cell menu planning", [&] { edits.set_lesson_card_planning_enabled(lesson_id, !planning); });
  });
  if (swap_search) {
    QAction* swap = menu.addAction(QStringLiteral("Ütközésmentes cserepartnerek keresése"));
    // Only a card that is placed and not locked can be swapped.
    swap->setEnabled(!locked && commands.project().placements.contains(lesson_id));
    QObject::connect(swap, &QAction::triggered, &menu, [swap_search, lesson_id] {
      run_guarded("Cell menu swap search", [&] { swap_search(lesson_id); });
    });
  }
  menu.addSeparator();
  result.return_to_shelf = menu.addAction(QStringLiteral("Vissza az Órakártyák panelre"));
  result.return_to_shelf->setEnabled(!locked);
  return result;
}

QMenu* build_timetable_bulk_lock_menu(QWidget& owner, const SessionCommands& commands, CardEdits& edits,
                                      const QStringList& lesson_ids, const QString& scope) {
  // Callers must expect null here and show no menu.
  if (lesson_ids.isEmpty()) return nullptr;
  const auto& cards = commands.project().lesson_cards;
  // Ids without a card stay in the total, so they count as unlocked and as planned. With 5 ids of
  // which 2 are locked, the lock entry shows 3 and the unlock entry 2; an entry whose count is 0
  // is disabled.
  int locked = 0;
  int planning = 0;
  for (const QString& id : lesson_ids) {
    const LessonCard* card = cards.find(id);
    if (card && card->is_locked) ++locked;
    if (!card || card->planning_enabled) ++planning;
  }
  const int count = static_cast<int>(lesson_ids.size());
  auto* menu = new QMenu(&owner);
  menu->setAccessibleName(QStringLiteral("Órakártyák tömeges zárolása: %1").arg(scope));
  const QString article = hungarian_article(scope, true);
  const auto add = [&](const QString& text, bool enabled, const std::function<void()>& apply) {
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled);
    // The function is copied into the connection, because the parameter refers to a temporary that
    // is gone long before the entry is clicked.
    QObject::connect(action, &QAction::triggered, menu, [apply] { run_guarded("Bulk lock menu", apply); });
  };
  // The count covers just the cards that would change, but the edit receives the whole id list.
  // Passing all three texts to one arg call keeps a percent sign within the scope from being taken
  // for a placeholder.
  add(QStringLiteral("%1 %2 jelenlegi kártyáinak zárolása (%3)").arg(article, scope, QString::number(count - locked)), locked < count,
      [&edits, lesson_ids] { edits.set_lesson_cards_locked(lesson_ids, true); });
  add(QStringLiteral("%1 %2 jelenlegi kártyáinak feloldása (%3)").arg(article, scope, QString::number(locked)), locked > 0,
      [&edits, lesson_ids] { edits.set_lesson_cards_locked(lesson_ids, false); });
  menu->addSeparator();
  add(QStringLiteral("%1 %2 kártyáinak kizárása az órarendi elhelyezésből (%3)").arg(article, scope, QString::number(planning)),
      planning > 0, [&edits, lesson_ids] { edits.set_lesson_cards_planning_enabled(lesson_ids, false); });
  add(QStringLiteral("%1 %2 kártyáinak bevonása az órarendi elhelyezésbe (%3)").arg(article, scope, QString::number(count - planning)),
      planning < count, [&edits, lesson_ids] { edits.set_lesson_cards_planning_enabled(lesson_ids, true); });
  return menu;
}

}  // namespace zorvek
