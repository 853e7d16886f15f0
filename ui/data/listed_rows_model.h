#pragma once

#include "editing_session/titled_columns_model.h"

#include <cstddef>
#include <vector>

namespace zorvek {

// A master-data list model over the rows of one refresh: it counts them for the view and finds
// one by its row number, so that the data and the proxies never read past the end.
template <class Row>
class ListedRowsModel : public TitledColumnsModel {
 public:
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(items.size());
  }
  // The row's entry, or nullptr for a row number outside the list.
  const Row* row_at(int row) const {
    if (row < 0 || row >= static_cast<int>(items.size())) return nullptr;
    return &items[static_cast<std::size_t>(row)];
  }

  std::vector<Row> items;

 protected:
  using TitledColumnsModel::TitledColumnsModel;
};

}  // namespace zorvek
