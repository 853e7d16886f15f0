/*
 * Shows the project's unplaced lesson cards as a Qt list that can be filtered, searched, stacked
 * and dragged. A refresh takes the grid's unplaced cards, keeps those that pass the filters in
 * visible_ and turns these into rows_, where a row holds one card id or, when stacking, the ids of
 * cards with equal keys. Placement changes are collected until their batch finishes, then patched
 * in row by row or answered with one refresh. Both paths must keep visible_ and rows_ in step,
 * since data, flags and dragging read rows_ while patching and recommendations also read visible_.
 * The stack keys and card positions are caches that live until the next refresh clears them.
 */
#include "editing_session/lesson_card_model.h"

#include "application/timetable/timetable_view_state.h"
#include "domain/folded_text.h"
#include "editing_session/lesson_drag_data.h"
#include "editing_session/lesson_drops.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

#include <algorithm>
#include <stdexcept>

#include <utility>

namespace zorvek {
namespace {

// The values set_category accepts and the keys of category_counts. "all" is a choice of filter
// only; category_of returns one of the other three.
const QStringList CATEGORIES{QStringLiteral("all"), QStringLiteral("direct"), QStringLiteral("group"),
                             QStringLiteral("pending")};
// The constructor makes one filter entry per kind, in this order. passes_relation_filters and
// refresh name the first three and treat whatever is left as a room, so a fifth kind needs its own
// branch in both.
const QStringList RELATION_KINDS{QStringLiteral("class"), QStringLiteral("teacher"), QStringLiteral("subject"),
                                 QStringLiteral("room")};

// A pending week mode wins over a group: a pending card with a group id counts as "pending", not
// "group". Each card therefore falls into exactly one category.
QString category_of(const LessonCard& card) {
  if (card.week_mode == u"pending") return QStringLiteral("pending");
  return card.group_id ? QStringLiteral("group") : QStringLiteral("direct");
}

// Callers run this before they touch any filter, so an unknown kind throws and leaves the model as
// it was.
void require_kind(const QString& kind) {
  if (!RELATION_KINDS.contains(kind)) {
    throw std::logic_error("Unknown lesson card relation filter: " + kind.toStdString());
  }
}

// Folds an empty id into no value, so "no filter" has a single form. The equality tests in the
// setters and the count of active filters depend on that.
std::optional<QString> id_or_none(const std::optional<QString>& id) {
  return id && !id->isEmpty() ? id : std::nullopt;
}

QJsonArray json_list(const QStringList& values) { return QJsonArray::fromStringList(values); }

// A missing value becomes JSON null, which keeps it apart from an empty string in the stack key.
QJsonValue json_optional(const std::optional<QString>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// Null keeps a missing number apart from 0 in the stack key.
QJsonValue json_optional(const std::optional<int>& value) {
  return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The words of a card that the search looks through, before folding.
QString search_text_of(const LessonDisplay& display) {
  // Missing or yes/no properties get a word of their own, so they can be searched for: "nincs"
  // finds cards without a group, "nyitott" finds unlocked ones.
  QStringList words{display.id,
                    display.subject_id,
                    display.class_id,
                    display.group_id.value_or(QStringLiteral("nincs")),
                    display.subject,
                    display.group,
                    display.room,
                    display.teacher,
                    QString::number(display.duration_units),
                    display.week_mode,
                    QString::number(display.weekly_weight_half_units),
                    display.is_locked ? QStringLiteral("zárolt") : QStringLiteral("nyitott"),
                    display.structure_label,
                    display.structure_position,
                    display.week_label(),
                    display.weekly_weight_text()};
  // The extra word lets a search for "függő" find the cards whose week is still open.
  if (display.week_mode == u"pending") words << QStringLiteral("függő");
  return words.join(QLatin1Char(' '));
}

}  // namespace

// The filter entries are made before the first refresh, which walks them. placementChanged only
// records the card id; the rows change when placementBatchFinished arrives, so a batch is handled
// as a whole.
LessonCardModel::LessonCardModel(GridModelSession session, QObject* parent)
    : QAbstractListModel(parent), session_(session) {
  for (const QString& kind : RELATION_KINDS) relation_filters_.emplace_back(kind, std::nullopt);
  connect(&session_.events, &SessionEvents::changed, this, &LessonCardModel::refresh);
  connect(&session_.events, &SessionEvents::placementChanged, this,
          [this](const QString& lesson_id) { batch_lesson_ids_.push_back(lesson_id); });
  connect(&session_.events, &SessionEvents::placementBatchFinished, this, &LessonCardModel::patch_batch);
  refresh();
}

// Applies the placement changes gathered since the last batch. An id that was recorded twice does
// no harm: the second patch finds the card already where it belongs and returns.
void LessonCardModel::patch_batch() {
  // Takes the ids and empties the list in one step, so that the next batch starts from nothing on
  // both paths below.
  const QStringList changed = std::exchange(batch_lesson_ids_, {});
  // Patching a row costs a pass over the list: a batch that moves many cards (clearing the
  // timetable, applying or undoing a plan) rebuilds the list once instead.
  if (changed.size() > LARGEST_PATCHED_BATCH) {
    refresh();
    return;
  }
  for (const QString& lesson_id : changed) patch(lesson_id);
}

// --- Texts --------------------------------------------------------------------------------

QString LessonCardModel::duration_label(int duration, std::optional<int> weekly_weight_half_units) {
  // Only a single period looks at the weekly weight: 1 half unit gives "0,5 óra", while any other
  // weight, or none, gives "1 óra".
  if (duration == 1) return weekly_weight_half_units == 1 ? QStringLiteral("0,5 óra") : QStringLiteral("1 óra");
  if (duration == 2) return QStringLiteral("Dupla · 2 óra");
  if (duration == 3) return QStringLiteral("Tripla · 3 óra");
  // Both %1 markers are filled by the one argument, so a duration of 4 reads "4 periódusos · 4
  // óra".
  return QStringLiteral("%1 periódusos · %1 óra").arg(duration);
}

// The middle part is filled only for a real stack: 3 cards of 2 periods give "3 elhelyezetlen
// alkalom · mindegyik 2 periódus hosszú", and a single card leaves out "mindegyik".
QString LessonCardModel::stack_summary(int count, int duration) {
  return QStringLiteral("%1 elhelyezetlen alkalom · %2%3 periódus hosszú")
      .arg(QString::number(count), count > 1 ? QStringLiteral("mindegyik ") : QString(), QString::number(duration));
}

// --- Filters ------------------------------------------------------------------------------

void LessonCardModel::set_query(const QString& query) {
  // Keeps the text as typed next to its folded form. passes_search compares folded text with
  // folded text, so both must be set before the refresh.
  query_ = query;
  folded_query_ = accent_folded_text(query);
  refresh();
}

// An unknown category throws before anything is stored. Setting the current category again does no
// refresh, which spares the view a reset.
void LessonCardModel::set_category(const QString& category) {
  if (!CATEGORIES.contains(category)) {
    throw std::logic_error("Unknown lesson card category: " + category.toStdString());
  }
  if (category == category_) return;
  category_ = category;
  refresh();
}

void LessonCardModel::set_show_planning_excluded(bool show) {
  if (show == show_planning_excluded_) return;
  show_planning_excluded_ = show;
  refresh();
}

void LessonCardModel::set_stacked(bool stacked) {
  if (stacked == stacked_) return;
  stacked_ = stacked;
  refresh();
}

// Gives a pointer into relation_filters_, so that the caller can change the entry in place. It is
// null only for a kind without an entry; callers check the kind with require_kind first.
std::optional<QString>* LessonCardModel::filter_of(const QString& kind) {
  for (auto& [name, value] : relation_filters_) {
    if (name == kind) return &value;
  }
  return nullptr;
}

// Sets one filter and leaves the others, so filters of several kinds add up. An empty id clears
// the filter. The refresh that follows drops the new value again if the entity lies outside the
// profile scope of the current view.
void LessonCardModel::set_relation_filter(const QString& kind, const std::optional<QString>& entity_id) {
  require_kind(kind);
  std::optional<QString>* filter = filter_of(kind);
  const std::optional<QString> next = id_or_none(entity_id);
  if (*filter == next) return;
  *filter = next;
  refresh();
}

// Sets one filter and clears the other kinds. The new state is built in a copy, so it can be
// compared as a whole and causes at most one refresh; an empty id clears all filters.
void LessonCardModel::set_exclusive_relation_filter(const QString& kind, const QString& entity_id) {
  require_kind(kind);
  CardRelationFilters next = relation_filters_;
  for (auto& [name, value] : next) value = name == kind ? id_or_none(entity_id) : std::nullopt;
  if (next == relation_filters_) return;
  relation_filters_ = std::move(next);
  refresh();
}

void LessonCardModel::clear_relation_filters() {
  if (active_relation_filter_count() == 0) return;
  for (auto& [name, value] : relation_filters_) value.reset();
  refresh();
}

// Counts entries that hold a value. This works because the setters never store an empty id as a
// value.
int LessonCardModel::active_relation_filter_count() const {
  return static_cast<int>(std::count_if(relation_filters_.begin(), relation_filters_.end(),
                                        [](const auto& filter) { return filter.second.has_value(); }));
}

// A card must match every filter that is set; a filter without a value lets all cards through.
bool LessonCardModel::passes_relation_filters(const LessonCard& card) const {
  const ProjectAggregate& project = session_.commands.project();
  for (const auto& [kind, value] : relation_filters_) {
    if (!value) continue;
    if (kind == u"class") {
      // A card may reach a class through its group alone. If the card does not list class A but
      // its group has the source classes A and B, it passes a filter for A. The group's own
      // class_id counts only when the group has no source classes.
      bool matches = card.all_class_ids().contains(*value);
      if (!matches && card.group_id) {
        if (const Group* group = project.groups.find(*card.group_id)) {
          matches = group->source_class_ids.isEmpty() ? group->class_id == *value
                                                      : group->source_class_ids.contains(*value);
        }
      }
      if (!matches) return false;
    } else if (kind == u"teacher") {
      if (!card.all_teacher_ids().contains(*value)) return false;
    } else if (kind == u"subject") {
      if (card.subject_id != *value) return false;
    } else if (!card.all_room_ids().contains(*value)) {
      return false;
    }
  }
  return true;
}

// Folding the words of every card on each key press would be slow, so the folded text is cached
// with the display it was made from. An empty query passes every card without a lookup.
bool LessonCardModel::passes_search(const QString& lesson_id) const {
  if (folded_query_.isEmpty()) return true;
  const LessonDisplay* display = session_.grid.lessons().find(lesson_id);
  if (!display) return false;
  auto found = search_texts_.find(lesson_id);
  // The stored display is the validity check: once any compared part of it differs, the text is
  // made again. That is why refresh need not clear this cache.
  if (found == search_texts_.end() || found->first != *display) {
    found = search_texts_.insert(lesson_id, {*display, accent_folded_text(search_text_of(*display))});
  }
  return found->second.contains(folded_query_);
}

// The planning, category, relation and search tests, in that order.
bool LessonCardModel::passes_filters(const QString& lesson_id) const {
  const LessonCard* card = session_.commands.project().lesson_cards.find(lesson_id);
  if (!card) return false;
  if (!show_planning_excluded_ && !card->planning_enabled) return false;
  if (category_ != u"all" && category_ != category_of(*card)) return false;
  // The search comes last, so no text is folded for a card that an earlier test has already turned
  // away.
  return passes_relation_filters(*card) && passes_search(lesson_id);
}

// --- Stacks -------------------------------------------------------------------------------

QString LessonCardModel::stack_key(const QString& lesson_id) const {
  // Cards with equal keys share a row. A key is computed once and kept until a refresh, or until
  // patch removes it for a card that comes back to the list.
  const auto cached = stack_keys_.constFind(lesson_id);
  if (cached != stack_keys_.constEnd()) return *cached;
  // Turns the occurrences round into a list per card, so that computing the keys does not scan all
  // occurrences again for each card.
  if (occurrences_of_card_.isEmpty()) {
    for (const auto& [id, occurrence] : session_.commands.project().lesson_structure_occurrences) {
      occurrences_of_card_[occurrence.lesson_card_id].push_back(id);
    }
    // Marks the index as built even for a project without occurrences.
    occurrences_of_card_.insert(QString(), {});
  }
  const QString key = computed_stack_key(lesson_id);
  stack_keys_.insert(lesson_id, key);
  return key;
}

// Builds the key from the card's settings and those of its occurrences. Card and occurrence ids
// stay out of it, since they differ between cards that are otherwise alike and would keep every
// stack at one card. The card must exist in the project.
QString LessonCardModel::computed_stack_key(const QString& lesson_id) const {
  const ProjectAggregate& project = session_.commands.project();
  const LessonCard& card = project.lesson_cards.at(lesson_id);
  std::vector<QString> occurrences;
  for (const QString& occurrence_id : occurrences_of_card_.value(lesson_id)) {
    const LessonStructureOccurrence* occurrence = project.lesson_structure_occurrences.find(occurrence_id);
    // An occurrence or structure that cannot be found adds nothing to the key.
    if (!occurrence) continue;
    const LessonStructure* structure = project.lesson_structures.find(occurrence->structure_id);
    if (!structure) continue;
    // JSON quotes and separates the values, so neighbouring fields cannot run together: "a","bc"
    // and "ab","c" stay different, where plain joining would give "abc" for both.
    const QJsonArray settings{occurrence->duration_units,
                              occurrence->weekly_weight_half_units,
                              occurrence->label,
                              occurrence->active,
                              structure->mode,
                              structure->required_weekly_weight_half_units,
                              json_optional(structure->preset_code),
                              structure->template_code,
                              structure->preferred_time_window};
    occurrences.push_back(QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact)));
  }
  // Stored order must not split a stack: the settings go in one canonical order.
  std::sort(occurrences.begin(), occurrences.end());
  QJsonArray occurrence_list;
  for (const QString& text : occurrences) occurrence_list.append(text);
  // A row shows and describes its first card on behalf of the whole stack, so a property that must
  // not be mixed within a stack has to be listed here. The order of the fields is free, but it
  // must be the same for all cards.
  const QJsonArray key{card.subject_id,
                       json_list(card.all_class_ids()),
                       json_optional(card.group_id),
                       json_list(card.all_teacher_ids()),
                       json_list(card.all_room_ids()),
                       card.duration_units,
                       card.week_mode,
                       json_optional(card.weekly_weight_half_units),
                       card.period_scope_kind,
                       json_optional(card.teaching_period_id),
                       card.colour_key,
                       card.title_override,
                       card.notes,
                       card.counts_towards_class_daily_max,
                       card.is_locked,
                       card.planning_enabled,
                       occurrence_list,
                       json_optional(card.import_contract_kind),
                       json_optional(card.import_contract_version),
                       json_optional(card.import_assignment_hmac)};
  return QString::fromUtf8(QJsonDocument(key).toJson(QJsonDocument::Compact));
}

// Makes rows_ from visible_ without telling the view, so it may run only inside a model reset.
// Rows keep the order in which their first card appears: cards 1, 2, 3 with the keys A, B, A give
// the rows [1, 3] and [2].
void LessonCardModel::build_rows() {
  rows_.clear();
  if (!stacked_) {
    rows_.reserve(static_cast<std::size_t>(visible_.size()));
    for (const QString& id : visible_) rows_.push_back(QStringList{id});
    return;
  }
  QHash<QString, std::size_t> row_of_key;
  for (const QString& id : visible_) {
    const QString key = stack_key(id);
    const auto found = row_of_key.constFind(key);
    if (found != row_of_key.constEnd()) {
      rows_[*found].push_back(id);
    } else {
      // The size before the push is the index the new row is about to get.
      row_of_key.insert(key, rows_.size());
      rows_.push_back(QStringList{id});
    }
  }
}

// --- Refresh and patch --------------------------------------------------------------------

void LessonCardModel::refresh() {
  // Filters are cleaned before the cards are tested: a filter on a class, teacher, subject or room
  // outside the profile's scope is removed, as it would otherwise go on hiding cards for an entity
  // that is not part of the view.
  const TimetableProfileScope scope = timetable_profile_scope(session_.commands.project(), session_.grid.view().schedule_profile_id);
  for (auto& [kind, value] : relation_filters_) {
    if (!value) continue;
    const QSet<QString>& ids = kind == u"class"     ? scope.class_ids
                               : kind == u"teacher" ? scope.teacher_ids
                               : kind == u"subject" ? scope.subject_ids
                                                    : scope.room_ids;
    if (!ids.contains(*value)) value.reset();
  }
  // Views must not read rows while the lists are rebuilt, so all changes to visible_ and rows_
  // stay between the begin and end calls.
  beginResetModel();
  // Cards, structures or the view may have changed: the keys are made afresh.
  stack_keys_.clear();
  occurrences_of_card_.clear();
  card_order_.clear();
  visible_.clear();
  // The grid's order is kept, and with it the order of the rows.
  for (const QString& id : session_.grid.visible_unplaced()) {
    if (passes_filters(id)) visible_.push_back(id);
  }
  build_rows();
  endResetModel();
}

// Brings the list up to date for one card by comparing whether it was listed with whether it
// belongs there now. It then adds or removes just that card, so the view keeps its selection and
// scroll position, which a reset could lose.
void LessonCardModel::patch(const QString& lesson_id) {
  const auto& lessons = session_.grid.lessons();
  // A listed card that the grid no longer knows means that more than a placement has changed; one
  // patched row would not be enough, so the whole list is rebuilt.
  for (const QString& id : visible_) {
    if (!lessons.contains(id)) {
      refresh();
      return;
    }
  }
  const bool was = visible_.contains(lesson_id);
  // Repeats for a single card what refresh gets from the grid's list of unplaced cards: known to
  // the grid, not placed, visible in the view with pending cards included, and let through by the
  // filters.
  const bool is = lessons.contains(lesson_id) && !session_.commands.project().placements.contains(lesson_id) &&
                  session_.grid.card_is_visible(lesson_id, /*include_pending=*/true) && passes_filters(lesson_id);
  if (was == is) return;
  if (was) {
    const int row = row_for_lesson(lesson_id);
    if (row < 0) return;
    QStringList& ids = rows_[static_cast<std::size_t>(row)];
    // A stack of 3 that loses a card keeps its row and shows 2, so the row only changes. A row
    // with a single card has to go, because data and build_rows rely on rows never being empty.
    if (ids.size() > 1) {
      ids.removeOne(lesson_id);
      visible_.removeOne(lesson_id);
      emit dataChanged(index(row), index(row));
    } else {
      // Qt needs the announcement before the change and endRemoveRows after it; the two lists are
      // changed together in between.
      beginRemoveRows({}, row, row);
      rows_.erase(rows_.begin() + row);
      visible_.removeOne(lesson_id);
      endRemoveRows();
    }
    return;
  }
  const auto& cards = session_.commands.project().lesson_cards;
  // The position of each card in the project's order, made on first need and again when the number
  // of cards differs or this card is missing from it.
  if (card_order_.size() != static_cast<qsizetype>(cards.size()) || !card_order_.contains(lesson_id)) {
    card_order_.clear();
    int position = 0;
    for (const auto& [id, card] : cards) card_order_.insert(id, position++);
  }
  // One past the last position serves as the default, so a card without a known position sorts to
  // the end.
  const int last = static_cast<int>(card_order_.size());
  const int own = card_order_.value(lesson_id, last);
  // Finds the first listed card that comes later in the project. With listed positions 2, 5 and 9
  // and an own position of 6, the card goes to index 2, before 9; if none comes later, it goes to
  // the end.
  qsizetype insert_at = visible_.size();
  for (qsizetype i = 0; i < visible_.size(); ++i) {
    if (card_order_.value(visible_[i], last) > own) {
      insert_at = i;
      break;
    }
  }
  if (stacked_) {
    // A placement batch may have changed the card's week mode.
    stack_keys_.remove(lesson_id);
    const QString key = stack_key(lesson_id);
    // Comparing with the first card is enough, as all cards of a row share one key. When a row
    // matches, the card joins it and no row is inserted.
    for (std::size_t row = 0; row < rows_.size(); ++row) {
      if (stack_key(rows_[row].front()) != key) continue;
      visible_.insert(insert_at, lesson_id);
      rows_[row].push_back(lesson_id);
      emit dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)));
      return;
    }
  }
  // Without stacking there is one row per visible card, so the row equals insert_at. Stacks make
  // fewer rows than cards, so the index is capped: insert_at 4 with 2 rows gives row 2, the end of
  // the list.
  const int row = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(insert_at), rows_.size()));
  beginInsertRows({}, row, row);
  visible_.insert(insert_at, lesson_id);
  rows_.insert(rows_.begin() + row, QStringList{lesson_id});
  endInsertRows();
}

