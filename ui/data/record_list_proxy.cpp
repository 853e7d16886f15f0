/*
 * Holds a list's search text and status choice and re-filters when set_filters replaces them.
 */
#include "ui/data/record_list_proxy.h"

namespace zorvek {

RecordListProxy::RecordListProxy(int sort_role, bool dynamic_sort_filter, QObject* parent)
    : HungarianSortProxy(parent) {
  setSortRole(sort_role);
  setDynamicSortFilter(dynamic_sort_filter);
}

void RecordListProxy::store_search(const QString& text, const QString& state) {
  // search_finds folds only the row's texts, so the query is folded here: " Kovács " is kept as
  // "kovács".
  query = text.trimmed().toCaseFolded();
  status = state;
}

void RecordListProxy::set_filters(const QString& text, const QString& state) {
  store_search(text, state);
  invalidateFilter();
}

bool RecordListProxy::admits_status(bool active) const {
  if (status == u"active") return active;
  if (status == u"inactive") return !active;
  return true;
}

}  // namespace zorvek
