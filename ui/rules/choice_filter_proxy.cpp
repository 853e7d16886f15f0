/*
 * Holds a filter bar's restrictions and tests one row's values against them. set_filters stores
 * them, then hands the query to the base class, and a subclass's row test calls admits.
 */
#include "ui/rules/choice_filter_proxy.h"

#include <utility>

namespace zorvek {

ChoiceFilterProxy::ChoiceFilterProxy(QString flag_set_status, QString flag_clear_status, QObject* parent)
    : TextFilterProxy(parent),
      flag_set_status_(std::move(flag_set_status)),
      flag_clear_status_(std::move(flag_clear_status)) {}

void ChoiceFilterProxy::set_filters(const QString& query, const QString& first_choice, const QString& second_choice,
                                    const QString& status) {
  first_choice_ = first_choice;
  second_choice_ = second_choice;
  status_ = status;
  // The query goes last, so filtering it starts already sees the new choices and status.
  set_query(query);
}

bool ChoiceFilterProxy::admits(const QString& first_value, const QString& second_value, bool flag) const {
  if (!first_choice_.isEmpty() && first_choice_ != first_value) return false;
  if (!second_choice_.isEmpty() && second_choice_ != second_value) return false;
  // A status equal to neither word restricts nothing here.
  if (status_ == flag_set_status_ && !flag) return false;
  if (status_ == flag_clear_status_ && flag) return false;
  return true;
}

}  // namespace zorvek