// --- Queries ------------------------------------------------------------------------------

QMap<QString, int> LessonCardModel::category_counts() const {
  // Counts ignore the category, relation and search filters, so they do not move while the user
  // narrows the list. Each card counts under "all" and under its own category: 2 direct and 1
  // pending give all 3, direct 2, group 0, pending 1.
  QMap<QString, int> counts;
  for (const QString& category : CATEGORIES) counts.insert(category, 0);
  const ProjectAggregate& project = session_.commands.project();
  for (const QString& id : session_.grid.visible_unplaced()) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (!card || (!show_planning_excluded_ && !card->planning_enabled)) continue;
    ++counts[QStringLiteral("all")];
    ++counts[category_of(*card)];
  }
  return counts;
}

// Counts the excluded cards whether or not they are being shown, and without regard to the other
// filters.
int LessonCardModel::planning_excluded_count() const {
  const ProjectAggregate& project = session_.commands.project();
  int count = 0;
  for (const QString& id : session_.grid.visible_unplaced()) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card && !card->planning_enabled) ++count;
  }
  return count;
}

// Looks through every row, because a stacked card may stand anywhere in its row; -1 means the card
// is not listed.
int LessonCardModel::row_for_lesson(const QString& lesson_id) const {
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    if (rows_[row].contains(lesson_id)) return static_cast<int>(row);
  }
  return -1;
}

