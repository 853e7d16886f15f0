/*
 * Feeds a table view with lesson cards, one row per card or one row per teaching task made of
 * several cards. A refresh builds a display record for every card, keeps those that pass the
 * filters, groups and sorts them and then indexes the rows by card. Session signals lead to a
 * refresh, to a single-row update or, while the model isn't live, just to a stale flag that
 * set_live acts on later. Edits go out through the planning check box to the session; the rows
 * hold only card ids, and the project stays the source of the check state.
 */
#include "editing_session/lesson_card_manager_model.h"

#include "application/editing/weekly_loads.h"
#include "domain/folded_text.h"
#include "editing_session/card_edits.h"
#include "editing_session/editing_session.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "local_logging/library_log.h"
#include "sorting/hungarian_natural_key.h"

#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <numeric>
#include <tuple>

namespace zorvek {

// The position of a header is its column number. display_values fills the same eight positions and
// rows_follow_placements names the placement column as 3, so a column can't be moved here alone.
const QStringList LessonCardManagerModel::HEADERS{
    QStringLiteral("Órakártya"), QStringLiteral("Osztály / csoport"), QStringLiteral("Tanár"),
    QStringLiteral("Elhelyezés"), QStringLiteral("Forrás"),           QStringLiteral("Hét"),
    QStringLiteral("Órarend"),   QString()};

const QString LessonCardManagerModel::PLANNING_HEADER_TOOLTIP =
    QStringLiteral("Bekapcsolva az órakártyát el kell helyezni az órarendben.");

namespace {

// A control character that ordinary text doesn't hold, so the joined fields "ab", "c" and "a",
// "bc" give different keys.
constexpr QChar KEY_SEPARATOR(0x1f);

// The planning column's word for a row's cards taking part in planning.
QString card_planning_label(Qt::CheckState state) {
  switch (state) {
    case Qt::Checked:
      return QStringLiteral("Bekapcsolva");
    case Qt::Unchecked:
      return QStringLiteral("Kizárva");
    case Qt::PartiallyChecked:
      break;
  }
  return QStringLiteral("Vegyes");
}


QString optional_text(const std::optional<QString>& value) { return value.value_or(QString()); }

// Cards of one teaching task agree in every field that makes the task; the orders of
// teachers, classes and rooms count, and import assignments keep imported tasks apart.
QString content_key(const LessonCard& card, const LessonCardViewRecord& record) {
  // Absent values stay in the list as empty fields, which keeps each field in its place. A card
  // without a weight has an empty field and one with weight 0 has "0", so the two aren't put in
  // one task.
  return QStringList{folded_text(record.title),
                     card.subject_id,
                     card.all_teacher_ids().join(QLatin1Char(',')),
                     card.all_class_ids().join(QLatin1Char(',')),
                     optional_text(card.group_id),
                     card.all_room_ids().join(QLatin1Char(',')),
                     QString::number(card.duration_units),
                     card.week_mode,
                     card.weekly_weight_half_units ? QString::number(*card.weekly_weight_half_units) : QString(),
                     card.period_scope_kind,
                     optional_text(card.teaching_period_id),
                     card.counts_towards_class_daily_max ? QStringLiteral("1") : QStringLiteral("0"),
                     card.is_import_owned() ? QStringLiteral("1") : QStringLiteral("0"),
                     optional_text(card.import_assignment_hmac)}
      .join(KEY_SEPARATOR);
}

// Orders rows by the sorted column, then target, title and first card id. A card stands in one row
// only, so the id makes every key distinct and the result of std::sort repeatable.
struct RowSortKey {
  HungarianSortKey column;
  HungarianSortKey target;
  HungarianSortKey title;
  QString first_card_id;

