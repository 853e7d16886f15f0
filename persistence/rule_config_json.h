#pragma once

#include <QJsonObject>
#include <QString>

namespace zorvek {

// The stored text of a rule configuration: compact JSON with sorted keys and non-ASCII
// characters written as they are (the canonical JSON of the fingerprints).
QString encode_rule_config(const QJsonObject& config);

// The configuration of a stored text; std::invalid_argument when it is not a JSON object.
QJsonObject decode_rule_config(const QString& text);

}  // namespace zorvek
