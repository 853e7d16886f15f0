#pragma once

#include "editing_session/hungarian_sort_proxy.h"

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <utility>

namespace zorvek {

// The proxy under a master-data list: it sorts by its model's sort role and keeps the rows that
// the status choice ("all", "active" or "inactive") and the case-folded search admit. Each list
// adds its own criteria and says which texts the search reads.
class RecordListProxy : public HungarianSortProxy {
  Q_OBJECT

 public:
  QString query;
  QString status = QStringLiteral("all");

  // The search and the status choice of a list with no criteria of its own; a list with more
  // takes them all in a set_filters of its own.
  void set_filters(const QString& text, const QString& state);

 protected:
  RecordListProxy(int sort_role, bool dynamic_sort_filter, QObject* parent);

  // Keeps the search text trimmed and case-folded, and the status choice.
  void store_search(const QString& text, const QString& state);
  // Whether the status choice admits a record of that state.
  bool admits_status(bool active) const;
  // Whether the search is empty or found in one of the texts, compared case-folded.
  template <class Texts>
  bool search_finds(const Texts& texts) const {
    return query.isEmpty() || std::any_of(std::begin(texts), std::end(texts),
                                          [this](const QString& text) { return text.toCaseFolded().contains(query); });
  }
  bool search_finds(std::initializer_list<QString> texts) const {
    return search_finds<std::initializer_list<QString>>(texts);
  }
  // The source model as the list's own model, and its row; the row is nullptr when the model is
  // another one or the row is outside it.
  template <class Model>
  auto source_row(int row) const {
    const auto* model = qobject_cast<const Model*>(sourceModel());
    return std::pair{model, model != nullptr ? model->row_at(row) : nullptr};
  }
};

}  // namespace zorvek