  auto operator<=>(const RowSortKey& other) const {
    return std::tie(column, target, title, first_card_id) <=>
           std::tie(other.column, other.target, other.title, other.first_card_id);
  }
  bool operator==(const RowSortKey&) const = default;
};

}  // namespace

LessonCardManagerSession::LessonCardManagerSession(EditingSession& session)
    : events(session.events()),
      commands(session.commands()),
      cards(session.card_edits()),
      rules(session.rule_edits()) {}

LessonCardManagerModel::LessonCardManagerModel(LessonCardManagerSession session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {
  connect(&session_.events, &SessionEvents::changed, this, &LessonCardManagerModel::session_changed);
  connect(&session_.events, &SessionEvents::placementChanged, this,
          [this](const QString& lesson_id) { placement_changed(lesson_id); });
  // A view may weigh its rows after the project was closed (a deferred layout pass, a page
  // kept longer than the session): the rows go with the session, as they read its project.
  connect(&session_.events, &QObject::destroyed, this, [this] {
    beginResetModel();
    // Makes a refresh that is still queued in the event loop return at once instead of reading the
    // project.
    session_closed_ = true;
    records_.clear();
    rows_.clear();
    row_of_card_.clear();
    endResetModel();
  });
  refresh();
}

// --- Filters and view ----------------------------------------------------------------------

void LessonCardManagerModel::set_filter(QString& field, const QString& value) {
  // An unchanged value must not reset the model, since a reset makes attached views drop their
  // selection.
  if (field == value) return;
  field = value;
  refresh();
}

// The text is trimmed and folded before the comparison in set_filter, so typing a trailing space
// leads to no refresh.
void LessonCardManagerModel::set_query(const QString& text) { set_filter(query_, folded_text(text.trimmed())); }
void LessonCardManagerModel::set_location_filter(const QString& value) { set_filter(location_filter_, value); }
void LessonCardManagerModel::set_source_filter(const QString& value) { set_filter(source_filter_, value); }
void LessonCardManagerModel::set_subject_filter(const QString& value) { set_filter(subject_filter_, value); }
void LessonCardManagerModel::set_teacher_filter(const QString& value) { set_filter(teacher_filter_, value); }
void LessonCardManagerModel::set_target_filter(const QString& value) { set_filter(target_filter_, value); }
void LessonCardManagerModel::set_week_filter(const QString& value) { set_filter(week_filter_, value); }

void LessonCardManagerModel::set_view_mode(const QString& mode) {
  set_filter(view_mode_, mode == u"cards" ? QStringLiteral("cards") : QStringLiteral("tasks"));
}

void LessonCardManagerModel::set_card_scope(const std::optional<QStringList>& card_ids) {
  // No list means no limit, while an empty list gives an empty set, which no card passes.
  std::optional<QSet<QString>> scope;
  if (card_ids) scope = QSet<QString>(card_ids->begin(), card_ids->end());
  if (scope == card_scope_) return;
  card_scope_ = std::move(scope);
  refresh();
}

void LessonCardManagerModel::reset_filters() {
  // The fields are written directly rather than through the setters, which would refresh once for
  // each changed filter. View mode and sort order stay.
  query_.clear();
  for (QString* filter : {&location_filter_, &source_filter_, &subject_filter_, &teacher_filter_, &target_filter_,
                          &week_filter_}) {
    *filter = QStringLiteral("all");
  }
  card_scope_.reset();
  refresh();
}

// --- Refresh -------------------------------------------------------------------------------

void LessonCardManagerModel::set_live(bool live) {
  live_ = live;
  // However many signals came in while the model was not live, they're made good by this one
  // refresh.
  if (live_ && stale_) refresh();
}

void LessonCardManagerModel::session_changed() {
  if (!live_) {
    stale_ = true;
    return;
  }
  refresh();
}

bool LessonCardManagerModel::rows_follow_placements() const {
  // Tells whether a placement change can alter which rows there are or their order, not just a
  // cell's text. A search counts too, because the searchable text belongs to the record that is
  // rebuilt on a placement change.
  return location_filter_ == u"placed" || location_filter_ == u"unplaced" || !query_.isEmpty() || sort_column_ == 3;
}

void LessonCardManagerModel::placement_changed(const QString& card_id) {
  if (!live_) {
    stale_ = true;
    return;
  }
  if (refresh_scheduled_) return;
  const LessonCard* card = session_.commands.project().lesson_cards.find(card_id);
  // A card that is gone or has no record yet can't be patched in place, so the whole table is
  // rebuilt.
  if (!card || !records_.contains(card_id)) {
    schedule_refresh();
    return;
  }
  records_[card_id] = lesson_card_view_record(session_.commands.project(), *card);
  if (rows_follow_placements()) {
    schedule_refresh();
    return;
  }
  // The row is -1 when a filter hides the card; its record has been brought up to date all the
  // same.
  const int row = row_for_card(card_id);
  if (row >= 0) emit dataChanged(index(row, 0), index(row, ACTION_COLUMN));
}

// A batch of moves reports each card on its own; one refresh after the batch serves them all.
void LessonCardManagerModel::schedule_refresh() {
  if (refresh_scheduled_) return;
  refresh_scheduled_ = true;
  // The zero timer fires once control is back in the event loop, so 30 signals in one batch that
  // call for a refresh cause just one. With the model as context the call is dropped if the model
  // is destroyed first.
  QTimer::singleShot(0, this, [this] {
    // Cleared before the refresh, so that an exception there doesn't block every later request.
    refresh_scheduled_ = false;
    try {
      if (live_) {
        refresh();
      } else {
        stale_ = true;
      }
    } catch (const std::exception& error) {
      qCCritical(library_log).noquote() << "LessonCardManagerModel::refresh" << QString::fromUtf8(error.what());
    }
  });
}

void LessonCardManagerModel::refresh() {
  if (session_closed_) return;
  beginResetModel();
  ++refresh_count_;
  stale_ = false;
  const ProjectAggregate& project = session_.commands.project();
  records_.clear();
  records_.reserve(static_cast<qsizetype>(project.lesson_cards.size()));
  QStringList kept;
  for (const auto& [id, card] : project.lesson_cards) {
    // Every card gets a record, hidden ones too, since placement_changed takes a missing record
    // for an unknown card. The filter reads the record before it is moved into records_.
    LessonCardViewRecord record = lesson_card_view_record(project, card);
    if (matches(project, record, card)) kept << id;
    records_.insert(id, std::move(record));
  }
  rows_.clear();
  if (view_mode_ == u"cards") {
    rows_.reserve(static_cast<std::size_t>(kept.size()));
    for (const QString& id : kept) rows_.push_back(QStringList{id});
  } else {
    // Grouping and sorting look up records_, so both must follow the loop above; the row index
    // comes last because it stores final row numbers.
    rows_ = grouped_rows(kept);
  }
  sort_rows();
  rebuild_row_index();
  endResetModel();
}

std::vector<QStringList> LessonCardManagerModel::grouped_rows(const QStringList& kept) const {
  const ProjectAggregate& project = session_.commands.project();
  QHash<QString, const LessonStructureOccurrence*> occurrence_of_card;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) {
    // Only active occurrences tie a card to a structure. The pointers lead into the project and
    // are used within this call only.
    if (occurrence.active) occurrence_of_card.insert(occurrence.lesson_card_id, &occurrence);
  }
  QHash<QString, std::size_t> row_of_key;
  std::vector<QStringList> rows;
  for (const QString& id : kept) {
    const LessonCard& card = project.lesson_cards.at(id);
    const LessonStructureOccurrence* occurrence = occurrence_of_card.value(id);
    // Cards of one lesson structure share a row even when their contents differ; the rest are
    // matched by content. The leading word keeps the two kinds of key apart.
    const QString key = occurrence ? QStringLiteral("structure") + KEY_SEPARATOR + occurrence->structure_id
                                   : QStringLiteral("content") + KEY_SEPARATOR + content_key(card, records_[id]);
    const auto found = row_of_key.constFind(key);
    if (found == row_of_key.cend()) {
      row_of_key.insert(key, rows.size());
      rows.push_back(QStringList{id});
    } else {
      rows[*found] << id;
    }
  }
  // Within a row cards go by the structure's sort order, then id; those without an occurrence all
  // count as 0. Orders 2 for "a" and 1 for "b" give b, a, and b then supplies the row's title and
  // target.
  const auto order_of = [&occurrence_of_card](const QString& id) {
    const LessonStructureOccurrence* occurrence = occurrence_of_card.value(id);
    return occurrence ? occurrence->sort_order : 0;
  };
  for (QStringList& row : rows) {
    std::sort(row.begin(), row.end(), [&order_of](const QString& a, const QString& b) {
      return std::pair(order_of(a), a) < std::pair(order_of(b), b);
    });
  }
  return rows;
}

void LessonCardManagerModel::sort_rows() {
  const int column = sort_column_;
  std::vector<RowSortKey> keys;
  keys.reserve(rows_.size());
  for (const QStringList& row : rows_) {
    const QStringList values = display_values(row);
    // The planning column has no text in display_values, so the label of its check state is sorted
    // instead.
    const QString shown = column == PLANNING_COLUMN ? card_planning_label(planning_check_state(row)) : values[column];
    keys.push_back({.column = hungarian_natural_key(shown),
                    .target = hungarian_natural_key(values[1]),
                    .title = hungarian_natural_key(values[0]),
                    .first_card_id = row.first()});
  }
  std::vector<std::size_t> order(rows_.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  if (sort_order_ == Qt::DescendingOrder) std::reverse(order.begin(), order.end());
  std::vector<QStringList> sorted;
  sorted.reserve(rows_.size());
  // order holds old row numbers by new position: {2, 0, 1} puts old row 2 first. Each number
  // occurs once, so no row is moved from twice.
  for (std::size_t position : order) sorted.push_back(std::move(rows_[position]));
  rows_ = std::move(sorted);
}

void LessonCardManagerModel::rebuild_row_index() {
  row_of_card_.clear();
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    for (const QString& id : rows_[row]) {
      if (!row_of_card_.contains(id)) row_of_card_.insert(id, static_cast<int>(row));
    }
  }
}

void LessonCardManagerModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= ACTION_COLUMN) return;
  emit layoutAboutToBeChanged();
  sort_column_ = column;
  sort_order_ = order;
  const QModelIndexList before = persistentIndexList();
  QStringList first_cards;
  // Persistent indexes are remembered by the first card of their row, which must be read before
  // sort_rows moves the rows. Sorting reorders rows but doesn't regroup them, so each card is
  // still the first of its row afterwards and row_for_card finds the new place.
  for (const QModelIndex& old : before) first_cards << rows_[static_cast<std::size_t>(old.row())].first();
  sort_rows();
  rebuild_row_index();
  QModelIndexList after;
  for (qsizetype i = 0; i < before.size(); ++i) after << index(row_for_card(first_cards[i]), before[i].column());
  changePersistentIndexList(before, after);
  emit layoutChanged();
}

