#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace zorvek::testing {

// The configuration of a complete mandatory "second starts right after first ends" relation,
// as the rule editor writes it; validated writes of a whole project accept it.
inline QJsonObject immediately_follows_config(const QString& first, const QString& second) {
  return QJsonObject{{"relation", "immediately_follows"},
                     {"first_card_ids", QJsonArray{first}},
                     {"second_card_ids", QJsonArray{second}},
                     {"minimum_periods", 0},
                     {"minimum_minutes", 0},
                     {"directed", true},
                     {"same_day", true},
                     {"allowed_break_ids", QJsonArray{}},
                     {"week_mode", "every"}};
}

}  // namespace zorvek::testing
