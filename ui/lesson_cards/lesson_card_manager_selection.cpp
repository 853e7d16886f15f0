// The lesson-card table's selection as cards, its row menu and the commands given on it.
#include "ui/lesson_cards/lesson_card_manager_selection.h"

#include "editing_session/session_commands.h"
#include "editing_session/lesson_card_manager_model.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"
#include "ui_system/components/row_overflow_menu.h"

#include <QItemSelectionModel>
#include <QSet>

#include <algorithm>

namespace zorvek {

namespace {

// Reads the table's selected rows as card ids through the model and turns commands on them into
// signals. Each command reads the selection anew and returns silently when it does not fit. Edits,
// copies and jumps store a card in kept_ before they emit, deletes clear it, and take_kept hands
// it over once for a later restore. The row menu first selects its row alone, so its actions meet
// just that row. This helper keeps the first occurrence of each id: b, a, b becomes b, a.
QStringList unique_in_order(const QStringList& ids) {
  QStringList unique;
  QSet<QString> seen;
  for (const QString& id : ids) {
    if (seen.contains(id)) continue;
    seen.insert(id);
    unique << id;
  }
  return unique;
}

}  // namespace

// The page is the QObject parent and deletes this object. Model and table are held by reference
// and must live as long as it is used.
LessonCardManagerSelection::LessonCardManagerSelection(const SessionCommands& session, LessonCardManagerModel& model,
                                                       LessonCardManagerTable& table, QWidget* page)
    : QObject(page), row_menu(new ZorvekRowOverflowMenu(page)), session_(session), model_(model), table_(table) {}

QList<int> LessonCardManagerSelection::rows() const {
  QList<int> rows;
  for (const QModelIndex& index : table_.selectionModel()->selectedRows()) rows << index.row();
  // selectedRows promises no row order; sorting makes the first card id the one of the topmost
  // selected row.
  std::sort(rows.begin(), rows.end());
  return rows;
}

QStringList LessonCardManagerSelection::card_ids() const {
  QStringList ids;
  for (int row : rows()) ids << model_.card_ids_at(row);
  return unique_in_order(ids);
}

// The first card of the topmost selected row that has cards, or nothing when no card is selected.
std::optional<QString> LessonCardManagerSelection::card_id() const {
  const QStringList ids = card_ids();
  if (ids.isEmpty()) return std::nullopt;
  return ids.front();
}

QStringList LessonCardManagerSelection::parallel_group_ids() const {
  if (model_.view_mode() == u"cards") return {};
  QStringList groups;
  // The order of selecting: the first group decides whose settings open.
  for (const QModelIndex& index : table_.selectionModel()->selectedRows()) {
    const std::optional<QString> first = model_.card_id_at(index.row());
    if (!first) continue;
    const LessonCard* card = session_.project().lesson_cards.find(*first);
    // One row without a group, or whose card is gone, empties the whole result, so a mixed
    // selection is never offered for linking. A row with no card at all is merely skipped.
    if (card == nullptr || !card->group_id) return {};
    groups << *card->group_id;
  }
  return unique_in_order(groups);
}

// True for two or more cards in the cards view that share subject, classes and group and are in no
// lesson structure yet. Two cards without a group match each other; a card with a group and one
// without do not.
bool LessonCardManagerSelection::forms_structure(const QStringList& card_ids) const {
  if (model_.view_mode() != u"cards" || card_ids.size() < 2) return false;
  const ProjectAggregate& project = session_.project();
  QSet<QString> structured;
  // Collected once into a set, so the test for each card below is a lookup and not another pass
  // over all occurrences.
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) structured.insert(occurrence.lesson_card_id);
  const LessonCard* first = project.lesson_cards.find(card_ids.front());
  if (first == nullptr) return false;
  return std::all_of(card_ids.begin(), card_ids.end(), [&](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    return card != nullptr && !structured.contains(id) && card->subject_id == first->subject_id &&
           card->all_class_ids() == first->all_class_ids() && card->group_id == first->group_id;
  });
}

