#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace zorvek::testing {

// The configuration of a complete mandatory relation of the kind between two cards, directed,
// on one day and with no minimum distance, as the rule editor writes it; validated writes of a
// whole project accept it.
inline QJsonObject lesson_relation_config(const QString& relation, const QString& first, const QString& second) {
  return QJsonObject{{"relation", relation},
                     {"first_card_ids", QJsonArray{first}},
                     {"second_card_ids", QJsonArray{second}},
                     {"minimum_periods", 0},
                     {"minimum_minutes", 0},
                     {"directed", true},
                     {"same_day", true},
                     {"allowed_break_ids", QJsonArray{}},
                     {"week_mode", "every"}};
}

// The same for "second starts right after first ends".
inline QJsonObject immediately_follows_config(const QString& first, const QString& second) {
  return lesson_relation_config("immediately_follows", first, second);
}

}  // namespace zorvek::testing
