#pragma once

#include "editing_session/grid_model_session.h"
#include "editing_session/model_values.h"

#include <QAbstractListModel>
#include <QHash>
#include <QMap>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {


// The four relation filters of the card shelf, in their fixed order: "class", "teacher",
// "subject", "room", each with an entity id or no value.
using CardRelationFilters = std::vector<std::pair<QString, std::optional<QString>>>;

// The unplaced lesson cards of the viewed timetable, as the card shelf and the card drawer
// list them: filtered by category, search text, relation filters and the planning switch,
// optionally stacked so that interchangeable cards share a row. A structural or view change
// of the session refreshes it whole; a placement change patches single rows, so the list
// keeps its selection and scroll position while cards are placed one after another. It is
// the drag source of unplaced cards and takes placed cards back to the shelf through the
// session's move_lesson; it never writes the project itself.
class LessonCardModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    LessonRole = Qt::UserRole + 1,
    StackCountRole,
    StackLessonIdsRole,
    DurationLabelRole,
  };

  explicit LessonCardModel(GridModelSession session, QObject* parent = nullptr);

  const QString& query() const noexcept { return query_; }
  const QString& category() const noexcept { return category_; }
  bool show_planning_excluded() const noexcept { return show_planning_excluded_; }
  bool stacked() const noexcept { return stacked_; }
  const CardRelationFilters& relation_filters() const noexcept { return relation_filters_; }

  void set_query(const QString& query);
  // Raise std::logic_error for a category other than "all", "direct", "group", "pending".
  void set_category(const QString& category);
  void set_show_planning_excluded(bool show);
  void set_stacked(bool stacked);
  // Raise std::logic_error for a kind other than the four; an empty id switches off.
  void set_relation_filter(const QString& kind, const std::optional<QString>& entity_id);
  void set_exclusive_relation_filter(const QString& kind, const QString& entity_id);
  void clear_relation_filters();
  int active_relation_filter_count() const;

  // Physical cards that pass every filter, whatever the stacking.
  int visible_card_count() const { return static_cast<int>(visible_.size()); }
  // Per category over the session's visible unplaced cards; only the planning switch applies.
  QMap<QString, int> category_counts() const;
  int planning_excluded_count() const;
  int row_for_lesson(const QString& lesson_id) const;
  // The card to select after the source card was placed: one of the same task or assignment
  // first, then of the same classes and group, then of the same subject, else the first.
  std::optional<QString> recommended_next_lesson(const std::optional<QString>& source) const;

  static QString duration_label(int duration, std::optional<int> weekly_weight_half_units);
  static QString stack_summary(int count, int duration);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
  // Takes a placed card back to the shelf; never lets a failure of the move escape.
  bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                    const QModelIndex& parent) override;

 private:
  void refresh();
  void patch(const QString& lesson_id);
  // The end of a placement batch: the cards it moved are patched, or the list is rebuilt.
  void patch_batch();

  static constexpr qsizetype LARGEST_PATCHED_BATCH = 32;
  bool passes_filters(const QString& lesson_id) const;
  bool passes_relation_filters(const LessonCard& card) const;
  bool passes_search(const QString& lesson_id) const;
  // The 20-part key of interchangeable cards, memoised until the next full refresh.
  QString stack_key(const QString& lesson_id) const;
  QString computed_stack_key(const QString& lesson_id) const;
  void build_rows();
  std::optional<QString>* filter_of(const QString& kind);

  const GridModelSession session_;
  QString query_;
  QString folded_query_;
  QString category_ = QStringLiteral("all");
  bool show_planning_excluded_ = false;
  bool stacked_ = false;
  CardRelationFilters relation_filters_;
  QStringList visible_;
  std::vector<QStringList> rows_;
  // The folded search text of each card with the display record it was made from, so that a
  // keystroke folds only the query.
  mutable QHash<QString, std::pair<LessonDisplay, QString>> search_texts_;
  mutable QHash<QString, QString> stack_keys_;
  mutable QHash<QString, QStringList> occurrences_of_card_;
  // The position of every card in the project's card order, made once per refresh: a plan's
  // step returns hundreds of cards to the shelf one patch after another.
  QHash<QString, int> card_order_;
  QStringList batch_lesson_ids_;  // the cards of the running placement batch
};

}  // namespace zorvek