// --- Lookups -------------------------------------------------------------------------------

QStringList LessonCardManagerModel::card_ids_at(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  return rows_[static_cast<std::size_t>(row)];
}

std::optional<QString> LessonCardManagerModel::card_id_at(int row) const {
  const QStringList ids = card_ids_at(row);
  if (ids.isEmpty()) return std::nullopt;
  return ids.first();
}

int LessonCardManagerModel::row_for_card(const QString& card_id) const { return row_of_card_.value(card_id, -1); }

QStringList LessonCardManagerModel::visible_card_ids() const {
  QStringList ids;
  for (const QStringList& row : rows_) ids << row;
  return ids;
}

const LessonCardViewRecord* LessonCardManagerModel::record(const QString& card_id) const {
  const auto found = records_.constFind(card_id);
  // The pointer goes into records_ and holds only until records_ next changes.
  return found == records_.cend() ? nullptr : &*found;
}

QString LessonCardManagerModel::location_text(const QString& card_id) const {
  return lesson_card_location_text(session_.commands.project(), card_id);
}

Qt::CheckState LessonCardManagerModel::planning_check_state(const QStringList& card_ids) const {
  const ProjectAggregate& project = session_.commands.project();
  qsizetype enabled = 0;
  for (const QString& id : card_ids) {
    const LessonCard* card = project.lesson_cards.find(id);
    // A card missing from the project counts as not enabled. Of three cards, three enabled give
    // Checked, none Unchecked, and one or two PartiallyChecked.
    if (card && card->planning_enabled) ++enabled;
  }
  if (enabled == card_ids.size()) return Qt::Checked;
  return enabled == 0 ? Qt::Unchecked : Qt::PartiallyChecked;
}


