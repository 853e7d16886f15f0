/*
 * Shows the parsed records of an import review session as a Qt table and passes edits of their
 * names and codes back to it. The rows on view are kept as positions in the session's record list,
 * and each row number from a view is translated through them before the session is asked.
 * Displayed text comes from the decision on a record where it has one, otherwise from the parsed
 * data. Those positions can outlast the records, so they are checked against the record count
 * before use. The session is held by reference and must outlive the model.
 */
#include "editing_session/mapping_rows_model.h"

#include "domain/user_failure_text.h"
#include "importing/services/master_data_review_session.h"

#include <exception>

namespace zorvek {

namespace {

const QString EDIT_HINT = QStringLiteral("Kattints ismét a cellára, vagy nyomd meg az F2-t a szerkesztéshez.");
const QString NO_CODE = QStringLiteral("—");

}  // namespace

MappingRowsModel::MappingRowsModel(ImportReviewSession& session, QObject* parent)
    : QAbstractTableModel(parent), session_(session) {
  // No model reset is needed, since no view can be attached yet. The exceptions filter is on from
  // the start, so the first list holds only rows that require review.
  rebuild_rows();
}

void MappingRowsModel::set_source_row_filter(const std::optional<QStringList>& source_row_ids) {
  beginResetModel();
  // No list and an empty list differ: without a list every source row passes, while an empty list
  // lets none through.
  if (source_row_ids) {
    source_rows_ = QSet<QString>(source_row_ids->begin(), source_row_ids->end());
  } else {
    source_rows_.reset();
  }
  rebuild_rows();
  endResetModel();
}

void MappingRowsModel::set_filter(const QString& text) {
  beginResetModel();
  filter_ = text;
  rebuild_rows();
  endResetModel();
}

void MappingRowsModel::set_exceptions_only(bool enabled) {
  beginResetModel();
  exceptions_only_ = enabled;
  rebuild_rows();
  endResetModel();
}

// The filters are joined by "and", and the surviving positions stay ascending. Callers that may
// have views attached must wrap this in a model reset, because it replaces rows_ without notifying
// anyone.
void MappingRowsModel::rebuild_rows() {
  rows_.clear();
  // The query is deliberately not trimmed: a blank typed into the search narrows the list.
  const QString query = filter_.toCaseFolded();
  const auto& records = session_.parse_result().records;
  for (std::size_t position = 0; position < records.size(); ++position) {
    const ParsedRecord& record = records[position];
    if (source_rows_ && !source_rows_->contains(record.source_row_id)) continue;
    // A record without a plan is hidden as well, not only one whose plan needs no review.
    if (exceptions_only_) {
      const auto plan = session_.row_plan_for(record.source_row_id);
      if (!plan || !plan->requires_review) continue;
    }
    // Either the name or the source row id may contain the text, regardless of case. The name
    // searched is the one from the parsed record, so a row renamed in the table is still found by
    // its original name and not by the new one.
    if (!query.isEmpty() && !payload_text(record, QStringLiteral("name")).toCaseFolded().contains(query) &&
        !record.source_row_id.toCaseFolded().contains(query)) {
      continue;
    }
    rows_.push_back(position);
  }
}

std::optional<std::size_t> MappingRowsModel::record_index(int view_row) const {
  // The sign is tested before the cast, because -1 would turn into a huge unsigned number.
  if (view_row < 0 || static_cast<std::size_t>(view_row) >= rows_.size()) return std::nullopt;
  return rows_[static_cast<std::size_t>(view_row)];
}

int MappingRowsModel::view_row_of(const QString& source_row_id) const {
  const auto& records = session_.parse_result().records;
  for (std::size_t row = 0; row < rows_.size(); ++row) {
    // The bound is tested first, since a stored position may lie beyond the records the session
    // has now.
    if (rows_[row] < records.size() && records[rows_[row]].source_row_id == source_row_id) return static_cast<int>(row);
  }
  return -1;
}

bool MappingRowsModel::is_teachers() const { return session_.contract() == TEACHERS_V1; }

QStringList MappingRowsModel::headers() const {
  if (is_teachers()) return {QStringLiteral("Alkalmazott neve")};
  return {QStringLiteral("Megnevezés"), QStringLiteral("Rövid kód")};
}

int MappingRowsModel::rowCount(const QModelIndex& parent) const {
  // A table row has no children, hence 0 for a valid parent. The empty record list is tested
  // separately because rows_ may still hold positions from before it was emptied.
  if (parent.isValid() || session_.parse_result().records.empty()) return 0;
  return static_cast<int>(rows_.size());
}

int MappingRowsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers().size());
}

