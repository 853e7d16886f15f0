#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace zorvek {

// The count line under a data table; it states counts only and offers no paging.
class ZorvekTableFooter : public QFrame {
  Q_OBJECT

 public:
  explicit ZorvekTableFooter(QWidget* parent = nullptr, const QString& note = QString());

  // "Összesen: {total} {noun}" when every row is visible, else "Találat: {visible} / {total} {noun}".
  void set_count(int visible, int total, const QString& noun);

  QLabel* count_label() const { return count_; }
  QLabel* note_label() const { return note_; }

 private:
  QLabel* count_;
  QLabel* note_;
};

}  // namespace zorvek
