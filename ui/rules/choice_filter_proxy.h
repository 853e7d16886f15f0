#pragma once

#include "ui/rules/severity_tables.h"

#include <QString>

namespace zorvek {

// The text filter with the two choices and the two-way status of a list's filter bar; an
// empty restriction admits every row. A subclass reads its row's values and asks admits().
class ChoiceFilterProxy : public TextFilterProxy {
  Q_OBJECT

 public:
  // The status values that keep only the rows whose flag is set, and only those whose flag is clear.
  ChoiceFilterProxy(QString flag_set_status, QString flag_clear_status, QObject* parent = nullptr);

  // Stores the query and the three restrictions and filters the rows once.
  void set_filters(const QString& query, const QString& first_choice, const QString& second_choice,
                   const QString& status);

 protected:
  bool admits(const QString& first_value, const QString& second_value, bool flag) const;

 private:
  const QString flag_set_status_;
  const QString flag_clear_status_;
  QString first_choice_;
  QString second_choice_;
  QString status_;
};

}  // namespace zorvek
