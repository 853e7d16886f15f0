#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace zorvek {

class DetailsCard;
class ImportReviewSession;

// The notice of source fields that the workbook fills but the project does not store, for
// the subjects and rooms sheets; empty when no such field carries a value.
QString unsupported_fields_notice(const ImportReviewSession& session);

// A byte count with its digits grouped by three with commas, followed by " bájt".
QString grouped_byte_count(qint64 bytes);

// The checked workbook of a master-data import: its file name, format, size, checksum and
// source contract. It only reads the session.
class MasterDataFilePage : public QWidget {
  Q_OBJECT

 public:
  explicit MasterDataFilePage(const ImportReviewSession& session, QWidget* parent = nullptr);

  const QString& unsupported_notice_text() const { return notice_; }
  bool has_unsupported_fields() const { return !notice_.isEmpty(); }

  QLabel* file_page_title = nullptr;
  QLabel* file_page_subtitle = nullptr;
  DetailsCard* file_details_card = nullptr;

 private:
  QString notice_;
};

}  // namespace zorvek