// Picks the listed card most like the source, which itself is left out. Without a source, or with
// one the project does not hold, the first candidate is returned; no candidates give no value.
std::optional<QString> LessonCardModel::recommended_next_lesson(const std::optional<QString>& source) const {
  QStringList candidates = visible_;
  if (source) candidates.removeAll(*source);
  if (candidates.isEmpty()) return std::nullopt;
  const ProjectAggregate& project = session_.commands.project();
  const LessonCard* from = source ? project.lesson_cards.find(*source) : nullptr;
  if (!from) return candidates.front();
  const auto rank = [from](const LessonCard& card) {
    // The value must be present and not empty: two cards that both lack it would otherwise compare
    // as equal and pass for the same task.
    const bool same_task = from->import_assignment_hmac && !from->import_assignment_hmac->isEmpty() &&
                           from->import_assignment_hmac == card.import_assignment_hmac;
    const bool same_target = from->all_class_ids() == card.all_class_ids() && from->group_id == card.group_id;
    const bool same_assignment = same_target && from->subject_id == card.subject_id &&
                                 from->all_teacher_ids() == card.all_teacher_ids();
    // A lower rank is closer: 0 for the same task or assignment, 1 for the same classes and group,
    // 2 for the same subject only, 3 for the rest.
    if (same_task || same_assignment) return 0;
    if (same_target) return 1;
    if (from->subject_id == card.subject_id) return 2;
    return 3;
  };
  std::optional<QString> best;
  // Starts one above the worst rank, so any existing card can win. The comparison below is strict,
  // so ties go to the earlier card: ranks 2, 1, 1 choose the second.
  int best_rank = 4;
  for (const QString& id : candidates) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (!card) continue;
    const int value = rank(*card);
    if (value < best_rank) {
      best_rank = value;
      best = id;
    }
  }
  return best;
}

