#pragma once

#include "editing_session/lesson_card_manager_filter.h"
#include "editing_session/lesson_card_view_record.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

class CardEdits;
class EditingSession;
class RuleEdits;
class SessionCommands;
class SessionEvents;

// What the lesson-card manager uses of the editing session: its events, the editing services
// (the project and its rules), the card edits behind the planning column and the rule edits
// that link parallel groups. The whole session converts to it.
struct LessonCardManagerSession {
  LessonCardManagerSession(EditingSession& session);

  SessionEvents& events;
  SessionCommands& commands;
  CardEdits& cards;
  RuleEdits& rules;
};

// The table behind the lesson-card manager page: every lesson card of the open project, one
// row per teaching task ("tasks") or per card ("cards"), filtered and sorted, with a
// tri-state planning column whose toggle is one undoable call of the session.
//
// A refresh rebuilds every record and row. It follows the session's changes while the model
// is live; a model that is not live (its page is hidden) only notes that it is stale and
// refreshes once when it becomes live again. A placement change patches the location of the
// cards it moves in place, so the placement column never goes stale; when the rows depend on
// placements (the location filter, a search, the sort by placement) one refresh follows on the
// next turn of the event loop instead.
class LessonCardManagerModel : public QAbstractTableModel, public LessonCardManagerFilter {
  Q_OBJECT

 public:
  static constexpr int CardIdRole = Qt::UserRole + 1;
  static constexpr int ImportedRole = Qt::UserRole + 2;
  static constexpr int CardIdsRole = Qt::UserRole + 3;
  static constexpr int GroupSizeRole = Qt::UserRole + 4;
  static constexpr int PLANNING_COLUMN = 6;
  static constexpr int ACTION_COLUMN = 7;
  static const QStringList HEADERS;
  static const QString PLANNING_HEADER_TOOLTIP;

  explicit LessonCardManagerModel(LessonCardManagerSession session, QObject* parent = nullptr);

  // Each stores the value and refreshes only when it differs from the stored one.
  void set_query(const QString& text);
  void set_location_filter(const QString& value);
  void set_source_filter(const QString& value);
  void set_subject_filter(const QString& value);
  void set_teacher_filter(const QString& value);
  void set_target_filter(const QString& value);
  void set_week_filter(const QString& value);
  // "cards" selects the cards view; every other value the tasks view.
  void set_view_mode(const QString& mode);
  // Limits the rows to these cards; no value lifts the limit.
  void set_card_scope(const std::optional<QStringList>& card_ids);
  // Empties the query, sets every filter to "all", lifts the scope and always refreshes; the
  // view mode and the sort stay.
  void reset_filters();

  // Rebuilds every record and row inside one model reset; after the session has closed, the
  // model stays empty.
  void refresh();
  // A model that is not live defers the session's changes until it is live again.
  void set_live(bool live);
  bool is_live() const noexcept { return live_; }
  // How many refreshes have run: lets the page's tests see that a hidden page does no work.
  int refresh_count() const noexcept { return refresh_count_; }

  int sort_column() const noexcept { return sort_column_; }
  Qt::SortOrder sort_order() const noexcept { return sort_order_; }

  // Row lookups; a row outside the model gives the empty result.
  QStringList card_ids_at(int row) const;
  std::optional<QString> card_id_at(int row) const;
  int row_for_card(const QString& card_id) const;
  QStringList visible_card_ids() const;
  const LessonCardViewRecord* record(const QString& card_id) const;

  // The card's location as the project holds it now.
  QString location_text(const QString& card_id) const;
  // Checked when every card takes part in planning, Unchecked when none does, else
  // PartiallyChecked.
  Qt::CheckState planning_check_state(const QStringList& card_ids) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

 private:
  std::vector<QStringList> grouped_rows(const QStringList& kept) const;
  QStringList display_values(const QStringList& card_ids) const;
  QString placement_text(const QStringList& card_ids) const;
  void sort_rows();
  void rebuild_row_index();
  void session_changed();
  void placement_changed(const QString& card_id);
  void schedule_refresh();
  bool rows_follow_placements() const;
  void set_filter(QString& field, const QString& value);

  const LessonCardManagerSession session_;
  int sort_column_ = 1;
  Qt::SortOrder sort_order_ = Qt::AscendingOrder;
  QHash<QString, LessonCardViewRecord> records_;
  std::vector<QStringList> rows_;
  QHash<QString, int> row_of_card_;
  bool live_ = true;
  bool stale_ = false;
  bool refresh_scheduled_ = false;
  bool session_closed_ = false;
  int refresh_count_ = 0;
};

}  // namespace zorvek