// --- Display -------------------------------------------------------------------------------

QString LessonCardManagerModel::placement_text(const QStringList& card_ids) const {
  if (card_ids.size() == 1) {
    const LessonCardViewRecord* only = record(card_ids.first());
    return only ? only->location : QString();
  }
  // Several cards are shown as counts: 2 placed of 5 gives "2 elhelyezve · 3 vár", and all 5
  // placed gives "5 elhelyezve".
  qsizetype placed = 0;
  for (const QString& id : card_ids) {
    const LessonCardViewRecord* card = record(id);
    if (card && card->placed) ++placed;
  }
  const qsizetype unplaced = card_ids.size() - placed;
  if (placed > 0 && unplaced > 0) return QStringLiteral("%1 elhelyezve · %2 vár")
      .arg(QString::number(placed), QString::number(unplaced));
  if (unplaced == 0) return QStringLiteral("%1 elhelyezve").arg(placed);
  return QStringLiteral("%1 elhelyezetlen").arg(unplaced);
}

QStringList LessonCardManagerModel::display_values(const QStringList& card_ids) const {
  const LessonCardViewRecord* first = card_ids.isEmpty() ? nullptr : record(card_ids.first());
  // The list has full width even without a record, so callers may index any column.
  if (!first) return QStringList(HEADERS.size());
  const ProjectAggregate& project = session_.commands.project();
  int half_units = 0;
  for (const QString& id : card_ids) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card) half_units += card->weekly_weight_half_units.value_or(0);
  }
  QString title = first->title;
  // A weekly total of two half units is the plain case and gets no suffix. A row of three cards
  // with 2 each adds up to 6 and gets one.
  if (half_units != 2) title += QStringLiteral("  ×") + format_hours(half_units);
  return {title, first->target, first->teacher, placement_text(card_ids), first->source, first->week, QString(),
          QString()};
}

int LessonCardManagerModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LessonCardManagerModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(HEADERS.size());
}

QVariant LessonCardManagerModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= HEADERS.size()) return {};
  if (role == Qt::DisplayRole) return HEADERS[section];
  if (role == Qt::ToolTipRole && section == PLANNING_COLUMN) return PLANNING_HEADER_TOOLTIP;
  return {};
}

Qt::ItemFlags LessonCardManagerModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == PLANNING_COLUMN) result |= Qt::ItemIsUserCheckable;
  return result;
}

QVariant LessonCardManagerModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size()) || index.column() >= HEADERS.size()) {
    return {};
  }
  const QStringList& ids = rows_[static_cast<std::size_t>(index.row())];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return display_values(ids)[column];
    case Qt::CheckStateRole:
      if (column == PLANNING_COLUMN) return static_cast<int>(planning_check_state(ids));
      return {};
    case CardIdRole:
      return ids.first();
    case CardIdsRole:
      return ids;
    case GroupSizeRole:
      return static_cast<int>(ids.size());
    case ImportedRole:
      // A row counts as imported only when all of its cards are; a card without a record makes it
      // false.
      return std::all_of(ids.begin(), ids.end(), [this](const QString& id) {
        const LessonCardViewRecord* card = record(id);
        return card && card->imported;
      });
    case Qt::ToolTipRole: {
      const QStringList values = display_values(ids);
      const LessonCardViewRecord& first = records_[ids.first()];
      return QStringList{QStringList{first.title, first.target, first.teacher}.join(QStringLiteral(" · ")),
                         QStringList{values[3], first.source, first.week}.join(QStringLiteral(" · ")),
                         QStringLiteral("Órarendi elhelyezés: ") + card_planning_label(planning_check_state(ids))}
          .join(QLatin1Char('\n'));
    }
    case Qt::AccessibleTextRole: {
      QStringList values = display_values(ids);
      // display_values leaves the planning column empty, so its state is put into words here; the
      // loop then stops after this column and leaves out empty values.
      values[PLANNING_COLUMN] = card_planning_label(planning_check_state(ids));
      QStringList shown;
      for (int value = 0; value < PLANNING_COLUMN + 1; ++value) {
        if (!values[value].isEmpty()) shown << values[value];
      }
      QString text = shown.join(QStringLiteral(", "));
      if (ids.size() > 1) text += QStringLiteral(", %1 fizikai órakártya").arg(ids.size());
      return text;
    }
    case Qt::TextAlignmentRole:
      if (column >= 4) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
      return {};
    default:
      return {};
  }
}

bool LessonCardManagerModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.column() != PLANNING_COLUMN || role != Qt::CheckStateRole) return false;
  bool converted = false;
  const int state = value.toInt(&converted);
  // Qt's check states run from 0 (Unchecked) to 2 (Checked). A partial state, 1, passes and is
  // treated as included below.
  if (!converted || state < Qt::Unchecked || state > Qt::Checked) return false;
  const QStringList ids = card_ids_at(index.row());
  if (ids.isEmpty()) return false;
  const bool included = state != Qt::Unchecked;
  const ProjectAggregate& project = session_.commands.project();
  const bool unchanged = std::all_of(ids.begin(), ids.end(), [&](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    return card && card->planning_enabled == included;
  });
  // Already as asked: reported as success without sending an edit to the session.
  if (unchanged) return true;
  // The change covers all cards of the row, and the model stores nothing itself, as
  // planning_check_state reads the project.
  return session_.cards.set_lesson_cards_planning_enabled(ids, included);
}

}  // namespace zorvek