// --- Qt model -----------------------------------------------------------------------------

int LessonCardModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LessonCardModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  // The first card speaks for the whole row, which holds at least one id. If the grid or the
  // project no longer has that card, every role gives an empty value.
  const QStringList& ids = rows_[static_cast<std::size_t>(index.row())];
  const LessonDisplay* display = session_.grid.lessons().find(ids.front());
  const LessonCard* card = session_.commands.project().lesson_cards.find(ids.front());
  if (!display || !card) return {};
  const QString label = duration_label(display->duration_units, display->weekly_weight_half_units);
  const QString summary = stack_summary(static_cast<int>(ids.size()), display->duration_units);
  const QString names =
      QStringList{display->subject, display->group, display->room, display->teacher}.join(QStringLiteral(", "));
  switch (role) {
    case LessonRole:
      return QVariant::fromValue(*display);
    case StackCountRole:
      return static_cast<int>(ids.size());
    case StackLessonIdsRole:
      return ids;
    case DurationLabelRole:
      return label;
    case Qt::DisplayRole:
      return names;
    case Qt::ToolTipRole: {
      // The values go in with a single arg call, so a percent sign followed by a digit in a room
      // name is not taken for a marker.
      QString last = QStringLiteral("%1 · %2 · %3 óra/hét")
                         .arg(display->room, display->week_label(), display->weekly_weight_text());
      if (display->is_locked) last += QStringLiteral(" · Zárolt");
      if (!card->planning_enabled) last += QStringLiteral(" · Órarendi elhelyezésből kizárva");
      QStringList lines{summary, display->subject, display->group + QStringLiteral(" · ") + display->teacher, last};
      if (display->week_mode == u"pending") {
        lines << QStringLiteral("Az A/B hét még nincs kiválasztva; elhelyezéskor A vagy B hetet kell választani.");
      }
      return lines.join(QLatin1Char('\n'));
    }
    case Qt::AccessibleTextRole: {
      QString text = QStringLiteral("%1; %2; %3; %4; heti súly %5 óra")
                         .arg(names, label, summary, display->week_label(), display->weekly_weight_text());
      if (display->is_locked) text += QStringLiteral("; zárolt");
      if (!card->planning_enabled) text += QStringLiteral("; órarendi elhelyezésből kizárva");
      return text;
    }
    case Qt::AccessibleDescriptionRole:
      return summary + (ids.size() > 1 ? QStringLiteral(". Egy elhelyezés egy kártyát használ fel.") : QStringLiteral("."));
    default:
      return {};
  }
}

