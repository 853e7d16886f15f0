// The cell menu and the header bulk menu of the week grid; the full view builds the same
// menus on its own view object.
#include "models/prototype_session.h"
#include "models/timetable_model.h"
#include "ui/timetable/timetable_cell_data.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/event_guard.h"

#include <QHeaderView>
#include <QMenu>

#include <memory>
#include <set>

namespace zorvek {

namespace {

// Names come from files and imports; an ampersand would otherwise turn into a shortcut mark.
QString menu_text(const QString& text) { return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

QString joined(const QStringList& parts) {
  QStringList kept;
  for (const QString& part : parts) {
    if (!part.trimmed().isEmpty()) kept.append(part);
  }
  return kept.join(QStringLiteral(" · "));
}

}  // namespace

std::vector<std::pair<QAction*, QString>> TimetableView::add_cell_card_chooser(QMenu& menu,
                                                                               const QList<LessonDisplay>& cards,
                                                                               const QString& active_lesson_id) {
  std::vector<std::pair<QAction*, QString>> chooser;
  QMenu* submenu = menu.addMenu(QStringLiteral("A cella összes kártyája (%1)").arg(cards.size()));
  submenu->setAccessibleName(QStringLiteral("A cella %1 órakártyájának kiválasztása").arg(cards.size()));
  for (const LessonDisplay& card : cards) {
    QAction* action = submenu->addAction(menu_text(joined({card.subject, card.group, card.teacher})));
    action->setCheckable(true);
    action->setChecked(card.id == active_lesson_id);
    action->setStatusTip(QStringLiteral("Az órakártya kijelölése további művelethez"));
    chooser.emplace_back(action, card.id);
  }
  return chooser;
}

TimetableView::CellMenu TimetableView::build_cell_context_menu(const QList<LessonDisplay>& cards,
                                                               const QString& lesson_id) {
  CellMenu result;
  result.menu = new QMenu(this);
  QMenu& menu = *result.menu;
  menu.setAccessibleName(QStringLiteral("Órarendi cella műveletei"));
  if (cards.size() >= 2) {
    result.chooser = add_cell_card_chooser(menu, cards, lesson_id);
    menu.addSeparator();
  }
  const LessonDisplay* shown = session_.lessons().find(lesson_id);
  const LessonCard* card = session_.project().lesson_cards.find(lesson_id);
  QAction* heading = menu.addAction(shown ? menu_text(joined({shown->subject, shown->group})) : QString());
  heading->setEnabled(false);
  menu.addSeparator();
  result.edit = menu.addAction(QStringLiteral("Szerkesztés"));
  const bool locked = card && card->is_locked;
  const bool planning = !card || card->planning_enabled;
  QAction* lock = menu.addAction(locked ? QStringLiteral("Zárolás feloldása") : QStringLiteral("Zárolás"));
  connect(lock, &QAction::triggered, this, [this, lesson_id, locked] {
    run_guarded("TimetableView lock", [&] { session_.set_lesson_card_locked(lesson_id, !locked); });
  });
  QAction* planning_action = menu.addAction(planning ? QStringLiteral("Kizárás az órarendi elhelyezésből")
                                                     : QStringLiteral("Bevonás az órarendi elhelyezésbe"));
  connect(planning_action, &QAction::triggered, this, [this, lesson_id, planning] {
    run_guarded("TimetableView planning", [&] { session_.set_lesson_card_planning_enabled(lesson_id, !planning); });
  });
  QAction* swap = menu.addAction(QStringLiteral("Ütközésmentes cserepartnerek keresése"));
  swap->setEnabled(!locked && session_.project().placements.contains(lesson_id));
  connect(swap, &QAction::triggered, this, [this, lesson_id] {
    run_guarded("TimetableView swap search", [&] { emit swapCandidatesRequested(lesson_id); });
  });
  menu.addSeparator();
  result.return_to_shelf = menu.addAction(QStringLiteral("Vissza az Órakártyák panelre"));
  result.return_to_shelf->setEnabled(!locked);
  return result;
}

void TimetableView::show_cell_menu(const QPoint& viewport_position) {
  const QModelIndex index = indexAt(viewport_position);
  const std::optional<QString> card = lesson_id_at_position(index, viewport_position);
  if (!card) return;
  setCurrentIndex(index);
  set_active_lesson(card);
  const CellMenu built = build_cell_context_menu(cell_lessons(index), *card);
  const std::unique_ptr<QMenu> owner(built.menu);
  QAction* chosen = menu_runner_(*built.menu, viewport()->mapToGlobal(viewport_position));
  if (!chosen) return;
  for (const auto& [action, lesson_id] : built.chooser) {
    if (action == chosen) {
      set_active_lesson(lesson_id);
      return;
    }
  }
  if (chosen == built.edit) {
    emit editRequested(*card);
  } else if (chosen == built.return_to_shelf) {
    return_card(*card);
  }
}

QStringList TimetableView::section_lesson_ids(Qt::Orientation orientation, int section) const {
  std::set<QString> ids;
  for (const auto& [cell, cards] : session_.projection().grid) {
    const int position = orientation == Qt::Horizontal ? cell.column : cell.row;
    if (position != section) continue;
    ids.insert(cards.begin(), cards.end());
  }
  return QStringList(ids.begin(), ids.end());
}

QMenu* TimetableView::build_bulk_lock_menu(const QStringList& lesson_ids, const QString& scope) {
  if (lesson_ids.isEmpty()) return nullptr;
  const auto& cards = session_.project().lesson_cards;
  int locked = 0;
  int planning = 0;
  for (const QString& id : lesson_ids) {
    const LessonCard* card = cards.find(id);
    if (card && card->is_locked) ++locked;
    if (!card || card->planning_enabled) ++planning;
  }
  const int count = static_cast<int>(lesson_ids.size());
  auto* menu = new QMenu(this);
  menu->setAccessibleName(QStringLiteral("Órakártyák tömeges zárolása: %1").arg(scope));
  const auto add = [&](const QString& text, bool enabled, const std::function<void()>& apply) {
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, [apply] { run_guarded("TimetableView bulk menu", apply); });
  };
  add(QStringLiteral("A %1 jelenlegi kártyáinak zárolása (%2)").arg(scope).arg(count - locked), locked < count,
      [this, lesson_ids] { session_.set_lesson_cards_locked(lesson_ids, true); });
  add(QStringLiteral("A %1 jelenlegi kártyáinak feloldása (%2)").arg(scope).arg(locked), locked > 0,
      [this, lesson_ids] { session_.set_lesson_cards_locked(lesson_ids, false); });
  menu->addSeparator();
  add(QStringLiteral("A %1 kártyáinak kizárása az órarendi elhelyezésből (%2)").arg(scope).arg(planning),
      planning > 0, [this, lesson_ids] { session_.set_lesson_cards_planning_enabled(lesson_ids, false); });
  add(QStringLiteral("A %1 kártyáinak bevonása az órarendi elhelyezésbe (%2)").arg(scope).arg(count - planning),
      planning < count, [this, lesson_ids] { session_.set_lesson_cards_planning_enabled(lesson_ids, true); });
  return menu;
}

void TimetableView::exec_bulk_lock_menu(const QStringList& lesson_ids, const QString& scope,
                                        const QPoint& global_position) {
  const std::unique_ptr<QMenu> menu(build_bulk_lock_menu(lesson_ids, scope));
  if (menu) menu_runner_(*menu, global_position);
}

void TimetableView::show_header_menu(Qt::Orientation orientation, const QPoint& position) {
  QHeaderView* header = orientation == Qt::Horizontal ? horizontalHeader() : verticalHeader();
  const int section = header->logicalIndexAt(position);
  if (section < 0) return;
  const QString scope = orientation == Qt::Horizontal ? QStringLiteral("oszlop") : QStringLiteral("sor");
  exec_bulk_lock_menu(section_lesson_ids(orientation, section), scope, header->viewport()->mapToGlobal(position));
}

}  // namespace zorvek
