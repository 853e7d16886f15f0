#pragma once

#include <QAbstractTableModel>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

class ImportReviewSession;

// The source rows of one master-data import as the review table lists them: the parsed
// records in file order that pass the source-row, exceptions-only and text filters. Cell
// values are always read fresh from the session; the shown rows are recomputed only when a
// filter is set (also to its current value). The name and short code of a row to be created
// may be edited in place; the edit goes through the session's validated setters and a
// refusal is reported through editRejected, leaving the session as it was.
class MappingRowsModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit MappingRowsModel(ImportReviewSession& session, QObject* parent = nullptr);

  // Each setter stores its value and rebuilds the shown rows inside one model reset.
  void set_source_row_filter(const std::optional<QStringList>& source_row_ids);
  void set_filter(const QString& text);
  void set_exceptions_only(bool enabled);

  bool exceptions_only() const { return exceptions_only_; }
  const QString& filter_text() const { return filter_; }
  // The index into the session's parsed records of a shown row; nothing for a row not shown.
  std::optional<std::size_t> record_index(int view_row) const;
  // The shown row of a source row, or -1.
  int view_row_of(const QString& source_row_id) const;
  QStringList headers() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 signals:
  void editRejected(const QString& message);

 private:
  void rebuild_rows();
  bool is_teachers() const;
  bool row_is_create(std::size_t record) const;
  QString display_text(std::size_t record, int column) const;

  ImportReviewSession& session_;
  QString filter_{};
  bool exceptions_only_ = true;
  std::optional<QSet<QString>> source_rows_{};
  std::vector<std::size_t> rows_{};
};

}  // namespace zorvek