Qt::ItemFlags LessonCardModel::flags(const QModelIndex& index) const {
  // The space outside the rows takes drops; Qt allows the root no other flag.
  if (!index.isValid()) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.row() < 0 || index.row() >= rowCount()) return result;
  // One movable card is enough to make the row draggable; mimeData then looks for that same card,
  // skipping those that cannot be moved.
  for (const QString& id : rows_[static_cast<std::size_t>(index.row())]) {
    if (is_movable_card(session_.commands.project(), id)) return result | Qt::ItemIsDragEnabled;
  }
  return result;
}

QStringList LessonCardModel::mimeTypes() const { return {MIME_TYPE}; }

// Drags one card even from a stack: the first movable one of the first index. If there is none,
// the result is an object without data, not null; the caller takes ownership of it.
QMimeData* LessonCardModel::mimeData(const QModelIndexList& indexes) const {
  auto* data = new QMimeData;
  if (indexes.isEmpty()) return data;
  const int row = indexes.front().row();
  if (!indexes.front().isValid() || row < 0 || row >= rowCount()) return data;
  for (const QString& id : rows_[static_cast<std::size_t>(row)]) {
    if (is_movable_card(session_.commands.project(), id)) {
      data->setData(MIME_TYPE, lesson_drag_payload(id));
      break;
    }
  }
  return data;
}

// The position of the drop plays no part, so a drop on a row and one on the empty space do the
// same. Data without a lesson id returns false before anything is moved.
bool LessonCardModel::dropMimeData(const QMimeData* data, Qt::DropAction /*action*/, int /*row*/, int /*column*/,
                                   const QModelIndex& /*parent*/) {
  const std::optional<QString> id = lesson_id_from_drag_data(data);
  return id && move_dropped_lesson(session_.placement, session_.events, *id, std::nullopt);
}

}  // namespace zorvek