void LessonCardManagerSelection::select_row_alone(int row) {
  // Moves the current index and the selection in one call, so both name the same row. The Rows
  // flag extends the selection from column 0 to the whole row.
  table_.selectionModel()->setCurrentIndex(model_.index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// With nothing selected this also drops a card kept earlier.
void LessonCardManagerSelection::remember() { kept_ = card_id(); }

void LessonCardManagerSelection::keep(const QString& card_id) { kept_ = card_id; }

// Reading empties the store: a second call without a new keep returns nothing, so an old card
// cannot steer a later restore.
std::optional<QString> LessonCardManagerSelection::take_kept() {
  std::optional<QString> kept = kept_;
  kept_.reset();
  return kept;
}

bool LessonCardManagerSelection::one_task_row() const {
  return model_.view_mode() != u"cards" && rows().size() == 1;
}

void LessonCardManagerSelection::activate() {
  const QStringList cards = card_ids();
  // Tested before the card count, because one task row can hold several cards: a task of four
  // cards opens the task editor, not the bulk edit.
  if (one_task_row()) {
    edit_task();
  } else if (cards.size() > 1) {
    bulk_edit();
  } else if (cards.size() == 1) {
    edit();
  }
}

void LessonCardManagerSelection::edit() {
  const QStringList cards = card_ids();
  if (cards.size() != 1) return;
  // Stored before the signal, since directly connected slots run inside the emit and may already
  // lead to a restore.
  kept_ = cards.front();
  emit editRequested(cards.front());
}

void LessonCardManagerSelection::edit_task() {
  const QList<int> selected = rows();
  if (selected.size() != 1) return;
  // Takes the cards of the row itself, so the request carries the whole task and not just its
  // first card.
  const QStringList cards = model_.card_ids_at(selected.front());
  if (cards.isEmpty()) return;
  kept_ = cards.front();
  emit taskEditRequested(cards);
}

void LessonCardManagerSelection::duplicate() {
  const QStringList cards = card_ids();
  if (cards.isEmpty()) return;
  // A single task row is copied as a whole, a single card by itself. Several task rows with more
  // than one card between them match neither branch, and nothing is sent.
  if (one_task_row()) {
    kept_ = cards.front();
    emit duplicateTaskRequested(cards);
  } else if (cards.size() == 1) {
    kept_ = cards.front();
    emit duplicateRequested(cards.front());
  }
}

void LessonCardManagerSelection::delete_cards() {
  const QStringList cards = card_ids();
  if (cards.isEmpty()) return;
  if (one_task_row()) {
    // The card is about to go, so nothing is kept, and a restore falls back to the current or the
    // first row.
    kept_.reset();
    emit deleteTaskRequested(cards);
  } else if (cards.size() == 1) {
    kept_.reset();
    emit deleteRequested(cards.front());
  }
}

void LessonCardManagerSelection::bulk_edit() {
  const QStringList cards = card_ids();
  if (cards.isEmpty()) return;
  kept_ = cards.front();
  emit bulkEditRequested(cards);
}

void LessonCardManagerSelection::bulk_edit_visible() {
  // Covers the model's visible cards whatever is selected; the first of them becomes the kept
  // card.
  const QStringList cards = model_.visible_card_ids();
  if (cards.isEmpty()) return;
  kept_ = cards.front();
  emit bulkEditRequested(cards);
}

void LessonCardManagerSelection::jump() {
  const QStringList cards = card_ids();
  if (cards.isEmpty()) return;
  // A placed card is preferred: of c1, c2, c3 with only c2 placed, c2 is chosen; with none placed
  // it is c1.
  const auto placed = std::find_if(cards.begin(), cards.end(),
                                   [this](const QString& id) { return session_.project().placements.contains(id); });
  const QString chosen = placed != cards.end() ? *placed : cards.front();
  kept_ = chosen;
  emit jumpRequested(chosen);
}

void LessonCardManagerSelection::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  if (!index.isValid()) return;
  // The actions work on the selection and not on the index, so the row must be selected before the
  // menu opens.
  select_row_alone(index.row());
  const QStringList cards = model_.card_ids_at(index.row());
  // The same test as in jump, so the label promises the timetable exactly when jump will pick a
  // placed card.
  const bool any_placed = std::any_of(cards.begin(), cards.end(),
                                      [this](const QString& id) { return session_.project().placements.contains(id); });
  const RowMenuAction jump_entry{.key = QStringLiteral("jump"),
                           .text = any_placed ? QStringLiteral("Megmutatás az órarendben")
                                              : QStringLiteral("Megmutatás az Órakártyák panelen"),
                           .icon = QStringLiteral("calendar")};
  QList<RowMenuAction> entries;
  if (model_.view_mode() != u"cards") {
    // "duplicate" and "delete" carry the same keys in both views; the commands behind them tell
    // task from card by the view mode.
    entries << RowMenuAction{.key = QStringLiteral("task_edit"), .text = QStringLiteral("Tanítási feladat szerkesztése"),
                             .icon = QStringLiteral("edit")}
            << RowMenuAction{.key = QStringLiteral("duplicate"), .text = QStringLiteral("Tanítási feladat másolása"),
                             .icon = QStringLiteral("copy")};
    // A task with a single card has nothing to expand, so the entry is left out.
    if (cards.size() > 1) {
      entries << RowMenuAction{.key = QStringLiteral("expand"), .text = QStringLiteral("Egyedi kártyák megnyitása"),
                               .icon = QStringLiteral("document")};
    }
    entries << jump_entry
            << RowMenuAction{.key = QStringLiteral("delete"), .text = QStringLiteral("Tanítási feladat törlése"),
                             .icon = QStringLiteral("trash"), .danger = true};
  } else {
    entries << RowMenuAction{.key = QStringLiteral("edit"), .text = QStringLiteral("Órakártya szerkesztése"),
                             .icon = QStringLiteral("edit")}
            << RowMenuAction{.key = QStringLiteral("duplicate"), .text = QStringLiteral("Másolat készítése"),
                             .icon = QStringLiteral("copy")}
            << jump_entry
            << RowMenuAction{.key = QStringLiteral("delete"), .text = QStringLiteral("Órakártya törlése"),
                             .icon = QStringLiteral("trash"), .danger = true};
  }
  row_menu->set_actions(entries);
  row_menu->popup(global_position);
}

}  // namespace zorvek