QVariant MappingRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  const QStringList titles = headers();
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= titles.size()) return {};
  return titles[section];
}

// Reads the record without a bounds test; callers must have checked the position first, as data,
// flags and setData do. A record without a decision is not to be created.
bool MappingRowsModel::row_is_create(std::size_t record) const {
  const auto decision = session_.decision_for(session_.parse_result().records[record].source_row_id);
  return decision && decision->action == ImportAction::Create;
}

QString MappingRowsModel::display_text(std::size_t record, int column) const {
  const ParsedRecord& parsed = session_.parse_result().records[record];
  const auto decision = session_.decision_for(parsed.source_row_id);
  if (column == 0) {
    // An empty override counts as none, so the parsed name shows again.
    if (decision && !decision->name_override.isEmpty()) return decision->name_override;
    return payload_text(parsed, QStringLiteral("name"));
  }
  if (decision && !decision->code.isEmpty()) return decision->code;
  return NO_CODE;
}

QVariant MappingRowsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.column() >= columnCount()) return {};
  const auto record = record_index(index.row());
  // A row index that outlived a closed session names nothing.
  if (!record || *record >= session_.parse_result().records.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
      return display_text(*record, index.column());
    case Qt::UserRole:
      // The source row id is given for every column, so a view can identify the record from any
      // cell.
      return session_.parse_result().records[*record].source_row_id;
    case Qt::ToolTipRole: {
      const QString text = display_text(*record, index.column());
      return row_is_create(*record) ? text + QLatin1Char('\n') + EDIT_HINT : text;
    }
    default:
      return {};
  }
}

Qt::ItemFlags MappingRowsModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags result = QAbstractTableModel::flags(index);
  // Editability is decided by row alone here; setData decides which column may be written.
  const auto record = index.isValid() ? record_index(index.row()) : std::nullopt;
  if (record && *record < session_.parse_result().records.size() && row_is_create(*record)) {
    result |= Qt::ItemIsEditable;
  }
  return result;
}

bool MappingRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  const auto record = record_index(index.row());
  if (!record || *record >= session_.parse_result().records.size() || !row_is_create(*record)) return false;
  const QString source_row_id = session_.parse_result().records[*record].source_row_id;
  const int column = index.column();
  // Column 0 can be edited under every contract, column 1 only where a short code exists, which is
  // not so for teachers.
  if (column != 0 && (column != 1 || is_teachers())) return false;
  try {
    if (column == 0) {
      session_.update_preview_name(source_row_id, value.toString());
    } else {
      session_.update_generated_code(source_row_id, value.toString());
    }
  } catch (const std::exception&) {
    // A value refusal carries the session's reason, a fault of the program (a closed session)
    // the general text, its detail going to the log; no failure escapes into the item view's editor.
    const QString field = column == 0 ? QStringLiteral("A megnevezés") : QStringLiteral("A rövid kód");
    emit editRejected(QStringLiteral("%1 nem menthető: %2").arg(field, user_failure_text(std::current_exception())));
    return false;
  }
  // The whole row is announced so that both cells are read again from the session. The filters are
  // not applied again, so an edited row keeps its place on view until a filter is next set.
  emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1),
                   {Qt::DisplayRole, Qt::EditRole});
  return true;
}

}  // namespace zorvek
